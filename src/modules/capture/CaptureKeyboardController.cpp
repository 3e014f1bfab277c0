/*
 * Watches the key events of the whole application and turns Space and Shift+0 into requests to the
 * media tool host. Once install() has hooked the filter, a key press or release is handled only if
 * applies() accepts the current page, session, mode and focus; otherwise it passes on unchanged. A
 * Space press just notes the time, and its release measures the hold and picks the action.
 */
#include "modules/capture/CaptureKeyboardController.h"

#include "app/utils/Clock.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicRouteGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool focusTakesText()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)
        || qobject_cast<QAbstractSpinBox*>(focus))
        return true;
    // A combo box that is not editable takes no typed text, so the keys keep working while it has
    // the focus.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->isEditable();
    return false;
}

}  // namespace

CaptureKeyboardController::CaptureKeyboardController(CaptureStore* captureStore, ClinicRouteGuard* routeGuard,
                                                     ClinicMediaToolHost* toolHost, QObject* parent)
    : QObject(parent)
    , m_captureStore(captureStore)
    , m_routeGuard(routeGuard)
    , m_toolHost(toolHost)
{
}

CaptureKeyboardController::~CaptureKeyboardController()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void CaptureKeyboardController::install()
{
    // Without an application object m_installed stays false, so a later call can still install the
    // filter.
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

bool CaptureKeyboardController::applies() const
{
    if (!m_captureStore || !m_routeGuard || !m_toolHost)
        return false;
    if (m_routeGuard->currentPage() != ClinicCapturePage || m_captureStore->sessionId().isEmpty()
        || m_captureStore->workspaceMode() != CaptureWorkspaceMode::Live)
        return false;
    if (QApplication::activeModalWidget())
        return false;
    return !focusTakesText();
}

bool CaptureKeyboardController::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!applies())
        return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Space) {
            // Auto-repeat presses are swallowed but must not restart the time, or a long hold
            // would be measured from its last repeat.
            if (!key->isAutoRepeat()) {
                m_spaceHeld = true;
                m_spacePressedAtMs = utils::Clock::now().toMSecsSinceEpoch();
            }
            return true;
        }
        // Depending on the keyboard layout, Shift+0 arrives as the digit or as the closing
        // parenthesis.
        if ((key->key() == Qt::Key_0 || key->key() == Qt::Key_ParenRight) && (key->modifiers() & Qt::ShiftModifier)) {
            if (!key->isAutoRepeat())
                m_toolHost->requestCaptureImage();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (key->key() != Qt::Key_Space)
        return QObject::eventFilter(watched, event);
    // A release without a noted press is swallowed and triggers nothing.
    if (key->isAutoRepeat() || !m_spaceHeld)
        return true;
    m_spaceHeld = false;
    const qint64 held = utils::Clock::now().toMSecsSinceEpoch() - m_spacePressedAtMs;
    // A hold of 200 ms takes a still, 1200 ms does nothing, and 3000 ms toggles the recording.
    if (held >= recordHoldMs)
        m_toolHost->requestRecordVideo(!m_toolHost->isRecording());
    else if (held < stillTapLimitMs)
        m_toolHost->requestCaptureImage();
    return true;
}
