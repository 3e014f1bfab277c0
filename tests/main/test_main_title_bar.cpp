// The title bar of the main window: menu rows by administrator flag and
// online state, the menu popups, the storage gauge, the offline notice, and
// the exit and sign-out questions, with the real composition root.
#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "modules/login/LoginWidget.h"
#include "modules/main/MainContentWidget.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainStore.h"
#include "modules/main/MainTitleWidget.h"
#include "modules/main/MainView.h"
#include "modules/main/ServerConnectionPopup.h"
#include "modules/main/TitleMenu.h"
#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/RenderedContrast.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"

#include <QButtonGroup>
#include <QEnterEvent>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

using tessara::test::MessageBoxScript;

namespace {
// Three passes, because a handler run in one pass can queue work for a later one. Deletions asked
// for with deleteLater() are not covered: outside an event loop processEvents() leaves them
// pending, so cleanup() and the sign-out test send them themselves.
void deliverEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Flattens each row to one string, so that a whole menu is compared in one QCOMPARE. A row with a
// line that is disabled becomes "Firmware Upgrade|line|off"; a plain enabled one is its text
// alone.
QStringList rowsOf(const QList<TitleMenuItem>& items)
{
    QStringList rows;
    for (const TitleMenuItem& item : items)
        rows << QStringLiteral("%1%2%3").arg(item.text, item.showLine ? "|line" : "", item.enabled ? "" : "|off");
    return rows;
}

// Searches the top-level widgets because the tests hold no pointer to the login window. A
// LoginWidget that exists but is hidden does not count.
bool loginWindowShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<LoginWidget*>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every row gets
// its own ModuleRoot and message box script. The user, the online state, the settings and the
// volume probe live outside the root and survive it: signIn() overwrites the first two, and
// cleanup() resets the online state and the probe.
class TestMainTitleBar : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleRoot> m_root;
    // Answers the message boxes in place of a user. Created before m_root and released after it,
    // so that a box shown while the root starts or goes down still meets the script.
    std::unique_ptr<MessageBoxScript> m_boxes;

    MainModuleHost* host() const { return dynamic_cast<MainModuleHost*>(m_root->mainHostPort()); }

    // Finds a widget of the title bar by type and object name. Usable only while the main view
    // exists, so after signIn() and not after a sign-out. A name or type that does not match gives
    // null.
    template <typename T>
    T* part(const char* name) const
    {
        return host()->mainView()->titleBar()->findChild<T*>(QString::fromLatin1(name));
    }

    // Counts by title, so other boxes, such as the exit question, do not disturb the number.
    int serverDisconnectedBoxes() const
    {
        int shown = 0;
        for (const MessageBoxScript::Box& box : m_boxes->boxes())
            shown += box.title == QStringLiteral("Server disconnected");
        return shown;
    }

    // Signs in without the login window: the user and the online state are written straight to the
    // shared objects, then the main window is shown. Both have to be set first, since the menus
    // and the account label are checked against them right afterwards.
    void signIn(bool administrator, bool online)
    {
        UserAccount account;
        account.account = QStringLiteral("doctor1");
        account.isAdmin = administrator;
        GlobalConfig::instance().setCurrentUserAccount(account);
        quordb::QuorDBSyncManager::instance().setOnline(online);
        // Signing in offline brings up the disconnected notice, so its answer must be queued
        // before the window is shown.
        if (!online)
            m_boxes->answer(4);
        host()->showMainWindow();
        deliverEvents();
    }

private slots:
    void init()
    {
        m_boxes = std::make_unique<MessageBoxScript>();
        m_root = std::make_unique<ModuleRoot>();
        m_root->initialize();
    }

    // The order matters: hide the window, destroy the root, run what that left in the queue, and
    // only then drop the script and reset the shared state.
    void cleanup()
    {
        // Also runs when init() stopped early, so the root may not be there.
        if (m_root && host())
            host()->hideMainWindow();
        m_root.reset();
        deliverEvents();
        // Deletes for good the widgets that were only scheduled for it. One left over would still
        // be among the top-level widgets that loginWindowShown() searches in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_boxes.reset();
        // Drops the probe of the finished test. The one in gaugeFollowsTheDiskOnEveryTick() refers
        // to a local variable of that function, so it must not be called by a later test.
        MainTitleWidget::setVolumeProbe({});
        // Done last, when neither the window nor the script exists any more, so this switch to
        // offline cannot raise a notice in the test's window.
        quordb::QuorDBSyncManager::instance().setOnline(false);
    }

    void menuRowsFollowAdministratorAndOnlineState_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("help");
        const QStringList devicesOnline{"Device Binding", "Data Sync Settings|line", "Firmware Upgrade|line",
                                        "Nimbrel Drivers|line"};
        // Being offline disables a row but does not remove it, so the positions stay the same in
        // both states. Of the device rows only Firmware Upgrade depends on the server.
        const QStringList devicesOffline{"Device Binding", "Data Sync Settings|line", "Firmware Upgrade|line|off",
                                         "Nimbrel Drivers|line"};
        const QStringList helpOnline{"Data Sync Guide|line", "Instruction For Use|line", "Check For Update|line",
                                     "About Tessara"};
        const QStringList helpOffline{"Data Sync Guide|line", "Instruction For Use|line",
                                      "Check For Update|line|off", "About Tessara"};
        // IP Settings, for every user and whatever the server.
        const QStringList userSettings{"Preferences", "Diagnostic Templates", "IP Settings|line"};
        // An administrator has three rows more than other users, between Diagnostic Templates and
        // IP Settings, and those three are the ones that go off without the server.
        QTest::newRow("admin online") << true << true
                                      << QStringList{"Preferences", "Diagnostic Templates", "Report Settings|line",
                                                     "User Management|line", "Database Management|line",
                                                     "IP Settings|line"}
                                      << devicesOnline << helpOnline;
        QTest::newRow("admin offline") << true << false
                                       << QStringList{"Preferences", "Diagnostic Templates",
                                                      "Report Settings|line|off", "User Management|line|off",
                                                      "Database Management|line|off", "IP Settings|line"}
                                       << devicesOffline << helpOffline;
        QTest::newRow("user online") << false << true << userSettings << devicesOnline << helpOnline;
        QTest::newRow("user offline") << false << false << userSettings << devicesOffline << helpOffline;
    }

    void menuRowsFollowAdministratorAndOnlineState()
    {
        QFETCH(bool, administrator);
        QFETCH(bool, online);
        QFETCH(QStringList, settings);
        QFETCH(QStringList, devices);
        QFETCH(QStringList, help);
        signIn(administrator, online);
        QCOMPARE(rowsOf(part<CustomButton>("btnSettings")->menuItems()), settings);
        QCOMPARE(rowsOf(part<CustomButton>("btnDevices")->menuItems()), devices);
        QCOMPARE(rowsOf(part<CustomButton>("btnHelp")->menuItems()), help);
        // The patient menu is compared with one fixed list, as it depends on neither flag.
        QCOMPARE(rowsOf(part<CustomButton>("btnPatient")->menuItems()),
                 (QStringList{"New Patient|line", "Patient List|line", "Favorites"}));
        QCOMPARE(part<QLabel>("labelAccount")->text(), QStringLiteral("doctor1"));
        QCOMPARE(part<QPushButton>("btnUserProfile")->isEnabled(), online);
    }

    // Switches the state under an open window, where the menu test above sets it before the window
    // appears.
    void goingOfflineTellsTheUserAndRebuildsTheMenus()
    {
        signIn(true, true);
        QCOMPARE(serverDisconnectedBoxes(), 0);
        // Queued before the switch, because the notice can come up as soon as the state changes.
        m_boxes->answer(4);
        quordb::QuorDBSyncManager::instance().setOnline(false);
        deliverEvents();
        QCOMPARE(serverDisconnectedBoxes(), 1);
        const MessageBoxScript::Box& box = m_boxes->boxes().last();
        QVERIFY(box.lines.join(' ').contains(QStringLiteral("Connection to server unavailable.")));
        QVERIFY(!part<QPushButton>("btnUserProfile")->isEnabled());
        // Row 2 is Report Settings, which only an administrator has. For another user it would be
        // IP Settings, which stays enabled offline, hence the administrator sign-in.
        QVERIFY(!part<CustomButton>("btnSettings")->menuItems().at(2).enabled);

        quordb::QuorDBSyncManager::instance().setOnline(true);
        deliverEvents();
        // Still 1: coming back online enables the controls again without another disconnected
        // notice.
        QCOMPARE(serverDisconnectedBoxes(), 1);
        QVERIFY(part<QPushButton>("btnUserProfile")->isEnabled());
        QVERIFY(part<CustomButton>("btnSettings")->menuItems().at(2).enabled);
    }

    // The home page's status bar follows the health check at once: it
    // reads offline while the notice about it is still open.
    void statusBarIsOfflineUnderTheNotice()
    {
        AppSettings::instance().setComputerRole(QStringLiteral("client"));
        AppSettings::instance().setServerAddressList({QStringLiteral("127.0.0.1:1234")});
        // A failing QVERIFY or QCOMPARE returns from the function at once; the guard removes the
        // address list on that way out too, so later tests do not see it.
        const auto forget = qScopeGuard(
            [] { AppSettings::instance().removeValue(QStringLiteral("user_server_address_list")); });
        signIn(false, true);
        auto* home = host()->mainView()->findChild<MainContentWidget*>();
        QVERIFY(home);
        QLabel* status = home->findChild<QLabel*>(QStringLiteral("label"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("Server IP: 127.0.0.1 · Online"));
        QString underTheNotice;
        // Reads the label while the notice is still open, then closes the notice itself. If the
        // callback never ran, the string would stay empty and the comparison below would fail.
        m_boxes->leaveOpen([&](CommonMessageBox* box) {
            underTheNotice = status->text();
            box->done(CommonMessageBox::AcceptButton);
        });
        quordb::QuorDBSyncManager::instance().setOnline(false);
        deliverEvents();
        QCOMPARE(serverDisconnectedBoxes(), 1);
        QCOMPARE(underTheNotice, QStringLiteral("Server IP: 127.0.0.1 · Offline"));
        QCOMPARE(status->text(), QStringLiteral("Server IP: 127.0.0.1 · Offline"));
    }

    void offlineAtSignInIsToldOnce()
    {
        signIn(false, false);
        QCOMPARE(serverDisconnectedBoxes(), 1);
        // signIn() queued a single answer, so the script also has to report that no box came up
        // beyond it.
        QCOMPARE(m_boxes->unexpected(), 0);
    }

    // The bar shows the used share in thousandths, and storage is low when less than a fifth is
    // free. The text counts in units of 1073741824 bytes, so the rows with 199 and 200 bytes read
    // 0.0GB.
    void gaugeShowsFreeSpaceAndLowStorage_data()
    {
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("low");
        const qint64 gib = 1073741824;
        QTest::newRow("19.9 % free") << qint64(199) << qint64(1000) << "0.0GB free" << 800 << true;  // 800.99.. truncated
        // Has the same bar value as the row above but is not low. The flag therefore has to come
        // from the byte counts: the truncated 800 cannot tell 19.9 % from 20 %.
        QTest::newRow("20 % free") << qint64(200) << qint64(1000) << "0.0GB free" << 800 << false;
        // 1.5 of 10 leaves 15 % free, so 85 % is used: value 850 and low.
        QTest::newRow("1.5 GiB of 10") << gib * 3 / 2 << gib * 10 << "1.5GB free" << 850 << true;
        QTest::newRow("30 % free") << gib * 3 << gib * 10 << "3.0GB free" << 700 << false;
        // A total of zero gives a dash for the number, an empty bar and no warning, and must not
        // lead to a division by zero.
        QTest::newRow("unreadable") << qint64(0) << qint64(0) << "— GB free" << 0 << false;
        // 20 free of 10 would make the used share negative; the bar stays at 0 instead.
        QTest::newRow("more free than total") << qint64(20) << qint64(10) << "0.0GB free" << 0 << false;
    }

    void gaugeShowsFreeSpaceAndLowStorage()
    {
        QFETCH(qint64, available);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(bool, low);
        // Set before signIn(), so that the gauge already reads these numbers when the window is
        // shown.
        MainTitleWidget::setVolumeProbe([available, total](const QString&) {
            return MainTitleWidget::VolumeSpace{available, total};
        });
        signIn(false, true);
        QCOMPARE(part<QLabel>("labelStorage")->text(), text);
        QCOMPARE(part<QProgressBar>("storageProgress")->value(), value);
        // The maximum is what makes the expected values thousandths.
        QCOMPARE(part<QProgressBar>("storageProgress")->maximum(), 1000);
        QCOMPARE(part<QProgressBar>("storageProgress")->property("lowStorage").toBool(), low);
    }

    // The free space reads as the examiner's language writes a number.
    void freeSpaceInTheShownLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << QStringLiteral("65,7 Go libres");
        QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << QStringLiteral("\u0421\u0432\u043E\u0431\u043E\u0434\u043D\u043E 65,7 \u0413\u0411");
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << QStringLiteral("\u53EF\u7528 65.7 GB");
    }

    // Needs no window: gaugeFor() turns a pair of byte counts into the gauge's text, so installing
    // the row's translation is enough.
    void freeSpaceInTheShownLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        const qint64 gib = 1073741824;
        // Multiplies before dividing to keep the fraction: 657 / 10 alone would be 65 in whole
        // numbers, and the text would show 65.0 instead of 65.7.
        const MainTitleWidget::StorageGauge gauge =
            MainTitleWidget::gaugeFor(MainTitleWidget::VolumeSpace{gib * 657 / 10, gib * 100});
        QCOMPARE(gauge.text, text);
    }

    void gaugeFollowsTheDiskOnEveryTick()
    {
        qint64 available = 800;
        // Captures by reference, so that changing the variable later acts like a disk filling up.
        // With a copy, the tick would read 800 again.
        MainTitleWidget::setVolumeProbe([&available](const QString&) {
            return MainTitleWidget::VolumeSpace{available, 1000};
        });
        signIn(false, true);
        QTimer* timer = host()->mainView()->titleBar()->storageTimer();
        QCOMPARE(timer->interval(), MainTitleWidget::kStorageRefreshMs);
        QVERIFY(timer->isActive());
        QVERIFY(!part<QProgressBar>("storageProgress")->property("lowStorage").toBool());
        // 100 of 1000 free means 900 used, and 10 % is below the fifth that counts as low. Before,
        // with 800 free, it was not.
        available = 100;
        // The tick itself, without waiting a minute.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
        QVERIFY(part<QProgressBar>("storageProgress")->property("lowStorage").toBool());
        QCOMPARE(part<QProgressBar>("storageProgress")->value(), 900);
    }

    void disabledRowRunsNoAction()
    {
        ToolTipsItem row;
        QSignalSpy clicked(&row, &ToolTipsItem::itemClicked);
        // The two flags are the line and the enabled state, in that order, so this row is
        // disabled.
        row.setItem({QStringLiteral("Firmware Upgrade"), true, false, ToolTipsActionType::FirmwareUpgrade});
        QTest::mouseClick(&row, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        // Reuses the same widget, so setItem() must also lift the disabled state of the previous
        // item. The count of 1 then belongs to this click alone.
        row.setItem({QStringLiteral("Favorites"), false, true, ToolTipsActionType::Favorites});
        QTest::mouseClick(&row, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().value<ToolTipsActionType>(), ToolTipsActionType::Favorites);
    }

    void menuRowTextIsReadable_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("plain") << true << false << QColor(245, 245, 245) << QColor(Qt::black);
        QTest::newRow("hovered") << true << true << QColor(0x31, 0x85, 0xC7) << QColor(Qt::white);
        QTest::newRow("disabled") << false << false << QColor(245, 245, 245) << QColor(0xcc, 0xcc, 0xcc);
        // A disabled row must not take the hover colours.
        QTest::newRow("disabled under the mouse") << false << true << QColor(245, 245, 245)
                                                  << QColor(0xcc, 0xcc, 0xcc);
    }

    void menuRowTextIsReadable()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, hovered);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        ToolTipsItem row;
        row.setItem({QStringLiteral("Patient List"), false, enabled, ToolTipsActionType::PatientList});
        row.show();
        if (hovered) {
            // The enter event is sent by hand, so the result does not depend on where the real
            // mouse pointer is.
            QEnterEvent enter(QPointF(20, 15), QPointF(20, 15), row.mapToGlobal(QPointF(20, 15)));
            QCoreApplication::sendEvent(&row, &enter);
        }
        const QImage image = row.grab().toImage();
        const QRect area(0, 0, image.width(), image.height() - 2);
        // Adds up the differences of the three channels. The limit of 40 allows small deviations
        // in drawing and still separates the looks: the plain and the hovered background differ by
        // 196 + 112 + 46 = 354.
        auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
        };
        const QColor shownBackground = tessara::test::backgroundOf(image, area);
        const QColor shownText = tessara::test::inkOf(image, area);
        QVERIFY2(near(shownBackground, background), qPrintable(shownBackground.name()));
        QVERIFY2(near(shownText, text), qPrintable(shownText.name()));
        // Asked of enabled rows only; the disabled grey, 204 on 245, is too pale to reach it.
        if (enabled)
            QVERIFY(tessara::test::textContrast(image, area) > 3.0);
        if (hovered) {
            // Leaving the row brings the plain look back.
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&row, &leave);
            const QImage left = row.grab().toImage();
            QVERIFY(near(tessara::test::backgroundOf(left, area), QColor(245, 245, 245)));
        }
    }

    void choosingARowRunsItsActionAfterThePopupClosed()
    {
        signIn(false, true);
        auto* button = part<CustomButton>("btnPatient");
        // Replaces the menu with one row whose action has a visible result: the shell page goes
        // from 1 to 2.
        button->setMenuItems({{QStringLiteral("Quick"), false, true, ToolTipsActionType::QuickCapture}});
        button->click();
        QVERIFY(button->isChecked());
        QVERIFY(button->popup() && button->popup()->isVisible());
        QTest::mouseClick(button->popup()->rows().first(), Qt::LeftButton);
        // The popup has closed and released its button while the action is still waiting. An
        // action run directly from the click would already show page 2 in the next check.
        QVERIFY(!button->isChecked());
        QCOMPARE(host()->store()->shellPage(), 1);  // not yet: on the next turn
        deliverEvents();
        QCOMPARE(host()->store()->shellPage(), 2);
    }

    void menuPopupsCloseEachOtherAndOnEscape()
    {
        signIn(true, true);
        auto* devices = part<CustomButton>("btnDevices");
        auto* settings = part<CustomButton>("btnSettings");
        devices->click();
        QVERIFY(devices->popup()->isVisible());
        // click() sends no mouse press, so the devices popup has to be closed by the opening of
        // the other menu, not by a press outside it.
        settings->click();
        QVERIFY(settings->isChecked());
        QVERIFY(!devices->isChecked());
        QVERIFY(!devices->popup()->isVisible());

        QTest::keyClick(settings->popup(), Qt::Key_Escape);
        QVERIFY(!settings->popup()->isVisible());
        QVERIFY(!settings->isChecked());

        // A button without rows has nothing to open, so a click must not leave it checked.
        devices->setMenuItems({});
        devices->click();
        QVERIFY(!devices->isChecked());
    }

    void newRowsReachAnOpenPopupOnlyAtItsNextOpening()
    {
        signIn(true, true);
        auto* settings = part<CustomButton>("btnSettings");
        settings->click();
        QCOMPARE(settings->popup()->rows().size(), 6);
        // The menus are rebuilt when the connection changes, which can happen while one is open.
        // The open popup keeps its six administrator rows; the three rows of an ordinary user wait
        // in the button.
        settings->setMenuItems(settingsMenuItems(false, true));
        QCOMPARE(settings->popup()->rows().size(), 6);
        settings->click();  // closes
        QVERIFY(!settings->popup()->isVisible());
        settings->click();  // opens with the new rows
        QVERIFY(settings->popup()->isVisible());
        QCOMPARE(settings->popup()->rows().size(), 3);
    }

    void serverPopupStaysOnTheScreen()
    {
        // This local widget hides the member function host() in this test; no main window is
        // involved.
        QWidget host;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        host.setGeometry(area);
        host.show();
        // The positions below are global, so the window must really be on the screen before they
        // are read.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* nearBottomRight = new QWidget(&host);
        // The anchor ends 10 pixels above the lower edge, which leaves no room for the popup
        // beneath it.
        nearBottomRight->setGeometry(area.width() - 30, area.height() - 30, 20, 20);
        auto* nearTop = new QWidget(&host);
        nearTop->setGeometry(100, 10, 20, 20);
        ServerConnectionPopup popup(&host);
        popup.setConnectionStatus(QStringLiteral("10.0.0.2"), false);

        popup.showForAnchor(nearTop);
        QCOMPARE(popup.arrowSide(), 0);
        // Directly below the anchor: its height of 20 and a gap of 2.
        QCOMPARE(popup.y(), nearTop->mapToGlobal(QPoint(0, 0)).y() + 20 + 2);
        QCOMPARE(popup.x(), nearTop->mapToGlobal(nearTop->rect().center()).x() - 34);

        popup.showForAnchor(nearBottomRight);
        // Side 1 goes with a popup above its anchor, side 0 with one below. Near the right edge
        // the popup must also move left to stay in the screen area.
        QCOMPARE(popup.arrowSide(), 1);
        QVERIFY(popup.geometry().bottom() < nearBottomRight->mapToGlobal(QPoint(0, 0)).y());
        QVERIFY(popup.geometry().right() <= area.right());
    }

    void exitButtonQuitsOnlyOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("quits");
        QTest::newRow("Yes") << 4 << 1;
        QTest::newRow("Cancel") << 8 << 0;
        QTest::newRow("Escape") << 0 << 0;
    }

    void exitButtonQuitsOnlyOnYes()
    {
        QFETCH(int, answer);
        QFETCH(int, quits);
        signIn(false, true);
        // Has to listen before the button is clicked, or the event would be missed.
        tessara::test::EventRecorder quit(QStringLiteral("EVENT_QUIT_APP"));
        m_boxes->answer(answer);
        part<QPushButton>("btnClose")->click();
        deliverEvents();
        QCOMPARE(m_boxes->boxes().last().title, QStringLiteral("Exit"));
        QCOMPARE(quit.count(), quits);
        // The window may close only after a Yes; after Cancel or Escape the permission must still
        // be off.
        QCOMPARE(host()->mainView()->isCloseAllowed(), quits == 1);
    }

    void signOutReturnsToTheLoginWindowOnlyOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("Yes") << 4 << true;
        QTest::newRow("Cancel") << 8 << false;
        QTest::newRow("Escape") << 0 << false;
    }

    void signOutReturnsToTheLoginWindowOnlyOnYes()
    {
        QFETCH(int, answer);
        QFETCH(bool, signsOut);
        signIn(false, true);
        // Becomes null when the view is destroyed, so the test can tell a view the host has let go
        // of from one that is really deleted.
        QPointer<MainView> view = host()->mainView();
        m_boxes->answer(answer);
        part<QPushButton>("btnQuitLogin")->click();
        deliverEvents();
        QCOMPARE(m_boxes->boxes().last().title, QStringLiteral("Logout"));
        QCOMPARE(host()->mainView() == nullptr, signsOut);
        QCOMPARE(loginWindowShown(), signsOut);
        QCOMPARE(host()->store()->shellPage(), signsOut ? 0 : 1);
        // The host gives up the view at once, but the object itself goes with the deferred
        // deletions. After Cancel or Escape the same call must leave the view alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(view.isNull(), signsOut);
    }

    void searchBoxStaysCentred()
    {
        signIn(false, true);
        MainTitleWidget* bar = host()->mainView()->titleBar();
        QWidget* search = part<QWidget>("searchWidget");
        QWidget* rootView = part<QWidget>("rootView");
        // Two widths in a row, so the box has to be placed again on each resize. The reference is
        // the width of rootView: were it 1200, x would be 460, and at 900 it would be 310.
        for (int width : {1200, 900}) {
            bar->resize(width, 50);
            QCOMPARE(search->x(), (rootView->width() - 280) / 2);
            QCOMPARE(search->y(), (rootView->height() - 30) / 2);
        }
    }

    void serverPopupTexts_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("status");
        // Spaces around the address are trimmed, but the port stays, unlike in the home page's
        // status line.
        QTest::newRow("connected") << " 10.0.0.2:1234 " << true << "Server IP: 10.0.0.2:1234" << "Connected";
        QTest::newRow("lost") << "10.0.0.2" << false << "Last known Server IP: 10.0.0.2" << "Disconnected";
        // An address of spaces only counts as empty and shows a dash, while the status still
        // follows the connected flag.
        QTest::newRow("blank connected") << "   " << true << "Server IP: —" << "Connected";
        QTest::newRow("blank lost") << "" << false << "Last known Server IP: —" << "Disconnected";
    }

    // The popup is never shown: setConnectionStatus() alone has to fill the labels and set the
    // indicator's property.
    void serverPopupTexts()
    {
        QFETCH(QString, address);
        QFETCH(bool, connected);
        QFETCH(QString, ip);
        QFETCH(QString, status);
        QWidget anchorParent;
        ServerConnectionPopup popup(&anchorParent);
        popup.setConnectionStatus(address, connected);
        QCOMPARE(popup.findChild<QLabel*>("labelServerIp")->text(), ip);
        QCOMPARE(popup.findChild<QLabel*>("labelStatus")->text(), status);
        QCOMPARE(popup.findChild<QWidget*>("statusIndicator")->property("connected").toBool(), connected);
    }
};

TESSARA_TEST_MAIN(TestMainTitleBar)
#include "test_main_title_bar.moc"
