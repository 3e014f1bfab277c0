/*
 * Builds the title bar in code and connects its buttons, search box and menus to the ports reached
 * through ModuleRoot. A timer refreshes the storage gauge, and the sync manager's online signal
 * rebuilds the menus that depend on the connection. Exit and sign-out each ask the clinic
 * workspace to leave twice: before the question, when a recording may go on, and after Yes, when
 * the action itself follows. The constructor must call buildForm first, since everything after it
 * uses the widgets created there.
 */
#include "modules/main/MainTitleWidget.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/ShownNumbers.h"
#include "app/ModuleRoot.h"
#include "app/ports/LoginHostPort.h"
#include "app/ports/MainHostPort.h"
#include "app/ports/PatientHostPort.h"
#include "app/ports/UserHostPort.h"
#include "modules/clinic/ClinicView.h"
#include "modules/main/TitleMenu.h"
#include "sync/QuorDBSyncManager.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QPointer>
#include <QTimer>

namespace {
// A function-local static, built on first use and shared by all title widgets. It stays empty
// until setVolumeProbe fills it.
MainTitleWidget::VolumeProbe& volumeProbe()
{
    static MainTitleWidget::VolumeProbe probe;
    return probe;
}

MainTitleWidget::VolumeSpace readVolume(const QString& folder)
{
    // A probe that is set replaces the disk query altogether; gaugeFor copes with odd numbers from
    // either source.
    if (const auto& probe = volumeProbe())
        return probe(folder);
    QStorageInfo info(folder);
    info.refresh();
    // A volume that cannot be read gives an empty result; gaugeFor shows a total of zero or less
    // as unknown.
    if (!info.isValid() || !info.isReady())
        return {};
    return {info.bytesAvailable(), info.bytesTotal()};
}

QPushButton* flatButton(QWidget* parent, const char* name, QSize size)
{
    auto* button = new QPushButton(parent);
    // The name is also what style sheet selectors such as #btnMin:hover match, so renaming a
    // button can cost it its look.
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Takes the ModuleRoot getter as a member pointer, from which the port type is deduced. The result
// is null without a root or when the getter returns null, so each caller checks it. Ports are
// looked up at every use instead of being kept.
template <typename Port>
Port* port(Port* (ModuleRoot::*accessor)() const)
{
    ModuleRoot* root = ModuleRoot::instance();
    return root ? (root->*accessor)() : nullptr;
}

// Runs the action once the clinic workspace (when one is open) has made its
// capture content and analysis safe. Before a question (beforeQuestion) a
// running recording keeps running: only the question's yes ends it.
void afterWorkspaceLeave(const std::function<void()>& action, bool beforeQuestion)
{
    // Without a workspace the action runs before this call returns. With one it is handed to the
    // view, so callers must not count on it having run already and must put whatever depends on it
    // inside the action.
    MainHostPort* main = port(&ModuleRoot::mainHostPort);
    ClinicView* view = main ? main->clinicView() : nullptr;
    if (!view)
        action();
    else if (beforeQuestion)
        view->requestLeaveBeforeQuestion(action);
    else
        view->requestLeave(action);
}

void quitProgram()
{
    // Comes before the event, so the recording is finished and the window may close before any
    // receiver starts the quit. The event is posted even when there is no main port.
    if (MainHostPort* main = port(&ModuleRoot::mainHostPort))
        main->prepareForQuit();
    EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP"), QVariant(false));
}

void signOutNow()
{
    // Not from inside the title bar: hiding the main window deletes it.
    QTimer::singleShot(0, [] {
        // The lambda captures nothing, so it can still run after the title bar is deleted. The
        // window is taken down first and the login module signs out afterwards; each step is
        // skipped on its own if its port is missing.
        if (MainHostPort* main = port(&ModuleRoot::mainHostPort))
            main->hideMainWindow();
        if (LoginHostPort* login = port(&ModuleRoot::loginHostPort))
            login->signOut();
    });
}
}  // namespace

MainTitleWidget::MainTitleWidget(QWidget* parent)
    : QWidget(parent)
{
    buildForm();
    retranslate();
    // The search box overlaps the button row, so it must lie on top to be visible and take clicks.
    m_searchWidget->raise();
    centerSearchBox();
    // Called once by hand because the timer's first tick comes only after a full interval.
    refreshStorageGauge();
    m_storageTimer = new QTimer(this);
    m_storageTimer->setInterval(kStorageRefreshMs);
    connect(m_storageTimer, &QTimer::timeout, this, &MainTitleWidget::refreshStorageGauge);
    m_storageTimer->start();
    refreshAccountAndMenus();

    connect(m_btnBackToMain, &QPushButton::clicked, this, [] {
        if (MainHostPort* main = port(&ModuleRoot::mainHostPort))
            main->goHome();
    });
    connect(m_lineEditSearch, &QLineEdit::returnPressed, this, [this] {
        // The text is passed on as typed, an empty one included.
        if (PatientHostPort* patient = port(&ModuleRoot::patientHostPort))
            patient->showPatientList(m_lineEditSearch->text());
    });
    connect(m_btnUserProfile, &QPushButton::clicked, this, [] {
        if (UserHostPort* user = port(&ModuleRoot::userHostPort))
            user->openAccountSettings();
    });
    connect(m_btnMin, &QPushButton::clicked, this, [] {
        if (MainHostPort* main = port(&ModuleRoot::mainHostPort))
            main->showMinimized();
    });
    connect(m_btnClose, &QPushButton::clicked, this, &MainTitleWidget::confirmExit);
    connect(m_btnQuitLogin, &QPushButton::clicked, this, &MainTitleWidget::confirmSignOut);
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::onlineStatusChanged, this,
            &MainTitleWidget::onOnlineStatusChanged);
    // Applies the connection state the widget starts with, since no change need be signalled.
    // Starting offline therefore also disables the profile button and queues the notice. The call
    // is tied to this widget and is dropped if the widget goes first.
    QTimer::singleShot(0, this, [this] { onOnlineStatusChanged(quordb::QuorDBSyncManager::instance().isOnline()); });
}

void MainTitleWidget::setVolumeProbe(VolumeProbe probe)
{
    // Takes effect at the next gauge refresh; an empty probe brings the real disk query back.
    volumeProbe() = std::move(probe);
}

// Creates the child widgets without their texts or menu items, which retranslate and
// refreshAccountAndMenus fill in. Both can therefore run again later without building the form
// anew.
void MainTitleWidget::buildForm()
{
    setObjectName(QStringLiteral("MainTitleWidget"));
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(12);
    outer->setContentsMargins(0, 0, 0, 0);
    m_rootView = new QWidget(this);
    m_rootView->setObjectName(QStringLiteral("rootView"));
    m_rootView->setAttribute(Qt::WA_StyledBackground);
    // The lowStorage rule matches a dynamic property that refreshStorageGauge sets on the progress
    // bar. Name and value must agree in both places, or the bar never turns orange.
    m_rootView->setStyleSheet(QStringLiteral(
        "#rootView { background: rgba(49, 133, 199, 1); }"
        "QLabel, QPushButton { font-family: \"Source Han Sans CN\"; font-size: 14px; font-weight: bold;"
        " color: #FFFFFF; }"
        "QPushButton { background: transparent; border: none; }"
        "#btnQuitLogin:hover, #btnMin:hover, #btnClose:hover { background: rgba(0,0,0,0.3); }"
        "#labelStorage { font-family: \"Source Han Sans CN\"; font-size: 10px; }"
        "#labelAccount { font-family: \"Source Han Sans CN\"; font-size: 12px; font-weight: bold; color: white; }"
        "#storageProgress { border: 1px solid rgba(245, 245, 245, 1); border-radius: 3px;"
        " background: rgb(49, 133, 199); }"
        "#storageProgress::chunk { background: rgba(202, 202, 202, 1); }"
        "#storageProgress[lowStorage=\"true\"]::chunk { background: orange; }"
        "#searchWidget { border-radius: 15px; border: 1px solid white; }"
        "#lineEditSearch { background: transparent; color: white; border: none; font-size: 12px; }"));
    outer->addWidget(m_rootView);

    auto* row = new QHBoxLayout(m_rootView);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(12);
    row->setContentsMargins(10, 0, 0, 0);

    m_btnBackToMain = flatButton(m_rootView, "btnBackToMain", QSize(30, 30));
    m_btnBackToMain->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_logo.png);"));
    row->addWidget(m_btnBackToMain);
    // Each call appends its button to the row, so the order of the calls below is the order on
    // screen.
    const auto menuButton = [this, row](const char* name) {
        auto* button = new CustomButton(m_rootView);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
        return button;
    };
    m_btnPatient = menuButton("btnPatient");
    m_btnDevices = menuButton("btnDevices");
    m_btnSettings = menuButton("btnSettings");
    m_btnHelp = menuButton("btnHelp");
    // Takes up the spare width and pushes the storage, account and window controls to the right.
    row->addStretch(1);

    auto* storageBox = new QWidget(m_rootView);
    storageBox->setObjectName(QStringLiteral("horizontalWidget_2"));
    storageBox->setMinimumWidth(150);
    auto* storageRow = new QHBoxLayout(storageBox);
    storageRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    storageRow->setSpacing(4);
    storageRow->setContentsMargins(120, 0, 0, 0);
    storageRow->addStretch(1);
    m_labelDatabase = new QLabel(storageBox);
    m_labelDatabase->setObjectName(QStringLiteral("labelDatabase"));
    m_labelDatabase->setFixedSize(22, 26);
    m_labelDatabase->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_store.png);"));
    storageRow->addWidget(m_labelDatabase);
    m_storageProgress = new QProgressBar(storageBox);
    m_storageProgress->setObjectName(QStringLiteral("storageProgress"));
    m_storageProgress->setFixedSize(47, 12);
    m_storageProgress->setTextVisible(false);
    // Only a start value on the default range of 0 to 100; refreshStorageGauge switches the range
    // to 1000.
    m_storageProgress->setValue(50);
    storageRow->addWidget(m_storageProgress);
    m_labelStorage = new QLabel(storageBox);
    m_labelStorage->setObjectName(QStringLiteral("labelStorage"));
    m_labelStorage->setMinimumWidth(80);
    storageRow->addWidget(m_labelStorage);
    row->addWidget(storageBox);

    auto* accountBox = new QWidget(m_rootView);
    accountBox->setObjectName(QStringLiteral("horizontalWidget"));
    accountBox->setMinimumWidth(80);
    auto* accountRow = new QHBoxLayout(accountBox);
    accountRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    m_btnUserProfile = flatButton(accountBox, "btnUserProfile", QSize(20, 24));
    QIcon userIcon(QStringLiteral(":/images/icon_main_user.png"));
    // Used while the button is disabled, which onOnlineStatusChanged does when the connection is
    // lost.
    userIcon.addFile(QStringLiteral(":/images/icon_main_user_disabled.png"), QSize(), QIcon::Disabled);
    m_btnUserProfile->setIcon(userIcon);
    m_btnUserProfile->setIconSize(QSize(20, 24));
    accountRow->addWidget(m_btnUserProfile);
    m_labelAccount = new QLabel(accountBox);
    m_labelAccount->setObjectName(QStringLiteral("labelAccount"));
    accountRow->addWidget(m_labelAccount);
    row->addWidget(accountBox);

    m_btnQuitLogin = flatButton(m_rootView, "btnQuitLogin", QSize(57, 57));
    m_btnQuitLogin->setIcon(QIcon(QStringLiteral(":/images/icon_main_quit.png")));
    row->addWidget(m_btnQuitLogin);

    auto* windowButtons = new QWidget(m_rootView);
    windowButtons->setObjectName(QStringLiteral("horizontalWidget_3"));
    auto* windowRow = new QHBoxLayout(windowButtons);
    windowRow->setObjectName(QStringLiteral("horizontalLayout_6"));
    windowRow->setSpacing(0);
    windowRow->setContentsMargins(0, 0, 0, 0);
    m_btnMin = flatButton(windowButtons, "btnMin", QSize(57, 57));
    m_btnMin->setIcon(QIcon(QStringLiteral(":/images/icon_main_min.png")));
    m_btnClose = flatButton(windowButtons, "btnClose", QSize(57, 57));
    m_btnClose->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    windowRow->addWidget(m_btnMin);
    windowRow->addWidget(m_btnClose);
    row->addWidget(windowButtons);

    // A child of m_rootView that is deliberately in no layout: inside the row it would shift with
    // the widths of its neighbours. Its position comes from centerSearchBox alone.
    m_searchWidget = new QWidget(m_rootView);
    m_searchWidget->setObjectName(QStringLiteral("searchWidget"));
    m_searchWidget->setAttribute(Qt::WA_StyledBackground);
    m_searchWidget->setFixedSize(280, 30);
    auto* searchRow = new QHBoxLayout(m_searchWidget);
    searchRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    searchRow->setSpacing(8);
    searchRow->setContentsMargins(8, 0, 15, 0);
    m_btnSearch = new QPushButton(m_searchWidget);
    m_btnSearch->setObjectName(QStringLiteral("btnSearch"));
    m_btnSearch->setFixedSize(16, 16);
    m_btnSearch->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_search.png);"));
    searchRow->addWidget(m_btnSearch);
    m_lineEditSearch = new QLineEdit(m_searchWidget);
    m_lineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
    m_lineEditSearch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    searchRow->addWidget(m_lineEditSearch);
}

// Sets the texts in the current language. It also overwrites the account label and empties the
// storage label, so refreshAccountAndMenus and refreshStorageGauge have to run after it, as they
// do in the constructor and in changeEvent.
void MainTitleWidget::retranslate()
{
    setWindowTitle(tr("Form"));
    m_lineEditSearch->setPlaceholderText(tr("search patient name, ID"));
    m_btnBackToMain->setToolTip(tr("Home"));
    m_labelDatabase->setToolTip(tr("Storage capacity"));
    m_btnUserProfile->setToolTip(tr("My account"));
    m_btnQuitLogin->setToolTip(tr("Sign out"));
    m_btnMin->setToolTip(tr("Minimize"));
    m_btnClose->setToolTip(tr("Close"));
    m_btnPatient->setText(tr("Patients"));
    m_btnDevices->setText(tr("Devices"));
    m_btnSettings->setText(tr("Settings"));
    m_btnHelp->setText(tr("Help"));
    m_labelAccount->setText(tr("Admin"));
    for (QPushButton* button : {m_btnBackToMain, m_btnUserProfile, m_btnQuitLogin, m_btnMin, m_btnClose, m_btnSearch})
        button->setText(QString());
    m_labelDatabase->setText(QString());
    m_labelStorage->setText(QString());
}

// Turns byte counts into the label text, a bar value from 0 to 1000 for the used share, and the
// low flag. With 50 GB free of 200 the free share is 0.25, so the value is 750 and low is false;
// with 25 free it is 0.125, giving 875 and low.
MainTitleWidget::StorageGauge MainTitleWidget::gaugeFor(const VolumeSpace& space)
{
    StorageGauge gauge;
    // Also keeps the division below from dividing by zero. Value and low stay as StorageGauge
    // starts them.
    if (space.total <= 0) {
        gauge.text = tr("— GB free");
        return gauge;
    }
    // The clamp keeps the bar value within 0 to 1000 even if the available count is negative or
    // larger than the total.
    const double free = qBound(0.0, double(space.available) / double(space.total), 1.0);
    // The text uses the byte count itself, not the clamped share. The divisor is 1024 cubed, so
    // 53687091200 bytes read as 50.
    gauge.text = tr("%1GB free").arg(ShownNumbers::decimal(double(space.available) / 1073741824.0, 1));
    gauge.value = int((1.0 - free) * 1000.0);
    // Strictly less: a free share of exactly 0.2 is not low yet.
    gauge.low = free < 0.2;
    return gauge;
}

void MainTitleWidget::refreshStorageGauge()
{
    const StorageGauge gauge = gaugeFor(readVolume(AppSettings::instance().databasePath()));
    // Must come before setValue, because QProgressBar ignores a value outside its range: 875 would
    // be lost while the maximum is still 100.
    m_storageProgress->setMaximum(1000);
    m_labelStorage->setText(gauge.text);
    m_storageProgress->setValue(gauge.value);
    m_storageProgress->setProperty("lowStorage", gauge.low);
    // Changing a dynamic property does not restyle a widget by itself. Unpolish and polish make
    // the style sheet test lowStorage again, so the chunk changes colour in both directions.
    m_storageProgress->style()->unpolish(m_storageProgress);
    m_storageProgress->style()->polish(m_storageProgress);
}

// Reads the account and the connection state afresh and rebuilds all four menus, so it can be
// called again whenever the language changes.
void MainTitleWidget::refreshAccountAndMenus()
{
    const UserAccount account = GlobalConfig::instance().currentUserAccount();
    m_labelAccount->setText(account.account);
    const bool online = quordb::QuorDBSyncManager::instance().isOnline();
    m_btnPatient->setMenuItems(patientMenuItems());
    m_btnDevices->setMenuItems(devicesMenuItems(online));
    m_btnSettings->setMenuItems(settingsMenuItems(account.isAdmin, online));
    m_btnHelp->setMenuItems(helpMenuItems(online));
    // The group is made once; later calls only replace the menu items. It is not exclusive, so
    // checking one button leaves the others as they are. The ids are 0, 2, 3 and 4, with a gap,
    // and cannot serve as consecutive indexes.
    if (!m_menuGroup) {
        m_menuGroup = new QButtonGroup(this);
        m_menuGroup->setExclusive(false);
        m_menuGroup->addButton(m_btnPatient, 0);
        m_menuGroup->addButton(m_btnDevices, 2);
        m_menuGroup->addButton(m_btnSettings, 3);
        m_menuGroup->addButton(m_btnHelp, 4);
    }
}

// Leaves the patient menu alone, since its items do not depend on the connection. The
// administrator flag is read again because the settings menu needs it together with the online
// state.
void MainTitleWidget::onOnlineStatusChanged(bool online)
{
    const bool administrator = GlobalConfig::instance().currentUserAccount().isAdmin;
    m_btnSettings->setMenuItems(settingsMenuItems(administrator, online));
    m_btnDevices->setMenuItems(devicesMenuItems(online));
    m_btnHelp->setMenuItems(helpMenuItems(online));
    m_btnUserProfile->setEnabled(online);
    if (!online) {
        // The box runs an event loop of its own: it comes after every other
        // part told of the change (the home page's status bar) has followed
        // it, not in the middle of the sync engine's signal; a server that
        // is back by then is not told as gone.
        QTimer::singleShot(0, this, [] {
            if (quordb::QuorDBSyncManager::instance().isOnline())
                return;
            CommonMessageBox::information(nullptr, tr("Server disconnected"),
                                          tr("Connection to server unavailable. \n Current operations will be "
                                             "stored locally and synchronized automatically once the server "
                                             "connection is restored."),
                                          QString(), CommonMessageBox::AcceptButton);
        });
    }
}

// Works from the current size of m_rootView: at 1920 by 57 the box of 280 by 30 goes to 820, 13.
// If the bar is narrower than the box, the position stops at 0 instead of going negative, so the
// left end stays visible.
void MainTitleWidget::centerSearchBox()
{
    const int x = qMax(0, (m_rootView->width() - m_searchWidget->width()) / 2);
    const int y = qMax(0, (m_rootView->height() - m_searchWidget->height()) / 2);
    m_searchWidget->move(x, y);
}

// The question comes once the workspace's content is safe; the widget may
// be gone by then.
void MainTitleWidget::askAfterWorkspaceLeave(void (MainTitleWidget::*ask)())
{
    // The member pointer lets exit and sign-out share this path; only the question they end in
    // differs.
    const QPointer<MainTitleWidget> self(this);
    afterWorkspaceLeave(
        [self, ask]() {
            if (self)
                (self.data()->*ask)();
        },
        true);
}

void MainTitleWidget::confirmExit()
{
    askAfterWorkspaceLeave(&MainTitleWidget::askExit);
}

void MainTitleWidget::confirmSignOut()
{
    askAfterWorkspaceLeave(&MainTitleWidget::askSignOut);
}

void MainTitleWidget::askExit()
{
    const int answer = CommonMessageBox::question(nullptr, tr("Exit"), tr("Are you sure to exit Tessara?"), tr("Yes"),
                                                  tr("Cancel"), 12);
    // Only Yes quits; Escape or closing the box is no consent. A recording
    // still running goes to its session before the program ends.
    if (answer != CommonMessageBox::AcceptButton)
        return;
    // This second request, made without beforeQuestion, ends the recording that the first one let
    // run. quitProgram is a free function, so it does not need the title bar to exist any more
    // when it is called.
    afterWorkspaceLeave(quitProgram, false);
}

void MainTitleWidget::askSignOut()
{
    const int answer = CommonMessageBox::question(nullptr, tr("Logout"), tr("Are you sure to logout Tessara?"),
                                                  tr("Yes"), tr("Cancel"), 12);
    // As with exit, any answer but Yes keeps the user signed in and leaves the workspace as it
    // was.
    if (answer != CommonMessageBox::AcceptButton)
        return;
    // signOutNow only queues its work, so even when it is called at once this method returns
    // before the window is taken down.
    afterWorkspaceLeave(signOutNow, false);
}

void MainTitleWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Goes first because it resets labels that the two refreshes then fill again. The
        // refreshes also fetch the menu items and the gauge text anew, which would otherwise stay
        // in the old language.
        retranslate();
        refreshAccountAndMenus();
        refreshStorageGauge();
        centerSearchBox();
    }
    QWidget::changeEvent(event);
}

void MainTitleWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout moves the search box, so each resize has to place it again.
    centerSearchBox();
}
