// The hospital information service on a real cache and the real sync
// engine: the content version and logo file name, the merge decision for
// each kind of server answer (scripted server), the logo download from the
// real local server, and the two steps of the background scan.

#include "ServiceTestBed.h"
#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/ReportLogoStore.h"
#include "database/HospitalInfoDao.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "services/HospitalInfoService.h"
#include "sync/QuorDBSyncManager.h"

#include "network/ScriptedHttpServer.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

using namespace clinicalfixture;
using namespace servicefixture;
using quordb::QuorDBSyncManager;
using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;
using tessara::test::call;
using tessara::test::dataOf;
using tessara::test::setCurrentUser;
using tessara::test::openFreshCache;

namespace {

// Entity type of the settings row, used for each lookup in the sync registry.
const QString kHospital = QStringLiteral("hospital_info");

// Builds the data object of a server answer. The seven text keys are present in each record,
// because the validity check refuses an object that lacks one. An empty name also empties the
// title, so record(QString()) stands for a server without settings. The logo key is left out; a
// test that needs it inserts it.
QJsonObject record(const QString& name, const QString& version = QString())
{
    QJsonObject data{{"report_title", name.isEmpty() ? QString() : QStringLiteral("Report")},
                     {"hospital_name", name},
                     {"hospital_addr1", QString()},
                     {"hospital_addr2", QString()},
                     {"hospital_phone", QString()},
                     {"hospital_email", QString()},
                     {"hospital_website", QString()}};
    // Null and empty differ here: the default argument leaves the key out, while an empty but
    // non-null string would be sent as an empty version.
    if (!version.isNull())
        data.insert("version", version);
    return data;
}

// Reports no success of its own: callers get whatever findCurrent filled in and compare its
// fields.
HospitalInfoEntity current()
{
    HospitalInfoEntity info;
    HospitalInfoDao::instance().findCurrent(info);
    return info;
}

// Takes a pointer so that each poll reads the caller's variable anew. The event loop runs between
// polls, which lets the service's callbacks arrive; after 15 seconds the result is false.
bool wait(bool* flag)
{
    return QTest::qWaitFor([flag] { return *flag; }, 15000);
}

}  // namespace

// Qt Test runs each private slot as a test, with init() and cleanup() around it, and takes the
// rows for a slot from the one with the same name plus "_data". That is why serve() and refresh()
// are declared outside the slots section. The servers and the data version come from the private
// base.
class TestHospitalInfoService : public QObject, private ServiceTestBed
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void contentVersionFollowsTheByteLayout();
    void logoFileName_data();
    void logoFileName();
    void validRecord_data();
    void validRecord();
    void saveReportSettingsIsAPendingLocalEdit();
    void merge_data();
    void merge();
    void unsentEditsAreNeverOverwritten_data();
    void unsentEditsAreNeverOverwritten();
    void versionlessRecordTwiceEndsInNoChange();
    void emptyLogoClearsTheLogo();
    void logoIsDownloadedFromTheServer();
    void scanStepsShareTheRunningRead();
    void editedSettingsReachTheServerThroughTheEngine();

private:
    void serve(const QJsonObject& data);
    bool refresh();
};

void TestHospitalInfoService::initTestCase()
{
    startServers();
}

void TestHospitalInfoService::cleanupTestCase()
{
    stopServers();
}

// Gives each test the scripted server, an empty request list, a fresh cache and no logo files. The
// handler is set back as well, so a record served by one test cannot be read by the next.
void TestHospitalInfoService::init()
{
    setCurrentUser(m_server.adminAccount(), kOwner);
    useScripted();
    m_scripted.clearRequests();
    m_scripted.setHandler([](const RecordedRequest&) { return healthy(); });
    QVERIFY(openFreshCache(m_scripted.baseUrl(), m_dataVersion));
    // Installed logos are files on disk, so a new cache alone would leave those of an earlier test
    // in place.
    QDir(AppSettings::instance().reportLogoFolder()).removeRecursively();
}

void TestHospitalInfoService::cleanup()
{
    endTest();
}

// Replaces the handler as a whole, so a later call takes over from an earlier one. The record is
// captured by value because the handler outlives this call. Only a GET of the settings gets it;
// other requests, a write to the same path included, get the healthy answer.
void TestHospitalInfoService::serve(const QJsonObject& data)
{
    m_scripted.setHandler([data](const RecordedRequest& request) {
        if (request.method == "GET" && request.path() == QLatin1String("/api/v1/system/hospital-info"))
            return ScriptedReply::json(
                200, QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson(QJsonDocument::Compact));
        return healthy();
    });
}

// Turns the asynchronous refresh into a blocking call, so that a test can read the merged row on
// its next line. False means either a timeout or a refresh that reported failure.
bool TestHospitalInfoService::refresh()
{
    bool done = false;
    bool ok = false;
    HospitalInfoService::instance().refreshHospitalInfo([&](bool result) {
        done = true;
        ok = result;
    });
    if (!wait(&done))
        return false;
    return ok;
}

void TestHospitalInfoService::contentVersionFollowsTheByteLayout()
{
    HospitalInfoEntity info;
    info.setHeadline(QStringLiteral("abc"));
    // Each field is written as its length, a colon, the text and a semicolon, empty fields
    // included. Here that is 6 bytes for "3:abc;" and 3 bytes for each of the seven empty fields:
    // 6 + 21 = 27.
    const QByteArray hashed = "3:abc;0:;0:;0:;0:;0:;0:;0:;";
    // Checks the expected bytes themselves, so that a slip in the literal shows up here and not as
    // two unlike hashes.
    QCOMPARE(hashed.size(), 27);
    QCOMPARE(HospitalInfoService::contentVersion(info),
             QStringLiteral("v1-sha256:")
                 + QString::fromLatin1(QCryptographicHash::hash(hashed, QCryptographicHash::Sha256).toHex()));
    // The fields in their order, lengths in UTF-8 bytes.
    info.setHospitalName(QStringLiteral("诊所"));
    info.setLogo(QStringLiteral("storage/l.png"));
    // The two characters of the name take three bytes each in UTF-8, so the length is 6, where
    // counting characters would give 2. The logo reference is the last field, after five empty
    // ones.
    const QByteArray second =
        QByteArray("3:abc;6:") + QStringLiteral("诊所").toUtf8() + ";0:;0:;0:;0:;0:;13:storage/l.png;";
    QCOMPARE(HospitalInfoService::contentVersion(info),
             QStringLiteral("v1-sha256:")
                 + QString::fromLatin1(QCryptographicHash::hash(second, QCryptographicHash::Sha256).toHex()));
}

void TestHospitalInfoService::logoFileName_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("upper-case suffix") << "storage/files/2024/Logo.PNG" << "png";
    QTest::newRow("encoded name") << "storage/files/my%20logo.jpeg" << "jpeg";
    QTest::newRow("suffix with a space") << "storage/files/logo.p ng" << "img";
    // Eleven characters are too many. The row does not pin down where the limit lies.
    QTest::newRow("suffix too long") << "storage/files/logo.abcdefghijk" << "img";
    QTest::newRow("no suffix") << "storage/files/logo" << "img";
}

void TestHospitalInfoService::logoFileName()
{
    QFETCH(QString, reference);
    QFETCH(QString, suffix);
    const QString name = HospitalInfoService::logoFileName(reference, QStringLiteral("7"));
    // The name holds the first 20 hex digits of a hash over the reference, a line feed and the
    // version. The reference goes in exactly as given, with its capitals and percent signs; only
    // the suffix is normalised.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(reference.toUtf8() + "\n7", QCryptographicHash::Sha256).toHex().left(20));
    QCOMPARE(name, QStringLiteral("hospital-logo-") + digest + QLatin1Char('.') + suffix);
    // The version is part of the hash, so the same reference under a new version gets a new file
    // name.
    QVERIFY(name != HospitalInfoService::logoFileName(reference, QStringLiteral("8")));
}

void TestHospitalInfoService::validRecord_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<bool>("valid");
    // Each row changes its own copy of this object. It has no logo key and is still valid, so the
    // logo is optional.
    QJsonObject full = record(QStringLiteral("A"), QStringLiteral("1"));
    QTest::newRow("complete") << full << true;
    QJsonObject missing = full;
    missing.remove("hospital_phone");
    QTest::newRow("a text missing") << missing << false;
    QJsonObject number = full;
    number.insert("hospital_name", 5);
    QTest::newRow("a number") << number << false;
    QJsonObject logo = full;
    // Leaving the logo out is accepted, but once the key is there its value must be a text; null
    // is refused.
    logo.insert("hospital_logo", QJsonValue::Null);
    QTest::newRow("logo not a text") << logo << false;
}

void TestHospitalInfoService::validRecord()
{
    QFETCH(QJsonObject, data);
    QFETCH(bool, valid);
    QCOMPARE(HospitalInfoService::isValidHospitalInfo(data), valid);
}

void TestHospitalInfoService::saveReportSettingsIsAPendingLocalEdit()
{
    HospitalInfoEntity edited;
    edited.setHospitalName(QStringLiteral("Edited"));
    // A version supplied by the caller must not be stored: the saved row is expected to have none.
    edited.setRemoteVersion(QStringLiteral("not mine"));
    QVERIFY(HospitalInfoService::instance().saveReportSettings(edited));
    const HospitalInfoEntity row = current();
    QCOMPARE(row.hospitalName(), QStringLiteral("Edited"));
    QCOMPARE(row.remoteVersion(), QString());
    // The engine works alongside the test and may already have picked up the new row, so the later
    // states are accepted as well as the pending one.
    const QString status = registryRow(kHospital, row.id()).syncStatus;
    QVERIFY2(status == QLatin1String("pending_create") || status == QLatin1String("syncing")
                 || status == QLatin1String("synced"),
             qPrintable(status));
}

void TestHospitalInfoService::merge_data()
{
    QTest::addColumn<QString>("localName");
    QTest::addColumn<QString>("localVersion");
    QTest::addColumn<QJsonObject>("server");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedVersion");
    QTest::addColumn<bool>("pending");
    QTest::newRow("same version keeps the local row")
        << "Local" << "5" << record("Server", "5") << "Local" << "5" << false;
    QTest::newRow("new version takes the server's")
        << "Local" << "5" << record("Server", "6") << "Server" << "6" << false;
    // The empty record also has no version. The local settings win, keep version 5 and are marked
    // for sending.
    QTest::newRow("server empty, client has settings: sent again")
        << "Local" << "5" << record(QString()) << "Local" << "5" << true;
    QTest::newRow("both empty: nothing") << "" << "" << record(QString()) << "" << "" << false;
}

void TestHospitalInfoService::merge()
{
    QFETCH(QString, localName);
    QFETCH(QString, localVersion);
    QFETCH(QJsonObject, server);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedVersion);
    QFETCH(bool, pending);
    HospitalInfoEntity local;
    local.setHospitalName(localName);
    local.setRemoteVersion(localVersion);
    // The starting row must hold no unsent edit. Such a row is protected from the server's answer,
    // and the "new version" case would then keep "Local".
    QVERIFY(HospitalInfoDao::instance().saveLocal(local, false));
    // Kept away from the push pass while the merge is looked at.
    QuorDBSyncManager::instance().setOnline(true);
    serve(server);
    QVERIFY(refresh());
    const HospitalInfoEntity row = current();
    QCOMPARE(row.hospitalName(), expectedName);
    QCOMPARE(row.remoteVersion(), expectedVersion);
    const QString status = registryRow(kHospital, row.id()).syncStatus;
    // Any state other than "synced" or none counts as pending, so the check also holds if the row
    // is already being sent.
    QCOMPARE(status != QLatin1String("synced") && !status.isEmpty(), pending);
}

void TestHospitalInfoService::unsentEditsAreNeverOverwritten_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("protectedRow");
    QTest::newRow("pending_update") << "pending_update" << true;
    // An edit whose push failed has still not reached the server, so it is protected like a
    // pending one.
    QTest::newRow("error") << "error" << true;
    QTest::newRow("synced") << "synced" << false;
}

void TestHospitalInfoService::unsentEditsAreNeverOverwritten()
{
    QFETCH(QString, status);
    QFETCH(bool, protectedRow);
    HospitalInfoEntity local;
    local.setHospitalName(QStringLiteral("Mine"));
    QVERIFY(HospitalInfoDao::instance().saveLocal(local, false));
    const QString id = current().id();
    // Writes the state straight into the registry, so the test needs no real push or failure to
    // reach it. The row must be saved first, because its id is the key.
    QVERIFY(setRegistry(kHospital, id, QStringLiteral("sync_status = :s"), {{"s", status}}));
    serve(record(QStringLiteral("Theirs"), QStringLiteral("9")));
    // The refresh reports success even when the merge leaves the protected row alone.
    QVERIFY(refresh());
    QCOMPARE(current().hospitalName(), protectedRow ? QStringLiteral("Mine") : QStringLiteral("Theirs"));
}

void TestHospitalInfoService::versionlessRecordTwiceEndsInNoChange()
{
    serve(record(QStringLiteral("No version"), QString()));
    QVERIFY(refresh());
    const HospitalInfoEntity first = current();
    QCOMPARE(first.hospitalName(), QStringLiteral("No version"));
    // Without a version from the server, the stored one is computed from the row's own content.
    QCOMPARE(first.remoteVersion(), HospitalInfoService::contentVersion(first));
    // Created after the first refresh, so it counts the second one alone. The same content gives
    // the same version, and the row must not be written again.
    QSignalSpy updated(&HospitalInfoDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    QVERIFY(refresh());
    QCOMPARE(updated.size(), 0);
    QCOMPARE(current().remoteVersion(), first.remoteVersion());
}

void TestHospitalInfoService::emptyLogoClearsTheLogo()
{
    HospitalInfoEntity local;
    local.setHospitalName(QStringLiteral("L"));
    local.setLogo(QStringLiteral("storage/old.png"));
    local.setLogoPath(QStringLiteral("old.png"));
    QVERIFY(HospitalInfoDao::instance().saveLocal(local, false));
    // Without the key the logo stays.
    serve(record(QStringLiteral("L"), QStringLiteral("2")));
    QVERIFY(refresh());
    QCOMPARE(current().logo(), QStringLiteral("storage/old.png"));
    QCOMPARE(current().logoPath(), QStringLiteral("old.png"));
    // The version goes up with each answer, from 2 to 3, because an unchanged version would keep
    // the local row and the logo would never be looked at.
    QJsonObject cleared = record(QStringLiteral("L"), QStringLiteral("3"));
    // An empty text is an instruction to remove the logo, unlike a missing key. Both the server
    // reference and the local file name are cleared.
    cleared.insert("hospital_logo", QString());
    serve(cleared);
    QVERIFY(refresh());
    QCOMPARE(current().logo(), QString());
    QCOMPARE(current().logoPath(), QString());
}

void TestHospitalInfoService::logoIsDownloadedFromTheServer()
{
    // Set up on the real server: an uploaded logo named in the settings.
    useStandIn();
    QTemporaryDir pictures;
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString file = QDir(pictures.path()).filePath(QStringLiteral("Clinic.PNG"));
    QVERIFY(image.save(file, "PNG"));
    // The upload returns the path under which the server keeps the file. The settings must name
    // that path for the refresh to find the logo.
    const QString storagePath = dataOf(call(RestApi::uploadFile(file, QString()))).value("storagePath").toString();
    QVERIFY(!storagePath.isEmpty());
    QVERIFY(!dataOf(call(RestApi::updateHospitalInfo(QStringLiteral("Report"), QString(), QString(), QString(),
                                                      QString(), QString(), QStringLiteral("Served"), storagePath)))
                 .isEmpty());

    // The engine is stopped before its cache is replaced. With a fresh cache, the values checked
    // below can only have come from the server.
    QuorDBSyncManager::instance().stop();
    QVERIFY(openFreshCache(m_server.baseUrl(), m_dataVersion));

    QVERIFY(refresh());
    const HospitalInfoEntity row = current();
    QCOMPARE(row.hospitalName(), QStringLiteral("Served"));
    QCOMPARE(row.logo(), storagePath);
    QVERIFY(!row.remoteVersion().isEmpty());
    QCOMPARE(row.logoPath(), HospitalInfoService::logoFileName(storagePath, row.remoteVersion()));
    const QString installed = QDir(AppSettings::instance().reportLogoFolder()).filePath(row.logoPath());
    QVERIFY(ReportLogoStore::isUsableImageFile(installed));
    // PNG keeps colours exactly, so one pixel can be compared without a tolerance.
    QCOMPARE(QImage(installed).pixelColor(0, 0), QColor(Qt::darkGreen));
    // No partly written download may remain beside the installed file.
    QVERIFY(!QFileInfo::exists(installed + ".part"));
    // Settings taken from the server are not a local edit and must not be queued for sending back.
    QCOMPARE(registryRow(kHospital, row.id()).syncStatus, QStringLiteral("synced"));
}

void TestHospitalInfoService::scanStepsShareTheRunningRead()
{
    serve(record(QStringLiteral("Scanned"), QStringLiteral("11")));
    HospitalInfoService& service = HospitalInfoService::instance();
    bool pulled = false;
    bool pullOk = false;
    QString json;
    service.pullHospitalInfo([&](bool ok, const QString& text) {
        pulled = true;
        pullOk = ok;
        json = text;
    });
    QVERIFY(wait(&pulled));
    QVERIFY(pullOk);
    QCOMPARE(QJsonDocument::fromJson(json.toUtf8()).object().value("hospital_name").toString(),
             QStringLiteral("Scanned"));
    // The first step only hands over the text; nothing is written to the cache until the second
    // step.
    QVERIFY(current().hospitalName().isEmpty());

    // While a refresh runs, the first step refuses and the second joins it.
    serve(record(QStringLiteral("Refreshed"), QStringLiteral("12")));
    bool refreshed = false;
    // The event loop does not run between this call and the next two, so the refresh is still
    // under way when they are made.
    service.refreshHospitalInfo([&](bool) { refreshed = true; });
    bool early = false;
    bool earlyOk = true;
    service.pullHospitalInfo([&](bool ok, const QString&) {
        early = true;
        earlyOk = ok;
    });
    // Checked without waiting: the refusal must arrive before pullHospitalInfo() returns.
    QVERIFY(early);
    QVERIFY(!earlyOk);
    bool applied = false;
    bool appliedOk = false;
    // The text passed here says "Scanned", but a call that joins a running refresh ends with that
    // refresh's result, so "Refreshed" is expected below.
    service.applyServerHospitalInfo(json, [&](bool ok) {
        applied = true;
        appliedOk = ok;
    });
    QVERIFY(wait(&applied));
    QVERIFY(refreshed);
    QVERIFY(appliedOk);
    QCOMPARE(current().hospitalName(), QStringLiteral("Refreshed"));

    // On its own, the second step applies the text it was given.
    applied = false;
    service.applyServerHospitalInfo(json, [&](bool ok) {
        applied = true;
        appliedOk = ok;
    });
    QVERIFY(wait(&applied));
    QVERIFY(appliedOk);
    // Versions are compared for being equal, not for their order: the text with version 11
    // replaces the row that came with version 12.
    QCOMPARE(current().hospitalName(), QStringLiteral("Scanned"));
    applied = false;
    service.applyServerHospitalInfo(QStringLiteral("{not json"), [&](bool ok) {
        applied = true;
        appliedOk = ok;
    });
    // Text that cannot be parsed is refused within the call, so there is nothing to wait for.
    QVERIFY(applied);
    QVERIFY(!appliedOk);
}

void TestHospitalInfoService::editedSettingsReachTheServerThroughTheEngine()
{
    QuorDBSyncManager::instance().stop();
    useStandIn();
    QVERIFY(openFreshCache(m_server.baseUrl(), m_dataVersion));

    QTemporaryDir pictures;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QString file = QDir(pictures.path()).filePath(QStringLiteral("engine-logo.png"));
    QVERIFY(image.save(file, "PNG"));
    HospitalInfoEntity edited;
    edited.setHospitalName(QStringLiteral("Pushed by the engine"));
    edited.setHeadline(QStringLiteral("Report"));
    // Only a local file is given, with no server reference. The push has to upload the picture and
    // fill in the reference itself.
    edited.setLogoPath(file);
    QVERIFY(HospitalInfoService::instance().saveReportSettings(edited));
    const QString id = current().id();
    // Polls the registry, since the push runs in the background. The limit is longer than
    // elsewhere because a picture has to be uploaded too.
    QVERIFY(QTest::qWaitFor(
        [&] { return SyncRegistryStore::instance().syncStatus(kHospital, id) == QLatin1String("synced"); }, 30000));
    const QJsonObject onServer = dataOf(call(RestApi::getHospitalInfo()));
    QCOMPARE(onServer.value("hospital_name").toString(), QStringLiteral("Pushed by the engine"));
    QCOMPARE(onServer.value("hospital_logo").toString(), current().logo());
    QVERIFY(!current().logo().isEmpty());
    // After the push the row carries the server's version, so the next refresh finds an equal
    // version and changes nothing.
    QCOMPARE(current().remoteVersion(), onServer.value("version").toString());
}

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc file has to be
// included after it.
TESSARA_TEST_MAIN(TestHospitalInfoService)
#include "test_hospital_info_service.moc"
