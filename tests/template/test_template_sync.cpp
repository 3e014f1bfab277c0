// The diagnosis template module with the real local server: a template
// saved in the editor reaches the server through the sync engine, and one
// made on the server appears in the open list through the pull and the
// change subscription.

#include "services/ServiceTestBed.h"

#include "database/SyncRegistryStore.h"
#include "database/entities/TemplateEntity.h"
#include "modules/template/DiagnosticTemplateEditor.h"
#include "modules/template/DiagnosticTemplateList.h"
#include "modules/template/DiagnosticTemplateModuleHost.h"
#include "network/RestApi.h"
#include "services/TemplateService.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/QuorDBSyncManager.h"

#include "app/CommonLineEdit.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QMap>
#include <QTimer>

#include <functional>
#include <memory>

using quordb::QuorDBSyncManager;
using tessara::test::call;
using tessara::test::dataOf;
using tessara::test::openFreshCache;
using tessara::test::setCurrentUser;

namespace {

// Runs action on the first visible top-level widget of type Dialog, found by polling from the
// event loop. Call it before the code that opens the dialog: that call blocks in its own event
// loop, where the queued looks still run. Objects that action captures by reference must live
// until it has run.
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> action)
{
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [action, attempt](int left) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<Dialog*>(widget);
            if (dialog && dialog->isVisible()) {
                action(dialog);
                return;
            }
        }
        // Counts down from 500 with 10 ms between looks, so the search gives up after about five
        // seconds with only a warning. The caller sees this through its own flag, which stays
        // false.
        if (left > 0)
            QTimer::singleShot(10, [attempt, left]() { (*attempt)(left - 1); });
        else
            qWarning("dialog never shown");
    };
    // The first look is queued, not made here, because the dialog does not exist yet when this is
    // called.
    QTimer::singleShot(0, [attempt]() { (*attempt)(500); });
}

// Reads the codes from column 0 of the list's table, top to bottom. The table must hold a
// QStandardItemModel directly; a proxy model in between would make the cast give null.
QStringList shownCodes(const DiagnosticTemplateList* list)
{
    auto* model = qobject_cast<QStandardItemModel*>(list->tableView()->model());
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->item(row, 0)->text();
    return codes;
}

// The server's templates of the signed-in user whose text holds keyword,
// as description -> code.
QMap<QString, QString> serverTemplates(const QString& keyword)
{
    // Keyed by description, so two templates with the same description would count as one. Tests
    // that check the size need distinct descriptions.
    QMap<QString, QString> found;
    const QJsonArray items =
        dataOf(call(RestApi::listTemplates(1, 50, QString(), QString(), keyword))).value("items").toArray();
    for (const QJsonValue& item : items)
        found.insert(item.toObject().value("diagnosistemp").toString(), item.toObject().value("diagCode").toString());
    return found;
}

QStringList serverCodes(const QString& keyword)
{
    // A list keeps repeated codes, which a map keyed by code would hide.
    QStringList codes;
    const QJsonArray items =
        dataOf(call(RestApi::listTemplates(1, 50, QString(), QString(), keyword))).value("items").toArray();
    for (const QJsonValue& item : items)
        codes << item.toObject().value("diagCode").toString();
    return codes;
}

}  // namespace

// Each test gets a fresh local cache and a signed-in user from init(), while the servers are
// started once and shared by the whole run.
class TestTemplateSync : public QObject, private ServiceTestBed
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startServers();
        quordb::ClinicalChangeObserver::setPollInterval(100);
    }
    void cleanupTestCase() { stopServers(); }
    void init()
    {
        useStandIn();
        // A missing id reads as 0, so the check below stops the test before it runs without a real
        // user.
        m_uid = dataOf(call(RestApi::getUserProfile())).value(QStringLiteral("id")).toInteger();
        QVERIFY(m_uid > 0);
        // The sync engine is stopped before the user and the cache under it are changed.
        QuorDBSyncManager::instance().stop();
        setCurrentUser(m_server.adminAccount(), m_uid);
        QVERIFY(openFreshCache(m_server.baseUrl(), m_dataVersion));
    }
    void cleanup() { endTest(); }

    void editorSaveReachesTheServer();
    void serverTemplateAppearsInTheOpenList();
    void templatesWithoutOrWithLongCodesReachTheServer();

private:
    qint64 m_uid = 0;
};

void TestTemplateSync::editorSaveReachesTheServer()
{
    DiagnosticTemplateModuleHost host;
    bool saved = false;
    whenShown<DiagnosticTemplateEditor>([&](DiagnosticTemplateEditor* editor) {
        editor->typeLineEdit()->setText(QStringLiteral("MGD"));
        editor->codeLineEdit()->setText(QStringLiteral("E2E-UP"));
        // The click may close and delete the editor, so it is touched afterwards only through the
        // guard, which turns null on deletion.
        QPointer<DiagnosticTemplateEditor> guard(editor);
        editor->saveButton()->click();
        // A deleted or hidden editor counts as saved; one that is still visible did not accept the
        // input.
        saved = !guard || !guard->isVisible();
        // Closing a refused editor lets the blocking open call return, so the test fails on saved
        // instead of hanging.
        if (guard && guard->isVisible())
            guard->reject();
    });
    host.openEditorForDescription(QStringLiteral("from the exam"));
    QVERIFY(saved);
    QuorDBSyncManager::instance().triggerProcess();
    QTRY_VERIFY_WITH_TIMEOUT(serverCodes(QStringLiteral("E2E-UP")).contains(QStringLiteral("E2E-UP")), 30000);
}

void TestTemplateSync::serverTemplateAppearsInTheOpenList()
{
    // Created straight through the REST call and before the list opens, so the local cache has no
    // row for it yet.
    QVERIFY(!dataOf(call(RestApi::createTemplate(QStringLiteral("MGD"), QStringLiteral("E2E-DOWN"),
                                                 QStringLiteral("made on the server"))))
                 .isEmpty());
    DiagnosticTemplateModuleHost host;
    QStringList firstFill;
    bool appeared = false;
    whenShown<DiagnosticTemplateList>([&](DiagnosticTemplateList* list) {
        // Taken before any waiting, so it holds what the list showed when it was first found
        // visible.
        firstFill = shownCodes(list);
        // The wait keeps events running while the list stays open, so the new row has to arrive in
        // this same list without reopening it.
        appeared = QTest::qWaitFor([list] { return shownCodes(list).contains(QStringLiteral("E2E-DOWN")); }, 30000);
        list->close();
    });
    host.openTemplateList();
    // Without this check, a row present from the start would also pass, and the later update would
    // be unproven.
    QVERIFY2(!firstFill.contains(QStringLiteral("E2E-DOWN")), "the first fill is the local page");
    QVERIFY(appeared);
}

// Templates saved on this PC with a type only (blank code) or with a code
// longer than any old limit reach the server through the sync; a code the
// server already has still gets its conflict answer, which the push repairs
// with a new code (so the server never holds the code twice).
void TestTemplateSync::templatesWithoutOrWithLongCodesReachTheServer()
{
    // 50 letters plus 10 digits give 60 characters; the distinct tail makes a cut-off code easy to
    // see.
    const QString longCode = QStringLiteral("L").repeated(50) + QStringLiteral("0123456789");
    QCOMPARE(longCode.size(), 60);
    // The server must hold DUP-41 before the local rows are pushed, otherwise the last row would
    // meet no conflict.
    QVERIFY(!dataOf(call(RestApi::createTemplate(QStringLiteral("MGD"), QStringLiteral("DUP-41"),
                                                 QStringLiteral("sync41 made on the server"))))
                 .isEmpty());
    struct Row
    {
        QString type, code, description;
    };
    const QList<Row> rows = {{QStringLiteral("MGD"), QString(), QStringLiteral("sync41 type only one")},
                             {QStringLiteral("DED"), QString(), QStringLiteral("sync41 type only two")},
                             {QStringLiteral("MGD"), longCode, QStringLiteral("sync41 long code")},
                             {QStringLiteral("MGD"), QStringLiteral("DUP-41"), QStringLiteral("sync41 repeated")}};
    QStringList localIds;
    for (const Row& row : rows) {
        TemplateEntity entity;
        entity.setType(row.type);
        entity.setCode(row.code);
        entity.setDescription(row.description);
        QVERIFY2(TemplateService::instance().createTemplate(entity), qPrintable(row.description));
        // The id is read after createTemplate, and its position in localIds matches the row's
        // position in rows.
        localIds << entity.id();
    }
    QuorDBSyncManager::instance().triggerProcess();
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    // Passes once all four local rows are marked synced; a single row in another state keeps the
    // wait going.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     for (const QString& id : std::as_const(localIds))
                         if (registry.syncStatus(QStringLiteral("templates"), id) != QLatin1String("synced"))
                             return false;
                     return true;
                 },
                 30000),
             qPrintable(registry.syncStatus(QStringLiteral("templates"), localIds[0]) + " "
                        + registry.syncStatus(QStringLiteral("templates"), localIds[2]) + " "
                        + registry.syncStatus(QStringLiteral("templates"), localIds[3])));
    const QMap<QString, QString> onServer = serverTemplates(QStringLiteral("sync41"));
    // Four local rows plus the one made on the server. The count matters because value() also
    // returns an empty string for an absent description, which would look like a blank code below.
    QCOMPARE(onServer.size(), 5);
    QCOMPARE(onServer.value(QStringLiteral("sync41 type only one")), QString());
    QCOMPARE(onServer.value(QStringLiteral("sync41 type only two")), QString());
    QCOMPARE(onServer.value(QStringLiteral("sync41 long code")), longCode);
    QCOMPARE(onServer.value(QStringLiteral("sync41 made on the server")), QStringLiteral("DUP-41"));
    // The repeated code was refused with the conflict and sent again under
    // the repaired code.
    QCOMPARE(onServer.value(QStringLiteral("sync41 repeated")), QStringLiteral("DUP-41_2"));
    // The repaired code must also be written back to the local row, so that both sides agree.
    QCOMPARE(TemplateService::instance().findById(localIds[3]).code(), QStringLiteral("DUP-41_2"));
}

// The class declares Q_OBJECT in a .cpp file, so its moc output has to be included here, after the
// class.
TESSARA_TEST_MAIN(TestTemplateSync)
#include "test_template_sync.moc"
