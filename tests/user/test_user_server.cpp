// The user administration against the real local server: who may open the
// list, the administrator's add, edit and delete through the dialogs, the
// reserved service account, a dropped list answer, and the own password.
#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "modules/user/AccountSettingWidget.h"
#include "modules/user/UserCoordinator.h"
#include "modules/user/UserManagementWidget.h"
#include "modules/user/UserModuleHost.h"
#include "modules/user/UserStore.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "support/MessageBoxScript.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using tessara::test::MessageBoxScript;
using tessara::test::QuorServerProcess;

namespace {

// Separates no answer from a refusal. A null request or a timeout leaves all three fields at their
// defaults; a failed request sets only answered; a reply whose code is not a success also fills
// body but leaves ok false.
struct Reply
{
    bool answered = false;
    bool ok = false;
    QJsonObject body;
};

// Runs one built request to its outcome and releases it.
Reply await(RestRequest* request)
{
    Reply reply;
    if (!request)
        return reply;
    QObject::connect(request, &RestRequest::success, request, [&reply](const QJsonDocument& document) {
        reply.answered = true;
        reply.body = document.object();
        // The success signal alone is not enough, as the code inside the body decides: a body with
        // code 409 gives answered true and ok false, and a body without a code reads as 0 and is
        // not ok either.
        reply.ok = reply.body.value("code").toInt() == 200 || reply.body.value("code").toInt() == 201;
    });
    QObject::connect(request, &RestRequest::failed, request, [&reply](int, const QString&) { reply.answered = true; });
    // The wait runs the event loop, without which neither signal could arrive. Running out of time
    // only warns; the test itself fails later, where it checks ok or the missing data.
    if (!QTest::qWaitFor([&reply]() { return reply.answered; }, 10000))
        qWarning("no answer within 10 s");
    request->deleteLater();
    return reply;
}

// Looks through the whole widget tree by type and Qt object name. A miss, or a null parent, ends
// the test program through qFatal, so callers use the result without a check. Renaming a widget in
// a form therefore breaks the tests at run time, not at compile time.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* widget = parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// Gives the index in the store's list, or -1 when the account is absent; the comparison is exact
// and case-sensitive. The tests also use the result as a table row, so they rely on the table
// showing the users in store order.
int rowOf(UserStore* store, const QString& account)
{
    const QList<UserListItem> users = store->users();
    for (int row = 0; row < users.size(); ++row) {
        if (users[row].account == account)
            return row;
    }
    return -1;
}

}  // namespace

// One server process serves all the test functions, so accounts made in one are still there in the
// next. Each function therefore works with its own account names, and init() brings the session
// back to the administrator before each one.
class TestUserServer : public QObject
{
    Q_OBJECT

    QuorServerProcess m_server;
    QString m_adminToken;

    // Signs in at the stand-in as the given account and makes it the
    // session of this process. False when the server refuses.
    bool signIn(const QString& account, const QString& password)
    {
        // Cleared first, so that the login does not go out with the previous session's token.
        // After a refusal the token stays empty while GlobalConfig still holds the earlier
        // account, so a further request needs a new sign-in.
        RestBuilder::instance().setToken(QString());
        const Reply reply = await(RestApi::login(account, password));
        if (!reply.ok)
            return false;
        const QJsonObject data = reply.body.value("data").toObject();
        const QJsonObject user = data.value("user").toObject();
        UserAccount signedIn;
        signedIn.account = user.value("account").toString();
        signedIn.firstName = user.value("firstName").toString();
        signedIn.lastName = user.value("lastName").toString();
        signedIn.email = user.value("email").toString();
        signedIn.uid = user.value("id").toInt();
        signedIn.setRole(user.value("role").toString());
        // The session has two halves: the account here, for the program's own view of who is
        // signed in, and the token below, for the requests. Both change together only on success.
        GlobalConfig::instance().setCurrentUserAccount(signedIn);
        RestBuilder::instance().setToken(data.value("accessToken").toString());
        return true;
    }

    bool signInAdmin() { return signIn(m_server.adminAccount(), m_server.adminPassword()); }

    // Goes out with the current session's token, so the tests call it while the administrator is
    // signed in and only then switch to the new account.
    bool createAccount(const QString& account, const QString& password, bool admin)
    {
        return await(RestApi::createUser(account, "First", "Last", password, admin)).ok;
    }

    // Asks the server directly, so a check does not depend on what the store has loaded. The
    // account is passed as a search text and the items are then compared exactly. An empty object
    // means either no such account or a failed request.
    QJsonObject serverUser(const QString& account)
    {
        const Reply reply = await(RestApi::listUsers(1, 100, account));
        for (const QJsonValue& value : reply.body.value("data").toObject().value("items").toArray()) {
            if (value.toObject().value("account").toString() == account)
                return value.toObject();
        }
        return {};
    }

private slots:
    // The server has to run before its base URL is read, and the URL has to be set before init()
    // sends the first login.
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY(RestBuilder::instance().initialize(m_server.baseUrl()));
        QVERIFY(utils::UserLogManager::instance().initialize(QDir::homePath() + "/logs", 1 << 20, 30));
    }

    // Qt Test runs this before each test function. It undoes a session left by the previous one,
    // such as a plain user or the empty token after a refused sign-in.
    void init() { QVERIFY(signInAdmin()); }

    void cleanup()
    {
        // Also runs after a check failed halfway, when a dialog may still be open. Deferred
        // deletions otherwise wait for an event loop, so they are delivered here, before the next
        // test starts.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget))
                widget->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void nonAdministratorGetsNoDialog()
    {
        QVERIFY(createAccount("doc.plain", "Doc-pass-1", false));
        QVERIFY(signIn("doc.plain", "Doc-pass-1"));
        MessageBoxScript boxes;
        UserModuleHost host;
        host.openUserManagement();
        // Leaves time for a dialog or box opened through the event loop to appear, so the checks
        // below do not pass merely by being early.
        QTest::qWait(100);
        QVERIFY(!host.userManagementDialog());
        QCOMPARE(host.activeDialog(), 0);
        QVERIFY(boxes.boxes().isEmpty());
    }

    void administratorAddsEditsAndDeletes()
    {
        MessageBoxScript boxes;
        // Set up before the first action, as the comparison at the end expects the complete list
        // of log entries.
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        UserModuleHost host;
        host.openUserManagement();
        QVERIFY(host.userManagementDialog());
        QVERIFY(host.userManagementDialog()->isVisible());
        // The values checked in these tests are 0 for no dialog, 1 for the user list, 2 for the
        // profile form and 3 for the own account settings.
        QCOMPARE(host.activeDialog(), 1);
        QTRY_VERIFY(!host.store()->loading() && rowOf(host.store(), "Admin") >= 0);

        // Add: the list closes, the form opens in add mode.
        child<QPushButton>(host.userManagementDialog(), "addButton")->click();
        QTRY_VERIFY(!host.userManagementDialog());
        AccountSettingWidget* form = host.profileDialog();
        QVERIFY(form);
        QCOMPARE(host.activeDialog(), 2);
        // Profile mode 2 is adding; the edit step below expects 3.
        QCOMPARE(host.store()->profileMode(), 2);
        child<QLineEdit>(form, "accountNameEdit")->setText("nurse.new");
        child<QLineEdit>(form, "firstNameEdit")->setText("Nina");
        child<QLineEdit>(form, "lastNameEdit")->setText("Berg");
        // When adding, the form takes the password in the old field and its repetition in the new
        // one, unlike the account settings, which use old, new and confirm.
        child<QLineEdit>(form, "oldPasswordEdit")->setText("Nurse-pass-1");
        child<QLineEdit>(form, "newPasswordEdit")->setText("Nurse-pass-1");
        child<QPushButton>(form, "saveButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(host.userManagementDialog(), 10000);
        QTRY_VERIFY(!host.profileDialog());
        QCOMPARE(host.activeDialog(), 1);
        QTRY_VERIFY(!host.store()->loading() && rowOf(host.store(), "nurse.new") >= 0);
        // The administrator box was left unchecked, which the server stores as the role "doctor".
        QCOMPARE(serverUser("nurse.new").value("role").toString(), QString("doctor"));
        QCOMPARE(serverUser("nurse.new").value("status").toString(), QString("active"));

        // Edit without a password: the permission changes, the password stays.
        const int row = rowOf(host.store(), "nurse.new");
        // The list was closed for the form and opened again, so the table is looked up in the
        // present dialog; a pointer from before the add would be stale.
        auto* table = child<QTableView>(host.userManagementDialog(), "tableView");
        // Sets both the current index and the selection, so the edit button finds the row
        // whichever of the two it reads.
        table->setCurrentIndex(table->model()->index(row, 0));
        table->selectRow(row);
        child<QPushButton>(host.userManagementDialog(), "editButton")->click();
        QTRY_VERIFY(host.profileDialog());
        form = host.profileDialog();
        QCOMPARE(host.store()->profileMode(), 3);
        QCOMPARE(child<QLineEdit>(form, "accountNameEdit")->text(), QString("nurse.new"));
        child<QLineEdit>(form, "firstNameEdit")->setText("Nina-Maria");
        child<QCheckBox>(form, "isAdministratorCheckBox")->setChecked(true);
        child<QPushButton>(form, "saveButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!host.profileDialog(), 10000);
        QTRY_VERIFY(host.userManagementDialog() && !host.store()->loading());
        const QJsonObject edited = serverUser("nurse.new");
        QCOMPARE(edited.value("role").toString(), QString("admin"));
        QCOMPARE(edited.value("firstName").toString(), QString("Nina-Maria"));
        const int id = edited.value("id").toInt();

        // An id that is not on the page asks nothing.
        host.confirmDeleteUser(987654);
        QVERIFY(boxes.boxes().isEmpty());
        // Delete: cancelled first, then confirmed.
        boxes.answer(CommonMessageBox::RejectButton).answer(CommonMessageBox::AcceptButton);
        host.confirmDeleteUser(id);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].title, QString("Delete"));
        // Gives a delete sent in spite of the cancel time to reach the server before the account
        // is looked up.
        QTest::qWait(200);
        QVERIFY(!serverUser("nurse.new").isEmpty());
        host.confirmDeleteUser(id);
        // The macro evaluates its expression again and again, so each try asks the server anew.
        QTRY_VERIFY_WITH_TIMEOUT(serverUser("nurse.new").isEmpty(), 10000);
        QTRY_VERIFY(!host.store()->loading() && rowOf(host.store(), "nurse.new") < 0);
        QCOMPARE(boxes.unexpected(), 0);

        // Drops what stands before the second "] " and keeps the rest. From "[a] [b] Deleted user
        // account [User ID: 7] — Success" section() returns everything from "Deleted" on,
        // including the later "] ", because it runs to the end of the text.
        QStringList lines;
        for (const QList<QVariant>& entry : logged)
            lines << entry[1].toString().section("] ", 2);
        // Three entries exactly: neither the unknown id nor the cancelled delete may leave one.
        QCOMPARE(lines, (QStringList{"Created user account \u2014 Success", "Changed user permissions \u2014 Success",
                                     QString("Deleted user account [User ID: %1] \u2014 Success").arg(id)}));

        // A deleted account can no longer sign in.
        QVERIFY(!signIn("nurse.new", "Nurse-pass-1"));  // deleted by now
    }

    // Calls the coordinator without the form and leaves the password of the request unset. Signing
    // in with the original password afterwards proves that the server still has it.
    void editWithoutPasswordKeepsIt()
    {
        QVERIFY(createAccount("doc.keep", "Keep-pass-1", false));
        UserModuleHost host;
        host.openUserManagement();
        QTRY_VERIFY(!host.store()->loading() && rowOf(host.store(), "doc.keep") >= 0);
        const int id = host.store()->users()[rowOf(host.store(), "doc.keep")].id;
        QSignalSpy completed(host.coordinator(), &UserCoordinator::userMutationCompleted);
        UserProfileRequest request;
        request.id = id;
        request.account = "doc.keep";
        request.firstName = "Kim";
        request.lastName = "Keep";
        host.coordinator()->updateUser(id, request);
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 10000);
        QVERIFY(signIn("doc.keep", "Keep-pass-1"));
    }

    // An account the server keeps inactive is listed so, and an edit of
    // its names leaves it inactive.
    void editKeepsAnInactiveAccountInactive()
    {
        QVERIFY(createAccount("doc.off", "Off-pass-1", false));
        const int id = serverUser("doc.off").value("id").toInt();
        // For a missing account the id reads as 0, which stops the test here before the update is
        // sent.
        QVERIFY(id > 0);
        QVERIFY(await(RestApi::updateUser(quint32(id), "doc.off", QString(), "First", "Last", false, "inactive")).ok);
        QCOMPARE(serverUser("doc.off").value("status").toString(), QString("inactive"));

        MessageBoxScript boxes;
        UserModuleHost host;
        host.openUserManagement();
        QVERIFY(host.userManagementDialog());
        // Loads up to 100 users from the start, so the row is found even with the accounts left by
        // earlier tests.
        host.coordinator()->loadUsers(0, 100, QString());
        QTRY_VERIFY_WITH_TIMEOUT(!host.store()->loading() && rowOf(host.store(), "doc.off") >= 0, 10000);
        const int row = rowOf(host.store(), "doc.off");
        QCOMPARE(host.userManagementDialog()->model()->index(row, 4).data().toString(), QString("Inactive"));

        auto* table = child<QTableView>(host.userManagementDialog(), "tableView");
        table->setCurrentIndex(table->model()->index(row, 0));
        table->selectRow(row);
        child<QPushButton>(host.userManagementDialog(), "editButton")->click();
        QTRY_VERIFY(host.profileDialog());
        child<QLineEdit>(host.profileDialog(), "firstNameEdit")->setText("Renamed");
        child<QPushButton>(host.profileDialog(), "saveButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!host.profileDialog(), 10000);
        QTRY_VERIFY(host.userManagementDialog() && !host.store()->loading());
        const QJsonObject edited = serverUser("doc.off");
        QCOMPARE(edited.value("firstName").toString(), QString("Renamed"));
        QCOMPARE(edited.value("status").toString(), QString("inactive"));
        // The password is right, so the refusal comes from the inactive status. It also leaves the
        // token empty, hence the new sign-in below.
        QVERIFY(!signIn("doc.off", "Off-pass-1"));
        QCOMPARE(boxes.unexpected(), 0);
        QVERIFY(signInAdmin());
    }

    void reservedAccountIsListed()
    {
        QVERIFY(createAccount("SupperOstrel", "Service-pass-1", true));
        UserModuleHost host;
        host.openUserManagement();
        // Lets the list's own first load finish before asking for the larger page.
        QTRY_VERIFY(!host.store()->loading() && !host.store()->users().isEmpty());
        host.coordinator()->loadUsers(0, 100, QString());
        QTRY_VERIFY(!host.store()->loading() && rowOf(host.store(), "SupperOstrel") >= 0);
        const int row = rowOf(host.store(), "SupperOstrel");
        QVERIFY(host.store()->users()[row].reserved);
        // The total counts the reserved account as well. The comparison needs all accounts to fit
        // on the one page of 100.
        QCOMPARE(host.store()->total(), host.store()->users().size());
        // Neither edit nor delete opens anything for it.
        MessageBoxScript boxes;
        host.openEditUser(host.store()->users()[row].id);
        host.confirmDeleteUser(host.store()->users()[row].id);
        QVERIFY(!host.profileDialog());
        QVERIFY(boxes.boxes().isEmpty());
    }

    void droppedListAnswerReleasesTheFetch()
    {
        MessageBoxScript boxes;
        UserModuleHost host;
        host.coordinator()->loadUsers(0, 10, QString());
        QVERIFY(host.coordinator()->isFetchInFlight());
        // Another session takes over before the answer arrives.
        const QString token = RestBuilder::instance().token();
        // No event loop runs between the load and this line, so the answer cannot be handled
        // before the token has changed.
        RestBuilder::instance().setToken(token + "-other");
        QTRY_VERIFY_WITH_TIMEOUT(!host.coordinator()->isFetchInFlight(), 10000);
        QVERIFY(!host.store()->loading());
        QVERIFY(host.store()->users().isEmpty());
        QVERIFY(boxes.boxes().isEmpty());
        RestBuilder::instance().setToken(token);
        // The second load shows that the dropped answer left nothing behind that blocks a new
        // fetch.
        host.coordinator()->loadUsers(0, 10, QString());
        QVERIFY(host.coordinator()->isFetchInFlight());
        QTRY_VERIFY_WITH_TIMEOUT(!host.store()->users().isEmpty(), 10000);
    }

    void everyUserChangesTheOwnPassword()
    {
        QVERIFY(createAccount("doc.own", "Own-pass-1", false));
        QVERIFY(signIn("doc.own", "Own-pass-1"));
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        UserModuleHost host;
        host.openAccountSettings();
        AccountSettingWidget* form = host.accountDialog();
        QVERIFY(form);
        QCOMPARE(host.activeDialog(), 3);
        QCOMPARE(child<QLineEdit>(form, "accountNameEdit")->text(), QString("doc.own"));
        // 24 characters: longer than the confirmation field used to take.
        const QString next = "Own-new-password-2-long!";
        // Typed key by key, because setText() would bypass a validator on the field.
        QTest::keyClicks(child<QLineEdit>(form, "oldPasswordEdit"), "Own-pass-1");
        QTest::keyClicks(child<QLineEdit>(form, "newPasswordEdit"), next);
        QTest::keyClicks(child<QLineEdit>(form, "confirmPasswordEdit"), next);
        child<QPushButton>(form, "saveButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!host.accountDialog(), 10000);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].title, QString("Success"));
        QCOMPARE(boxes.boxes()[0].lines, QStringList{"Update User Account Success"});
        QCOMPARE(host.activeDialog(), 0);
        // Both sign-ins are needed: the first shows that the old password is gone, the second that
        // the new one arrived whole.
        QVERIFY(!signIn("doc.own", "Own-pass-1"));
        QVERIFY(signIn("doc.own", next));
    }

    void failedChangeShowsTheErrorBox()
    {
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        UserModuleHost host;
        host.openAccountSettings();
        AccountSettingWidget* form = host.accountDialog();
        QVERIFY(form);
        child<QLineEdit>(form, "oldPasswordEdit")->setText("not-the-password");
        child<QLineEdit>(form, "newPasswordEdit")->setText("Brand-new-1");
        child<QLineEdit>(form, "confirmPasswordEdit")->setText("Brand-new-1");
        child<QPushButton>(form, "saveButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 10000);
        QCOMPARE(boxes.boxes()[0].title, QString("Error"));
        QVERIFY(host.accountDialog());  // stays open for another try
        // The wrong old password must have left the administrator's password unchanged.
        QVERIFY(signInAdmin());
    }

    // The server stopped while an account is added: the box says at once,
    // in the program's words, that nothing was saved (an account is never
    // kept to be sent later), not the transport's "Connection refused"; the
    // account does not exist once the server is back.
    void addAccountWhileTheServerIsAwaySaysNothingWasSaved()
    {
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        UserModuleHost host;
        host.openUserManagement();
        QTRY_VERIFY(!host.store()->loading() && rowOf(host.store(), "Admin") >= 0);
        child<QPushButton>(host.userManagementDialog(), "addButton")->click();
        QTRY_VERIFY(host.profileDialog());
        AccountSettingWidget* form = host.profileDialog();
        child<QLineEdit>(form, "accountNameEdit")->setText("nurse.away");
        child<QLineEdit>(form, "firstNameEdit")->setText("Nora");
        child<QLineEdit>(form, "lastNameEdit")->setText("Lind");
        child<QLineEdit>(form, "oldPasswordEdit")->setText("Nurse-pass-2");
        child<QLineEdit>(form, "newPasswordEdit")->setText("Nurse-pass-2");
        // Stopped only after the list has loaded and the form is filled, so that saving is the
        // first step to meet the missing server.
        m_server.stop();
        QElapsedTimer clock;
        clock.start();
        child<QPushButton>(form, "saveButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 10000);
        // Stricter than the wait above: a box that appears after 7 s ends the wait but fails here.
        QVERIFY(clock.elapsed() < 5000);
        // Joined with spaces, so the comparison does not depend on how the text is split into
        // lines.
        const QString shown = boxes.boxes()[0].lines.join(' ');
        QCOMPARE(boxes.boxes()[0].title, QString("Error"));
        QVERIFY2(shown == "The server is not reachable. Nothing was saved; try again once the server connection is "
                          "restored.",
                 qPrintable(shown));
        QVERIFY(host.profileDialog());  // kept for another try

        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // The base URL is read again after the restart, and the sign-in below gets a token from
        // the new process.
        QVERIFY(RestBuilder::instance().initialize(m_server.baseUrl()));
        QVERIFY(signInAdmin());
        // Finding the administrator first proves that the lookup works; otherwise the empty result
        // below could just as well come from a failed request.
        QVERIFY(!serverUser(m_server.adminAccount()).isEmpty());
        QVERIFY(serverUser("nurse.away").isEmpty());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included below,
// after the class.
TESSARA_TEST_MAIN(TestUserServer)
#include "test_user_server.moc"
