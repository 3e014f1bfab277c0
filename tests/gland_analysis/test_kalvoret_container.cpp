// The container reader on its own: what it keeps, what it skips and where
// it stops, from bytes in memory.

#include "KalvoretTestSupport.h"
#include "support/TestMain.h"

#include "ModelContainer.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kvtest;
using kalvoret::ContainerStatus;

// Lets a ContainerStatus travel through a test data column and come back by QFETCH.
Q_DECLARE_METATYPE(ContainerStatus)

namespace {

// The source works on the caller's array, which outlives it because both the source and the
// reading end inside this call.
kalvoret::ModelContainer readBytes(const QByteArray& bytes)
{
    kalvoret::MemorySource source(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    return kalvoret::readModelContainer(source);
}

QByteArray bytesOf(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

} // namespace

// Checks the reader through the status it returns and the two models it keeps. The tables build
// their input with containerBytes(), so each row differs from a good container in one respect.
class TestKalvoretContainer : public QObject {
    Q_OBJECT

private slots:
    void readsModelsInAnyOrder_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("region");
        QTest::addColumn<QByteArray>("gland");
        QTest::newRow("plain") << containerBytes("KVTM", {{"eyeBase", "RRR"}, {"glandSeg", "GGGG"}}) << QByteArray("RRR")
                               << QByteArray("GGGG");
        QTest::newRow("reversed, KVON")
            << containerBytes("KVON", {{"glandSeg", "GG"}, {"eyeBase", "R"}}) << QByteArray("R") << QByteArray("GG");
        // The entry with the empty name carries the text "eyeBase" as its payload. A reader that
        // searched for names instead of stepping over entries by their lengths would be misled by
        // it.
        QTest::newRow("extra entries skipped by length")
            << containerBytes("KVTM", {{"", "eyeBase"}, {"eyeBase", "R1"}, {"meta", QByteArray(300, 'x')},
                                       {"glandSeg", "G1"}})
            << QByteArray("R1") << QByteArray("G1");
        QTest::newRow("later duplicate wins")
            << containerBytes("KVTM", {{"eyeBase", "old"}, {"glandSeg", "G"}, {"eyeBase", "newer"}})
            << QByteArray("newer") << QByteArray("G");
        // The count of 2 is used up before the three extra bytes, so they must not be taken for
        // the start of another entry.
        QTest::newRow("trailing bytes ignored")
            << containerBytes("KVTM", {{"eyeBase", "R"}, {"glandSeg", "G"}}) + QByteArray("\xff\xff\xff", 3)
            << QByteArray("R") << QByteArray("G");
        // Only two of the million announced entries exist. Reaching the end of the data is no
        // error once both models are there.
        QTest::newRow("count above the entries")
            << containerBytes("KVTM", {{"eyeBase", "R"}, {"glandSeg", "G"}}, 1000000) << QByteArray("R")
            << QByteArray("G");
        // The third entry would replace the region model by the duplicate rule, so "R" in the
        // result proves that the count ended the reading.
        QTest::newRow("entries after the count are not read")
            << containerBytes("KVTM", {{"eyeBase", "R"}, {"glandSeg", "G"}, {"eyeBase", "ignored"}}, 2)
            << QByteArray("R") << QByteArray("G");
    }

    void readsModelsInAnyOrder()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, region);
        QFETCH(QByteArray, gland);
        const kalvoret::ModelContainer c = readBytes(bytes);
        QCOMPARE(c.status, ContainerStatus::Ok);
        QCOMPARE(bytesOf(c.regionModel), region);
        QCOMPARE(bytesOf(c.glandModel), gland);
    }

    void rejectsBrokenContainers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ContainerStatus>("status");
        // The size is 4 (magic) + 4 (count) + 21 (2 + 7 + 8 + 4 for eyeBase) + 22 (2 + 8 + 8 + 4
        // for glandSeg) = 51 bytes. The loop below therefore cuts at 50 down to 30, which leaves
        // at least one byte of the gland entry.
        const QByteArray good = containerBytes("KVTM", {{"eyeBase", "RRRR"}, {"glandSeg", "GGGG"}});
        QTest::newRow("empty file") << QByteArray() << ContainerStatus::BadMagic;
        QTest::newRow("other magic") << QByteArray("KVTX") + good.mid(4) << ContainerStatus::BadMagic;
        // Six bytes hold the magic and only two of the four count bytes.
        QTest::newRow("count cut short") << good.left(6) << ContainerStatus::TooFewEntries;
        // Both models are present, but a count of one must be refused whatever follows it.
        QTest::newRow("count one") << containerBytes("KVTM", {{"eyeBase", "R"}, {"glandSeg", "G"}}, 1)
                                   << ContainerStatus::TooFewEntries;
        // Cut at every byte inside the gland entry: the gland model is
        // either absent or incomplete, never half-kept.
        for (qsizetype cut = good.size() - 1; cut > 8 + 2 + 7 + 8 + 4; --cut)
            QTest::newRow(qPrintable(QString("cut at %1").arg(cut))) << good.left(cut)
                                                                   << ContainerStatus::ModelDataMissing;
        // A count of 2, then a name length of 65535 with no name behind it. The size of 10 is
        // given explicitly because the literal contains zero bytes, at which it would otherwise
        // end.
        QTest::newRow("name length beyond the file")
            << QByteArray("KVTM\x02\x00\x00\x00\xff\xff", 10) << ContainerStatus::ModelDataMissing;
        // Added to a read position, this length would wrap round to a small number and could look
        // as if it fitted.
        QTest::newRow("data length 2^64-1")
            << containerBytes("KVTM", {{"eyeBase", "R"}, {"glandSeg", "G", ~quint64(0)}}) << ContainerStatus::ModelDataMissing;
    }

    void rejectsBrokenContainers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ContainerStatus, status);
        const kalvoret::ModelContainer c = readBytes(bytes);
        QCOMPARE(c.status, status);
        // Holds for failures too: a reader that sized its buffers by a declared length would break
        // it. For the empty file both models must be empty.
        QVERIFY(c.regionModel.size() + c.glandModel.size() <= std::size_t(bytes.size()));
    }

    // The file reader must follow the same rules as the memory reader, here with an unknown entry
    // first and the models in reverse order.
    void readsFromFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("models.ptm");
        QVERIFY(writeFile(path, containerBytes("KVON", {{"x", "skip me"}, {"glandSeg", "G"}, {"eyeBase", "R"}})));
        const kalvoret::ModelContainer c = kalvoret::readModelContainerFile(path.toStdString());
        QCOMPARE(c.status, ContainerStatus::Ok);
        QCOMPARE(bytesOf(c.regionModel), QByteArray("R"));

        QCOMPARE(kalvoret::readModelContainerFile(dir.filePath("absent.ptm").toStdString()).status,
                 ContainerStatus::CannotOpen);
        // On Linux fopen() can open a directory for reading and only the read fails, so a
        // directory is a case of its own beside the absent file.
        QCOMPARE(kalvoret::readModelContainerFile(dir.path().toStdString()).status, ContainerStatus::CannotOpen);
    }
};

TESSARA_TEST_MAIN(TestKalvoretContainer)
#include "test_kalvoret_container.moc"
