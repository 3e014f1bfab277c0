/*
 * Lays the eye-side and eyelid marks over a host widget, either as a transparent child or as an
 * image given to a sink. Changes of text mark the cached image dirty and queue a refresh, while
 * visibility and target changes refresh at once. refresh() picks one of three outcomes: hidden,
 * drawn by the target, or shown as a widget when there is no target or it refuses the image. An
 * event filter on the host and its ancestors up to the window starts it again when size,
 * visibility or parent changes.
 */
#include "modules/capture/CaptureMediaDecoration.h"

#include "exam_views/MediaMarks.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// The labels belong to their row widgets through Qt parenting, so deleting this struct frees only
// the pointers.
struct CaptureMediaDecoration::Ui
{
    QLabel* labelOD = nullptr;
    QLabel* labelOS = nullptr;
    QLabel* labelEyelid = nullptr;
};

namespace {

QLabel* sideLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // The yellow mark on a dark backing: readable over any picture, a
    // yellow or white one too.
    label->setStyleSheet(QStringLiteral("font-size: 20px;\ncolor: #FFF100;\nbackground: rgba(0, 0, 0, 160);"
                                        "\nborder-radius: 4px;\npadding: 0px 4px;"));
    return label;
}

QWidget* labelRow(QWidget* parent, const char* name, QHBoxLayout** layout)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QLatin1String(name));
    *layout = new QHBoxLayout(row);
    (*layout)->setSpacing(0);
    (*layout)->setContentsMargins(20, 0, 20, 0);
    return row;
}

}  // namespace

CaptureMediaDecoration::CaptureMediaDecoration(QWidget* host)
    : QWidget(host)
    , m_ui(new Ui)
    , m_host(host)
{
    buildUi();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("background: transparent;"));
    // The codes start empty and the setters return early on an equal value, so the labels must
    // start in the state that matches empty codes.
    m_ui->labelOD->hide();
    m_ui->labelOS->hide();
    m_ui->labelEyelid->hide();
    m_ui->labelEyelid->clear();
    // Hidden until the first refresh that shows it.
    hide();
    updateWatchedWidgets();
}

CaptureMediaDecoration::~CaptureMediaDecoration()
{
    delete m_ui;
}

void CaptureMediaDecoration::buildUi()
{
    setObjectName(QStringLiteral("CaptureMediaDecoration"));
    resize(1181, 840);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    int left = 0, top = 0, right = 0, bottom = 0;
    inner->getContentsMargins(&left, &top, &right, &bottom);
    inner->setContentsMargins(left, 0, right, bottom);
    outer->addLayout(inner);

    QHBoxLayout* topLayout = nullptr;
    QWidget* topRow = labelRow(this, "horizontalWidget_2", &topLayout);
    topLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_ui->labelOD = sideLabel(topRow, "labelOD", QString());
    m_ui->labelOS = sideLabel(topRow, "labelOS", QString());
    topLayout->addWidget(m_ui->labelOD);
    // The stretch keeps each mark on its own side even while the other one is hidden.
    topLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    topLayout->addWidget(m_ui->labelOS);
    inner->addWidget(topRow);

    inner->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    QHBoxLayout* bottomLayout = nullptr;
    QWidget* bottomRow = labelRow(this, "horizontalWidget", &bottomLayout);
    bottomLayout->setObjectName(QStringLiteral("horizontalLayout"));
    bottomLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui->labelEyelid = sideLabel(bottomRow, "labelEyelid", QString());
    bottomLayout->addWidget(m_ui->labelEyelid);
    inner->addWidget(bottomRow);
    retranslateUi();
}

void CaptureMediaDecoration::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_ui->labelOD->setText(MediaMarks::oculus(QStringLiteral("OD")));
    m_ui->labelOS->setText(MediaMarks::oculus(QStringLiteral("OS")));
    m_ui->labelEyelid->setText(MediaMarks::eyelid(m_eyelid));
}

void CaptureMediaDecoration::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The cached image still holds the old words; without this flag refresh() would keep it,
        // as neither size nor scale changed.
        m_dirty = true;
        scheduleRefresh();
    }
}

void CaptureMediaDecoration::setOculus(const QString& oculus)
{
    if (oculus == m_oculus)
        return;
    m_oculus = oculus;
    // Exact match only: an empty code, or any other than "OS" and "OD", hides both marks.
    m_ui->labelOS->setVisible(oculus == QLatin1String("OS"));
    m_ui->labelOD->setVisible(oculus == QLatin1String("OD"));
    m_dirty = true;
    scheduleRefresh();
}

void CaptureMediaDecoration::setEyelid(const QString& eyelid)
{
    if (eyelid == m_eyelid)
        return;
    m_eyelid = eyelid;
    m_ui->labelEyelid->setText(MediaMarks::eyelid(eyelid));
    m_ui->labelEyelid->setVisible(!eyelid.isEmpty());
    m_dirty = true;
    scheduleRefresh();
}

// Does not mark the image dirty: hiding withdraws it from the target, and showing again hands over
// the cached one unless size, scale or text changed meanwhile.
void CaptureMediaDecoration::setShown(bool shown)
{
    m_shown = shown;
    refresh();
}

void CaptureMediaDecoration::setSuppressed(bool suppressed)
{
    m_suppressed = suppressed;
    refresh();
}

void CaptureMediaDecoration::attachTarget(QObject* target, OverlaySink sink)
{
    if (target == m_renderTarget.data())
        return;
    // Must run before the swap, since it withdraws the image through the old sink.
    flushRenderTarget();
    m_renderTarget = target;
    m_overlaySink = std::move(sink);
    m_dirty = true;
    refresh();
}

// Merges several changes in one event loop pass into one refresh. The flag is cleared before
// refresh() runs, so a request made during it is queued anew.
void CaptureMediaDecoration::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this]() {
        m_refreshPending = false;
        refresh();
    });
}

// Keeps the filter on the host and its ancestors up to the window, touching only the differences.
// If the host moves from page P to page Q in window W, P loses the filter, Q gains it and W keeps
// its own.
void CaptureMediaDecoration::updateWatchedWidgets()
{
    QList<QPointer<QWidget>> chain;
    for (QWidget* widget = m_host.data(); widget; widget = widget->parentWidget()) {
        chain.append(widget);
        if (widget->isWindow())
            break;
    }
    if (chain == m_watched)
        return;
    for (const QPointer<QWidget>& widget : std::as_const(m_watched)) {
        if (widget && !chain.contains(widget))
            widget->removeEventFilter(this);
    }
    for (const QPointer<QWidget>& widget : std::as_const(chain)) {
        if (!m_watched.contains(widget))
            widget->installEventFilter(this);
    }
    m_watched = chain;
}

// Sends the removing empty image only if the target took the last one and still exists; the
// QPointer turns null when the target is destroyed.
void CaptureMediaDecoration::flushRenderTarget()
{
    if (m_sinkActive && m_renderTarget && m_overlaySink)
        m_overlaySink(QImage());
    m_sinkActive = false;
}

void CaptureMediaDecoration::refresh()
{
    // Resizing, rendering or the sink may lead back here; such a nested call is put off to the
    // event loop instead of recursing.
    if (m_inRefresh) {
        scheduleRefresh();
        return;
    }
    m_inRefresh = true;
    const auto leaving = qScopeGuard([this]() { m_inRefresh = false; });

    updateWatchedWidgets();

    QWidget* host = m_host.data();
    const bool mayShow = m_shown && !m_suppressed && host && !host->size().isEmpty() && host->isVisible()
                         && !host->window()->isMinimized();
    if (!mayShow) {
        flushRenderTarget();
        hide();
        return;
    }

    const qreal dpr = host->devicePixelRatioF();
    // Physical pixels, rounded: a host of 801 x 600 at scale 1.5 gives 1202 x 900.
    const QSize pixelSize(int(std::lround(host->width() * dpr)), int(std::lround(host->height() * dpr)));
    const QRect hostRect(QPoint(0, 0), host->size());
    if (geometry() != hostRect) {
        setGeometry(hostRect);
        m_dirty = true;
    }

    if (m_renderTarget && m_overlaySink) {
        // Scale is compared too, because a move to another screen can change it while the logical
        // geometry stays the same.
        if (m_dirty || m_image.size() != pixelSize || !qFuzzyCompare(m_image.devicePixelRatio(), dpr)) {
            QImage image(pixelSize, QImage::Format_RGBA8888_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            // The widget may never have been shown, so its style and layout have to be applied by
            // hand before it is rendered.
            ensurePolished();
            if (layout())
                layout()->activate();
            // Drawing only the children leaves everything outside the labels transparent.
            render(&image, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
            m_image = image;
            m_dirty = false;
        } else if (m_sinkActive) {
            hide();
            return;
        }
        // A refusal falls through to showing the widget itself.
        m_sinkActive = m_overlaySink(m_image);
        if (m_sinkActive) {
            hide();
            return;
        }
    }
    show();
    raise();
}

bool CaptureMediaDecoration::eventFilter(QObject* watched, QEvent* event)
{
    bool isWatched = false;
    for (const QPointer<QWidget>& widget : std::as_const(m_watched)) {
        if (widget.data() == watched) {
            isWatched = true;
            break;
        }
    }
    if (!isWatched)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::ParentAboutToChange:
        // Withdrawn at once rather than queued, so the target does not go on drawing marks for a
        // host that is going away.
        flushRenderTarget();
        hide();
        break;
    case QEvent::Destroy:
        hide();
        break;
    case QEvent::ParentChange:
        updateWatchedWidgets();
        scheduleRefresh();
        break;
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::WindowStateChange:
    case QEvent::ScreenChangeInternal:
        // The filter sees the event before the watched widget handles it, so the refresh waits
        // until that is done.
        scheduleRefresh();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
