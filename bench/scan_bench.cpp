// The background scan over a large clinic on loopback: starts the real local
// server, has it seed its own database with the clinic (patients, exams per
// patient, images per exam; far faster than the REST API), opens an empty
// cache and lets the sync engine run the scan with the real record-service
// pulls until the cycle is complete.
//
// Prints the time of each phase, the records stored per second, and the
// time per request split into the server's share (the stand-in's
// "Server-Timing" header of every answer) and the client's share (the rest
// of the wall-clock time: the client's step, its push pass, the HTTP stack
// and the event loop), with the machine's core count. Not a test; it never
// fails a build.
//
//     scan_bench [patients [exams per patient [images per exam]]]
//
// The default is 10,000 patients with 3 exams each and 2 images per exam.

#include "../tests/sync/ClinicSeeder.h"

#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "network/RestClient.h"
#include "services/ServicePulls.h"
#include "database/BackgroundScanStore.h"
#include "sync/QuorDBSyncManager.h"

#include "support/QuorServerProcess.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

BackgroundScanState storedState()
{
    BackgroundScanState state;
    bool found = false;
    BackgroundScanStore::instance().loadState(state, found);
    return state;
}

qint64 countRows(const char* sql)
{
    QSqlQuery query = quordb::QuorDBManager::instance().executeQuery(QString::fromLatin1(sql));
    return query.next() ? query.value(0).toLongLong() : -1;
}

int fail(const char* what)
{
    std::fprintf(stderr, "scan_bench: %s\n", what);
    return 1;
}

// Processor time of this process (user and system), in milliseconds.
double processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// The "dur" of a "Server-Timing: app;dur=<ms>" header, -1 without one.
double serverMs(const QByteArray& header)
{
    const qsizetype at = header.indexOf("dur=");
    if (at < 0)
        return -1;
    bool ok = false;
    const double value = header.mid(at + 4).split(',').first().split(';').first().trimmed().toDouble(&ok);
    return ok ? value : -1;
}

// The same network stack on its own: `count` GETs of the server's health
// answer one after the other. Answers the wall-clock milliseconds per
// request and the server's share of them.
QPair<double, double> bareRequests(const QString& baseUrl, int count)
{
    QNetworkAccessManager* manager = RestClient::networkManager();
    const QUrl url(baseUrl + QStringLiteral("api/v1/system/health"));
    double serverTotal = 0;
    QElapsedTimer timer;
    for (int i = 0; i <= count; ++i) {
        // The first request only opens the connection.
        if (i == 1) {
            timer.start();
            serverTotal = 0;
        }
        QNetworkReply* reply = manager->get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        serverTotal += qMax(0.0, serverMs(reply->rawHeader("Server-Timing")));
        reply->deleteLater();
    }
    return {double(timer.nsecsElapsed()) / 1e6 / count, serverTotal / count};
}

int argument(int argc, char** argv, int index, int fallback)
{
    return argc > index ? QString::fromLocal8Bit(argv[index]).toInt() : fallback;
}


}  // namespace

int main(int argc, char** argv)
{
    tessara::test::isolateProfile();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TESSARA_BIN_DIR"))
        qputenv("TESSARA_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    const int patients = argument(argc, argv, 1, 10000);
    const int examsPerPatient = argument(argc, argv, 2, 3);
    const int imagesPerExam = argument(argc, argv, 3, 2);
    if (patients < 1 || examsPerPatient < 0 || imagesPerExam < 0)
        return fail("the patient count must be at least 1, the exam and image counts at least 0");

    // The first start makes the database and the administrator; the server
    // then seeds the clinic itself, and runs again on the seeded data.
    tessara::test::QuorServerProcess server;
    if (!server.start())
        return fail(qPrintable(server.errorString()));
    server.stop();
    QElapsedTimer seeding;
    seeding.start();
    QProcess seed;
    seed.setProcessChannelMode(QProcess::MergedChannels);
    seed.start(tessara::test::QuorServerProcess::programPath(),
               {QStringLiteral("-config"), server.configPath(), QStringLiteral("--seed-clinic"),
                QStringLiteral("%1,%2,%3").arg(patients).arg(examsPerPatient).arg(imagesPerExam)});
    if (!seed.waitForFinished(600000) || seed.exitStatus() != QProcess::NormalExit || seed.exitCode() != 0) {
        std::fprintf(stderr, "%s", seed.readAll().constData());
        return fail("the server could not seed the clinic");
    }
    std::printf("%s", seed.readAll().constData());
    std::printf("seeded in %lld ms\n", static_cast<long long>(seeding.elapsed()));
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

    // Every answer the client reads during the scan, with the server's own
    // time for it.
    qint64 requests = 0;
    qint64 timedRequests = 0;
    double serverTotalMs = 0;
    const QMetaObject::Connection counting =
        QObject::connect(RestClient::networkManager(), &QNetworkAccessManager::finished, &app,
                         [&](QNetworkReply* reply) {
                             ++requests;
                             const double ms = serverMs(reply->rawHeader("Server-Timing"));
                             if (ms >= 0) {
                                 ++timedRequests;
                                 serverTotalMs += ms;
                             }
                         });

    quordb::QuorDBSyncManager& engine = quordb::QuorDBSyncManager::instance();
    installServicePulls();
    if (!engine.initializeServerCache(server.baseUrl(), version.data.value(QStringLiteral("serverId")).toString()))
        return fail("the cache did not open");
    QElapsedTimer scan;
    scan.start();
    const double processorAtStart = processorMs();
    engine.checkDataVersion(version.data.value(QStringLiteral("dataVersion")).toString());
    // The engine drives the scan on its own pass timer; the time of each
    // phase is noted as the stored state moves on. The state is looked at
    // every 20 ms from a timer, so that watching costs the engine (which
    // runs on the same thread) next to nothing.
    struct PhaseMark
    {
        QString phase;
        qint64 atMs = 0;
        qint64 requests = 0;
        double serverMs = 0;
        double processorMs = 0;
    };
    QList<PhaseMark> phases;
    QEventLoop waiting;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &waiting, [&] {
        const BackgroundScanPhase phase = storedState().phase;
        const QString text = backgroundScanPhaseText(phase);
        if (phases.isEmpty() || phases.last().phase != text)
            phases.append({text, scan.elapsed(), requests, serverTotalMs, processorMs()});
        if (phase == BackgroundScanPhase::Complete || scan.elapsed() > 3600000)
            waiting.quit();
    });
    watch.start();
    waiting.exec();
    watch.stop();
    const qint64 elapsed = scan.elapsed();
    const double processorUsed = processorMs() - processorAtStart;
    QObject::disconnect(counting);
    const bool complete = storedState().phase == BackgroundScanPhase::Complete;
    std::printf("  %-16s %9s %9s %12s %9s %9s\n", "phase", "ms", "requests", "ms/request", "server", "processor");
    for (int i = 0; i + 1 < phases.size(); ++i) {
        const PhaseMark& from = phases.at(i);
        const PhaseMark& to = phases.at(i + 1);
        const qint64 count = to.requests - from.requests;
        const double ms = double(to.atMs - from.atMs);
        std::printf("  %-16s %9.0f %9lld %12.3f %9.3f %9.3f\n", qPrintable(from.phase), ms,
                    static_cast<long long>(count), count > 0 ? ms / double(count) : 0.0,
                    count > 0 ? (to.serverMs - from.serverMs) / double(count) : 0.0,
                    count > 0 ? (to.processorMs - from.processorMs) / double(count) : 0.0);
    }
    const qint64 storedPatients = countRows("SELECT COUNT(*) FROM patients WHERE is_deleted = 0");
    const qint64 storedExams = countRows("SELECT COUNT(*) FROM exams WHERE is_deleted = 0");
    const qint64 storedImages = countRows("SELECT COUNT(*) FROM exam_items WHERE is_deleted = 0");
    engine.stop();
    const QPair<double, double> bare = bareRequests(server.baseUrl(), 1000);
    server.stop();
    const qint64 exams = qint64(patients) * examsPerPatient;
    const qint64 images = exams * imagesPerExam;
    if (!complete)
        return fail("the scan did not complete");
    if (storedPatients != patients || storedExams != exams || storedImages != images)
        return fail("the scan did not store every record");

    const qint64 records = storedPatients + storedExams + storedImages;
    const double seconds = double(elapsed) / 1000.0;
    const double perRequest = requests > 0 ? double(elapsed) / double(requests) : 0;
    const double serverPerRequest = timedRequests > 0 ? serverTotalMs / double(timedRequests) : 0;
    std::printf("scan of %d patients, %lld exams, %lld images to Complete: %lld ms, %lld records, %.0f records/s\n",
                patients, static_cast<long long>(exams), static_cast<long long>(images),
                static_cast<long long>(elapsed), static_cast<long long>(records), double(records) / seconds);
    std::printf("requests: %lld, %.3f ms each: server %.3f ms, client %.3f ms (client processor time %.3f ms); "
                "%d cores\n",
                static_cast<long long>(requests), perRequest, serverPerRequest, perRequest - serverPerRequest,
                requests > 0 ? processorUsed / double(requests) : 0.0, QThread::idealThreadCount());
    std::printf("bare requests of the same network stack (health answer): %.3f ms each: server %.3f ms, client "
                "%.3f ms\n",
                bare.first, bare.second, bare.first - bare.second);
    return 0;
}
