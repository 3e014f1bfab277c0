// The main window's notices of the sync engine, over a window, with the
// real engine and cache: a record the server refused for good is named as
// the user knows it and told once however often it is sent and refused
// again; the server's data replaced is told to the user.

#include "SyncFixture.h"

#include "app/CommonMessageBox.h"
#include "modules/main/SyncNoticePresenter.h"

#include "support/TestMain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QWidget>

using namespace synctest;

namespace {

// The texts of every box shown, each box answered at once.
struct Boxes
{
    QStringList texts;
    void install()
    {
        CommonMessageBox::setShownHook([this](CommonMessageBox* box) {
            QStringList lines;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (!label->text().isEmpty())
                    lines << label->text();
            }
            texts << lines.join(QLatin1Char('\n'));
            box->done(CommonMessageBox::AcceptButton);
        });
    }
    ~Boxes() { CommonMessageBox::setShownHook({}); }
};

// The id of the patient on this PC, which the user never sees.
const QString kPatient = QStringLiteral("0d5f3c2e-local");
const QString kExam = QStringLiteral("5e1a77b0-local");

}  // namespace

class TestSyncNoticePresenter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusedRecordIsNamedAndToldOnce_data();
    void refusedRecordIsNamedAndToldOnce();
    void serverDataReplacedIsTold();

private:
    BackgroundServer m_server;
    FakeHandlers m_fakes;
    QString m_serverId;
};

void TestSyncNoticePresenter::init()
{
    m_server = BackgroundServer();
    QVERIFY(m_server.start());
    RestBuilder::instance().initialize(m_server.baseUrl());
    RestBuilder::instance().setToken(QStringLiteral("tok"));
    signIn(kUid);
    engine().setTiming(QuorDBSyncManager::Timing());
    engine().setOnline(true);
    m_serverId = newServerId();
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(engine().isDataVersionVerified());
    m_fakes.install();
}

void TestSyncNoticePresenter::cleanup()
{
    m_fakes.respond = nullptr;
    engine().stop();
    engine().takeRefusedPushes();
}

void TestSyncNoticePresenter::refusedRecordIsNamedAndToldOnce_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("localId");
    QTest::addColumn<QString>("named");  // how the notice names the record

    QTest::newRow("patient") << "patients" << kPatient << "The patient Ada Lovelace (ID X-100)";
    QTest::newRow("exam") << "exams" << kExam << "The exam of Ada Lovelace (ID X-100) on 2026-03-02 10:00";
    QTest::newRow("exam picture") << "exam_items" << "a93c-local"
                                  << "A picture or video of the exam of Ada Lovelace (ID X-100) on 2026-03-02 10:00";
    QTest::newRow("favourite") << "favorites" << "f41d-local" << "The favourite \"bookmark\"";
    QTest::newRow("template") << "templates" << "Dry eye, stage 2" << "The diagnosis template \"Dry eye, stage 2\"";
}

void TestSyncNoticePresenter::refusedRecordIsNamedAndToldOnce()
{
    QFETCH(QString, type);
    QFETCH(QString, localId);
    QFETCH(QString, named);
    const QString reason = QStringLiteral("Field 'title' is longer than 100 characters");

    // The record, with its parents already on the server.
    if (type == QLatin1String("templates")) {
        QVERIFY(addTemplate(localId));
    } else {
        QVERIFY(addPatient(kPatient, QStringLiteral("X-100")));
        if (type != QLatin1String("patients")) {
            QVERIFY(markSynced(QStringLiteral("patients"), kPatient, 100));
            QVERIFY(addExam(kExam, kPatient));
            QVERIFY(run(QStringLiteral("UPDATE exams SET exam_date = '2026-03-02 10:00:00'")));
        }
        if (type == QLatin1String("exam_items") || type == QLatin1String("favorites")) {
            QVERIFY(markSynced(QStringLiteral("exams"), kExam, 200));
            QVERIFY(type == QLatin1String("exam_items") ? addExamItem(localId, kExam) : addFavorite(localId, kExam));
        }
    }
    m_fakes.respond = [&](const FakeHandlers::Push& push) {
        push.completion(false, push.type == type ? reason : QStringLiteral("not this test's"), false, {});
    };
    QSignalSpy announced(&engine(), &QuorDBSyncManager::pushRefused);
    Boxes boxes;
    boxes.install();
    QWidget window;
    window.show();
    auto* presenter = new SyncNoticePresenter(&window);
    Q_UNUSED(presenter);

    QTRY_COMPARE(boxes.texts.size(), 1);
    const QString text = boxes.texts.first();
    QVERIFY2(text.contains(named + QStringLiteral(" was refused by the server and has not been sent:")),
             qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("It stays on this PC only.")), qPrintable(text));
    // No internal id, no mark that no list shows.
    if (type != QLatin1String("templates"))
        QVERIFY2(!text.contains(localId), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("marked")), qPrintable(text));

    // The next sign-in sends it again and the server refuses it again: the
    // engine announces it, and the notice, over a new main window, does not
    // tell it a second time.
    engine().stop();
    m_fakes.pushes.clear();
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    engine().checkDataVersion(QStringLiteral("v1"));
    QWidget nextWindow;
    nextWindow.show();
    new SyncNoticePresenter(&nextWindow);
    QTRY_COMPARE_WITH_TIMEOUT(m_fakes.countFor(type, localId), 1, 10000);
    QTRY_COMPARE(registry().syncStatus(type, localId), QStringLiteral("error"));
    QTRY_COMPARE(announced.count(), 2);
    QTest::qWait(200);
    QCOMPARE(boxes.texts.size(), 1);
}

void TestSyncNoticePresenter::serverDataReplacedIsTold()
{
    QWidget window;
    Boxes boxes;
    boxes.install();
    SyncNoticePresenter presenter(&window);
    QTest::qWait(20);  // the sign-in's notice, of which there is none
    QVERIFY(boxes.texts.isEmpty());

    emit engine().databaseReset();
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains(QStringLiteral("Server data replaced")), qPrintable(boxes.texts[0]));
    QVERIFY2(boxes.texts[0].contains(
                 QStringLiteral("The server's data were replaced, for example by restoring a backup or importing a "
                                "database on another PC. This workstation now shows the server's current data.")),
             qPrintable(boxes.texts[0]));
    // Told once: nothing more without a new replacement.
    QTest::qWait(50);
    QCOMPARE(boxes.texts.size(), 1);
}

TESSARA_TEST_MAIN(TestSyncNoticePresenter)
#include "test_sync_notice_presenter.moc"
