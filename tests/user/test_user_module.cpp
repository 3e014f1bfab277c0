// The user administration without a server: the field rules, the reading of
// list replies, the coordinator's fetch queue and log lines (over a scripted
// data source), the list and account dialogs, and the module host's answers
// to replies that come late, twice-pressed Save and a session screen that
// goes while its dialogs are open.
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "modules/user/AccountSettingWidget.h"
#include "modules/user/ServiceUserUseCases.h"
#include "modules/user/UserCoordinator.h"
#include "modules/user/UserListBinder.h"
#include "modules/user/UserManagementWidget.h"
#include "modules/user/UserModuleHost.h"
#include "modules/user/UserServiceDataSource.h"
#include "modules/user/UserStore.h"
#include "modules/user/UserValidator.h"
#include "support/MessageBoxScript.h"
#include "support/RenderedContrast.h"
#include "support/ShippedLanguages.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

using tessara::test::MessageBoxScript;

namespace {

// Records the calls and keeps the callbacks so the test decides when and how
// each call ends.
class ScriptedDataSource : public UserDataSource
{
public:
    // One recorded request. Entries stay in call order, so fetches[1] is the second page asked
    // for, and its callback can be run at a moment the test picks.
    struct Fetch
    {
        int serverPage;
        int limit;
        QString keyword;
        PageCallback callback;
    };
    QList<Fetch> fetches;
    // Adding, editing, deleting and changing a password share this list. Its size therefore tells
    // how many changes were sent in total, and an index picks the one to answer.
    QList<VoidCallback> changes;
    // Deletion is the one change whose argument is kept, so a test can check which account would
    // have gone.
    QList<int> deletedIds;

    void fetchUsers(int serverPage, int limit, const QString& keyword, PageCallback callback) override
    {
        // Nothing is answered here: until a test runs the stored callback, the fetch counts as
        // running for the coordinator.
        fetches.append({serverPage, limit, keyword, std::move(callback)});
    }
    void addUser(const UserProfileRequest&, VoidCallback callback) override { changes.append(std::move(callback)); }
    void editUser(int, const UserProfileRequest&, VoidCallback callback) override
    {
        changes.append(std::move(callback));
    }
    void deleteUser(int id, VoidCallback callback) override
    {
        deletedIds.append(id);
        changes.append(std::move(callback));
    }
    void changePassword(const PasswordChangeRequest&, VoidCallback callback) override
    {
        changes.append(std::move(callback));
    }
};

// Builds a list row with a fixed creation time, so that the cell test can work out the expected
// text. "doc" gets the names "Fdoc" and "Ldoc"; reserved follows from the exact account name.
UserListItem item(int id, const QString& account, bool admin = false, const QString& status = "active")
{
    UserListItem result;
    result.id = id;
    result.account = account;
    result.firstName = "F" + account;
    result.lastName = "L" + account;
    result.admin = admin;
    result.status = status;
    result.createdAt = 1700000000;
    result.reserved = account == QLatin1String("SupperOstrel");
    return result;
}

// The password and its confirmation come before the names, which have defaults because most
// callers test something else. The id is left as the type sets it; a caller that updates an
// account fills it in.
UserProfileRequest profile(const QString& account, const QString& password, const QString& confirmation,
                           const QString& first = "Ann", const QString& last = "Lee")
{
    UserProfileRequest request;
    request.account = account;
    request.firstName = first;
    request.lastName = last;
    request.password = password;
    request.confirmPassword = confirmation;
    return request;
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* widget = parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
    // Ends the run at once and names the widget, instead of letting the caller use a null pointer.
    // A null parent ends here too, so a dialog that did not open is reported the same way.
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// The current account lives in a global object, so this one sign-in from initTestCase() holds for
// the tests that follow.
void signInAsAdministrator()
{
    UserAccount account;
    account.account = "Admin";
    account.uid = 1;
    account.setRole("admin");
    GlobalConfig::instance().setCurrentUserAccount(account);
}

// The module host over a scripted data source, with its user list loaded:
// the accounts 9 "doc" and 12 "nurse".
struct ScriptedHost
{
    // The host owns the source; this raw pointer just lets the test reach it and is valid as long
    // as the host lives. It has to be declared before the host, because members are initialized in
    // that order and the host's initializer uses it.
    ScriptedDataSource* source = new ScriptedDataSource;
    UserModuleHost host{std::unique_ptr<UserDataSource>(source)};

    // Opens the list and answers its newest fetch. The callback runs synchronously, so the
    // accounts are loaded when this returns and can be edited or deleted by id.
    void openListWithAccounts()
    {
        host.openUserManagement();
        if (source->fetches.isEmpty())
            qFatal("the list asked for no page");
        UserListPage page;
        page.items = {item(9, "doc"), item(12, "nurse")};
        page.total = 2;
        source->fetches.last().callback(UseCaseResult<UserListPage>::ok(page));
    }

    // Needs an open profile dialog. When an account is added, newPasswordEdit is the confirmation
    // field (see editAndAddModes), so both fields get the same text to pass the match rule.
    void fillProfile(const QString& account)
    {
        AccountSettingWidget* form = host.profileDialog();
        child<QLineEdit>(form, "accountNameEdit")->setText(account);
        child<QLineEdit>(form, "firstNameEdit")->setText("Ann");
        child<QLineEdit>(form, "lastNameEdit")->setText("Lee");
        child<QLineEdit>(form, "oldPasswordEdit")->setText("secret1");
        child<QLineEdit>(form, "newPasswordEdit")->setText("secret1");
    }
};

// deleteLater() takes effect when control returns to the event loop, which a test function does
// not do by itself. Sending the posted deletions here, for all receivers, lets a QPointer show
// right away whether an object is gone.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestUserModule : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The log manager is started here because several tests listen to
    // its userLogWritten signal.
    void initTestCase()
    {
        QVERIFY(utils::UserLogManager::instance().initialize(QDir::homePath() + "/logs", 1 << 20, 30));
        signInAsAdministrator();
    }

    void cleanup()
    {
        // Closes dialogs that a failed test may have left open, so the next one starts without
        // them. The deletions are run afterwards, because closing is what can request them.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget))
                widget->close();
        }
        runDeferredDeletes();
    }

    // ---- validation --------------------------------------------------------

    void newUserRules_data()
    {
        // The code names the rule that refused: 1 for the name admin, 2 for empty names, 3 for a
        // short password, 4 for a confirmation that differs. 0 means accepted, with an empty
        // message.
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("admin any case") << "aDMin" << "Ann" << "secret1" << "secret1" << 1
                                        << "Please input the correct account name but not admin";
        // The name is compared without trimming, so the leading blank makes " Admin" a different
        // name from "admin".
        QTest::newRow("admin with blank passes rule 1") << " Admin" << "Ann" << "secret1" << "secret1" << 0 << "";
        QTest::newRow("empty first name") << "doc" << "" << "secret1" << "secret1" << 2
                                          << "Account name, first name and last name cannot be empty";
        // Together with the next row this marks the limit: 5 characters are refused, 6 pass.
        QTest::newRow("5 characters") << "doc" << "Ann" << "12345" << "12345" << 3
                                      << "The password can not be less than 6 characters. Please input again";
        QTest::newRow("6 characters") << "doc" << "Ann" << "123456" << "123456" << 0 << "";
        QTest::newRow("confirmation differs") << "doc" << "Ann" << "123456" << "123457" << 4
                                              << "Oops! Your passwords don't match. Let's try that again?";
    }
    void newUserRules()
    {
        QFETCH(QString, account);
        QFETCH(QString, first);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(int, code);
        QFETCH(QString, message);
        // A temporary validator is enough: the outcome depends on the request alone.
        const ValidationResult result = UserValidator().validateNewUser(profile(account, password, confirmation, first));
        QCOMPARE(result.ok, code == 0);
        QCOMPARE(result.code, code);
        QCOMPARE(result.message, message);
    }

    void updateRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("code");
        // An update without a password leaves the password as it is, so the length rule is
        // skipped.
        QTest::newRow("both empty pass") << "" << "" << 0;
        // One filled field is enough to start the check. The empty password then has 0 characters,
        // and the length rule answers 3 before the comparison could answer 4.
        QTest::newRow("confirmation only is checked") << "" << "abcdef" << 3;
        QTest::newRow("short") << "abc" << "abc" << 3;
        QTest::newRow("differs") << "abcdef" << "abcdeg" << 4;
        QTest::newRow("good") << "abcdef" << "abcdef" << 0;
    }
    void updateRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(int, code);
        // "Admin" is a valid account name in an update, while validateNewUser() refuses it.
        QCOMPARE(UserValidator().validateUserUpdate(profile("Admin", password, confirmation)).code, code);
        // The last name is empty, and the result is 2 in every row, even in "short": the names are
        // checked before the passwords.
        QCOMPARE(UserValidator().validateUserUpdate(profile("doc", password, confirmation, "Ann", "")).code, 2);
    }

    void passwordChangeRules_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // The own password change has rules of its own: 6 for an empty field and 5 for an
        // unchanged password. Only the mismatch shares its code, 4, with the other forms, and its
        // text differs.
        QTest::newRow("empty current") << "" << "x" << "x" << 6 << "Old password and new password cannot be empty.";
        QTest::newRow("empty new") << "old" << "" << "" << 6 << "Old password and new password cannot be empty.";
        QTest::newRow("same") << "same1" << "same1" << "same1" << 5
                              << "Old password and new password cannot be the same.";
        QTest::newRow("mismatch") << "old" << "new1" << "new2" << 4
                                  << "New password and confirm password do not match.";
        // The minimum of 6 characters for new accounts does not apply here; one character is
        // enough.
        QTest::newRow("one character accepted") << "old" << "n" << "n" << 0 << "";
    }
    void passwordChangeRules()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirmation);
        QFETCH(int, code);
        QFETCH(QString, message);
        const ValidationResult result = UserValidator().validatePasswordChange({current, next, confirmation});
        QCOMPARE(result.code, code);
        QCOMPARE(result.message, message);
    }

    // ---- reading list replies ------------------------------------------------

    void parseUserList()
    {
        // The three entries leave out different fields: the first has no status, the second and
        // third have no creation time, and the third has a reserved name.
        const QJsonArray items{
            QJsonObject{{"id", 3}, {"account", "doc"}, {"role", "Admin"}, {"createdAt", "2024-05-06 07:08:09"}},
            QJsonObject{{"id", 4}, {"account", "boss"}, {"role", "admin"}, {"status", "inactive"}},
            QJsonObject{{"id", 5}, {"account", "SupperOstrel"}, {"role", "admin"}}};
        // The code 201 is taken as success just like 200. The total of 33 is larger than the three
        // items because it counts the accounts on all pages.
        const QJsonObject reply{{"code", 201},
                                {"data", QJsonObject{{"items", items}, {"pagination", QJsonObject{{"total", 33}}}}}};
        const UserListPage page = UserServiceDataSource::parseUserList(QJsonDocument(reply), 2);
        // The page number is the one handed in, not something read from the reply.
        QCOMPARE(page.page, 2);
        QCOMPARE(page.total, 33);
        QCOMPARE(page.items.size(), 3);
        QCOMPARE(page.items[0].admin, false);  // "Admin" is not the admin role
        // A missing status reads as active.
        QCOMPARE(page.items[0].status, QString("active"));
        // The text carries no time zone and is read as local time, as the expected QDateTime is.
        QCOMPARE(page.items[0].createdAt,
                 QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)).toSecsSinceEpoch());
        QCOMPARE(page.items[1].admin, true);
        QCOMPARE(page.items[1].status, QString("inactive"));
        QCOMPARE(page.items[1].createdAt, qint64(0));  // no time in the reply
        // The reserved service account is listed, marked read-only.
        QCOMPARE(page.items[2].account, QString("SupperOstrel"));
        QVERIFY(page.items[2].reserved);
        QVERIFY(!page.items[0].reserved);

        // A successful code without data gives an empty page with a total of 0.
        const UserListPage empty =
            UserServiceDataSource::parseUserList(QJsonDocument(QJsonObject{{"code", 200}}), 0);
        QVERIFY(empty.items.isEmpty());
        QCOMPARE(empty.total, 0);
        // The code has to be a number: with the text "200" the reply is not accepted, and its
        // items are left out.
        const UserListPage textCode = UserServiceDataSource::parseUserList(
            QJsonDocument(QJsonObject{{"code", "200"}, {"data", QJsonObject{{"items", items}}}}), 0);
        QVERIFY(textCode.items.isEmpty());
    }

    // ---- coordinator ---------------------------------------------------------

    void loadUsersNormalisesAndGuards()
    {
        // The objects are destroyed in reverse order, so the coordinator goes before the store and
        // the use cases it points to.
        ScriptedDataSource source;
        ServiceUserUseCases useCases(&source);
        UserStore store;
        UserCoordinator coordinator(&store, &useCases, nullptr);
        // A negative page becomes 0 and a limit of 0 becomes 10. The store counts pages from 0 and
        // the server from 1, so store page 0 is asked for as server page 1.
        coordinator.loadUsers(-3, 0, "ann");
        QCOMPARE(source.fetches.size(), 1);
        QCOMPARE(source.fetches[0].serverPage, 1);
        QCOMPARE(source.fetches[0].limit, 10);
        QCOMPARE(source.fetches[0].keyword, QString("ann"));
        QCOMPARE(store.page(), 0);
        QCOMPARE(store.limit(), 10);
        QVERIFY(store.loading());

        // A reload while the page is being fetched asks for nothing more:
        // the running fetch answers it.
        QSignalSpy pagination(&store, &UserStore::paginationChanged);
        QSignalSpy state(&store, &UserStore::listStateChanged);
        coordinator.reloadUsers();
        coordinator.loadUsers(0, 10, "ann");
        QCOMPARE(source.fetches.size(), 1);
        QVERIFY(!coordinator.hasQueuedFetch());
        QCOMPARE(pagination.size(), 0);
        QCOMPARE(state.size(), 0);

        UserListPage page;
        page.items = {item(7, "ann")};
        page.total = 1;
        // Runs the coordinator's answer synchronously: the items are in the store and loading is
        // off when it returns.
        source.fetches[0].callback(UseCaseResult<UserListPage>::ok(page));
        QCOMPARE(store.users().size(), 1);
        QCOMPARE(store.total(), 1);
        QVERIFY(!store.loading());

        // A failed fetch keeps the items and reports the text.
        QSignalSpy failed(&coordinator, &UserCoordinator::userOperationFailed);
        // The first fetch has been answered, so this reload goes out as a second request.
        coordinator.reloadUsers();
        QCOMPARE(source.fetches.size(), 2);
        source.fetches[1].callback(UseCaseResult<UserListPage>::fail("Server down"));
        // The account from the first fetch is still shown, so a server that fails for a moment
        // does not empty the list.
        QCOMPARE(store.users().size(), 1);
        QCOMPARE(store.errorMessage(), QString("Server down"));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].value<UserCoordinator::Operation>(), UserCoordinator::Operation::Fetch);
    }

    // Typing while a page is fetched: the list ends on the keyword that the
    // search field shows, fetched once, after the running fetch.
    void searchFetchesTheNewestKeywordAfterTheRunningFetch()
    {
        ScriptedDataSource source;
        ServiceUserUseCases useCases(&source);
        UserStore store;
        UserCoordinator coordinator(&store, &useCases, nullptr);
        UserManagementWidget widget;
        UserListBinder binder(&widget, &store, &coordinator);
        // Connects the widget, the store and the coordinator; from here on typing in the search
        // field leads to a fetch.
        binder.bind();
        auto* search = child<QLineEdit>(&widget, "searchLineEdit");
        // Answers the fetch with the given index and reports as many accounts in total as it
        // delivers, so the list has a single page.
        const auto answer = [&source](int fetch, const QList<UserListItem>& items) {
            UserListPage page;
            page.items = items;
            page.total = int(items.size());
            source.fetches[fetch].callback(UseCaseResult<UserListPage>::ok(page));
        };

        QTest::keyClicks(search, "ann");
        // Three keys make three changes of text. "a" finds nothing running and is fetched at once;
        // "an" and then "ann" wait, and the later one takes the place of the earlier.
        QCOMPARE(source.fetches.size(), 1);
        QCOMPARE(source.fetches[0].keyword, QString("a"));
        QVERIFY(coordinator.hasQueuedFetch());
        // A reload meanwhile (after a change) keeps the newer wish.
        coordinator.reloadUsers();
        QVERIFY(coordinator.hasQueuedFetch());
        // The page for "a" is no longer asked for: the newest keyword follows.
        answer(0, {item(1, "alf"), item(2, "ann")});
        // The queued fetch starts from inside the answer to the first one, and "an" is skipped
        // altogether.
        QCOMPARE(source.fetches.size(), 2);
        QCOMPARE(source.fetches[1].keyword, QString("ann"));
        // The two accounts delivered for "a" were not shown, because the search field had moved on
        // by then.
        QCOMPARE(widget.model()->rowCount(), 0);
        answer(1, {item(2, "ann")});
        QCOMPARE(source.fetches.size(), 2);
        QCOMPARE(store.keyword(), search->text());
        QCOMPARE(widget.model()->rowCount(), 1);
        QCOMPARE(widget.model()->index(0, 0).data().toString(), QString("ann"));
        QVERIFY(!store.loading());

        // Typed and taken back while the fetch runs: nothing more to fetch.
        QTest::keyClick(search, Qt::Key_Backspace);
        // Nothing is running now, so "an" is fetched without waiting.
        QCOMPARE(source.fetches.size(), 3);
        // "anx" is queued behind the running fetch for "an". Taking the x back makes the wish
        // equal to the running fetch, so the queue empties and the next answer is shown directly.
        QTest::keyClicks(search, "x");
        QTest::keyClick(search, Qt::Key_Backspace);
        answer(2, {item(2, "ann"), item(3, "anna")});
        QCOMPARE(source.fetches.size(), 3);
        QCOMPARE(store.keyword(), QString("an"));
        QCOMPARE(widget.model()->rowCount(), 2);

        // A dropped answer (another session) drops the wish queued behind it.
        QTest::keyClick(search, Qt::Key_Backspace);
        // The Backspace before it started a fetch for "a"; this key queues "ab" behind it.
        QTest::keyClicks(search, "b");
        QCOMPARE(source.fetches.size(), 4);
        // kReplyDropped sets this apart from an ordinary failure: it ends the running fetch and
        // also clears the queue, so "ab" is not sent.
        source.fetches[3].callback(
            UseCaseResult<UserListPage>::fail("Failed to fetch users.", UserDataSource::kReplyDropped));
        QCOMPARE(source.fetches.size(), 4);
        QVERIFY(!coordinator.isFetchInFlight());
        QVERIFY(!coordinator.hasQueuedFetch());
    }

    void droppedFetchReleasesTheGuard()
    {
        ScriptedDataSource source;
        ServiceUserUseCases useCases(&source);
        UserStore store;
        UserCoordinator coordinator(&store, &useCases, nullptr);
        QSignalSpy failed(&coordinator, &UserCoordinator::userOperationFailed);
        coordinator.loadUsers(0, 10, QString());
        // The guard must be released although the reply is of no use. Otherwise the coordinator
        // would take the fetch for running and hold back later requests.
        source.fetches[0].callback(
            UseCaseResult<UserListPage>::fail("Failed to fetch users.", UserDataSource::kReplyDropped));
        QVERIFY(!coordinator.isFetchInFlight());
        QVERIFY(!store.loading());
        QCOMPARE(failed.size(), 0);  // nobody is told of an answer nobody waits for
        // The same page and keyword as before go out again, which proves that the guard is open.
        coordinator.loadUsers(0, 10, QString());
        QCOMPARE(source.fetches.size(), 2);
    }

    void useCasesWithoutDataSource()
    {
        // A missing data source is reported through the callback, not by a crash or by silence.
        // The callback has run when deleteUser() returns, so text can be read on the next line.
        ServiceUserUseCases useCases(nullptr);
        QString text;
        useCases.deleteUser(3, [&](const UseCaseVoidResult& result) { text = result.errorMessage; });
        QCOMPARE(text, QString("User data source unavailable"));
    }

    void changeLogLines_data()
    {
        // The operation is a key for the branches in changeLogLines(), not a text of the program.
        // The same edit gets one of three wordings, depending on what it changes.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("succeed");
        QTest::addColumn<QString>("line");
        // Deletion is the one line that names the account's id.
        QTest::newRow("delete ok") << "delete" << true << "Deleted user account [User ID: 9] \u2014 Success";
        QTest::newRow("delete failed") << "delete" << false
                                       << "Failed to delete user account [User ID: 9] \u2014 Failed";
        QTest::newRow("create ok") << "create" << true << "Created user account \u2014 Success";
        QTest::newRow("create failed") << "create" << false << "Failed to create user account \u2014 Failed";
        QTest::newRow("edit plain") << "edit" << true << "Updated user account \u2014 Success";
        QTest::newRow("edit permissions") << "editAdmin" << true << "Changed user permissions \u2014 Success";
        QTest::newRow("edit permissions failed") << "editAdmin" << false
                                                 << "Failed to change user permissions \u2014 Failed";
        QTest::newRow("edit password") << "editPassword" << true << "Reset user password \u2014 Success";
        QTest::newRow("edit password failed") << "editPassword" << false
                                              << "Failed to reset user password \u2014 Failed";
        QTest::newRow("own password") << "password" << true << "Changed password \u2014 Success";
        QTest::newRow("own password failed") << "password" << false << "Failed to change password \u2014 Failed";
    }
    void changeLogLines()
    {
        QFETCH(QString, operation);
        QFETCH(bool, succeed);
        QFETCH(QString, line);
        ScriptedDataSource source;
        ServiceUserUseCases useCases(&source);
        UserStore store;
        // The stored account 9 is no administrator. That makes admin = true a change of
        // permissions in "editAdmin", while "edit" leaves the role as it is.
        store.setUsers({item(9, "doc", false)}, 1);
        UserCoordinator coordinator(&store, &useCases, nullptr);
        QSignalSpy completed(&coordinator, &UserCoordinator::userMutationCompleted);
        QSignalSpy failed(&coordinator, &UserCoordinator::userOperationFailed);
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);

        // Empty passwords mean that the password stays, so the plain edit passes the rules and is
        // logged as an ordinary update.
        UserProfileRequest request = profile("doc", "", "");
        request.id = 9;
        if (operation == "delete") {
            coordinator.deleteUser(9);
        } else if (operation == "create") {
            coordinator.createUser(profile("nurse", "secret1", "secret1"));
        } else if (operation == "edit") {
            coordinator.updateUser(9, request);
        } else if (operation == "editAdmin") {
            request.admin = true;
            coordinator.updateUser(9, request);
        } else if (operation == "editPassword") {
            request.admin = true;  // the password decides first
            // Eight characters and equal, so both password rules pass and the request reaches the
            // data source.
            request.password = request.confirmPassword = "newpass1";
            coordinator.updateUser(9, request);
        } else {
            coordinator.changePassword({"old", "new", "new"});
        }
        // Checked before the callback is used: the request passed validation and was sent exactly
        // once.
        QCOMPARE(source.changes.size(), 1);
        source.changes[0](succeed ? UseCaseVoidResult::ok({}) : UseCaseVoidResult::fail("refused"));
        // The line is written when the answer comes, once for each change, whether it succeeded or
        // not.
        QCOMPARE(logged.size(), 1);
        // The text starts with a varying part that ends in "] ", so only the rest is compared.
        QVERIFY2(logged[0][1].toString().endsWith("] " + line), qPrintable(logged[0][1].toString()));
        // An answer leads to one of the two signals, not both.
        QCOMPARE(completed.size(), succeed ? 1 : 0);
        QCOMPARE(failed.size(), succeed ? 0 : 1);
        if (!succeed)
            QCOMPARE(failed[0][1].toString(), QString("refused"));
        // The outcome names the operation it answers.
        const UserCoordinator::Operation expected = operation == "delete" ? UserCoordinator::Operation::Delete
            : operation == "create"                                      ? UserCoordinator::Operation::Create
            : operation == "password"                                    ? UserCoordinator::Operation::ChangePassword
                                                                         : UserCoordinator::Operation::Update;
        // Both signals carry the operation as their first argument, so one check covers success
        // and failure.
        const QList<QVariant> outcome = succeed ? completed[0] : failed[0];
        QCOMPARE(outcome[0].value<UserCoordinator::Operation>(), expected);
        // Changes of the list reload it; the own password does not.
        QCOMPARE(source.fetches.size(), succeed && operation != "password" ? 1 : 0);
    }

    void validationFailureSendsNothing()
    {
        ScriptedDataSource source;
        ServiceUserUseCases useCases(&source);
        UserStore store;
        UserCoordinator coordinator(&store, &useCases, nullptr);
        QSignalSpy failed(&coordinator, &UserCoordinator::userOperationFailed);
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        // The three calls break three different rules: the name admin, empty names, and a new
        // password equal to the old one.
        coordinator.createUser(profile("ADMIN", "secret1", "secret1"));
        coordinator.updateUser(4, profile("", "", ""));
        coordinator.changePassword({"same", "same", "same"});
        QVERIFY(source.changes.isEmpty());
        // The refusals are signalled directly. No reply is awaited, as nothing was sent.
        QCOMPARE(failed.size(), 3);
        QCOMPARE(failed[0][1].toString(), QString("Please input the correct account name but not admin"));
        QCOMPARE(failed[2][1].toString(), QString("Old password and new password cannot be the same."));
        // A request refused by the rules is logged as failed, too. Entry 1 belongs to
        // updateUser(), the second call.
        QVERIFY(logged[1][1].toString().endsWith("] Failed to update user account \u2014 Failed"));
    }

    // ---- list dialog ---------------------------------------------------------

    void paging_data()
    {
        // A page holds 10 accounts and a started page counts in full: 11 accounts need 2 pages and
        // 31 need 4. An empty list still shows page 1.
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("10") << 10 << 1;
        QTest::newRow("11") << 11 << 2;
        QTest::newRow("31") << 31 << 4;
    }
    void paging()
    {
        QFETCH(int, total);
        QFETCH(int, pages);
        UserManagementWidget widget;
        // One account is passed whatever the total is, so the number of pages can only come from
        // the total.
        widget.setUsers({item(1, "a")}, total);
        auto* combo = child<QComboBox>(&widget, "pageComboBox");
        QCOMPARE(combo->count(), pages);
        QCOMPARE(combo->itemText(pages - 1), QString::number(pages));
        QCOMPARE(child<QLabel>(&widget, "labelPage")->text(), QString::number(pages));
        // The widget starts on page 0, where there is nothing to go back to. Next is enabled as
        // soon as a second page exists.
        QVERIFY(!child<QPushButton>(&widget, "prevPageButton")->isEnabled());
        QCOMPARE(child<QPushButton>(&widget, "nextPageButton")->isEnabled(), pages > 1);
    }

    void navigationAndSearch()
    {
        UserManagementWidget widget;
        // 25 accounts make three pages, numbered 0 to 2.
        widget.setUsers({item(1, "a")}, 25);
        QSignalSpy pageChanged(&widget, &UserManagementWidget::onPageChanged);
        auto* next = child<QPushButton>(&widget, "nextPageButton");
        auto* prev = child<QPushButton>(&widget, "prevPageButton");
        // Two clicks lead from page 0 over 1 to 2, the last page, where the button switches itself
        // off.
        next->click();
        next->click();
        QCOMPARE(widget.currentPage(), 2);
        QVERIFY(!next->isEnabled());
        QVERIFY(prev->isEnabled());
        QCOMPARE(pageChanged.size(), 2);
        QCOMPARE(pageChanged.last()[0].toInt(), 2);
        // Typing asks for the page on screen with the new text.
        child<QLineEdit>(&widget, "searchLineEdit")->setText("ann");
        // The arguments are page, limit and search text. The page stays 2; the new text does not
        // send the list back to the start.
        QCOMPARE(pageChanged.last(), (QList<QVariant>{2, 10, QString("ann")}));
        // setCurrentPage never asks for a page.
        widget.setCurrentPage(0);
        // Two clicks and one change of text make three requests; the jump to page 0 added none.
        QCOMPARE(pageChanged.size(), 3);
        QVERIFY(!prev->isEnabled());
        // A reply with fewer pages than the one shown keeps currentPage.
        widget.setCurrentPage(2);
        // A total of 3 gives one page, so the combo box can show index 0 at most, while
        // currentPage() still says 2.
        widget.setUsers({}, 3);
        QCOMPARE(widget.currentPage(), 2);
        QCOMPARE(child<QComboBox>(&widget, "pageComboBox")->currentIndex(), 0);
    }

    void rowButtons_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("editEnabled");
        QTest::addColumn<bool>("deleteEnabled");
        // Only the exact spelling "Admin" blocks deletion; the row below with "admin" can be
        // deleted. The reserved account can be neither edited nor deleted.
        QTest::newRow("Admin") << "Admin" << true << false;
        QTest::newRow("admin lower case") << "admin" << true << true;
        QTest::newRow("other") << "doc" << true << true;
        QTest::newRow("reserved") << "SupperOstrel" << false << false;
    }
    void rowButtons()
    {
        QFETCH(QString, account);
        QFETCH(bool, editEnabled);
        QFETCH(bool, deleteEnabled);
        UserManagementWidget widget;
        // The account under test is in the second row and has the id 2, so the check of the sent
        // id shows that the selected row counts and not the first.
        widget.setUsers({item(1, "first"), item(2, account, true)}, 2);
        auto* edit = child<QPushButton>(&widget, "editButton");
        auto* remove = child<QPushButton>(&widget, "deleteButton");
        // Without a selection there is nothing to edit or delete, whatever the accounts are.
        QVERIFY(!edit->isEnabled());
        QVERIFY(!remove->isEnabled());
        auto* table = child<QTableView>(&widget, "tableView");
        table->selectRow(1);
        QCOMPARE(edit->isEnabled(), editEnabled);
        QCOMPARE(remove->isEnabled(), deleteEnabled);
        QSignalSpy edited(&widget, &UserManagementWidget::editUser);
        QSignalSpy deleted(&widget, &UserManagementWidget::deleteUser);
        // Calls the slots directly, past the state of the buttons. For the reserved account the
        // slots themselves refuse. For "Admin" the delete signal is still sent, so there the
        // disabled button is what stops a click.
        widget.onEditbuttonclicked();
        widget.onDeleteButtonClicked();
        const bool reserved = account == "SupperOstrel";
        QCOMPARE(edited.size(), reserved ? 0 : 1);
        QCOMPARE(deleted.size(), reserved ? 0 : 1);
        if (!reserved)
            QCOMPARE(edited[0][0].toInt(), 2);
        // Compares the start alone, as the cell of a reserved account may show more than its name.
        if (reserved)
            QVERIFY(widget.model()->index(1, 0).data().toString().startsWith("SupperOstrel"));
    }

    // In every shipped language the list's headings read whole.
    void headingsAreNotCut_data() { tessara::test::addLocaleRows(); }
    void headingsAreNotCut()
    {
        TESSARA_SHOW_ROW_LANGUAGE(language);
        UserManagementWidget widget;
        widget.show();
        // The headings are measured after the window is on screen, when fonts and column widths
        // have been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* table = widget.findChild<QTableView*>(QStringLiteral("tableView"));
        QVERIFY(table);
        // Holds one text for each heading that does not fit; joined, they form the message of a
        // failure.
        const QStringList cut = tessara::test::headerOverflow(table->horizontalHeader());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void cells()
    {
        UserManagementWidget widget;
        UserListItem undated = item(3, "c");
        undated.createdAt = 0;  // the reply had no valid creation time
        // The status is read without regard to case, and an unknown one such as "strange" is shown
        // as Active.
        widget.setUsers({item(1, "a", true, "INACTIVE"), item(2, "b", false, "strange"), undated}, 3);
        QStandardItemModel* model = widget.model();
        QCOMPARE(model->rowCount(), 3);
        // A time of 0 leaves the cell empty; otherwise it would show a date in 1970.
        QCOMPARE(model->index(2, 5).data().toString(), QString());
        // Column 3 shows the administrator flag as a mark, column 4 the status and column 5 the
        // creation time.
        QCOMPARE(model->index(0, 3).data().toString(), QString("√"));
        QCOMPARE(model->index(1, 3).data().toString(), QString("×"));
        QCOMPARE(model->index(0, 4).data().toString(), QString("Inactive"));
        QCOMPARE(model->index(1, 4).data().toString(), QString("Active"));
        // The stored seconds are shown in the local time zone, so the expected text is computed
        // and not written out; a fixed text would fail in other zones.
        QCOMPARE(model->index(0, 5).data().toString(),
                 QDateTime::fromSecsSinceEpoch(1700000000).toLocalTime().toString("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(model->item(1, 2)->textAlignment(), Qt::Alignment(Qt::AlignCenter));
    }

    // The title bar of both windows: title and close icon stand out from
    // the bar behind them.
    void titleBarsAreReadable_data()
    {
        QTest::addColumn<bool>("management");
        QTest::newRow("User Management") << true;
        QTest::newRow("account form") << false;
    }

    void titleBarsAreReadable()
    {
        QFETCH(bool, management);
        // Both window classes go through the same checks; the pointer to their common base also
        // deletes the window when a check returns early.
        std::unique_ptr<QWidget> window;
        if (management)
            window = std::make_unique<UserManagementWidget>();
        else
            window = std::make_unique<AccountSettingWidget>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Renders the window into an image, so the colours compared are those really drawn, style
        // sheet included.
        const QImage image = window->grab().toImage();
        auto* title = child<QLabel>(window.get(), "titleLabel");
        auto* close = child<QPushButton>(window.get(), "closeButton");
        // A child's position is relative to its parent, the image to the window. mapTo() converts
        // it, however deeply the label is nested.
        const QRect titleRect(title->mapTo(window.get(), QPoint(0, 0)), title->size());
        const QRect closeRect(close->mapTo(window.get(), QPoint(0, 0)), close->size());
        const double titleContrast = tessara::test::textContrast(image, titleRect);
        const double closeContrast = tessara::test::textContrast(image, closeRect);
        // The measured ratio is the failure message, so a failing run tells how far the colours
        // are from the limit of 3.
        QVERIFY2(titleContrast > 3.0, qPrintable(QString::number(titleContrast)));
        QVERIFY2(closeContrast > 3.0, qPrintable(QString::number(closeContrast)));
        // Closing from the bar still closes the window.
        close->click();
        QVERIFY(!window->isVisible());
    }

    // ---- account dialog ------------------------------------------------------

    void ownAccountMode()
    {
        AccountSettingWidget widget;
        UserAccount account;
        account.account = "doc";
        account.firstName = "Ann";
        account.setRole("doctor");
        // Fills the form from the account and puts it into the mode for the user's own data: name
        // and role are locked, and three password fields are shown.
        widget.showOwnAccount(account);
        QCOMPARE(child<QLabel>(&widget, "titleLabel")->text(), QString("My Account"));
        QCOMPARE(child<QLabel>(&widget, "oldPasswordLabel")->text(), QString("Old password"));
        QVERIFY(!child<QLineEdit>(&widget, "accountNameEdit")->isEnabled());
        QVERIFY(!child<QCheckBox>(&widget, "isAdministratorCheckBox")->isEnabled());
        // isHidden() tells whether the row itself was hidden. isVisible() would be false for both
        // rows here, because the dialog is not shown.
        QVERIFY(!child<QWidget>(&widget, "confirmPasswordWidget")->isHidden());
        QVERIFY(child<QWidget>(&widget, "emailWidget")->isHidden());
        // Every password field takes 30 characters, so any new password can
        // be confirmed.
        const QString longPassword(30, QChar('p'));
        for (const char* name : {"oldPasswordEdit", "newPasswordEdit", "confirmPasswordEdit"}) {
            auto* edit = child<QLineEdit>(&widget, name);
            edit->clear();
            // Types 32 characters into a cleared field; the last two must not arrive. If one field
            // took fewer than the others, a long new password could not be confirmed.
            QTest::keyClicks(edit, longPassword + "xy");
            QCOMPARE(edit->text(), longPassword);
        }
        // In this mode confirmation() reads confirmPasswordEdit, the third field. When an account
        // is added it reads newPasswordEdit instead.
        QCOMPARE(widget.confirmation(), longPassword);
        // The eye button switches the echo and back.
        auto* eye = child<QPushButton>(&widget, "confirmPasswordButton");
        auto* confirm = child<QLineEdit>(&widget, "confirmPasswordEdit");
        eye->click();
        QCOMPARE(confirm->echoMode(), QLineEdit::Normal);
        eye->click();
        QCOMPARE(confirm->echoMode(), QLineEdit::Password);
    }

    void emailRowOnlyForAdmin_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Admin") << "Admin" << true;
        // Here the name is trimmed and compared without regard to case, unlike the rule for new
        // users, which does not trim. "administrator" shows that the whole name has to match.
        QTest::newRow(" aDMIN ") << " aDMIN " << true;
        QTest::newRow("administrator") << "administrator" << false;
    }
    void emailRowOnlyForAdmin()
    {
        QFETCH(QString, account);
        QFETCH(bool, shown);
        AccountSettingWidget widget;
        UserAccount user;
        user.account = account;
        user.email = "a@b.c";
        widget.showOwnAccount(user);
        // The dialog is not on screen, so again isHidden() is asked and not isVisible().
        QCOMPARE(!child<QWidget>(&widget, "emailWidget")->isHidden(), shown);
        if (shown)
            QCOMPARE(child<QLineEdit>(&widget, "emailEdit")->text(), QString("a@b.c"));
    }

    void editAndAddModes()
    {
        AccountSettingWidget widget;
        // The mode is set before the account is loaded, as the locks checked below depend on both.
        widget.setMode(EditAccount);
        widget.loadUser(item(1, "Admin", true));
        // When editing, the name field is read-only; for the own account it is disabled.
        QVERIFY(child<QLineEdit>(&widget, "accountNameEdit")->isReadOnly());
        QVERIFY(!child<QCheckBox>(&widget, "isAdministratorCheckBox")->isEnabled());
        // Without the third row, the two password fields left take the password and its
        // confirmation.
        QVERIFY(child<QWidget>(&widget, "confirmPasswordWidget")->isHidden());
        QCOMPARE(widget.userId(), 1);

        AccountSettingWidget add;
        add.setMode(AddAccount);
        QCOMPARE(child<QLabel>(&add, "titleLabel")->text(), QString("Add Account"));
        QCOMPARE(child<QLabel>(&add, "newPasswordLabel")->text(), QString("Confirm password"));
        // The field keeps its object name but changes its role: its label says "Confirm password",
        // and confirmation() returns its text.
        child<QLineEdit>(&add, "newPasswordEdit")->setText("second");
        QCOMPARE(add.confirmation(), QString("second"));
        // A new account has no id yet; 0 stands for that.
        QCOMPARE(add.userId(), 0);
    }

    // ---- module host ---------------------------------------------------------

    // A deletion answered only after the own-account dialog opened is no
    // password change: no success box, and the dialog stays.
    void lateDeleteReplyLeavesTheOwnAccountDialog()
    {
        ScriptedHost scripted;
        MessageBoxScript boxes;
        // The answer has to be in place before the question opens, because confirmDeleteUser()
        // does not return until the box is closed.
        boxes.answer(CommonMessageBox::AcceptButton);
        scripted.openListWithAccounts();
        scripted.host.confirmDeleteUser(9);
        QCOMPARE(scripted.source->deletedIds, QList<int>{9});
        // The list is closed while the deletion is still unanswered; the host forgets the dialog
        // at once.
        scripted.host.userManagementDialog()->close();
        QVERIFY(!scripted.host.userManagementDialog());
        scripted.host.openAccountSettings();
        QPointer<AccountSettingWidget> account = scripted.host.accountDialog();
        QVERIFY(account);

        // The reply to the deletion arrives while another dialog is active, so the host must tell
        // from the operation that it does not concern the password.
        scripted.source->changes[0](UseCaseVoidResult::ok({}));
        // Without this, a dialog that was wrongly closed could still exist, and the QPointer check
        // below would prove nothing.
        runDeferredDeletes();
        QCOMPARE(boxes.boxes().size(), 1);  // the delete question only
        QCOMPARE(boxes.unexpected(), 0);
        QVERIFY(account);
        QCOMPARE(scripted.host.accountDialog(), account.data());
        QVERIFY(account->isVisible());
        // 3 stands for the own-account dialog. Other tests here see 1 for the list and 0 when no
        // dialog is open.
        QCOMPARE(scripted.host.activeDialog(), 3);
        // The list that was closed does not come back over it.
        QVERIFY(!scripted.host.userManagementDialog());

        // The own password change is told and ends the dialog.
        boxes.answer(CommonMessageBox::AcceptButton);
        // The three texts pass the rules for a password change: no field is empty, the new
        // password differs from the old one, and the confirmation equals it.
        child<QLineEdit>(account, "oldPasswordEdit")->setText("old-one");
        child<QLineEdit>(account, "newPasswordEdit")->setText("new-one");
        child<QLineEdit>(account, "confirmPasswordEdit")->setText("new-one");
        child<QPushButton>(account, "saveButton")->click();
        QCOMPARE(scripted.source->changes.size(), 2);
        // Index 1 is the password change, as index 0 was the deletion. The success box opens and
        // is answered inside this call.
        scripted.source->changes[1](UseCaseVoidResult::ok({}));
        QCOMPARE(boxes.boxes().size(), 2);
        QCOMPARE(boxes.boxes()[1].lines, QStringList{"Update User Account Success"});
        // The host lets go of the dialog at once, while the object itself goes with the deferred
        // deletion that follows.
        QVERIFY(!scripted.host.accountDialog());
        runDeferredDeletes();
        QVERIFY(!account);
    }

    // Save sends once until its answer: a refusal opens it again, a success
    // closes the form and brings the list back.
    void saveSendsOnceUntilAnswered()
    {
        ScriptedHost scripted;
        MessageBoxScript boxes;
        scripted.host.openAddUser();
        QPointer<AccountSettingWidget> form = scripted.host.profileDialog();
        QVERIFY(form);
        // A plain pointer to a child of the form, to be used only as long as the form exists;
        // after the successful save it is not touched again.
        auto* save = child<QPushButton>(form, "saveButton");

        // Refused by the rules at once: the box, then Save again.
        boxes.answer(CommonMessageBox::AcceptButton);
        // The form is still empty, so the rules refuse it. The scripted answer closes the box
        // inside the click, and the result can be checked right after it.
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].lines, QStringList{"Account name, first name and last name cannot be empty"});
        QVERIFY(save->isEnabled());
        QVERIFY(scripted.source->changes.isEmpty());

        scripted.fillProfile("nurse.two");
        // The first click switches Save off until the answer comes, so the second finds a disabled
        // button. Without that lock the account would be created twice.
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(scripted.source->changes.size(), 1);
        QVERIFY(!save->isEnabled());

        boxes.answer(CommonMessageBox::AcceptButton);
        // A refusal by the server shows its text in a box but keeps the form and what was typed,
        // so the user can correct it and save again.
        scripted.source->changes[0](UseCaseVoidResult::fail("Account already exists"));
        QCOMPARE(boxes.boxes().size(), 2);
        QCOMPARE(boxes.boxes()[1].lines, QStringList{"Account already exists"});
        QVERIFY(form);
        QVERIFY(save->isEnabled());

        // Sends the same data again, as nothing in the form was cleared.
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(scripted.source->changes.size(), 2);
        // Remembered because how many pages were fetched so far does not matter; the test only
        // wants at least one more after the success.
        const qsizetype fetchesBefore = scripted.source->fetches.size();
        scripted.source->changes[1](UseCaseVoidResult::ok({}));
        QVERIFY(!scripted.host.profileDialog());
        QVERIFY(scripted.host.userManagementDialog());
        QCOMPARE(scripted.host.activeDialog(), 1);
        QVERIFY(scripted.source->fetches.size() > fetchesBefore);
        QCOMPARE(boxes.unexpected(), 0);
        // Still the two boxes from before: a saved account is not announced with a box, the return
        // of the list is the sign.
        QCOMPARE(boxes.boxes().size(), 2);
    }

    void dialogsCloseWhenTheSessionScreenGoes_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("dialog");
        // Two events and four dialogs give eight rows.
        for (const char* event : {"EVENT_HIDE_MAIN", "EVENT_BACKTO_MAIN"}) {
            for (const char* dialog : {"list", "add", "edit", "own account"})
                QTest::addRow("%s, %s", event, dialog) << QString(event) << QString(dialog);
        }
    }
    void dialogsCloseWhenTheSessionScreenGoes()
    {
        QFETCH(QString, event);
        QFETCH(QString, dialog);
        ScriptedHost scripted;
        MessageBoxScript boxes;
        UserModuleHost& host = scripted.host;
        // Each row starts with the loaded list. The forms are opened from there, while the row for
        // the own account closes the list first.
        scripted.openListWithAccounts();
        QPointer<QDialog> open;
        if (dialog == "list") {
            open = host.userManagementDialog();
        } else if (dialog == "add") {
            host.openAddUser();
            open = host.profileDialog();
        } else if (dialog == "edit") {
            // 12 is the id of "nurse", one of the loaded accounts.
            host.openEditUser(12);
            open = host.profileDialog();
        } else {
            host.userManagementDialog()->close();
            host.openAccountSettings();
            open = host.accountDialog();
        }
        QVERIFY(open);
        QVERIFY(open->isVisible());

        EventManager::instance().postEvent(event);
        // Waits, because the event may be delivered after postEvent() has returned.
        QTRY_VERIFY(!host.userManagementDialog() && !host.profileDialog() && !host.accountDialog());
        runDeferredDeletes();
        // The host forgetting its dialogs is not enough; the object must be deleted as well.
        QVERIFY(!open);
        QCOMPARE(host.activeDialog(), 0);
        // The host and its store both hold the mode of the form. A value left in one of them would
        // carry over to the next form.
        QCOMPARE(host.profileMode(), 0);
        QCOMPARE(host.store()->profileMode(), 0);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // The delete question stays while the list under it goes (sign-out or
    // take-over): its answer then deletes nothing.
    void deleteQuestionOutlivingItsListDeletesNothing()
    {
        ScriptedHost scripted;
        MessageBoxScript boxes;
        scripted.openListWithAccounts();
        QPointer<UserManagementWidget> list = scripted.host.userManagementDialog();
        // Proves the order of events: it turns true only if the list disappeared while the
        // question was still open.
        bool listGoneWhileAsked = false;
        // Instead of answering, the script hands the open box to this function, which can then let
        // other things happen underneath it.
        boxes.leaveOpen([&](CommonMessageBox* box) {
            EventManager::instance().postEvent("EVENT_HIDE_MAIN");
            // The delay lets the box enter its own event loop first. With the box as context, the
            // function is not run if the box is gone. The references stay valid because
            // confirmDeleteUser() is blocked until the box closes.
            QTimer::singleShot(0, box, [&, box] {
                // Keeps processing events while it waits, so the posted event can close the list
                // although the box is modal.
                listGoneWhileAsked = QTest::qWaitFor([&] { return !scripted.host.userManagementDialog(); }, 5000);
                runDeferredDeletes();
                // Presses OK, which normally deletes the account. The list is gone by now, so the
                // late yes must have no effect.
                child<QPushButton>(box, "btnOk")->click();
            });
        });
        scripted.host.confirmDeleteUser(9);
        QVERIFY(listGoneWhileAsked);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].title, QString("Delete"));
        // The yes was given, yet the data source received no deletion.
        QVERIFY(scripted.source->deletedIds.isEmpty());
        runDeferredDeletes();
        QVERIFY(!list);
    }

    // The form goes while its error box is open: the box ends normally and
    // nothing touches the form afterwards.
    void formGoingUnderItsErrorBox()
    {
        ScriptedHost scripted;
        MessageBoxScript boxes;
        scripted.host.openAddUser();
        QPointer<AccountSettingWidget> form = scripted.host.profileDialog();
        // Set from inside the nested event loop and read after the click has returned.
        bool formGone = false;
        boxes.leaveOpen([&](CommonMessageBox* box) {
            EventManager::instance().postEvent("EVENT_HIDE_MAIN");
            QTimer::singleShot(0, box, [&, box] {
                formGone = QTest::qWaitFor(
                    [&] {
                        // Run on each poll, because the deletion of the form may be waiting for an
                        // outer event loop that cannot continue until the box is closed.
                        runDeferredDeletes();
                        return form.isNull();
                    },
                    5000);
                // The form no longer exists at this point. Closing the box lets the code that
                // opened it go on, and that code must notice that its form is gone.
                child<QPushButton>(box, "btnOk")->click();
            });
        });
        // Empty names: refused at once, inside the click.
        child<QPushButton>(form, "saveButton")->click();
        // The click has returned normally, although the button and its form were deleted while it
        // was being handled.
        QVERIFY(formGone);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes()[0].title, QString("Error"));
        QVERIFY(!scripted.host.profileDialog());
        QCOMPARE(scripted.host.activeDialog(), 0);
    }
};

TESSARA_TEST_MAIN(TestUserModule)
#include "test_user_module.moc"
