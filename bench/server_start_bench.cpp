// The local server's start on a clinic with many pictures: the real
// QuorServer on loopback, its files folder filled with small pictures laid
// out as the server lays out its uploads ("<year>/<month>/<uuid>.jpg"),
// left readable by others as an older server left them.
//
// Prints the time from the program's start to its first answer (the health
// check) for
//   - a start that walks the server's folders to narrow their modes: what
//     every start cost while the walk ran at each start, and what the first
//     start on an older server's data costs now;
//   - the next start, which finds the walk recorded in the database.
// Not a test; it never fails a build.
//
//     server_start_bench [pictures [starts]]
//
// The default is 200,000 pictures and 3 starts of each kind.

#include "support/QuorServerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using tessara::test::QuorServerProcess;

namespace {

int fail(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "server_start_bench: %s %s\n", what, qPrintable(detail));
    return 1;
}

// The database as an older server left it: no record of the walk.
bool forgetTheWalk(const QString& database)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery query(db);
            done = query.exec(QStringLiteral("DELETE FROM meta WHERE key = 'private_folders'"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return done;
}

// Milliseconds from the start to the first answer, or -1.
qint64 timedStart(QuorServerProcess& server)
{
    QElapsedTimer clock;
    clock.start();
    const bool started = server.start(120000);
    const qint64 elapsed = clock.elapsed();
    server.stop();
    return started ? elapsed : -1;
}

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : double(values[values.size() / 2]);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pictures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200000;
    const int starts = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    // QuorServer is built beside this program.
    if (qEnvironmentVariableIsEmpty("TESSARA_BIN_DIR"))
        qputenv("TESSARA_BIN_DIR", QFile::encodeName(QCoreApplication::applicationDirPath()));
    QuorServerProcess server;
    if (!server.start())
        return fail("the server did not start:", server.errorString());
    server.stop();
    const QString storage = server.folder() + QStringLiteral("/data/storage");
    const QString database = storage + QStringLiteral("/tessara.db");
    if (!QFile::exists(database))
        return fail("no database at", database);

    // As an older server left them, under a desktop's usual mask.
    ::umask(022);
    QElapsedTimer filling;
    filling.start();
    const QByteArray picture(512, 'p');
    for (int i = 0; i < pictures; ++i) {
        const QString month = QStringLiteral("%1/%2/%3")
                                  .arg(storage + QStringLiteral("/files"))
                                  .arg(2015 + (i / 12) % 10)
                                  .arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        if (i < 120 && !QDir().mkpath(month))
            return fail("cannot make", month);
        QFile file(month + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                   QStringLiteral(".jpg"));
        if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size())
            return fail("cannot write", file.fileName());
    }
    std::printf("%d pictures of %d bytes written in %.1f s (%d logical cores)\n", pictures, int(picture.size()),
                double(filling.elapsed()) / 1000.0, QThread::idealThreadCount());

    std::vector<qint64> walking;
    std::vector<qint64> recorded;
    for (int round = 0; round < starts; ++round) {
        if (!forgetTheWalk(database))
            return fail("cannot change the database", database);
        const qint64 walked = timedStart(server);
        const qint64 next = timedStart(server);
        if (walked < 0 || next < 0)
            return fail("a start failed:", server.errorString());
        walking.push_back(walked);
        recorded.push_back(next);
        std::printf("round %d: %lld ms with the walk, %lld ms with the walk recorded\n", round + 1,
                    static_cast<long long>(walked), static_cast<long long>(next));
    }
    std::printf("time to the first answer (median of %d, the health check polled every 50 ms):\n", starts);
    std::printf("  a start that walks the folders (every start before; once on older data now): %.0f ms\n",
                median(walking));
    std::printf("  a start that finds the walk recorded:                                     %.0f ms\n",
                median(recorded));
    return 0;
}
