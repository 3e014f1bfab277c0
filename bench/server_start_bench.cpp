// The local server's start on a clinic with many pictures: the real
// QuorServer on loopback, its files folder filled with small pictures laid
// out as the server lays out its uploads ("<year>/<month>/<uuid>.jpg") and
// each recorded in the table of files, left readable by others as an older
// server left them.
//
// Prints the time from the program's start to its first answer (the health
// check) for
//   - a start that walks the server's folders to narrow their modes: what
//     every start cost while the walk ran at each start, and what the first
//     start on an older server's data costs now;
//   - the next start, which finds the walk recorded in the database;
// and, for the latter, the time to the end of the clean-up of unrecorded
// uploads, which lists every upload file once the server answers.
// Not a test; it never fails a build.
//
//     server_start_bench [pictures [starts]]
//
// The default is 200,000 pictures and 3 starts of each kind.

#include "support/QuorServerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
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

// A row for each picture, as the server records its uploads.
bool recordThePictures(const QString& database, const QStringList& pictures)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-rows"));
        db.setDatabaseName(database);
        if (db.open() && db.transaction()) {
            QSqlQuery query(db);
            done = query.prepare(QStringLiteral("INSERT INTO files (relative_path, original_name, content_type, size,"
                                                " sha256, kind, uploaded_by, created_at) VALUES (?, 'lid.jpg',"
                                                " 'image/jpeg', 512, '', 'image', 1, '2024-01-01T00:00:00.000Z')"));
            for (const QString& picture : pictures) {
                if (!done)
                    break;
                query.addBindValue(picture);
                done = query.exec();
            }
            done = db.commit() && done;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-rows"));
    return done;
}

struct Start
{
    qint64 answered = -1;  // ms from the start to the first answer
    qint64 cleanedUp = -1; // ms from the start to the end of its clean-up of unrecorded uploads
    QByteArray cleanUpLine;  // what the server logged of it
};

Start timedStart(QuorServerProcess& server)
{
    Start start;
    QElapsedTimer clock;
    clock.start();
    if (server.start(120000)) {
        start.answered = clock.elapsed();
        // The clean-up goes on after the first answer; its end is logged (an
        // older server did it before it answered and logged no end).
        while (clock.elapsed() < 30000 && !server.output().contains("checked against their rows")) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(5);
        }
        const QByteArray output = server.output();
        const qsizetype at = output.indexOf("checked against their rows");
        if (at >= 0) {
            start.cleanedUp = clock.elapsed();
            const qsizetype from = output.lastIndexOf('\n', at) + 1;
            start.cleanUpLine = output.mid(from, output.indexOf('\n', at) - from);
        }
    }
    server.stop();
    return start;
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
    QStringList names;
    for (int i = 0; i < pictures; ++i) {
        const QString month = QStringLiteral("%1/%2/%3")
                                  .arg(storage + QStringLiteral("/files"))
                                  .arg(2015 + (i / 12) % 10)
                                  .arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        if (i < 120 && !QDir().mkpath(month))
            return fail("cannot make", month);
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpg");
        QFile file(month + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size())
            return fail("cannot write", file.fileName());
        names.append(month.mid(storage.size() + 7) + QLatin1Char('/') + name);
    }
    if (!recordThePictures(database, names))
        return fail("cannot record the pictures in", database);
    std::printf("%d pictures of %d bytes written in %.1f s (%d logical cores)\n", pictures, int(picture.size()),
                double(filling.elapsed()) / 1000.0, QThread::idealThreadCount());

    std::vector<qint64> walking;
    std::vector<qint64> recorded;
    std::vector<qint64> cleanedUp;
    QByteArray cleanUpLine;
    for (int round = 0; round < starts; ++round) {
        if (!forgetTheWalk(database))
            return fail("cannot change the database", database);
        const Start walked = timedStart(server);
        const Start next = timedStart(server);
        if (walked.answered < 0 || next.answered < 0)
            return fail("a start failed:", server.errorString());
        walking.push_back(walked.answered);
        recorded.push_back(next.answered);
        cleanedUp.push_back(next.cleanedUp);
        cleanUpLine = next.cleanUpLine;
        std::printf("round %d: %lld ms with the walk, %lld ms with the walk recorded (its clean-up of unrecorded"
                    " uploads over after %lld ms)\n",
                    round + 1, static_cast<long long>(walked.answered), static_cast<long long>(next.answered),
                    static_cast<long long>(next.cleanedUp));
    }
    std::printf("time to the first answer (median of %d, the health check polled every 50 ms):\n", starts);
    std::printf("  a start that walks the folders (every start before; once on older data now): %.0f ms\n",
                median(walking));
    std::printf("  a start that finds the walk recorded:                                     %.0f ms\n",
                median(recorded));
    std::printf("time to the end of the clean-up of unrecorded uploads, which goes on after the first answer:\n");
    std::printf("  a start that finds the walk recorded:                                     %.0f ms\n",
                median(cleanedUp));
    std::printf("  the server's log of it: %s\n", cleanUpLine.constData());
    return 0;
}
