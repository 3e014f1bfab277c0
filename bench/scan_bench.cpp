// The background scan over a large clinic on loopback: starts the real local
// server with 10,000 patients (seeded through its REST API), opens an empty
// cache and lets the sync engine run the scan with the real record-service
// pulls until the cycle is complete. Prints the time per 1,000 records and
// the machine's core count. Not a test; it never fails a build.
//
//     scan_bench [patients]

#include "../tests/sync/ClinicSeeder.h"

#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "services/ServicePulls.h"
#include "database/BackgroundScanStore.h"
#include "sync/QuorDBSyncManager.h"

#include "support/QuorServerProcess.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

BackgroundScanState storedState()
{
    BackgroundScanState state;
    bool found = false;
    BackgroundScanStore::instance().loadState(state, found);
    return state;
}

qint64 localPatients()
{
    QSqlQuery query =
        quordb::QuorDBManager::instance().executeQuery(QStringLiteral("SELECT COUNT(*) FROM patients WHERE is_deleted = 0"));
    return query.next() ? query.value(0).toLongLong() : -1;
}

int fail(const char* what)
{
    std::fprintf(stderr, "scan_bench: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    tessara::test::isolateProfile();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TESSARA_BIN_DIR"))
        qputenv("TESSARA_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    const int patients = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    if (patients < 1)
        return fail("the patient count must be at least 1");

    tessara::test::QuorServerProcess server;
    if (!server.start())
        return fail(qPrintable(server.errorString()));
    RestBuilder& builder = RestBuilder::instance();
    builder.initialize(server.baseUrl());
    clinicseed::Reply login;
    clinicseed::runAll(1, [&](int) { return RestApi::login(server.adminAccount(), server.adminPassword()); },
                       [&](int, const clinicseed::Reply& reply) { login = reply; });
    if (!login.ok)
        return fail("sign-in failed");
    builder.setToken(login.data.value(QStringLiteral("accessToken")).toString());
    UserAccount user;
    user.account = server.adminAccount();
    user.uid = login.data.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toInt();
    user.setRole(QStringLiteral("admin"));
    GlobalConfig::instance().setCurrentUserAccount(user);
    clinicseed::Reply version;
    clinicseed::runAll(1, [](int) { return RestApi::getDataVersion(); },
                       [&](int, const clinicseed::Reply& reply) { version = reply; });
    if (!version.ok)
        return fail("no data version");

    QElapsedTimer seeding;
    seeding.start();
    clinicseed::Shape shape;
    shape.patients = patients;
    shape.examsPerPatient = 0;
    shape.mediaExams = 0;
    shape.favorites = 0;
    shape.templates = 0;
    shape.prefix = QStringLiteral("bench");
    clinicseed::Clinic clinic;
    if (!clinicseed::seed(shape, clinic))
        return fail("seeding the server failed");
    std::printf("seeded %d patients in %lld ms\n", patients, static_cast<long long>(seeding.elapsed()));

    quordb::QuorDBSyncManager& engine = quordb::QuorDBSyncManager::instance();
    installServicePulls();
    if (!engine.initializeServerCache(server.baseUrl(), version.data.value(QStringLiteral("serverId")).toString()))
        return fail("the cache did not open");
    QElapsedTimer scan;
    scan.start();
    engine.checkDataVersion(version.data.value(QStringLiteral("dataVersion")).toString());
    // The engine drives the scan on its own pass timer; the time of each
    // phase is noted as the stored state moves on.
    // The state is looked at every 20 ms from a timer, so that watching
    // costs the engine (which runs on the same thread) next to nothing.
    QList<QPair<QString, qint64>> phases;
    QEventLoop waiting;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &waiting, [&] {
        const BackgroundScanPhase phase = storedState().phase;
        const QString text = backgroundScanPhaseText(phase);
        if (phases.isEmpty() || phases.last().first != text)
            phases.append({text, scan.elapsed()});
        if (phase == BackgroundScanPhase::Complete || scan.elapsed() > 1800000)
            waiting.quit();
    });
    watch.start();
    waiting.exec();
    const qint64 elapsed = scan.elapsed();
    for (int i = 0; i + 1 < phases.size(); ++i)
        std::printf("  %-16s %7lld ms\n", qPrintable(phases.at(i).first),
                    static_cast<long long>(phases.at(i + 1).second - phases.at(i).second));
    const qint64 stored = localPatients();
    engine.stop();
    server.stop();
    if (stored != patients)
        return fail("the scan did not store every patient");

    std::printf("scan of %d patients to Complete: %lld ms, %.1f ms per 1000 records, %d cores\n", patients,
                static_cast<long long>(elapsed), double(elapsed) * 1000.0 / patients, QThread::idealThreadCount());
    return 0;
}
