// The report settings module on a real cache and the real sync engine: the
// data source and use cases over the hospital-information service, the
// coordinator and store, the logo copy, and the module host with its dialog
// and event bridge, against a scripted loopback server and the stand-in.

#include "services/ServiceTestBed.h"
#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "app/CommonLineEdit.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "database/HospitalInfoDao.h"
#include "modules/report/ReportCoordinator.h"
#include "modules/report/ReportLegacyEventBridge.h"
#include "modules/report/ReportModuleHost.h"
#include "modules/report/ReportServiceDataSource.h"
#include "modules/report/ReportSettingView.h"
#include "support/RenderedContrast.h"
#include "modules/report/ReportSettingsSession.h"
#include "modules/report/ReportStore.h"
#include "modules/report/ServiceReportUseCases.h"
#include "network/RestApi.h"
#include "services/HospitalInfoService.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/ClinicalFocusedPulls.h"
#include "sync/QuorDBSyncManager.h"

#include "support/EventRecorder.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QComboBox>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace clinicalfixture;
using namespace servicefixture;
using quordb::QuorDBSyncManager;
using tessara::test::EventRecorder;
using tessara::test::openFreshCache;
using tessara::test::setCurrentUser;

namespace {

// Drives settings loads, prefetches, saves and logo copies, then reads the outcome back from the
// cache, GlobalConfig, signal spies and the user log. A test seeds the hospital row with storeName
// or edits it, then talks to a coordinator, either built by hand over the use cases or taken from
// a ReportModuleHost. HeldUseCases sits between coordinator and data source, so a test picks the
// moment and the order in which read answers arrive. GlobalConfig and the user log are shared by
// the whole run: init resets the first, while the log keeps the entries of earlier tests.
HospitalInfoEntity storedRow()
{
    HospitalInfoEntity info;
    // The result is dropped, so a missing row shows up only when a test compares a field it
    // expects.
    HospitalInfoDao::instance().findCurrent(info);
    return info;
}

bool storeName(const QString& name)
{
    // Starting from the stored row keeps its id and other fields, so the save changes nothing but
    // the name.
    HospitalInfoEntity edited = storedRow();
    edited.setHospitalName(name);
    return HospitalInfoService::instance().saveReportSettings(edited);
}

QString readUserLog()
{
    // Entries may still wait in the logger, so they are flushed before the file is read. A file
    // that cannot be opened gives an empty string, the same as an empty log.
    utils::UserLogManager::instance().flush();
    QFile file(utils::UserLogManager::instance().currentFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Use cases over the real data source that count the local reads and can
// hold their answers back (each read is made at call time, its answer
// delivered on release).
class HeldUseCases : public ServiceReportUseCases
{
public:
    using ServiceReportUseCases::ServiceReportUseCases;

    void loadSettings(SettingsCallback callback) override
    {
        // Counted before the hold check, so a read whose answer is held back counts as well.
        ++reads;
        if (!hold)
            return ServiceReportUseCases::loadSettings(std::move(callback));
        ServiceReportUseCases::loadSettings([this, callback](UseCaseResult<HospitalInfoEntity> result) {
            // The result is captured by value. An answer held while the row is rewritten therefore
            // keeps the old name, which is how onlyTheNewestLoadIsApplied gets a stale answer.
            held.append([callback, result]() { callback(result); });
        });
    }
    // Pulls are counted and passed on at once; hold has no effect on them.
    bool requestSettingsPull(QObject* context, bool force) override
    {
        ++pulls;
        return ServiceReportUseCases::requestSettingsPull(context, force);
    }
    void release(int index)
    {
        // The step leaves the list before it runs, so the indexes behind it move down by one:
        // after release(1) on two answers the other one is still at 0, but after release(0) the
        // second has become 0. The index must be in range.
        auto step = held.takeAt(index);
        step();
    }

    bool hold = false;
    int reads = 0;
    int pulls = 0;
    QList<std::function<void()>> held;
};

}  // namespace

// Qt Test runs the slots in the order they are declared here, which decides what the user log
// already holds when a test begins.
class TestReportSettingsModule : public QObject, private ServiceTestBed
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        startServers();
        quordb::ClinicalChangeObserver::setPollInterval(50);
        QVERIFY(m_logDir.isValid());
        // The log is opened once for the run and not per test, so a check that an entry is present
        // can be met by an earlier test. Where that matters, compare counts as
        // useCasesGoneWhenSaving does.
        QVERIFY(utils::UserLogManager::instance().initialize(m_logDir.path(), 1 << 20, 30));
    }
    void cleanupTestCase() { stopServers(); }
    void init()
    {
        quordb::ClinicalFocusedPulls::instance().setApplicationActive(true);
        setCurrentUser(m_server.adminAccount(), kOwner);
        useScripted();
        m_scripted.clearRequests();
        // Whatever is asked, the answer holds a health status and no hospital fields, so a
        // settings pull in these tests brings no clinic name that could replace the seeded one.
        m_scripted.setHandler([](const RecordedRequest&) { return healthy(); });
        QVERIFY(openFreshCache(m_scripted.baseUrl(), m_dataVersion));
        // Without this reset a name published by the previous test could satisfy a comparison in
        // the next one.
        GlobalConfig::instance().setHospitalInfo(HospitalInfoEntity());
        // The folder is emptied and made again, because deletedLogoFileChangesNothing expects to
        // find it empty.
        QDir(AppSettings::instance().reportLogoFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(AppSettings::instance().reportLogoFolder()));
    }
    void cleanup() { endTest(); }

    void showMainDuringAPendingPrefetchStartsNone();
    void prefetchFailureIsStored();
    void onlyTheNewestLoadIsApplied();
    void changeNotificationFollowsTheLoadState();
    void savingWithoutAStoredRowFails();
    void useCasesGoneWhenSaving();
    void goodSavePublishesBeforeCompletionAndReachesTheServer();
    void logoFromElsewhereIsCopiedIntoTheLogoFolder();
    void deletedLogoFileChangesNothing();
    void openingWhileOpenRaisesTheDialog();
    void dialogEditsAreSavedOnClose();
    void paperSizeArrowHasItsRoom();

private:
    QTemporaryDir m_logDir;
};

void TestReportSettingsModule::showMainDuringAPendingPrefetchStartsNone()
{
    QVERIFY(storeName(QStringLiteral("Clinic")));
    ReportServiceDataSource source;
    ReportStore store;
    // Declared after the store and before the coordinator: locals are destroyed in reverse order,
    // so the coordinator goes first and what it points to outlives it.
    HeldUseCases useCases(&source);
    ReportCoordinator coordinator(&store, &useCases);
    useCases.hold = true;

    QSignalSpy state(&store, &ReportStore::prefetchStateChanged);
    coordinator.prefetchSettings();
    coordinator.prefetchSettings();
    // The second prefetch found the first one waiting for its answer and made neither a read nor a
    // pull.
    QCOMPARE(useCases.reads, 1);
    QCOMPARE(useCases.pulls, 1);
    QVERIFY(store.isPrefetching());
    QCOMPARE(state.count(), 1);

    // Delivering the held answer ends the prefetch and publishes the row to GlobalConfig.
    useCases.release(0);
    QVERIFY(!coordinator.isPrefetchPending());
    QVERIFY(!store.isPrefetching());
    QCOMPARE(GlobalConfig::instance().hospitalInfo().hospitalName(), QStringLiteral("Clinic"));
    coordinator.prefetchSettings();
    // With nothing pending a prefetch reads again. Its answer is still held when the test ends and
    // is dropped undelivered.
    QCOMPARE(useCases.reads, 2);
}

void TestReportSettingsModule::prefetchFailureIsStored()
{
    QVERIFY(cachefixture::runAll({QStringLiteral("DELETE FROM hospital_info")}));
    ReportModuleHost host;
    ReportLegacyEventBridge bridge(&host);
    QSignalSpy failed(host.coordinator(), &ReportCoordinator::operationFailed);
    // The coordinator is not called here; the event has to reach it through the bridge, which must
    // exist before the post.
    EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"), QVariant());
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Failed to read report settings"));
    QCOMPARE(host.store()->prefetchError(), QStringLiteral("Failed to read report settings"));
    // A failed prefetch must clear its running state too, not just store the error.
    QVERIFY(!host.store()->isPrefetching());
}

void TestReportSettingsModule::onlyTheNewestLoadIsApplied()
{
    QVERIFY(storeName(QStringLiteral("Older")));
    ReportServiceDataSource source;
    ReportStore store;
    HeldUseCases useCases(&source);
    ReportCoordinator coordinator(&store, &useCases);
    useCases.hold = true;
    coordinator.loadSettings();
    QVERIFY(storeName(QStringLiteral("Newer")));
    coordinator.loadSettings();
    // Unlike a prefetch, a load does not wait for the one before it: both reads were made, the
    // first seeing Older and the second Newer.
    QCOMPARE(useCases.held.size(), 2);

    // Created after both saves, so it counts just what the two released answers publish.
    QSignalSpy published(&GlobalConfig::instance(), &GlobalConfig::hospitalInfoChanged);
    useCases.release(1);  // the newer answer first
    useCases.release(0);  // then the older one, which must be dropped
    QCOMPARE(published.count(), 1);
    QCOMPARE(GlobalConfig::instance().hospitalInfo().hospitalName(), QStringLiteral("Newer"));
    QVERIFY(!coordinator.isLoadPending());
}

void TestReportSettingsModule::changeNotificationFollowsTheLoadState()
{
    QVERIFY(storeName(QStringLiteral("Changed")));
    ReportServiceDataSource source;
    ReportStore store;
    HeldUseCases useCases(&source);
    ReportCoordinator coordinator(&store, &useCases);
    QList<bool> answers;
    auto done = [&answers](bool ok) { answers << ok; };

    // No load has been made yet, so the change is acknowledged with true and nothing is read.
    coordinator.onSettingsChanged(done);
    QCOMPARE(answers, QList<bool>{true});
    QCOMPARE(useCases.reads, 0);

    useCases.hold = true;
    coordinator.loadSettings();
    // While a load is pending the answer is false: the held read may have been made before the
    // change, so the notification does not count as handled.
    coordinator.onSettingsChanged(done);
    QCOMPARE(answers, (QList<bool>{true, false}));
    useCases.release(0);

    useCases.hold = false;
    coordinator.onSettingsChanged(done);
    // In order: true with nothing loaded, false with a load pending, true once a load was applied.
    // The last one is there at once because hold is off and the read answers inside the call.
    QCOMPARE(answers, (QList<bool>{true, false, true}));
    QCOMPARE(GlobalConfig::instance().hospitalInfo().hospitalName(), QStringLiteral("Changed"));
}

void TestReportSettingsModule::savingWithoutAStoredRowFails()
{
    QVERIFY(cachefixture::runAll({QStringLiteral("DELETE FROM hospital_info")}));
    ReportModuleHost host;
    QSignalSpy failed(host.coordinator(), &ReportCoordinator::operationFailed);
    QSignalSpy completed(host.coordinator(), &ReportCoordinator::saveCompleted);
    HospitalInfoEntity edited;
    edited.setHospitalName(QStringLiteral("Nowhere"));
    host.coordinator()->saveSettings(edited);
    // A failed save reports through operationFailed alone; saveCompleted must stay silent.
    QCOMPARE(completed.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Failed to save report settings locally"));
    QVERIFY(readUserLog().contains(QStringLiteral("Failed to change report template")));
    // Saving updates an existing row. It must not insert one when there is none.
    QCOMPARE(cachefixture::rowCount(QStringLiteral("hospital_info")), 0);
}

void TestReportSettingsModule::useCasesGoneWhenSaving()
{
    ReportStore store;
    auto* useCases = new ServiceReportUseCases(nullptr);
    ReportCoordinator coordinator(&store, useCases);
    // Deleted behind the coordinator's back, so the coordinator must notice that its use cases are
    // gone before it calls them.
    delete useCases;
    QSignalSpy failed(&coordinator, &ReportCoordinator::operationFailed);
    // savingWithoutAStoredRowFails has logged the same text, so the increase is checked: with one
    // entry before, two are expected after; when this test runs alone it is zero and one.
    const int before = int(readUserLog().count(QStringLiteral("Failed to change report template")));
    coordinator.saveSettings(HospitalInfoEntity());
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Report operation is unavailable"));
    QCOMPARE(int(readUserLog().count(QStringLiteral("Failed to change report template"))), before + 1);
}

void TestReportSettingsModule::goodSavePublishesBeforeCompletionAndReachesTheServer()
{
    // The engine still runs on the scripted server from init. It is stopped before the server is
    // switched and a second fresh cache is opened for the real one.
    QuorDBSyncManager::instance().stop();
    useStandIn();
    QVERIFY(openFreshCache(m_server.baseUrl(), m_dataVersion));
    ReportModuleHost host;
    QStringList order;
    // Receiver of both connections. GlobalConfig outlives the test and the lambdas hold a
    // reference to order, so the connections must end with this object, which is destroyed before
    // order.
    QObject context;
    connect(&GlobalConfig::instance(), &GlobalConfig::hospitalInfoChanged, &context,
            [&order](const HospitalInfoEntity& info) { order << QStringLiteral("published ") + info.hospitalName(); });
    connect(host.coordinator(), &ReportCoordinator::saveCompleted, &context, [&order]() { order << "completed"; });
    HospitalInfoEntity edited = storedRow();
    edited.setHospitalName(QStringLiteral("Saved Clinic"));
    edited.setHeadline(QStringLiteral("Dry eye report"));
    host.coordinator()->saveSettings(edited);
    // Both entries are there as soon as saveSettings returns, and listeners of saveCompleted can
    // already rely on GlobalConfig.
    QCOMPARE(order, (QStringList{"published Saved Clinic", "completed"}));
    QVERIFY(readUserLog().contains(QStringLiteral("Changed report template")));

    const QString id = storedRow().id();
    // The upload runs in the background. Asking the server before the row counts as synced could
    // still return the old values.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return SyncRegistryStore::instance().syncStatus(QStringLiteral("hospital_info"), id)
                == QLatin1String("synced");
        },
        30000));
    const QJsonObject onServer = tessara::test::dataOf(tessara::test::call(RestApi::getHospitalInfo()));
    QCOMPARE(onServer.value("hospital_name").toString(), QStringLiteral("Saved Clinic"));
    QCOMPARE(onServer.value("report_title").toString(), QStringLiteral("Dry eye report"));
}

void TestReportSettingsModule::logoFromElsewhereIsCopiedIntoTheLogoFolder()
{
    QTemporaryDir pictures;
    const QString source = QDir(pictures.path()).filePath(QStringLiteral("clinic-logo.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(source, "PNG"));
    const QString folder = AppSettings::instance().reportLogoFolder();
    HospitalInfoEntity settings;
    settings.setLogo(QStringLiteral("server/logo-ref"));
    settings.setLogoPath(QStringLiteral("old.png"));
    settings.setHospitalName(QStringLiteral("Kept"));
    QString stored;
    bool changed = false;
    QVERIFY(persistSelectedReportLogo(source, folder, settings, stored, changed));
    // The settings keep the bare file name, while the full path comes back separately in stored.
    QCOMPARE(settings.logoPath(), QStringLiteral("clinic-logo.png"));
    // The old reference is cleared together with the old path; fields that do not concern the logo
    // stay.
    QCOMPARE(settings.logo(), QString());
    QCOMPARE(settings.hospitalName(), QStringLiteral("Kept"));
    QCOMPARE(stored, QDir(folder).filePath(QStringLiteral("clinic-logo.png")));
    QVERIFY(changed);
    // PNG is lossless, so the colour can be compared exactly.
    QCOMPARE(QImage(stored).pixelColor(0, 0), QColor(Qt::darkCyan));
    QVERIFY(QFile::exists(source));
}

void TestReportSettingsModule::deletedLogoFileChangesNothing()
{
    QTemporaryDir pictures;
    const QString source = QDir(pictures.path()).filePath(QStringLiteral("gone.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(source, "PNG"));
    QVERIFY(QFile::remove(source));
    HospitalInfoEntity settings;
    settings.setLogo(QStringLiteral("ref"));
    settings.setLogoPath(QStringLiteral("keep.png"));
    // Marker values: a refused copy must leave its output arguments as they were.
    QString stored = QStringLiteral("unchanged");
    bool changed = false;
    tessara::test::LogCapture log;
    QVERIFY(!persistSelectedReportLogo(source, AppSettings::instance().reportLogoFolder(), settings, stored, changed));
    QCOMPARE(settings.logoPath(), QStringLiteral("keep.png"));
    QCOMPARE(settings.logo(), QStringLiteral("ref"));
    QCOMPARE(stored, QStringLiteral("unchanged"));
    QVERIFY(!changed);
    QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("Selected logo does not exist:")).size(), 1);
    QVERIFY(QDir(AppSettings::instance().reportLogoFolder()).isEmpty());
    // Empty arguments give false without a word.
    tessara::test::LogCapture quiet;
    QVERIFY(!persistSelectedReportLogo(QString(), QStringLiteral("/tmp"), settings, stored, changed));
    QVERIFY(quiet.messages().isEmpty());
}

void TestReportSettingsModule::openingWhileOpenRaisesTheDialog()
{
    QVERIFY(storeName(QStringLiteral("Open")));
    ReportModuleHost host;
    ReportSettingView* first = nullptr;
    ReportSettingView* second = nullptr;
    int dialogs = 0;
    // openReportSettings does not return until the dialog closes, so the checks run from a timer
    // that fires inside its event loop.
    QTimer::singleShot(0, &host, [&]() {
        first = host.dialog();
        host.openReportSettings();  // returns at once
        second = host.dialog();
        for (QWidget* widget : QApplication::topLevelWidgets())
            dialogs += qobject_cast<ReportSettingView*>(widget) ? 1 : 0;
        // Closing the dialog lets the outer openReportSettings return; without it the test would
        // hang.
        if (first)
            first->close();
    });
    host.openReportSettings();
    QVERIFY(first);
    QCOMPARE(second, first);
    QCOMPARE(dialogs, 1);
    QVERIFY(!host.dialog());
}

void TestReportSettingsModule::dialogEditsAreSavedOnClose()
{
    QVERIFY(storeName(QStringLiteral("Before")));
    // Cache and GlobalConfig both hold Before when the dialog opens.
    GlobalConfig::instance().setHospitalInfo(storedRow());
    ReportModuleHost host;
    QSignalSpy completed(host.coordinator(), &ReportCoordinator::saveCompleted);
    QString shownName;
    QTimer::singleShot(0, &host, [&]() {
        ReportSettingView* dialog = host.dialog();
        // A failing check leaves just this lambda, not the test; the comparison of shownName below
        // then fails too.
        QVERIFY(dialog);
        shownName = dialog->nameLineEdit()->text();
        dialog->nameLineEdit()->setText(QStringLiteral("After"));
        // Escape closes the dialog and must not discard the edit.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    host.openReportSettings();
    QCOMPARE(shownName, QStringLiteral("Before"));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(storedRow().hospitalName(), QStringLiteral("After"));
    QCOMPARE(GlobalConfig::instance().hospitalInfo().hospitalName(), QStringLiteral("After"));
}

// The paper size drop-down shows its arrow in a button of its own at the
// right end, wide enough for the arrow's picture, and the arrow reads.
void TestReportSettingsModule::paperSizeArrowHasItsRoom()
{
    ReportSettingView view;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* combo = view.findChild<QComboBox*>(QStringLiteral("paperSizeComboBox"));
    QVERIFY(combo && combo->isVisible());
    QStyleOptionComboBox option;
    // Copies the size, state and palette of the live combo box, so the style computes the arrow's
    // place for the widget as shown.
    option.initFrom(combo);
    option.subControls = QStyle::SC_All;
    option.currentText = combo->currentText();
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    QVERIFY2(arrow.width() >= 20, qPrintable(QStringLiteral("arrow button %1 px wide").arg(arrow.width())));
    // A wide enough arrow area could still lie partly outside the combo box, where it would be cut
    // off.
    QVERIFY(combo->rect().contains(arrow));
    const QImage image = combo->grab().toImage();
    const double contrast = tessara::test::textContrast(image, arrow);
    QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("arrow contrast %1").arg(contrast)));
}

TESSARA_TEST_MAIN(TestReportSettingsModule)
#include "test_report_settings_module.moc"
