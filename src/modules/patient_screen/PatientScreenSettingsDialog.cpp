/*
 * Builds the patient screen settings dialog and keeps its controls in step with the module host.
 * Two slots do the shared work: refreshMonitors() rebuilds the list of displays and ends in
 * updateState(), which works out every enabled state, the action text and the hint afresh from the
 * host and the sync flag. The host's signals lead to these same two, so a display plugged in or a
 * test that ends shows up while the dialog is open. Start and Test pass the selected key to the
 * host and read its result, while Stop only emits a signal and closes the dialog.
 */
#include "modules/patient_screen/PatientScreenSettingsDialog.h"

#include "app/CommonMessageBox.h"
#include "modules/patient_screen/PatientScreenModuleHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const char* kComboStyle =
    "QComboBox { border: 1px solid #999999; border-radius: 2px; padding: 0 10px; background: #FFFFFF; font-size: 14px; "
    "color: #333333; }QComboBox:hover { border-color: #3185C7; }QComboBox:disabled { color: #999999; background: "
    "#EEEEEE; }QComboBox::drop-down { width: 28px; border: none; }QComboBox::down-arrow { image: "
    "url(:/images/icon_checkbox_down.png); width: 12px; height: 7px; }";
const char* kWhiteButtonStyle =
    "QPushButton { background: #FFFFFF; border: 1px solid #CCCCCC; border-radius: 4px; font-size: 14px; color: "
    "#333333; padding: 0 16px; }QPushButton:hover { background: #F5F5F5; }QPushButton:disabled { color: #AAAAAA; "
    "background: #EEEEEE; }";
const char* kBlueButtonStyle =
    "QPushButton { background: #3185C7; border: none; border-radius: 4px; font-size: 14px; color: #FFFFFF; padding: "
    "0 18px; }QPushButton:hover { background: #2A74B0; }QPushButton:disabled { background: #A0C4E0; }";

// The parent owns the returned button. The name becomes its object name, by which findChild() or a
// style sheet can reach it.
QPushButton* button(const QString& text, const char* name, const char* style, QSize minimum, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumSize(minimum);
    b->setStyleSheet(QLatin1String(style));
    return b;
}

}  // namespace

// The syncing flag is taken from the caller once; after that only onActionClicked() changes it,
// and the host's runningChanged does not. The host may be null, so each use of m_host is guarded,
// and as a QPointer it also turns null if the host is destroyed first.
PatientScreenSettingsDialog::PatientScreenSettingsDialog(PatientScreenModuleHost* host, bool syncing, QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_host(host)
    , m_syncing(syncing)
{
    setObjectName(QStringLiteral("patientScreenSettingsDialog"));
    setWindowTitle(QObject::tr("Patient Screen Settings"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_ShowModal);
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 50));
    setMinimumSize(580, 310);
    resize(620, 330);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("rootView"));
    root->setAttribute(Qt::WA_StyledBackground);
    // The #rootView selector keeps the border and radius on this widget alone; a bare rule would
    // cascade to the labels and buttons inside. WA_StyledBackground has Qt paint the styled
    // background for a plain QWidget.
    root->setStyleSheet(QStringLiteral("#rootView { background: #F5F5F5; border: 1px solid #CCCCCC; border-radius: 10px; }"));
    outer->addWidget(root);
    auto* rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    auto* title = new QWidget(root);
    title->setObjectName(QStringLiteral("titleWidget"));
    title->setAttribute(Qt::WA_StyledBackground);
    title->setFixedHeight(40);
    title->setStyleSheet(QStringLiteral(
        "#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }"));
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    titleLayout->setSpacing(10);
    auto* logo = new QLabel(title);
    logo->setFixedSize(24, 24);
    logo->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_logo.png);"));
    auto* titleText = new QLabel(QObject::tr("Patient Screen Settings"), title);
    titleText->setStyleSheet(QStringLiteral("font-size: 14px; color: #FFFFFF;"));
    auto* close = new QPushButton(title);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setFixedSize(40, 38);
    close->setToolTip(QObject::tr("Close"));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral(
        "QPushButton { border-top-right-radius: 10px; border: none; background: transparent; qproperty-icon: "
        "url(:/images/icon_main_close.png); }QPushButton:hover { background: rgba(0,0,0,0.3); }"));
    titleLayout->addWidget(logo);
    titleLayout->addWidget(titleText, 1);
    titleLayout->addWidget(close);
    rootLayout->addWidget(title);

    auto* content = new QWidget(root);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(28, 22, 28, 22);
    contentLayout->setSpacing(14);
    auto* heading = new QLabel(tr("Select a monitor to use for the Patient Screen."), content);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 600; color: #333333;"));
    contentLayout->addWidget(heading);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_monitors = new QComboBox(content);
    m_monitors->setObjectName(QStringLiteral("monitorComboBox"));
    m_monitors->setMinimumHeight(34);
    m_monitors->setStyleSheet(QLatin1String(kComboStyle));
    m_test = button(tr("Test"), "btnMonitorTest", kWhiteButtonStyle, QSize(92, 34), content);
    row->addWidget(m_monitors, 1);
    row->addWidget(m_test);
    contentLayout->addLayout(row);
    m_useDefault = new QCheckBox(tr("Use this monitor by default"), content);
    m_useDefault->setObjectName(QStringLiteral("checkUseDefault"));
    // Ticked at the start, so Start Sync asks the host to save the choice unless the examiner
    // unticks it.
    m_useDefault->setChecked(true);
    m_useDefault->setStyleSheet(QStringLiteral("font-size: 14px; color: #333333;"));
    contentLayout->addWidget(m_useDefault);
    m_hint = new QLabel(content);
    m_hint->setObjectName(QStringLiteral("labelMonitorHint"));
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(QStringLiteral("font-size: 13px; color: #666666;"));
    contentLayout->addWidget(m_hint);
    contentLayout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    auto* cancel = button(tr("Cancel"), "btnCancel", kWhiteButtonStyle, QSize(100, 34), content);
    // Created without text, since updateState() sets "Start Sync" or "Stop Sync" before the
    // constructor ends.
    m_action = button(QString(), "btnPatientScreenAction", kBlueButtonStyle, QSize(170, 34), content);
    buttons->addWidget(cancel);
    buttons->addWidget(m_action);
    contentLayout->addLayout(buttons);
    rootLayout->addWidget(content, 1);

    // Both ways out only reject the dialog: no start or stop signal is sent, so a running sync
    // goes on.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_test, &QPushButton::clicked, this, &PatientScreenSettingsDialog::onTestClicked);
    connect(m_action, &QPushButton::clicked, this, &PatientScreenSettingsDialog::onActionClicked);
    if (m_host) {
        // updateState() takes no argument, so the bool these signals carry is dropped and the
        // state is read again from the host.
        connect(m_host, &PatientScreenModuleHost::hardwareAvailabilityChanged, this,
                &PatientScreenSettingsDialog::updateState);
        connect(m_host, &PatientScreenModuleHost::runningChanged, this, &PatientScreenSettingsDialog::updateState);
        connect(m_host, &PatientScreenModuleHost::testStateChanged, this, &PatientScreenSettingsDialog::updateState);
        // A changed list needs the combo box rebuilt, not just re-enabled; refreshMonitors() calls
        // updateState() itself.
        connect(m_host, &PatientScreenModuleHost::monitorListChanged, this,
                &PatientScreenSettingsDialog::refreshMonitors);
        connect(m_host, &PatientScreenModuleHost::testInterrupted, this,
                &PatientScreenSettingsDialog::onTestInterrupted);
    }
    // Must come last: it touches the combo box, the buttons, the check box and the hint created
    // above.
    refreshMonitors();
}

// Falls back to "auto" when nothing is selected, so the host is not handed an empty key.
QString PatientScreenSettingsDialog::selectedMonitorKey() const
{
    const QString key = m_monitors->currentData().toString();
    return key.isEmpty() ? QStringLiteral("auto") : key;
}

// Rebuilds the list without losing the selection. If key "B" is selected and still listed, it
// stays selected wherever it now stands; if it is gone, the box returns to Auto.
void PatientScreenSettingsDialog::refreshMonitors()
{
    // Read before clear(), which would wipe the selection. On the first fill there is none, so the
    // display in use, or else the configured one, is taken from the host.
    QString current = m_monitors->currentData().toString();
    if (current.isEmpty() && m_host)
        current = m_host->isRunning() ? m_host->activeDisplayKey() : m_host->configuredMonitor();
    if (current.isEmpty())
        current = QStringLiteral("auto");
    {
        // Clearing and refilling move the current index through passing values such as -1; the
        // blocker keeps those from listeners on the combo box.
        const QSignalBlocker blocker(m_monitors);
        m_monitors->clear();
        m_monitors->addItem(tr("Auto (First Secondary)"), QStringLiteral("auto"));
        if (m_host) {
            for (const PatientScreenMonitor& monitor : m_host->availableMonitors())
                m_monitors->addItem(monitor.label, monitor.key);
        }
        // Whole, case-sensitive match on the stored key, not the label. findData() returns -1 for
        // a key no longer listed, and entry 0 is Auto.
        const int index = m_monitors->findData(current, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        m_monitors->setCurrentIndex(index >= 0 ? index : 0);
        updateState();
    }
}

// Derives everything from the current state rather than from the event that led here, so it can be
// called at any time and as often as needed.
void PatientScreenSettingsDialog::updateState()
{
    const bool available = m_host && m_host->isHardwareAvailable();
    const bool testing = m_host && m_host->isTestRunning();
    m_monitors->setEnabled(available && !testing);
    m_test->setEnabled(available && !testing);
    m_useDefault->setEnabled(available && !m_syncing && !testing);
    // While syncing, the button stays enabled even with no second display, so that sync can still
    // be stopped after the display is unplugged.
    m_action->setEnabled(m_syncing || (available && !testing));
    m_action->setText(m_syncing ? tr("Stop Sync") : tr("Start Sync"));
    // The order sets the priority: a missing display is reported even while syncing, and syncing
    // hides the test message.
    if (!available)
        m_hint->setText(tr("Connect a second display to enable Patient Screen."));
    else if (m_syncing)
        m_hint->setText(tr("Patient Screen is syncing. Stop sync before selecting a different display."));
    else if (testing)
        m_hint->setText(tr("Testing the selected display for approximately 3 seconds…"));
    else
        m_hint->setText(tr("The displays must extend the desktop (not mirror). Test validates this selection without "
                           "saving it."));
}

void PatientScreenSettingsDialog::onActionClicked()
{
    if (!m_host)
        return;
    if (m_syncing) {
        // The flag is turned before the signal, so a slot that asks isSyncing() already sees the
        // new state. The host is not called here: stopping is left to whoever receives
        // patientScreenStopped().
        m_syncing = false;
        emit patientScreenStopped();
        accept();
        return;
    }
    // Starting runs through the host at once, so patientScreenStarted() is emitted only after it
    // has succeeded.
    const PatientScreenResult result = m_host->start(selectedMonitorKey(), m_useDefault->isChecked());
    if (result.ok) {
        m_syncing = true;
        emit patientScreenStarted();
        accept();
        return;
    }
    // A failed start leaves the dialog open and m_syncing false, so another display can be tried.
    showError(result.message);
    updateState();
}

// An ok result means only that the test has begun. Its end arrives through testStateChanged and a
// break through testInterrupted. The key is passed without a save choice, unlike in start().
void PatientScreenSettingsDialog::onTestClicked()
{
    if (!m_host)
        return;
    const PatientScreenResult result = m_host->startTest(selectedMonitorKey());
    if (!result.ok)
        showError(result.message);
    updateState();
}

// Covers failures that come without a message, so the box is not shown blank.
void PatientScreenSettingsDialog::showError(const QString& message)
{
    CommonMessageBox::warning(this, tr("Patient Screen"),
                              message.isEmpty() ? tr("The operation could not be completed.") : message, tr("OK"));
}

void PatientScreenSettingsDialog::onTestInterrupted(const QString& message)
{
    // The connection lasts as long as the dialog object, not just while it is on screen; a hidden
    // dialog must not pop up a warning.
    if (isVisible())
        CommonMessageBox::warning(this, tr("Patient Screen Test"), message, tr("OK"));
}
