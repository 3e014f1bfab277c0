// A cached education video is read and verified whole before it plays:
// read the container file, unscramble the payload and check its SHA-256.
// Prints the time of that read for a 200 MB container, and for comparison
// the same check with Qt's SHA-256 and a byte-wise unscramble.
//
//     education_container_bench [megabytes]

#include "modules/education/EducationContainer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    QByteArray plain(megabytes * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(plain.data()), plain.size() / 4);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("content"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(packEducationContainer(plain)) != plain.size() + 36)
            return 1;
    }

    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray read = readEducationContainerFile(path);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("  run %d: %.3f s\n", run + 1, seconds);
        if (read.size() != plain.size())
            return 2;
        best = qMin(best, seconds);
    }
    std::printf("read and verify %lld MB container: %.3f s (best of 3)\n", megabytes, best);

    // The naive form: Qt's SHA-256 and one key byte at a time.
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QByteArray all = file.readAll();
    QByteArray payload = all.mid(36);
    const QByteArray zeros(32, '\0');
    const QByteArray key = scrambleEducationBytes(zeros);
    for (qsizetype i = 0; i < payload.size(); ++i)
        payload[i] = char(payload.at(i) ^ key.at(i % 32));
    const bool same = QCryptographicHash::hash(payload, QCryptographicHash::Sha256) == all.mid(4, 32);
    std::printf("naive form (Qt SHA-256, byte-wise): %.3f s%s\n", double(timer.nsecsElapsed()) / 1e9,
                same ? "" : " (mismatch)");
    return 0;
}
