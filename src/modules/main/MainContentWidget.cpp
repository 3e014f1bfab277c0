/*
 * Builds the home page in code and keeps its status bar in step with the settings, the online flag
 * and the version record. The constructor lays out the form, fills the card row, installs event
 * filters, creates the popup, takes a first reading of the state and only then connects to later
 * changes. Tiles and server labels have no click signals of their own: eventFilter() sees their
 * mouse events and calls the host ports. refreshServerStatus() is the one place that computes
 * role, host and online flag, and the popup is fed from those same members. Calls that open
 * dialogs may outlive the page, so little or nothing is touched after them.
 */
#include "modules/main/MainContentWidget.h"

#include "app/AppSettings.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "app/ports/PatientHostPort.h"
#include "app/ports/ToolsHostPort.h"
#include "modules/main/ServerConnectionPopup.h"
#include "modules/update/ProgramVersionDialog.h"
#include "modules/update/TutorialVideoCard.h"
#include "modules/update/TutorialVideoCatalog.h"
#include "modules/update/TutorialVideoPlayerDialog.h"
#include "sync/QuorDBSyncManager.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Applied to the root view and matched by object name, so renaming a widget in buildForm() without
// changing its selector here silently drops its style.
const char* const kStyle = R"(
#rootView { background: #F5F5F5; }
#quickActionsWidget QLabel { font-family: "Source Han Sans CN"; font-size: 20px; font-weight: bold; color: #333333; }
#quickActionSeparatorOne, #quickCaptureSeparator, #mainSectionDivider { background: #C7C7C7; border: none; }
#label_2 { color: #1976B9; font-size: 20px; font-weight: bold; }
#labelVersion { font-size: 14px; color: #333333; }
#label { font-size: 14px; }
)";

QWidget* tileIcon(QWidget* parent, const char* name, const char* image, int width, int height)
{
    // A disabled button that only shows the picture: the border image keeps
    // its colours in the disabled state.
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setEnabled(false);
    button->setFixedSize(width, height);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-image: url(%1); }")
                              .arg(QString::fromLatin1(image)));
    return button;
}

// The line's colour comes from kStyle through the object name. A vertical line has a fixed size; a
// horizontal one fixes only its height and takes its width from the layout.
QFrame* separator(QWidget* parent, const char* name, bool vertical)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    if (vertical)
        line->setFixedSize(1, 116);
    else
        line->setFixedHeight(1);
    return line;
}
}  // namespace

MainContentWidget::MainContentWidget(QWidget* parent)
    : QWidget(parent)
{
    // Must come first: everything below uses widgets and layouts created there.
    buildForm();

    // The lambda captures the entry by value, because the catalogue is a temporary that is gone
    // after the loop while the card can be clicked much later.
    for (const TutorialVideoEntry& entry : buildTutorialVideoCatalog()) {
        auto* card = new TutorialVideoCard(entry, m_cardRow);
        m_cardLayout->addWidget(card);
        connect(card, &TutorialVideoCard::clicked, this, [this, entry]() { openTutorial(entry); });
    }
    // Added after the last card, so spare width collects on the right and the cards stay packed to
    // the left.
    m_cardLayout->addStretch(1);

    installTileFilter(m_newPatientWidget);
    installTileFilter(m_patientListWidget);
    installTileFilter(m_quickCaptureWidget);
    m_labelServerIcon->installEventFilter(this);
    m_labelServer->installEventFilter(this);

    // eventFilter() uses the popup without a null check, so it has to exist before the event loop
    // delivers the first Enter to a server label.
    m_popup = new ServerConnectionPopup(this);

    // The signals connected below report changes only, so the present values are read once here.
    updateVersionInfo(GlobalConfig::instance().versionInfo());
    refreshServerStatus();

    connect(&GlobalConfig::instance(), &GlobalConfig::versionInfoChanged, this, &MainContentWidget::updateVersionInfo);
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::onlineStatusChanged, this,
            [this](bool) { refreshServerStatus(); });
    // The click only posts an event on the bus; this page does not wait for a result.
    connect(m_btnVersion, &QPushButton::clicked, this,
            []() { EventManager::instance().postEvent(QStringLiteral("EVENT_CHECK_FOR_UPDATE"), QVariant(0)); });
}

MainContentWidget::~MainContentWidget()
{
    // The watched widgets are children and are deleted later, by the base destructor, so they
    // still exist here. From now on their events no longer come to this object, whose members are
    // about to go. The casts give the list a single element type.
    for (QWidget* watched : {m_newPatientWidget, m_patientListWidget, m_quickCaptureWidget,
                             static_cast<QWidget*>(m_labelServerIcon), static_cast<QWidget*>(m_labelServer)})
        watched->removeEventFilter(this);
}

void MainContentWidget::buildForm()
{
    setObjectName(QStringLiteral("MainContentWidget"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_rootView = new QWidget(this);
    m_rootView->setObjectName(QStringLiteral("rootView"));
    m_rootView->setAttribute(Qt::WA_StyledBackground);
    m_rootView->setStyleSheet(QString::fromUtf8(kStyle));
    outer->addWidget(m_rootView);

    auto* rootLayout = new QVBoxLayout(m_rootView);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    rootLayout->addStretch(1);

    auto* centring = new QHBoxLayout;
    centring->addStretch(1);
    auto* workspace = new QWidget(m_rootView);
    workspace->setObjectName(QStringLiteral("mainContentWorkspace"));
    workspace->setMinimumWidth(900);
    workspace->setMaximumWidth(1000);
    // The fixed rows of 138, 1, 30 and 204 with three gaps of 24 make 445; the stretch at the end
    // takes the remaining 16. A taller row needs a larger height here.
    workspace->setFixedHeight(461);
    workspace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Stretch 10 between two stretches of 1 gives the workspace ten twelfths of the width, within
    // its limits of 900 and 1000. A page 1140 wide gives it about 950 and each side about 95;
    // beyond 1200 only the sides grow.
    centring->addWidget(workspace, 10);
    centring->addStretch(1);
    rootLayout->addLayout(centring);
    rootLayout->addStretch(1);

    auto* workspaceLayout = new QVBoxLayout(workspace);
    workspaceLayout->setContentsMargins(0, 0, 0, 0);
    workspaceLayout->setSpacing(24);

    // The three quick actions.
    auto* actions = new QWidget(workspace);
    actions->setObjectName(QStringLiteral("quickActionsWidget"));
    actions->setFixedHeight(138);
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(90, 0, 90, 0);
    actionsLayout->setSpacing(0);
    // Builds one tile, appends it to the row at once and hands its caption label back through the
    // reference. The order of the calls below, with the separators between them, is therefore the
    // order on screen; equal stretch makes the tiles equally wide.
    const auto tile = [&](const char* name, const char* iconName, const char* image, int w, int h,
                          const char* captionName, QLabel*& caption) {
        auto* widget = new QWidget(actions);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setCursor(Qt::PointingHandCursor);
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addStretch(1);
        // Icons of different heights stand on one line, so the captions align.
        auto* holder = new QWidget(widget);
        // 96 is the height of the tallest icon. The icons sit at the bottom of the holder, so the
        // one 62 high has 34 of empty space above it.
        holder->setFixedHeight(96);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(tileIcon(holder, iconName, image, w, h), 0, Qt::AlignHCenter | Qt::AlignBottom);
        layout->addWidget(holder);
        caption = new QLabel(widget);
        caption->setObjectName(QString::fromLatin1(captionName));
        caption->setAlignment(Qt::AlignCenter);
        layout->addWidget(caption, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        actionsLayout->addWidget(widget, 1);
        return widget;
    };
    m_newPatientWidget = tile("newPatientWidget", "btnNewPatientIcon", ":/images/icon_home_new_patient_black.png",
                              96, 96, "label_5", m_labelNewPatient);
    actionsLayout->addWidget(separator(actions, "quickActionSeparatorOne", true), 0, Qt::AlignVCenter);
    m_patientListWidget = tile("patientListWidget", "btnPatientListIcon", ":/images/icon_leading_patient.png", 64,
                               67, "label_6", m_labelPatientList);
    actionsLayout->addWidget(separator(actions, "quickCaptureSeparator", true), 0, Qt::AlignVCenter);
    m_quickCaptureWidget = tile("quickCaptureWidget", "btnQuickCaptureIcon", ":/images/icon_leading_capture.png", 72,
                                62, "label_7", m_labelQuickCapture);
    workspaceLayout->addWidget(actions);
    workspaceLayout->addWidget(separator(workspace, "mainSectionDivider", false));

    // The tutorial videos.
    auto* header = new QWidget(workspace);
    header->setObjectName(QStringLiteral("tutorialHeaderWidget"));
    header->setFixedHeight(30);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(15, 0, 15, 0);
    headerLayout->setSpacing(8);
    auto* tutorialIcon = new QLabel(header);
    tutorialIcon->setObjectName(QStringLiteral("labelTutorialIcon"));
    tutorialIcon->setFixedSize(24, 21);
    tutorialIcon->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_leading_tutorial.png);"));
    m_labelTutorial = new QLabel(header);
    m_labelTutorial->setObjectName(QStringLiteral("label_2"));
    headerLayout->addWidget(tutorialIcon);
    headerLayout->addWidget(m_labelTutorial);
    headerLayout->addStretch(1);
    workspaceLayout->addWidget(header);

    // Left empty here; the constructor adds the cards once the form stands.
    m_cardRow = new QWidget(workspace);
    m_cardRow->setObjectName(QStringLiteral("horizontalWidget_3"));
    m_cardRow->setFixedHeight(204);
    m_cardLayout = new QHBoxLayout(m_cardRow);
    m_cardLayout->setObjectName(QStringLiteral("horizontalLayout_11"));
    m_cardLayout->setContentsMargins(15, 0, 15, 0);
    m_cardLayout->setSpacing(35);
    workspaceLayout->addWidget(m_cardRow);
    workspaceLayout->addStretch(1);

    // The status bar.
    auto* bottom = new QWidget(m_rootView);
    bottom->setObjectName(QStringLiteral("bottomWidget"));
    bottom->setMaximumHeight(30);
    bottom->setMinimumHeight(30);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(20, 0, 20, 0);
    bottomLayout->setSpacing(10);
    m_labelServerIcon = new QLabel(bottom);
    m_labelServerIcon->setObjectName(QStringLiteral("labelServerIcon"));
    m_labelServerIcon->setFixedSize(26, 23);
    m_labelServer = new QLabel(bottom);
    m_labelServer->setObjectName(QStringLiteral("label"));
    m_labelVersion = new QLabel(bottom);
    m_labelVersion->setObjectName(QStringLiteral("labelVersion"));
    m_btnVersion = new QPushButton(bottom);
    m_btnVersion->setObjectName(QStringLiteral("btnVersion"));
    m_btnVersion->setFixedSize(20, 20);
    m_btnVersion->setCursor(Qt::PointingHandCursor);
    bottomLayout->addWidget(m_labelServerIcon);
    bottomLayout->addWidget(m_labelServer);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(m_labelVersion);
    bottomLayout->addWidget(m_btnVersion);
    rootLayout->addWidget(bottom);

    // The fixed texts are set in one place only, which lets a language change repeat it without
    // rebuilding the form.
    retranslate();
}

// Covers the texts without values in them. The version and server texts are composed in
// updateVersionInfo() and refreshServerStatus(), so a language change has to call those as well.
void MainContentWidget::retranslate()
{
    m_labelNewPatient->setText(tr("New Patient"));
    m_labelPatientList->setText(tr("Patient List"));
    m_labelQuickCapture->setText(tr("Nimbrel"));
    m_labelTutorial->setText(tr("Tutorial"));
    m_btnVersion->setToolTip(tr("Software upgrade"));
}

void MainContentWidget::installTileFilter(QWidget* tile)
{
    // Only the tile is watched, because eventFilter() compares the watched object with the tile
    // pointers. The search below is recursive and finds only children that exist by now, so this
    // has to run after the tile is complete.
    tile->installEventFilter(this);
    // A press on the icon or the caption reaches the tile itself.
    for (QWidget* child : tile->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainContentWidget::openTutorial(const TutorialVideoEntry& entry)
{
    // On the heap: a take-over deletes this page, and its children with it,
    // while the player runs; the player goes by itself once it has ended.
    auto* player = new TutorialVideoPlayerDialog(entry, this);
    player->setAttribute(Qt::WA_DeleteOnClose);
    // Blocks until the player closes. Nothing may follow that uses this page, which may be gone by
    // then.
    player->exec();
}

void MainContentWidget::updateVersionInfo(const VersionInfo& info)
{
    // The text shows the client's own version; the version in the record decides only which icon
    // the button gets.
    const QString own = GlobalConfig::clientVersion();
    m_labelVersion->setText(tr("Version: %1").arg(own));
    // Green once an update check has named another version than this one:
    // without a check nothing is known about updates.
    m_btnVersion->setStyleSheet(isUpdateOnOffer(info.version)
                                    ? QStringLiteral(
                                          "QPushButton{border-image : url(:/images/icon_leading_update_checked.png);}")
                                    : QStringLiteral("QPushButton{border-image : url(:/images/icon_leading_update.png);}"));
}

void MainContentWidget::refreshServerStatus()
{
    AppSettings& settings = AppSettings::instance();
    // Any stored value other than "server" counts as the client role.
    m_role = settings.computerRole() == QLatin1String("server") ? ComputerRole::ServerComputer
                                                                 : ComputerRole::ClientComputer;
    // Cleared first, so that a client whose address list has become empty does not keep the host
    // of an earlier refresh.
    m_serverHost.clear();
    m_online = quordb::QuorDBSyncManager::instance().isOnline();

    m_labelServer->setStyleSheet(m_online ? QStringLiteral("color: #333333;") : QStringLiteral("color: #888888;"));
    m_labelServerIcon->setStyleSheet(m_online
                                         ? QStringLiteral("border-image : url(:/images/icon_leading_server.png);")
                                         : QStringLiteral("border-image : url(:/images/icon_leading_server_gray.png);"));

    if (m_role == ComputerRole::ClientComputer) {
        // Both branches set the cursor, since the role may differ from the one at the last
        // refresh.
        m_labelServerIcon->setCursor(Qt::ArrowCursor);
        m_labelServer->setCursor(Qt::ArrowCursor);
        const QStringList addresses = settings.serverAddressList();
        if (!addresses.isEmpty()) {
            const QString first = addresses.first();
            const qsizetype colon = first.indexOf(QLatin1Char(':'));
            // Only the first address counts, and its port is cut off: "host:8080" has its colon at
            // index 4 and gives "host". Without a colon the index is -1, and with a leading colon
            // 0; in both cases the text is kept whole.
            m_serverHost = colon >= 1 ? first.left(colon) : first;
        }
        // The dash is for display only; m_serverHost stays empty, and the popup receives that
        // empty text.
        const QString host = m_serverHost.isEmpty() ? QStringLiteral("—") : m_serverHost;
        m_labelServer->setText(m_online ? tr("Server IP: %1 · Online").arg(host)
                                        : tr("Server IP: %1 · Offline").arg(host));
    } else {
        // A server shows its own address. Its text carries no online word, so here only the colour
        // and the icon tell the state.
        m_serverHost = settings.localIpv4Address();
        m_labelServer->setText(tr("Server IP: %1").arg(m_serverHost.isEmpty() ? QStringLiteral("—") : m_serverHost));
        // On the server PC the address opens the network settings.
        m_labelServerIcon->setCursor(Qt::PointingHandCursor);
        m_labelServer->setCursor(Qt::PointingHandCursor);
    }

    // A popup that is already open would otherwise keep the old host and state; it is also placed
    // at the icon again.
    if (m_popup && m_popup->isVisible()) {
        m_popup->setConnectionStatus(m_serverHost, m_online);
        m_popup->showForAnchor(m_labelServerIcon);
    }
}

// Handles hover and press on the two server labels, then presses on the three tiles. Returning
// true ends the delivery of the event; whatever is not handled goes on to the base class and
// reaches its widget as usual.
bool MainContentWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_labelServerIcon || watched == m_labelServer) {
        switch (event->type()) {
        case QEvent::Enter:
            // Refreshes before filling the popup, so that it shows the current settings and not
            // those of the last status change.
            refreshServerStatus();
            m_popup->setConnectionStatus(m_serverHost, m_online);
            m_popup->showForAnchor(m_labelServerIcon);
            break;
        case QEvent::Leave:
            // Moving from the icon to the text beside it gives a Leave and then an Enter. The
            // check waits for the next pass of the event loop, when underMouse() reflects both, so
            // the popup does not flicker between them. With this page as context, the timer is
            // dropped if the page is deleted first.
            QTimer::singleShot(0, this, [this]() {
                if (!m_labelServerIcon->underMouse() && !m_labelServer->underMouse() && m_popup->isVisible())
                    m_popup->hide();
            });
            break;
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            // In the client role, or with another button, the press is left to the label.
            if (press->button() == Qt::LeftButton && m_role == ComputerRole::ServerComputer) {
                // The settings dialog runs modally; a take-over meanwhile
                // deletes this page.
                const QPointer<MainContentWidget> self(this);
                if (ModuleRoot* root = ModuleRoot::instance()) {
                    if (ToolsHostPort* tools = root->toolsHostPort())
                        tools->openNetworkSettings();
                }
                // The dialog may have changed the settings, so the status is read again, provided
                // the page still exists.
                if (self)
                    refreshServerStatus();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_newPatientWidget || watched == m_patientListWidget || watched == m_quickCaptureWidget)) {
        // With no module root or no port the tile does nothing, but the press still counts as
        // handled.
        if (ModuleRoot* root = ModuleRoot::instance()) {
            if (watched == m_newPatientWidget) {
                if (PatientHostPort* patient = root->patientHostPort())
                    patient->showAddPatient();
            } else if (watched == m_patientListWidget) {
                if (PatientHostPort* patient = root->patientHostPort())
                    patient->showPatientList(QString());
            } else if (MainHostPort* main = root->mainHostPort()) {
                main->startQuickCapture();
            }
        }
        // The press is taken: the patient dialogs run modally, and the tile
        // may be gone with its page once they return, so it must not be
        // delivered any further.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MainContentWidget::changeEvent(QEvent* event)
{
    // The label pointer is null until buildForm() has run, so an earlier language change skips the
    // texts, which are then set by the form itself.
    if (event->type() == QEvent::LanguageChange && m_labelNewPatient) {
        retranslate();
        updateVersionInfo(GlobalConfig::instance().versionInfo());
        refreshServerStatus();
    }
    QWidget::changeEvent(event);
}

void MainContentWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // No signal for changed settings is connected here, so a role or address changed while the
    // page was hidden is picked up when it is shown.
    refreshServerStatus();
}

void MainContentWidget::hideEvent(QHideEvent* event)
{
    // A page hidden from under the cursor should not leave its popup standing, so this does not
    // wait for a Leave.
    if (m_popup && m_popup->isVisible())
        m_popup->hide();
    QWidget::hideEvent(event);
}
