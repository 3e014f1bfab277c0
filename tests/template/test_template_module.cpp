// The diagnosis template module on a real cache and the real sync engine:
// the data source and use cases over the template service, the coordinator
// and store, the list and editor dialogs, and the module host with its
// event bridge (offscreen, with the dialogs' own event loops), against a
// scripted loopback server.

#include "services/ServiceTestBed.h"
#include "database/ClinicalFixture.h"

#include "app/CommonLineEdit.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "database/TemplateDao.h"
#include "modules/template/DiagnosticTemplateEditor.h"
#include "modules/template/DiagnosticTemplateList.h"
#include "modules/template/DiagnosticTemplateModuleHost.h"
#include "modules/template/ServiceTemplateUseCases.h"
#include "modules/template/TemplateCoordinator.h"
#include "modules/template/TemplateLegacyEventBridge.h"
#include "modules/template/TemplateListBinder.h"
#include "modules/template/TemplateServiceDataSource.h"
#include "modules/template/TemplateStore.h"
#include "modules/template/TemplateValidator.h"
#include "services/TemplateService.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/ClinicalFocusedPulls.h"
#include "sync/QuorDBSyncManager.h"

#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QUrlQuery>

#include <functional>
#include <memory>

using namespace clinicalfixture;
using namespace servicefixture;
using quordb::QuorDBSyncManager;
using tessara::test::EventRecorder;
using tessara::test::MessageBoxScript;
using tessara::test::setCurrentUser;
using tessara::test::openFreshCache;

namespace {

// Expected from a failed local read at two levels: in the data source's answer, and again in the
// store's list state and the coordinator's failure signal.
const QString kFailedRead = QStringLiteral("Failed to read templates");

// Compares the path without the query string, so a list request matches whatever its page or
// limit. The scripted server uses it as its filter, and showMainLoadsFiftyRowsWithAPull uses it to
// find the pull.
bool isTemplateList(const RecordedRequest& request)
{
    return request.method == "GET" && request.path() == QLatin1String("/api/v1/templates");
}

// A template of the signed-in user, created `minutesAgo` before now (so
// the newest-first order is known); its id.
QString makeTemplate(const QString& code, int minutesAgo = 0, const QString& type = QStringLiteral("MGD"))
{
    TemplateEntity t;
    t.setType(type);
    t.setCode(code);
    t.setDescription(QStringLiteral("text ") + code);
    // Subtracts whole minutes: minutesAgo 3 gives now minus 180 seconds. Templates made in one
    // test therefore differ clearly in age and do not depend on how fast they are written.
    t.setCreatedAt(QDateTime::currentDateTime().addSecs(-60 * minutesAgo).toString(Qt::ISODateWithMs));
    // An empty id means the write failed, which is why callers check isEmpty() where the row
    // matters to them.
    return TemplateService::instance().createTemplate(t) ? t.id() : QString();
}

// `count` templates "T01".. "Tnn", T01 the newest.
QStringList makeTemplates(int count)
{
    QStringList ids;
    // Starts at 1, so even T01 is a minute old. A template a test creates afterwards with the
    // current time, such as FRESH or T00, then sorts before all of these. The number is padded to
    // two digits: 3 gives "T03".
    for (int i = 1; i <= count; ++i)
        ids << makeTemplate(QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')), i);
    return ids;
}

// Codes in the order the table shows them. They come from the view's own model and not from the
// store, so a sort made by a header click is seen too. The model has to be a QStandardItemModel
// with the code in column 0.
QStringList shownCodes(const DiagnosticTemplateList* list)
{
    auto* model = qobject_cast<QStandardItemModel*>(list->tableView()->model());
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->item(row, 0)->text();
    return codes;
}

// `row` counts rows as shown now, after any sorting, and not positions in the list given to
// setTemplates.
void selectRow(DiagnosticTemplateList* list, int row)
{
    list->tableView()->selectRow(row);
}

// Use cases over the real data source that can hold the local page reads
// back and hand out the change handler the coordinator subscribed.
class HeldUseCases : public ServiceTemplateUseCases
{
public:
    using ServiceTemplateUseCases::ServiceTemplateUseCases;

    // Counts a read when it is asked for, held or not, so a test can tell a load that was refused
    // earlier from one that is merely waiting.
    void loadLocalPage(TemplateListQuery query, PageCallback callback) override
    {
        ++localReads;
        if (hold) {
            // Query and callback are captured by value because they outlive this call. The replay
            // names the base class method explicitly; going through the override would count the
            // read again and, with hold still set, put it back in the queue.
            held.append([this, query, callback]() { ServiceTemplateUseCases::loadLocalPage(query, callback); });
            return;
        }
        ServiceTemplateUseCases::loadLocalPage(std::move(query), std::move(callback));
    }
    void subscribeChanges(QObject* owner, ChangeHandler handler) override
    {
        // The copy has to come before the move below, which may leave `handler` empty.
        changeHandler = handler;
        ServiceTemplateUseCases::subscribeChanges(owner, std::move(handler));
    }

    bool hold = false;
    int localReads = 0;
    // Reads waiting to be released, oldest first. Each refers to this object, so a test runs them
    // itself while the fixture is alive.
    QList<std::function<void()>> held;
    ChangeHandler changeHandler;
};

// The outcome a change handler reported: -1 none yet, 0 false, 1 true.
int notify(const TemplateUseCases::ChangeHandler& handler)
{
    // The handler must answer before it returns, because the callback writes to this local. A
    // result of -1 then means that it did not answer at all.
    int outcome = -1;
    handler([&outcome](bool ok) { outcome = ok ? 1 : 0; });
    return outcome;
}

// Runs `action` once the dialog of this class is shown, on the next turns
// of the event loop (the dialog runs its own loop meanwhile).
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> action)
{
    // Kept on the heap because the function calls itself again from timers, long after whenShown()
    // has returned.
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [action, attempt](int left) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<Dialog*>(widget);
            // A dialog object may exist before it is shown or linger after it is closed, so the
            // type alone is not enough.
            if (dialog && dialog->isVisible()) {
                // Returning right after the action ends the retries, so the action runs once, for
                // the first visible dialog found.
                action(dialog);
                return;
            }
        }
        // 500 retries, 10 ms apart, give the dialog about five seconds. After that a warning is
        // printed and the action is dropped, so the values it should have set keep their initial
        // state and the test's checks fail.
        if (left > 0)
            QTimer::singleShot(10, [attempt, left]() { (*attempt)(left - 1); });
        else
            qWarning("dialog never shown");
    };
    // Only queues the first look. Tests therefore call whenShown() before the call that opens the
    // dialog, since that call does not return until the dialog is closed.
    QTimer::singleShot(0, [attempt]() { (*attempt)(500); });
}

}  // namespace

// Each test starts on a fresh cache with a new data source, store, use cases and coordinator from
// init(). The dialog tests build a bare dialog, and the host tests build a
// DiagnosticTemplateModuleHost with its own store and coordinator, so the member coordinator is
// not the one they look at. Slots ending in _data supply the rows for the test of the same name.
class TestTemplateModule : public QObject, private ServiceTestBed
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Data source and use cases.
    void badPageArgumentsFailTheRead_data();
    void badPageArgumentsFailTheRead();
    void codeExists_data();
    void codeExists();
    void updateOfUnknownIdWritesNothing();
    void createAcceptsAnyFieldsHere();
    void useCasesWithoutDataSource();

    // Coordinator and store.
    void localLoadSignalsInOrderBeforeReturning();
    void loadWhileBusyChangesNothing();
    void failedReadKeepsThePage();
    void createRefusals_data();
    void createRefusals();
    void updateKeepingItsOwnCodeIsNoDuplicate();
    void createLogsAndReloads();
    void deleteReloadsWithoutLogLine();
    void changeNotices();
    void findByIdOffThePage();

    // Dialogs.
    void pagerCountsPagesOfTen_data();
    void pagerCountsPagesOfTen();
    void pageNumberFieldShowsItsNumberWhole();
    void typingRequestsPageZeroEachTime();
    void searchBoxOutlineIsDrawnAllRound();
    void editAfterHeaderClickOpensTheShownTemplate();
    void everyFillDisablesEditAndDelete();
    void editorEmitsTextsAsTyped();
    void editorCloseEmitsNothing();

    // Module host and bridge.
    void openingTheOpenListRaisesIt();
    void firstFillShowsOnePageOfTen();
    void deletingTheOnlyRowOfThirdPageGoesBackOnePage();
    void addTemplateEventOpensParentlessEditor();
    void takenCodeShowsMessageOverTheEditor();
    void goodSaveClosesEditorPostsOnceAndReloads();
    void reloadAfterAChangeUsesTheListsPageSize();
    void doubleClickPostsCurrentTemplate();
    void showMainLoadsFiftyRowsWithAPull();

private:
    void openCache();

    // Lives as long as the test object, because the log manager is initialized with this folder
    // once and goes on using it through all tests.
    QTemporaryDir m_logDir;
    // The four objects are listed in the order they depend on each other: use cases take the
    // source, and the coordinator takes the store and the use cases, all as plain pointers.
    std::unique_ptr<TemplateServiceDataSource> m_source;
    std::unique_ptr<TemplateStore> m_store;
    std::unique_ptr<HeldUseCases> m_useCases;
    std::unique_ptr<TemplateCoordinator> m_coordinator;
};

void TestTemplateModule::initTestCase()
{
    startServers();
    // A short interval, so that the 400 ms wait in useCasesWithoutDataSource() spans several
    // polls.
    quordb::ClinicalChangeObserver::setPollInterval(100);
    // Points the user log at the temporary folder. The size argument 1 << 20 is 1,048,576.
    QVERIFY(utils::UserLogManager::instance().initialize(m_logDir.path(), 1 << 20, 30));
}

void TestTemplateModule::cleanupTestCase()
{
    stopServers();
}

// Signs in the test user, points the test at the scripted server and opens an empty cache. The
// server's handler is in place before the cache opens, so a request made during opening already
// gets its scripted answer.
void TestTemplateModule::openCache()
{
    // Offscreen, the application never reports itself active.
    quordb::ClinicalFocusedPulls::instance().setApplicationActive(true);
    setCurrentUser(m_server.adminAccount(), kOwner);
    useScripted();
    m_scripted.clearRequests();
    // Template lists are answered with an empty page, so a pull adds no rows and the counts in the
    // tests cover just what the tests wrote.
    m_scripted.setHandler(answerOnly(isTemplateList, [](const RecordedRequest& request) {
        return requestedPage(request, QJsonArray());
    }));
    QVERIFY(openFreshCache(m_scripted.baseUrl(), m_dataVersion));
}

void TestTemplateModule::init()
{
    openCache();
    m_source = std::make_unique<TemplateServiceDataSource>();
    m_store = std::make_unique<TemplateStore>();
    m_useCases = std::make_unique<HeldUseCases>(m_source.get());
    // Built last, since it needs the store and the use cases. Building it also subscribes its
    // change handler, which HeldUseCases keeps for changeNotices().
    m_coordinator = std::make_unique<TemplateCoordinator>(m_store.get(), m_useCases.get(), nullptr);
}

// Takes the objects down in the reverse of their construction: the coordinator holds plain
// pointers to the store and the use cases, and the use cases hold one to the source. The test bed
// ends after them.
void TestTemplateModule::cleanup()
{
    m_coordinator.reset();
    m_useCases.reset();
    m_store.reset();
    m_source.reset();
    endTest();
}

// ---------------------------------------------------------------------------

void TestTemplateModule::badPageArgumentsFailTheRead_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("size");
    // Each row breaks one argument and leaves the other valid, so a failure can be put down to
    // that argument.
    QTest::newRow("page -1") << -1 << 10;
    QTest::newRow("size 0") << 0 << 0;
}

void TestTemplateModule::badPageArgumentsFailTheRead()
{
    QFETCH(int, page);
    QFETCH(int, size);
    // With a row in the table, an empty answer below comes from the refused arguments and not from
    // an empty cache.
    QVERIFY(!makeTemplate(QStringLiteral("A1")).isEmpty());
    TemplateListQuery query;
    query.page = page;
    query.pageSize = size;
    int calls = 0;
    UseCaseResult<TemplateListPage> answer;
    // The callback runs before loadLocalPage() returns. That is why it may capture locals by
    // reference and why the checks follow at once, without waiting on the event loop.
    m_source->loadLocalPage(query, [&](const UseCaseResult<TemplateListPage>& result) {
        ++calls;
        answer = result;
    });
    // A refused read still answers, and exactly once; a caller waiting for its callback is not
    // left hanging.
    QCOMPARE(calls, 1);
    QVERIFY(!answer.success);
    QCOMPARE(answer.errorMessage, kFailedRead);
    QVERIFY(answer.value.items.isEmpty());
}

void TestTemplateModule::codeExists_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("excludeIt");
    QTest::addColumn<bool>("expected");
    // The code is trimmed before the comparison, so " A1 " matches the stored "A1". The "a1" row
    // below shows that case is not folded.
    QTest::newRow("blanks around") << " A1 " << false << true;
    QTest::newRow("that template excluded") << "A1" << true << false;
    QTest::newRow("other case") << "a1" << false << false;
    // A blank code never counts as taken, even though the test stores a template whose code is
    // empty.
    QTest::newRow("blank code") << "   " << false << false;
    QTest::newRow("other user's") << "B1" << false << false;
    QTest::newRow("deleted") << "D1" << false << false;
}

void TestTemplateModule::codeExists()
{
    QFETCH(QString, code);
    QFETCH(bool, excludeIt);
    QFETCH(bool, expected);
    const QString mine = makeTemplate(QStringLiteral("A1"));
    QVERIFY(!mine.isEmpty());
    QVERIFY(!makeTemplate(QString()).isEmpty());  // an empty code of the user's own
    TemplateEntity theirs;
    theirs.setCode(QStringLiteral("B1"));
    theirs.setCreatedBy(kOwner + 1);
    // Written through the DAO with its own created_by, so this row belongs to kOwner + 1 while
    // kOwner stays signed in.
    QVERIFY(TemplateDao::instance().createWithSync(theirs));
    const QString gone = makeTemplate(QStringLiteral("D1"));
    // Marked as synced before the deletion so that the row stays in the table with is_deleted = 1.
    // A template that was never synced is removed outright, as the deletion of T21 further down
    // shows.
    QVERIFY(markSynced(QStringLiteral("templates"), gone, 501));
    QVERIFY(TemplateService::instance().deleteTemplate(gone));
    // Confirms that the flagged row is really there; without it the "deleted" case would pass
    // simply because no D1 exists.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM templates WHERE code = 'D1' AND is_deleted = 1")), 1);

    const QString exclude = excludeIt ? mine : QString();
    // Type and description differ between the two calls and the answer must not: the code and the
    // excluded id decide it. The second call checks that the use cases pass the question on
    // unchanged.
    QCOMPARE(m_source->codeExists(exclude, QStringLiteral("any type"), code, QStringLiteral("d")), expected);
    QCOMPARE(m_useCases->codeExists(exclude, QString(), code, QString()), expected);
}

void TestTemplateModule::updateOfUnknownIdWritesNothing()
{
    QVERIFY(!makeTemplate(QStringLiteral("A1")).isEmpty());
    const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM templates"));
    // Taken along with the row count because a change queued for sync would show up here even if
    // the templates table stayed the same.
    const qint64 registry = count(QStringLiteral("SELECT COUNT(*) FROM sync_registry"));
    // All update times joined into one string. It reveals a touched row, which the row counts
    // would miss.
    const QString before = scalar(QStringLiteral("SELECT group_concat(updated_at) FROM templates")).toString();
    int calls = 0;
    UseCaseResult<UseCaseVoid> answer;
    // The code "A1" already belongs to another template, yet the expected error is about the
    // unknown id: the use cases do not report the duplicate.
    m_useCases->updateTemplate(QStringLiteral("no-such-id"), {QStringLiteral("X"), QStringLiteral("A1"), QString()},
                               [&](const UseCaseResult<UseCaseVoid>& result) {
                                   ++calls;
                                   answer = result;
                               });
    QCOMPARE(calls, 1);
    QVERIFY(!answer.success);
    QCOMPARE(answer.errorMessage, QStringLiteral("Template not found."));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM templates")), rows);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry")), registry);
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(updated_at) FROM templates")).toString(), before);
}

void TestTemplateModule::createAcceptsAnyFieldsHere()
{
    bool ok = false;
    // An empty type and code are accepted at this level. The refusals of an all-empty form and of
    // a taken code belong to the coordinator and are tested in createRefusals().
    m_source->createTemplate({QString(), QString(), QStringLiteral("only a text")},
                             [&](const UseCaseResult<UseCaseVoid>& result) { ok = result.success; });
    QVERIFY(ok);
    // The form carries no user, so finding the row under kOwner shows that the signed-in user was
    // filled in on the way.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM templates WHERE description = 'only a text' AND "
                                  "created_by = %1")
                       .arg(kOwner)),
             1);
}

// Without a data source, operations with a callback must still answer it with an error, and those
// returning a bool must return false. The change subscription must stay silent.
void TestTemplateModule::useCasesWithoutDataSource()
{
    ServiceTemplateUseCases useCases(nullptr);
    const QString unavailable = QStringLiteral("Template data source unavailable");
    QStringList errors;
    auto page = [&](const UseCaseResult<TemplateListPage>& r) { errors << (r.success ? "ok" : r.errorMessage); };
    auto write = [&](const UseCaseResult<UseCaseVoid>& r) { errors << (r.success ? "ok" : r.errorMessage); };
    useCases.fetchRemotePage(TemplateListQuery(), page);
    useCases.loadLocalPage(TemplateListQuery(), page);
    useCases.createTemplate({QStringLiteral("t"), QStringLiteral("c"), QString()}, write);
    useCases.updateTemplate(QStringLiteral("x"), {QStringLiteral("t"), QStringLiteral("c"), QString()}, write);
    useCases.deleteTemplate(QStringLiteral("x"), write);
    // Five operations, five equal messages: each callback ran exactly once, and before its call
    // returned.
    QCOMPARE(errors, QStringList(5, unavailable));
    QObject owner;
    QVERIFY(!useCases.requestPull(&owner, true));
    QVERIFY(!useCases.codeExists(QString(), QString(), QStringLiteral("A1"), QString()));
    int handlerCalls = 0;
    useCases.subscribeChanges(&owner, [&](std::function<void(bool)> done) {
        ++handlerCalls;
        done(true);
    });
    // A real write to the cache, so that the change observer has something to notice. Without it
    // the zero calls below would prove nothing.
    QVERIFY(!makeTemplate(QStringLiteral("CHANGE")).isEmpty());
    QTest::qWait(400);  // several polls of the change observer
    QCOMPARE(handlerCalls, 0);
}

// ---------------------------------------------------------------------------

void TestTemplateModule::localLoadSignalsInOrderBeforeReturning()
{
    makeTemplates(3);
    QStringList seen;
    connect(m_store.get(), &TemplateStore::queryChanged, this, [&] { seen << "query"; });
    connect(m_store.get(), &TemplateStore::templatesChanged, this,
            [&] { seen << QStringLiteral("templates %1").arg(m_store->templates().size()); });
    connect(m_store.get(), &TemplateStore::listStateChanged, this,
            [&] { seen << (m_store->listState().loading ? "loading" : "done"); });
    TemplateListQuery query;
    // Three templates with pages of two keep the two sizes apart: the page holds 2 rows while the
    // total stays 3.
    query.pageSize = 2;
    m_coordinator->loadTemplates(false, query);
    // Rows arrive before the loading flag is cleared, so a listener that waits for "done" already
    // finds the new page in the store. Each entry is read from the store inside its signal, so the
    // values are set before the signal goes out.
    QCOMPARE(seen, (QStringList{"query", "loading", "templates 2", "done"}));
    QCOMPARE(m_store->total(), 3);
    QVERIFY(!m_coordinator->isBusy());
    QVERIFY(m_coordinator->hasLoaded());
}

void TestTemplateModule::loadWhileBusyChangesNothing()
{
    // Holding the read leaves the first load without its answer, which keeps the coordinator busy
    // for as long as the test needs.
    m_useCases->hold = true;
    m_coordinator->loadTemplates(false, TemplateListQuery());
    QVERIFY(m_coordinator->isBusy());
    QSignalSpy queries(m_store.get(), &TemplateStore::queryChanged);
    QSignalSpy states(m_store.get(), &TemplateStore::listStateChanged);
    TemplateListQuery other;
    other.page = 3;
    // Refused before it touches anything: no signal is sent, the stored query keeps page 0 instead
    // of 3, and the use cases are not asked again.
    m_coordinator->loadTemplates(false, other);
    QCOMPARE(queries.count(), 0);
    QCOMPARE(states.count(), 0);
    QCOMPARE(m_store->query().page, 0);
    QCOMPARE(m_useCases->localReads, 1);
    // Removes the held read and runs it, which delivers the answer and ends the first load.
    m_useCases->held.takeFirst()();
    QVERIFY(!m_coordinator->isBusy());
    QVERIFY(!m_store->listState().loading);
}

void TestTemplateModule::failedReadKeepsThePage()
{
    makeTemplates(2);
    m_coordinator->loadTemplates(false, TemplateListQuery());
    QCOMPARE(m_store->templates().size(), 2);
    QSignalSpy failures(m_coordinator.get(), &TemplateCoordinator::templateOperationFailed);
    TemplateListQuery bad;
    // Page -1 is refused by the data source, which makes it a simple way to fail a read on a cache
    // that works.
    bad.page = -1;
    m_coordinator->loadTemplates(false, bad);
    // The rows and the total of the last good load survive, so the user keeps a usable page next
    // to the error message.
    QCOMPARE(m_store->templates().size(), 2);
    QCOMPARE(m_store->total(), 2);
    QCOMPARE(m_store->listState().errorMessage, kFailedRead);
    QVERIFY(!m_store->listState().loading);
    QCOMPARE(failures.count(), 1);
    QCOMPARE(failures.at(0).at(0).toString(), kFailedRead);
}

void TestTemplateModule::createRefusals_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::newRow("all empty") << "" << "" << "" << "Template fields are empty";
    QTest::newRow("taken code") << "" << "TAKEN" << "" << "The code is duplicated, please re-input";
    // One filled field is enough to be accepted, and an empty code does not count as a duplicate.
    QTest::newRow("only a type") << "MGD" << "" << "" << "";
    // The emptiness check does not trim, so a single blank in the type counts as content.
    QTest::newRow("a blank type") << " " << "" << "" << "";
}

void TestTemplateModule::createRefusals()
{
    QFETCH(QString, type);
    QFETCH(QString, code);
    QFETCH(QString, description);
    QFETCH(QString, message);
    // Created before the rows are counted, so an accepted case must end at rows + 1 and a refused
    // one at rows.
    QVERIFY(!makeTemplate(QStringLiteral("TAKEN")).isEmpty());
    const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM templates"));
    QSignalSpy failures(m_coordinator.get(), &TemplateCoordinator::templateOperationFailed);
    QSignalSpy logLines(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
    QList<bool> done;
    // The return value tells whether the form passed the coordinator's checks. The callback also
    // runs for a refusal, with false, so a caller can rely on either.
    const bool reached = m_coordinator->createTemplate({type, code, description}, [&](bool ok) { done << ok; });
    if (message.isEmpty()) {
        QVERIFY(reached);
        QCOMPARE(done, QList<bool>{true});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM templates")), rows + 1);
        QCOMPARE(failures.count(), 0);
        return;
    }
    // The refusal is reported in three ways: the false return, one callback with false, and one
    // failure signal carrying the message. No user log line is written for it.
    QVERIFY(!reached);
    QCOMPARE(done, QList<bool>{false});
    QCOMPARE(failures.count(), 1);
    QCOMPARE(failures.at(0).at(0).toString(), message);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM templates")), rows);
    QCOMPARE(logLines.count(), 0);
}

void TestTemplateModule::updateKeepingItsOwnCodeIsNoDuplicate()
{
    const QString id = makeTemplate(QStringLiteral("OWN"));
    QVERIFY(!makeTemplate(QStringLiteral("OTHER")).isEmpty());
    QList<bool> done;
    // Type and description change while the code stays "OWN". The duplicate check has to leave out
    // the template being edited, or saving it under its own code would be refused.
    QVERIFY(m_coordinator->updateTemplate(id, {QStringLiteral("T2"), QStringLiteral("OWN"), QStringLiteral("new")},
                                          [&](bool ok) { done << ok; }));
    QCOMPARE(done, QList<bool>{true});
    QCOMPARE(TemplateService::instance().findById(id).description(), QStringLiteral("new"));
    // Attached after the successful update, so entry 0 is the refusal that follows.
    QSignalSpy failures(m_coordinator.get(), &TemplateCoordinator::templateOperationFailed);
    // Taking the code of the other template is still refused, which shows that just the edited
    // template itself is left out of the check.
    QVERIFY(!m_coordinator->updateTemplate(id, {QStringLiteral("T2"), QStringLiteral("OTHER"), QString()},
                                           [&](bool ok) { done << ok; }));
    QCOMPARE(done, (QList<bool>{true, false}));
    QCOMPARE(failures.at(0).at(0).toString(), QStringLiteral("The code is duplicated, please re-input"));
}

void TestTemplateModule::createLogsAndReloads()
{
    // Sets the query that the later reload repeats. The store is empty at this point, so the row
    // found at the end can come only from that reload.
    m_coordinator->loadTemplates(false, TemplateListQuery());
    QCOMPARE(m_store->templates().size(), 0);
    QSignalSpy logLines(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
    QSignalSpy completed(m_coordinator.get(), &TemplateCoordinator::templateMutationCompleted);
    QList<bool> done;
    // Write, log line, completion signal and reload all happen before createTemplate() returns;
    // the checks below run without any wait.
    QVERIFY(m_coordinator->createTemplate({QStringLiteral("MGD"), QStringLiteral("NEW"), QString()},
                                          [&](bool ok) { done << ok; }));
    QCOMPARE(done, QList<bool>{true});
    QCOMPARE(completed.count(), 1);
    QCOMPARE(logLines.count(), 1);
    // The text of the log line is the second argument of the signal.
    const QString line = logLines.at(0).at(1).toString();
    QVERIFY2(line.contains(QStringLiteral("Created diagnosis template")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("Success")), qPrintable(line));
    QCOMPARE(m_store->templates().size(), 1);  // the reload of the current query
    QCOMPARE(m_store->templates().at(0).code(), QStringLiteral("NEW"));
}

void TestTemplateModule::deleteReloadsWithoutLogLine()
{
    const QString id = makeTemplate(QStringLiteral("GONE"));
    m_coordinator->loadTemplates(false, TemplateListQuery());
    QCOMPARE(m_store->templates().size(), 1);
    QSignalSpy logLines(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
    QSignalSpy completed(m_coordinator.get(), &TemplateCoordinator::templateMutationCompleted);
    // Unlike create, delete takes no callback. Its outcome is seen through the completion signal
    // and the reloaded store, both finished when the call returns.
    m_coordinator->deleteTemplate(id);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(m_store->templates().size(), 0);
    QCOMPARE(logLines.count(), 0);
}

void TestTemplateModule::changeNotices()
{
    // The handler is already there although no load has run: the coordinator subscribes when it is
    // built.
    QVERIFY(m_useCases->changeHandler);
    QCOMPARE(notify(m_useCases->changeHandler), 1);  // before any load: true without reading
    QCOMPARE(m_useCases->localReads, 0);

    m_useCases->hold = true;
    m_coordinator->loadTemplates(false, TemplateListQuery());
    // While a load is running the notice is answered with false and starts no read of its own, so
    // localReads stays at 1.
    QCOMPARE(notify(m_useCases->changeHandler), 0);  // during a load
    QCOMPARE(m_useCases->localReads, 1);
    m_useCases->held.takeFirst()();
    // Switched off so that the read caused by the next notice goes straight through; otherwise
    // notify() would return -1.
    m_useCases->hold = false;

    // Written after the load, so the store does not know of it until the refresh below brings it
    // in.
    QVERIFY(!makeTemplate(QStringLiteral("LATE")).isEmpty());
    QSignalSpy states(m_store.get(), &TemplateStore::listStateChanged);
    QCOMPARE(notify(m_useCases->changeHandler), 1);  // a silent refresh
    QCOMPARE(m_store->templates().size(), 1);
    // The rows are replaced without a change of the list state, so no loading indicator flickers
    // for a refresh the user did not ask for.
    QCOMPARE(states.count(), 0);
}

void TestTemplateModule::findByIdOffThePage()
{
    const QString id = makeTemplate(QStringLiteral("ON"));
    m_coordinator->loadTemplates(false, TemplateListQuery());
    // The store searches the page it has loaded. For an unknown id it returns an entity with an
    // empty id and code, so callers test the id for emptiness.
    QCOMPARE(m_store->findById(id).code(), QStringLiteral("ON"));
    QVERIFY(m_store->findById(QStringLiteral("elsewhere")).id().isEmpty());
    QVERIFY(m_store->findById(QStringLiteral("elsewhere")).code().isEmpty());
}

// ---------------------------------------------------------------------------

void TestTemplateModule::pagerCountsPagesOfTen_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("pages");
    // An empty list still has one page, so the page box is never without an entry.
    QTest::newRow("none") << 0 << 1;
    QTest::newRow("10") << 10 << 1;
    // The count is rounded up: 10 rows fit on one page, and the eleventh opens a second.
    QTest::newRow("11") << 11 << 2;
    QTest::newRow("20") << 20 << 2;
    QTest::newRow("21") << 21 << 3;
}

void TestTemplateModule::pagerCountsPagesOfTen()
{
    QFETCH(int, total);
    QFETCH(int, pages);
    DiagnosticTemplateList list;
    // A new list stands on its first page and setTotalCount() does not move it. Previous must
    // therefore be off, and Next on as soon as there is a second page.
    list.setTotalCount(total);
    QCOMPARE(list.pageCount(), pages);
    QCOMPARE(list.totalPageLabel()->text(), QString::number(pages));
    QCOMPARE(list.pageCombox()->count(), pages);
    // Entries are numbered from 1 while their index starts at 0: with 21 rows, index 2 reads "3".
    QCOMPARE(list.pageCombox()->itemText(pages - 1), QString::number(pages));
    QVERIFY(!list.prevPageButton()->isEnabled());
    QCOMPARE(list.nextPageButton()->isEnabled(), pages > 1);
}

// The page number box shows its number whole, a two-digit page too: the
// text field left beside the arrow is at least as wide as the number.
void TestTemplateModule::pageNumberFieldShowsItsNumberWhole()
{
    DiagnosticTemplateList list;
    list.setTotalCount(120);
    // Pages count from 0 here, so 11 is the last of the twelve pages that 120 rows make, and it is
    // shown as "12".
    list.setCurrentPage(11);
    list.show();
    // The combo gets its final size when the window is laid out, so it is measured after that.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QComboBox* combo = list.pageCombox();
    QCOMPARE(combo->currentText(), QStringLiteral("12"));
    QStyleOptionComboBox option;
    // Rebuilds the option the style would paint with, because the width left for the text depends
    // on the style's own arrow and margins.
    option.initFrom(combo);
    option.subControls = QStyle::SC_All;
    option.currentText = combo->currentText();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int needed = QFontMetrics(combo->font()).horizontalAdvance(combo->currentText());
    QVERIFY2(field.width() >= needed, qPrintable(QStringLiteral("%1 px for %2 px").arg(field.width()).arg(needed)));
}

void TestTemplateModule::typingRequestsPageZeroEachTime()
{
    DiagnosticTemplateList list;
    list.setTotalCount(30);
    // Starts on the last of three pages, so the zeros below show that typing resets the page and
    // does not just keep it.
    list.setCurrentPage(2);
    QSignalSpy requests(&list, &DiagnosticTemplateList::onPageChanged);
    list.show();
    QTest::keyClicks(list.searchLineEdit(), QStringLiteral("ab"));
    // Two keys, two requests: each one goes out at once with the text typed so far, with no delay
    // that would merge them.
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(0), (QVariantList{0, 10, QStringLiteral("a")}));
    QCOMPARE(requests.at(1), (QVariantList{0, 10, QStringLiteral("ab")}));
}

// The search field sits inside a rounded outline of its own height: the
// field must not paint over the outline's top and bottom lines.
void TestTemplateModule::searchBoxOutlineIsDrawnAllRound()
{
    DiagnosticTemplateList list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QWidget* box = list.searchLineEdit()->parentWidget();
    // The grab includes the child widgets, so a search field painted over the outline shows up in
    // the picture.
    const QImage picture = box->grab().toImage();
    // The field's geometry is relative to the box, so its center can be used directly as a column
    // of the picture. In the middle, the rounded corners play no part.
    const int middle = list.searchLineEdit()->geometry().center().x();
    for (const int y : {0, picture.height() - 1}) {
        const QColor seen = picture.pixelColor(middle, y);
        // Gray values run from 0 for black to 255 for white. The first and last rows must stay
        // below 96, dark enough to be the outline and not a light background.
        QVERIFY2(qGray(seen.rgb()) < 96, qPrintable(QStringLiteral("row %1 is %2").arg(y).arg(seen.name())));
    }
}

void TestTemplateModule::editAfterHeaderClickOpensTheShownTemplate()
{
    QList<TemplateEntity> templates;
    for (const char* code : {"B", "C", "A"}) {
        // The list's current size serves as the age: B is made now, C one minute back and A two
        // minutes back. Newest first is thus B, C, A, which differs from alphabetical order.
        makeTemplate(QString::fromLatin1(code), int(templates.size()));
        templates << TemplateService::instance().findById(
            scalar(QStringLiteral("SELECT id FROM templates WHERE code = '%1'").arg(QLatin1String(code))).toString());
    }
    DiagnosticTemplateList list;
    list.setTemplates(templates);
    QCOMPARE(shownCodes(&list), (QStringList{"B", "C", "A"}));  // newest first
    list.show();
    // Clicks ten pixels into the first column's header, which sorts the table by code and brings A
    // to the top.
    QTest::mouseClick(list.tableView()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(list.tableView()->horizontalHeader()->sectionPosition(0) + 10, 5));
    QCOMPARE(shownCodes(&list).first(), QStringLiteral("A"));
    QSignalSpy edits(&list, &DiagnosticTemplateList::editTemplate);
    selectRow(&list, 0);
    QVERIFY(list.editButton()->isEnabled());
    list.editButton()->click();
    QCOMPARE(edits.count(), 1);
    // A sits at index 2 of the list that was passed in but in row 0 of the sorted table. Using the
    // row number as an index into that list would open B instead.
    QCOMPARE(edits.at(0).at(0).toString(), templates.at(2).id());
}

void TestTemplateModule::everyFillDisablesEditAndDelete()
{
    makeTemplates(2);
    QList<TemplateEntity> rows;
    int total = 0;
    QVERIFY(TemplateService::instance().searchPage(0, 10, "created_at", "desc", QString(), rows, total));
    DiagnosticTemplateList list;
    list.setTemplates(rows);
    selectRow(&list, 1);
    QVERIFY(list.editButton()->isEnabled());
    QVERIFY(list.deleteButton()->isEnabled());
    // The same rows again: even an unchanged fill drops the selection's effect, so the buttons
    // cannot act on a row chosen before the refresh.
    list.setTemplates(rows);
    QVERIFY(!list.editButton()->isEnabled());
    QVERIFY(!list.deleteButton()->isEnabled());
}

void TestTemplateModule::editorEmitsTextsAsTyped()
{
    DiagnosticTemplateEditor editor;
    QSignalSpy submits(&editor, &DiagnosticTemplateEditor::submit);
    // An untouched editor submits three empty texts. The editor does not judge its input; the
    // refusals come from the coordinator.
    editor.saveButton()->click();
    QCOMPARE(submits.at(0), (QVariantList{QString(), QString(), QString()}));
    editor.setTemplate(QStringLiteral("MGD"), QStringLiteral("  C1 "), QStringLiteral("line one\nline two"));
    // Saving twice gives two equal submits, so a save neither clears the fields nor locks the
    // button. A refused template can be corrected and sent again.
    editor.saveButton()->click();
    editor.saveButton()->click();
    QCOMPARE(submits.count(), 3);
    // The blanks around the code and the line break reach the receiver unchanged; trimming is left
    // to later steps.
    QCOMPARE(submits.at(1), (QVariantList{"MGD", "  C1 ", "line one\nline two"}));
    QCOMPARE(submits.at(2), submits.at(1));
    // Replaces the description alone; type and code keep what setTemplate() put there.
    editor.setDescription(QStringLiteral("only this"));
    editor.saveButton()->click();
    QCOMPARE(submits.at(3), (QVariantList{"MGD", "  C1 ", "only this"}));
}

void TestTemplateModule::editorCloseEmitsNothing()
{
    DiagnosticTemplateEditor editor;
    QSignalSpy submits(&editor, &DiagnosticTemplateEditor::submit);
    QSignalSpy rejected(&editor, &QDialog::rejected);
    editor.show();
    // The close button ends the dialog as a rejection, and nothing the user typed is sent.
    editor.closeButton()->click();
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(submits.count(), 0);
    QVERIFY(!editor.isVisible());
}

// ---------------------------------------------------------------------------

void TestTemplateModule::openingTheOpenListRaisesIt()
{
    DiagnosticTemplateModuleHost host;
    qint64 sequenceBefore = -1;
    qint64 sequenceAfter = -1;
    int lists = 0;
    // Runs inside the list's own event loop, while the openTemplateList() call at the end of the
    // test is still waiting for the list to close.
    whenShown<DiagnosticTemplateList>([&](DiagnosticTemplateList* list) {
        sequenceBefore = host.coordinator()->sequence();
        // This second call has to return at once. Had it opened another dialog, there would be two
        // visible lists to count.
        host.openTemplateList();
        sequenceAfter = host.coordinator()->sequence();
        for (QWidget* widget : QApplication::topLevelWidgets())
            lists += qobject_cast<DiagnosticTemplateList*>(widget) && widget->isVisible() ? 1 : 0;
        list->close();
    });
    host.openTemplateList();
    QCOMPARE(sequenceBefore, 1);
    // The coordinator's sequence is 1 after the first opening and still 1 after the second, so
    // raising the open list does not advance it.
    QCOMPARE(sequenceAfter, 1);
    QCOMPARE(lists, 1);
    // The host lets go of the closed list some turns of the event loop later, hence the retry.
    QTRY_VERIFY(!host.list());
}

void TestTemplateModule::firstFillShowsOnePageOfTen()
{
    // 23 templates make pages of 10, 10 and 3 rows, so the first two pages are full and can be
    // told apart by their codes.
    makeTemplates(23);
    DiagnosticTemplateModuleHost host;
    QStringList first;
    QStringList second;
    QString pages;
    whenShown<DiagnosticTemplateList>([&](DiagnosticTemplateList* list) {
        first = shownCodes(list);
        pages = list->totalPageLabel()->text();
        // Index 1 is the second page. The load ends before setCurrentIndex() returns, so the rows
        // can be read on the next line.
        list->pageCombox()->setCurrentIndex(1);
        second = shownCodes(list);
        list->close();
    });
    host.openTemplateList();
    QCOMPARE(pages, QStringLiteral("3"));
    QCOMPARE(first.size(), 10);
    QCOMPARE(first.first(), QStringLiteral("T01"));
    QCOMPARE(first.last(), QStringLiteral("T10"));
    QCOMPARE(second.size(), 10);
    QCOMPARE(second.first(), QStringLiteral("T11"));
    QCOMPARE(second.last(), QStringLiteral("T20"));
}

void TestTemplateModule::deletingTheOnlyRowOfThirdPageGoesBackOnePage()
{
    // Two full pages plus T21 alone on the third, which is gone once T21 is deleted.
    makeTemplates(21);
    DiagnosticTemplateModuleHost host;
    QList<int> queryPages;
    connect(host.store(), &TemplateStore::queryChanged, this, [&] { queryPages << host.store()->query().page; });
    QStringList after;
    whenShown<DiagnosticTemplateList>([&](DiagnosticTemplateList* list) {
        list->nextPageButton()->click();
        list->nextPageButton()->click();
        QCOMPARE(shownCodes(list), QStringList{"T21"});
        // Forgets the pages visited by the two clicks on Next, so the first entry recorded from
        // here on belongs to the deletion.
        queryPages.clear();
        selectRow(list, 0);
        list->deleteButton()->click();
        after = shownCodes(list);
        list->close();
    });
    host.openTemplateList();
    QVERIFY(!queryPages.isEmpty());
    QCOMPARE(queryPages.first(), 1);  // moved back before the deletion
    QCOMPARE(host.store()->query().page, 1);
    // Page index 1 holds T11 to T20. Staying on index 2 would have left the user with an empty
    // table.
    QCOMPARE(after.size(), 10);
    QCOMPARE(after.first(), QStringLiteral("T11"));
    // T21 was never synced, so its row is removed from the table and not merely flagged as
    // deleted.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM templates WHERE code = 'T21'")), 0);
}

void TestTemplateModule::addTemplateEventOpensParentlessEditor()
{
    DiagnosticTemplateModuleHost host;
    // Turns the posted application events into calls on the host; without it the event below would
    // reach nobody in this test.
    TemplateLegacyEventBridge bridge(&host);
    EventRecorder changes(QStringLiteral("EVENT_TEMPLATES_CHANGED"));
    bool parentless = false;
    QString description;
    bool closedAfterSave = false;
    whenShown<DiagnosticTemplateEditor>([&](DiagnosticTemplateEditor* editor) {
        parentless = editor->parentWidget() == nullptr;
        description = editor->descriptionTextEdit()->toPlainText();
        editor->codeLineEdit()->setText(QStringLiteral(" EXAM1 "));
        // A successful save may delete the editor, so it is watched through a QPointer and not
        // touched directly afterwards.
        QPointer<DiagnosticTemplateEditor> guard(editor);
        editor->saveButton()->click();
        closedAfterSave = !guard || !guard->isVisible();
        // If the save did not close the editor, it is closed here. Its event loop then ends and
        // the test fails on the check instead of hanging.
        if (guard && guard->isVisible())
            guard->reject();
    });
    // The text sent with the event becomes the description of the new template.
    EventManager::instance().postEvent(QStringLiteral("EXAM_ADD_TEMPLATE"), QStringLiteral("Meibomian gland loss"));
    QTRY_VERIFY(closedAfterSave);
    QVERIFY(parentless);
    QCOMPARE(description, QStringLiteral("Meibomian gland loss"));
    // Typed as " EXAM1 " but stored as "EXAM1". The editor passes blanks on as typed, so the
    // trimming happens on the way to the table.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM templates WHERE code = 'EXAM1' AND description = "
                                  "'Meibomian gland loss'")),
             1);
    QTRY_COMPARE(changes.count(), 1);
    QTRY_VERIFY(!host.editor());
}

void TestTemplateModule::takenCodeShowsMessageOverTheEditor()
{
    QVERIFY(!makeTemplate(QStringLiteral("TAKEN")).isEmpty());
    DiagnosticTemplateModuleHost host;
    MessageBoxScript boxes;
    bool editorOpenUnderBox = false;
    DiagnosticTemplateEditor* shown = nullptr;
    // Called while the message box is open: it first records whether the editor is still visible
    // and still the host's current one, then closes the box so that the save can go on.
    boxes.leaveOpen([&](CommonMessageBox* box) {
        editorOpenUnderBox = shown && host.editor() == shown && shown->isVisible();
        box->done(4);
    });
    bool stayedOpen = false;
    whenShown<DiagnosticTemplateEditor>([&](DiagnosticTemplateEditor* editor) {
        // Has to be set before the click on Save, because the message box appears during that
        // click and its handler compares against this pointer.
        shown = editor;
        // The trailing blank makes sure that the duplicate check compares the trimmed code.
        editor->codeLineEdit()->setText(QStringLiteral("TAKEN "));
        editor->saveButton()->click();
        stayedOpen = editor->isVisible();
        // The refused save leaves the editor open, so the test has to close it or openEditor()
        // would not return.
        editor->reject();
    });
    host.openEditor(QString(), QString());
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Error"));
    QVERIFY(boxes.boxes().at(0).lines.contains(QStringLiteral("The code is duplicated, please re-input")));
    QVERIFY(editorOpenUnderBox);
    QVERIFY(stayedOpen);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM templates WHERE code = 'TAKEN'")), 1);
}

void TestTemplateModule::goodSaveClosesEditorPostsOnceAndReloads()
{
    makeTemplates(3);
    DiagnosticTemplateModuleHost host;
    EventRecorder changes(QStringLiteral("EVENT_TEMPLATES_CHANGED"));
    QStringList shownAfter;
    bool editorClosed = false;
    QWidget* editorParent = nullptr;
    whenShown<DiagnosticTemplateList>([&](DiagnosticTemplateList* list) {
        // Armed before the click on Add, because that click runs the editor's event loop and does
        // not return until the editor is closed.
        whenShown<DiagnosticTemplateEditor>([&, list](DiagnosticTemplateEditor* editor) {
            editorParent = editor->parentWidget();
            editor->typeLineEdit()->setText(QStringLiteral("MGD"));
            editor->codeLineEdit()->setText(QStringLiteral("FRESH"));
            QPointer<DiagnosticTemplateEditor> guard(editor);
            editor->saveButton()->click();
            editorClosed = !guard || !guard->isVisible();
            if (guard && guard->isVisible())
                guard->reject();
            // The rows are read on a later turn of the event loop, not inside the save itself.
            // With the list as context, the timer is dropped if the list goes away first.
            QTimer::singleShot(0, list, [&, list]() {
                shownAfter = shownCodes(list);
                list->close();
            });
        });
        list->addButton()->click();
    });
    host.openTemplateList();
    QVERIFY(editorClosed);
    // An editor opened from the list has a parent, whereas the one opened by the event in
    // addTemplateEventOpensParentlessEditor() has none.
    QVERIFY(editorParent != nullptr);
    QTRY_COMPARE(changes.count(), 1);
    // Three templates plus the new one. FRESH is created now and T01 is a minute old, so FRESH
    // comes first.
    QCOMPARE(shownAfter.size(), 4);
    QCOMPARE(shownAfter.first(), QStringLiteral("FRESH"));
}

void TestTemplateModule::reloadAfterAChangeUsesTheListsPageSize()
{
    // The preload of 50 rows for the main window may come while the list is
    // open; the reload after a change goes back to the list's pages of 10.
    makeTemplates(12);
    DiagnosticTemplateModuleHost host;
    int shownAfterPreload = 0;
    QStringList shownAfterChange;
    QString pages;
    whenShown<DiagnosticTemplateList>([&](DiagnosticTemplateList* list) {
        // The list shows whatever the shared store holds, so for a moment all 12 rows appear in a
        // list made for pages of 10.
        host.preloadTemplates();
        shownAfterPreload = int(shownCodes(list).size());
        // Goes straight to the host's coordinator without an editor, and without a callback; the
        // reload is finished when the call returns.
        host.coordinator()->createTemplate({QStringLiteral("MGD"), QStringLiteral("T00"), QString()}, {});
        shownAfterChange = shownCodes(list);
        pages = list->totalPageLabel()->text();
        list->close();
    });
    host.openTemplateList();
    QCOMPARE(shownAfterPreload, 12);
    // There are now 13 templates: ten on the first page, with T00 as the newest on top, and three
    // on a second.
    QCOMPARE(shownAfterChange.size(), 10);
    QCOMPARE(shownAfterChange.first(), QStringLiteral("T00"));
    QCOMPARE(pages, QStringLiteral("2"));
    QCOMPARE(host.store()->query().pageSize, 10);
}

void TestTemplateModule::doubleClickPostsCurrentTemplate()
{
    const QString id = makeTemplate(QStringLiteral("PICK"));
    DiagnosticTemplateModuleHost host;
    EventRecorder picks(QStringLiteral("EXAM_SET_CURRENT_TEMPLATE"));
    bool stillOpen = false;
    whenShown<DiagnosticTemplateList>([&](DiagnosticTemplateList* list) {
        QTableView* table = list->tableView();
        // visualRect() gives viewport coordinates, which is why the mouse events below are sent to
        // the viewport and not to the table.
        const QRect cell = table->visualRect(table->model()->index(0, 0));
        // A double-click as the window system sends it: press, release,
        // then the double-click event.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::qWait(20);
        // Choosing a template leaves the list open, so the test closes it itself.
        stillOpen = list->isVisible();
        list->close();
    });
    host.openTemplateList();
    QVERIFY(stillOpen);
    // The single click before the double-click must not post an event of its own. No bridge exists
    // in this test, so this event does not depend on one.
    QTRY_COMPARE(picks.count(), 1);
    // The event carries the whole template and not just its id, so a receiver needs no lookup.
    const TemplateEntity picked = picks.data().at(0).value<TemplateEntity>();
    QCOMPARE(picked.id(), id);
    QCOMPARE(picked.code(), QStringLiteral("PICK"));
}

void TestTemplateModule::showMainLoadsFiftyRowsWithAPull()
{
    makeTemplates(12);
    DiagnosticTemplateModuleHost host;
    TemplateLegacyEventBridge bridge(&host);
    // Drops the requests made while the cache was opened, so a list request found below was sent
    // after this point.
    m_scripted.clearRequests();
    EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
    QTRY_VERIFY(host.coordinator()->hasLoaded());
    QCOMPARE(host.store()->query().page, 0);
    // The preload for the main window asks for 50 rows, so all 12 templates arrive in one page,
    // unlike in the list dialog.
    QCOMPARE(host.store()->query().pageSize, 50);
    QCOMPARE(host.store()->templates().size(), 12);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // The focused pull's refresh reads pages of 100.
            for (const RecordedRequest& request : m_scripted.requests())
                if (isTemplateList(request)
                    && request.query().queryItemValue(QStringLiteral("limit")) == QLatin1String("100"))
                    return true;
            return false;
        }(),
        15000);
}

TESSARA_TEST_MAIN(TestTemplateModule)
#include "test_template_module.moc"
