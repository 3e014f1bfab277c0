// The diagnosis template module with the real local server: a template
// saved in the editor reaches the server through the sync engine, and one
// made on the server appears in the open list through the pull and the
// change subscription.

#include "services/ServiceTestBed.h"

#include "database/SyncRegistryStore.h"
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
#include <QTimer>

#include <functional>
#include <memory>

using quordb::QuorDBSyncManager;
using tessara::test::call;
using tessara::test::dataOf;
using tessara::test::openFreshCache;
using tessara::test::setCurrentUser;

namespace {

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
        if (left > 0)
            QTimer::singleShot(10, [attempt, left]() { (*attempt)(left - 1); });
        else
            qWarning("dialog never shown");
    };
    QTimer::singleShot(0, [attempt]() { (*attempt)(500); });
}

QStringList shownCodes(const DiagnosticTemplateList* list)
{
    auto* model = qobject_cast<QStandardItemModel*>(list->tableView()->model());
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->item(row, 0)->text();
    return codes;
}

QStringList serverCodes(const QString& keyword)
{
    QStringList codes;
    const QJsonArray items =
        dataOf(call(RestApi::listTemplates(1, 50, QString(), QString(), keyword))).value("items").toArray();
    for (const QJsonValue& item : items)
        codes << item.toObject().value("diagCode").toString();
    return codes;
}

}  // namespace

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
        m_uid = dataOf(call(RestApi::getUserProfile())).value(QStringLiteral("id")).toInteger();
        QVERIFY(m_uid > 0);
        QuorDBSyncManager::instance().stop();
        setCurrentUser(m_server.adminAccount(), m_uid);
        QVERIFY(openFreshCache(m_server.baseUrl(), m_dataVersion));
    }
    void cleanup() { endTest(); }

    void editorSaveReachesTheServer();
    void serverTemplateAppearsInTheOpenList();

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
        QPointer<DiagnosticTemplateEditor> guard(editor);
        editor->saveButton()->click();
        saved = !guard || !guard->isVisible();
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
    QVERIFY(!dataOf(call(RestApi::createTemplate(QStringLiteral("MGD"), QStringLiteral("E2E-DOWN"),
                                                 QStringLiteral("made on the server"))))
                 .isEmpty());
    DiagnosticTemplateModuleHost host;
    QStringList firstFill;
    bool appeared = false;
    whenShown<DiagnosticTemplateList>([&](DiagnosticTemplateList* list) {
        firstFill = shownCodes(list);
        appeared = QTest::qWaitFor([list] { return shownCodes(list).contains(QStringLiteral("E2E-DOWN")); }, 30000);
        list->close();
    });
    host.openTemplateList();
    QVERIFY2(!firstFill.contains(QStringLiteral("E2E-DOWN")), "the first fill is the local page");
    QVERIFY(appeared);
}

TESSARA_TEST_MAIN(TestTemplateSync)
#include "test_template_sync.moc"
