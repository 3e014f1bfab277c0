// The library as the workstation sees it: libKalvoret.so loaded by name from
// the program folder and driven through its four plain C functions.

#include "KalvoretTestSupport.h"
#include "support/TestMain.h"

#include "Kalvoret.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <dlfcn.h>

using namespace kvtest;

namespace {

using InitFn = int32_t (*)(const char*);
using ProcessFn = int32_t (*)(uint8_t*, int32_t, int32_t, GlandAnalysisResult*);
using DeviceFn = const char* (*)();
using DestroyFn = void (*)();

// Fills the whole record, padding included, with a byte pattern, so that a later comparison shows
// whether a call wrote anything to it.
GlandAnalysisResult sentinelRecord()
{
    GlandAnalysisResult r;
    std::memset(&r, 0xAB, sizeof r);
    return r;
}

// Compares raw bytes, padding too, so it suits records filled by memset and not ones assigned
// field by field.
bool sameBytes(const GlandAnalysisResult& a, const GlandAnalysisResult& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Loads the library once for all tests and calls it through function pointers. The library keeps
// its loaded models between calls, so cleanup() destroys them after each test, and a test that
// needs models calls init() itself. The return codes checked here are 0 for success, -1 for a
// refused call or failed init, and -3 for an analysis that failed while running.
class TestKalvoretExports : public QObject {
    Q_OBJECT

private:
    QString libraryPath() const
    {
        return QDir(QString::fromLocal8Bit(qgetenv("TESSARA_BIN_DIR"))).filePath("libKalvoret.so");
    }

    // The encoded path is a temporary that lives until the end of this full expression, so the
    // pointer is valid during the call but not after it.
    int32_t init(const QString& path) { return m_init(QFile::encodeName(path).constData()); }

    // Runs one analysis of the synthetic picture; returns the code.
    int32_t analyse(GlandAnalysisResult& result, int width = 640, int height = 480)
    {
        // The picture is dropped on return, paint included. Tests that look at the pixels call
        // m_process with a buffer of their own.
        std::vector<std::uint8_t> pixels = lidPicture(width, height);
        return m_process(pixels.data(), width, height, &result);
    }

    QString container(const QString& name) const { return dataPath("containers/" + name + ".ptm"); }

    // The handle and the four pointers are set in initTestCase() and must not be used after
    // cleanupTestCase() has closed the library.
    void *m_handle = nullptr;
    InitFn m_init = nullptr;
    ProcessFn m_process = nullptr;
    DeviceFn m_device = nullptr;
    DestroyFn m_destroy = nullptr;
    // Shared by all tests and rows; a row that writes a file name used before replaces the earlier
    // file.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Checked first, so that missing test data is reported as such and not as a failing
        // kv_init in every test.
        QVERIFY2(QFile::exists(container("zero_pair")), "generated test containers are missing");
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test;
        // RTLD_LOCAL keeps the library's symbols out of the lookup for libraries loaded later.
        m_handle = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(m_handle, dlerror());
        m_init = reinterpret_cast<InitFn>(dlsym(m_handle, "kv_init"));
        m_process = reinterpret_cast<ProcessFn>(dlsym(m_handle, "kv_process_image"));
        m_device = reinterpret_cast<DeviceFn>(dlsym(m_handle, "kv_device"));
        m_destroy = reinterpret_cast<DestroyFn>(dlsym(m_handle, "kv_destroy"));
        QVERIFY(m_init && m_process && m_device && m_destroy);
        QVERIFY(m_dir.isValid());
    }

    // Qt Test runs this after every test function and every data row, also after a failed one, so
    // no models leak into the next row.
    void cleanup() { m_destroy(); }

    void cleanupTestCase()
    {
        // Also reached when initTestCase() failed, in which case there may be no handle to close.
        if (m_handle)
            dlclose(m_handle);
    }

    void onlyTheFourFunctionsAreExported()
    {
        QProcess nm;
        // Lists the dynamic symbols the library defines itself, without those it imports. The
        // posix format puts the name first on each line, which is why the first field is enough
        // below.
        nm.start("nm", {"-D", "--defined-only", "--format=posix", libraryPath()});
        QVERIFY2(nm.waitForFinished(30000) && nm.exitCode() == 0, "nm could not read the library");
        QSet<QString> names;
        for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (!fields.first().isEmpty())
                names.insert(QString::fromLatin1(fields.first()));
        }
        // Comparing sets fails on a missing function as well as on an additional exported symbol.
        QCOMPARE(names, QSet<QString>({"kv_init", "kv_process_image", "kv_device", "kv_destroy"}));
    }

    void deviceIsOneConstantCpuTextInEveryState()
    {
        // One text at one address for the library's life: a caller may keep
        // the pointer across init and destroy.
        const char* first = m_device();
        QVERIFY(first);
        QCOMPARE(QByteArray(first), QByteArray("cpu"));
        QCOMPARE(init(container("zero_pair")), 0);
        // The casts make QCOMPARE compare addresses; given two char pointers it would compare the
        // texts, and a copy at another address would pass.
        QCOMPARE(static_cast<const void*>(m_device()), static_cast<const void*>(first));
        GlandAnalysisResult r {};
        QCOMPARE(analyse(r), 0);
        QCOMPARE(static_cast<const void*>(m_device()), static_cast<const void*>(first));
        m_destroy();
        QCOMPARE(static_cast<const void*>(m_device()), static_cast<const void*>(first));
        // Reads through the first pointer once more after destroy, so the text itself must have
        // stayed intact, not just the address.
        QCOMPARE(QByteArray(first), QByteArray("cpu"));
    }

    void processBeforeInitAndAfterDestroyIsRejected()
    {
        // Spans the refused and the successful calls alike: none of them may print anything.
        StderrCapture err;
        GlandAnalysisResult r = sentinelRecord();
        QCOMPARE(analyse(r), -1);
        QVERIFY(sameBytes(r, sentinelRecord()));

        QCOMPARE(init(container("zero_pair")), 0);
        QCOMPARE(analyse(r), 0);
        m_destroy();
        // The successful analysis has overwritten the record, so the pattern must be restored
        // before the next refused call.
        r = sentinelRecord();
        QCOMPARE(analyse(r), -1);
        QVERIFY(sameBytes(r, sentinelRecord()));
        QCOMPARE(err.finish(), QByteArray());
    }

    // Each row spoils one argument and keeps the others usable, so a refusal can be put down to
    // that argument.
    void badArgumentsAreRejected_data()
    {
        QTest::addColumn<bool>("nullResult");
        QTest::addColumn<bool>("nullPixels");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("null record") << true << false << 64 << 64;
        QTest::newRow("null pixels") << false << true << 64 << 64;
        QTest::newRow("zero width") << false << false << 0 << 64;
        QTest::newRow("negative width") << false << false << -5 << 64;
        QTest::newRow("zero height") << false << false << 64 << 0;
        QTest::newRow("negative height") << false << false << 64 << -1;
    }

    void badArgumentsAreRejected()
    {
        QFETCH(bool, nullResult);
        QFETCH(bool, nullPixels);
        QFETCH(int, width);
        QFETCH(int, height);
        // Without loaded models the call would answer -1 for that reason alone, and the rows would
        // prove nothing about the arguments.
        QCOMPARE(init(container("zero_pair")), 0);

        std::vector<std::uint8_t> pixels(64 * 64 * 3, 77);
        // A refused call must leave the picture alone as well as the record, so a copy is kept for
        // comparison.
        const std::vector<std::uint8_t> before = pixels;
        GlandAnalysisResult r = sentinelRecord();
        StderrCapture err;
        QCOMPARE(m_process(nullPixels ? nullptr : pixels.data(), width, height, nullResult ? nullptr : &r), -1);
        QCOMPARE(err.finish(), QByteArray());
        QVERIFY(sameBytes(r, sentinelRecord()));
        QVERIFY(pixels == before);
    }

    void initFailuresPrintTheirLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray region = readFile(dataPath("region_zero.onnx"));
        const QByteArray gland = readFile(dataPath("gland_mean.onnx"));
        // With empty payloads, rows meant to fail for another reason would fail for missing model
        // data instead.
        QVERIFY(!region.isEmpty() && !gland.isEmpty());
        const QByteArray missing = "kv_init: model data missing in container\n";

        QTest::newRow("bad magic") << containerBytes("KVXX", {{"eyeBase", region}, {"glandSeg", gland}})
                                   << QByteArray("kv_init: bad magic (expected KVTM or KVON)\n");
        QTest::newRow("lower-case magic") << containerBytes("kvtm", {{"eyeBase", region}, {"glandSeg", gland}})
                                          << QByteArray("kv_init: bad magic (expected KVTM or KVON)\n");
        QTest::newRow("file shorter than the magic")
            << QByteArray("KV") << QByteArray("kv_init: bad magic (expected KVTM or KVON)\n");
        QTest::newRow("count one") << containerBytes("KVTM", {{"eyeBase", region}})
                                   << QByteArray("kv_init: need 2 models\n");
        QTest::newRow("count zero") << containerBytes("KVON", {}) << QByteArray("kv_init: need 2 models\n");
        // The magic and a single byte of the four-byte count: an incomplete count gives the same
        // message as one that is too small.
        QTest::newRow("no count") << QByteArray("KVTM\x01") << QByteArray("kv_init: need 2 models\n");
        QTest::newRow("gland model absent") << containerBytes("KVTM", {{"eyeBase", region}, {"other", gland}})
                                            << missing;
        // The entry is there under the right name, but an empty payload counts as an absent model.
        QTest::newRow("gland model empty") << containerBytes("KVTM", {{"eyeBase", region}, {"glandSeg", {}}})
                                           << missing;
        QTest::newRow("names are case-sensitive")
            << containerBytes("KVTM", {{"EyeBase", region}, {"glandseg", gland}}) << missing;
        // Writes half the payload but declares the full length, so the entry runs past the end of
        // the file.
        QTest::newRow("gland payload cut short")
            << containerBytes("KVTM", {{"eyeBase", region}, {"glandSeg", gland.left(gland.size() / 2), gland.size()}})
            << missing;
        QTest::newRow("gland length far beyond the file")
            << containerBytes("KVTM", {{"eyeBase", region}, {"glandSeg", gland, qint64(1) << 62}}) << missing;
        // Both models are whole in the file, but the first entry claims 2^40 bytes, so stepping
        // over it leaves the file before either is reached.
        QTest::newRow("skipped entry runs past the end")
            << containerBytes("KVTM", {{"extra", "x", qint64(1) << 40}, {"eyeBase", region}, {"glandSeg", gland}})
            << missing;
        // The first glandSeg is complete, yet the broken later one decides: the reader must not
        // fall back to the earlier copy.
        QTest::newRow("later duplicate cut short")
            << containerBytes("KVTM", {{"eyeBase", region}, {"glandSeg", gland}, {"glandSeg", gland.left(10), 4096}})
            << missing;
        // The expected text has no line end, which tells the test to check only the start of the
        // message.
        QTest::newRow("garbage gland payload")
            << containerBytes("KVTM", {{"eyeBase", region}, {"glandSeg", "this is not a network"}})
            << QByteArray("kv_init: ");
    }

    void initFailuresPrintTheirLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        const QString path = m_dir.filePath("broken.ptm");
        QVERIFY(writeFile(path, bytes));

        StderrCapture err;
        QCOMPARE(init(path), -1);
        const QByteArray text = err.finish();
        // An expected text with a line end must match exactly. Otherwise the output must begin
        // with it and be a single complete line, whatever the wording after the prefix.
        if (expected.endsWith('\n'))
            QCOMPARE(text, expected);
        else
            QVERIFY2(text.startsWith(expected) && text.endsWith('\n') && text.count('\n') == 1, text.constData());

        // The cleanup after the previous row left no models loaded, so a 0 here could only mean
        // that the failed init had made the library ready.
        GlandAnalysisResult r = sentinelRecord();
        QCOMPARE(analyse(r), -1); // never became ready
        QVERIFY(sameBytes(r, sentinelRecord()));
    }

    void missingFileNamesThePath()
    {
        // The spaces in the name show that the path is printed whole and unquoted.
        const QString path = m_dir.filePath("no such container.ptm");
        StderrCapture err;
        QCOMPARE(init(path), -1);
        QCOMPARE(err.finish(), "kv_init: cannot open " + QFile::encodeName(path) + "\n");
    }

    // The count is passed as a positive 64-bit number, because containerBytes() takes a negative
    // one as a request for the real count. It is the largest value the 32-bit field can hold.
    void countBeyondTheEntriesStopsAtTheEnd()
    {
        // A count far above the entries present must neither hang nor fail
        // once both models have been read whole.
        const QByteArray bytes = containerBytes("KVTM",
            {{"eyeBase", readFile(dataPath("region_zero.onnx"))}, {"glandSeg", readFile(dataPath("gland_mean.onnx"))}},
            0xFFFFFFFFll);
        const QString path = m_dir.filePath("many.ptm");
        QVERIFY(writeFile(path, bytes));
        QCOMPARE(init(path), 0);
    }

    // regionFound says whether the container's region model finds a lid in the synthetic picture;
    // every row must load and run without an error.
    void containersWithExtrasAndDuplicatesLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("regionFound");
        QTest::newRow("KVTM pair") << "zero_pair" << false;
        QTest::newRow("KVON with two extra entries") << "kvon_extra" << true;
        QTest::newRow("later eyeBase replaces the earlier") << "later_wins" << false;
    }

    void containersWithExtrasAndDuplicatesLoad()
    {
        QFETCH(QString, name);
        QFETCH(bool, regionFound);
        StderrCapture err;
        QCOMPARE(init(container(name)), 0);
        GlandAnalysisResult r {};
        QCOMPARE(analyse(r), 0);
        QCOMPARE(err.finish(), QByteArray());
        // Without a region the record is the fixed "nothing found" answer.
        QCOMPARE(r.dropoutPercent == 95.0f && r.upperLidPercent == 5.0f, !regionFound);
    }

    // Here the entry structure is intact and only the count or the set of names is wrong, unlike
    // the cut and garbled files above.
    void containerErrorsOfWellFormedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("count one, that one a model") << "count_one" << QByteArray("kv_init: need 2 models\n");
        QTest::newRow("two eyeBase, no glandSeg")
            << "two_eyebase" << QByteArray("kv_init: model data missing in container\n");
    }

    void containerErrorsOfWellFormedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        StderrCapture err;
        QCOMPARE(init(container(name)), -1);
        QCOMPARE(err.finish(), expected);
    }

    void endToEndWithoutRegion()
    {
        QCOMPARE(init(container("zero_pair")), 0);
        const int width = 1280;
        const int height = 960;
        std::vector<std::uint8_t> pixels = lidPicture(width, height);
        const std::vector<std::uint8_t> before = pixels;
        // Starting from the pattern shows that each field checked below was really written by the
        // call.
        GlandAnalysisResult r = sentinelRecord();
        QCOMPARE(m_process(pixels.data(), width, height, &r), 0);

        QCOMPARE(r.upperLidPercent, 5.0f);
        QCOMPARE(r.lowerLidPercent, 95.0f);
        QCOMPARE(QByteArray(r.lidLabel), QByteArray("LOWER"));
        // "LOWER" fills indexes 0 to 4. The rest of the array must be zero, not the 0xAB bytes the
        // record started with.
        for (std::size_t i = 5; i < sizeof r.lidLabel; ++i)
            QCOMPARE(int(r.lidLabel[i]), 0);
        QCOMPARE(r.dropoutPercent, 95.0f);
        QVERIFY(qAbs(r.glandQualityScore - 6.75f) < 1e-4f);
        // With no region found there is nothing to mark, so the picture must come back byte for
        // byte the same.
        QVERIFY(pixels == before);
    }

    void endToEndPaintsOnlyRedAndGreen()
    {
        QCOMPARE(init(container("scale2_pair")), 0);
        const int width = 640;
        const int height = 480;
        std::vector<std::uint8_t> pixels = lidPicture(width, height);
        const std::vector<std::uint8_t> before = pixels;
        GlandAnalysisResult r {};
        QCOMPARE(m_process(pixels.data(), width, height, &r), 0);

        int red = 0;
        int green = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 3) {
            // The picture's own colours are greys such as 235, 211, 188, never pure red or green,
            // so a painted pixel always differs from its original and cannot be missed here.
            if (std::memcmp(&pixels[i], &before[i], 3) == 0)
                continue;
            const bool isRed = pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 0;
            const bool isGreen = pixels[i] == 0 && pixels[i + 1] == 255 && pixels[i + 2] == 0;
            QVERIFY2(isRed || isGreen, "a painted pixel is neither red nor green");
            red += isRed;
            green += isGreen;
            // Nothing is painted far out in the dark surround.
            const int y = int(i / 3) / width;
            // The lid begins below row 480 * 0.3 = 144, so paint is accepted from row 140 on,
            // which leaves a margin of a few rows at the edge.
            QVERIFY(y > height * 0.3 - 5);
        }
        // Without these two checks a picture that was not painted at all would pass the loop
        // above.
        QVERIFY(red > 0);
        QVERIFY(green > 0);
        QVERIFY(r.dropoutPercent >= 5.0f && r.dropoutPercent <= 95.0f);
        QVERIFY(r.glandQualityScore >= 5.0f && r.glandQualityScore <= 95.0f);
        QCOMPARE(r.lowerLidPercent, 100.0f - r.upperLidPercent);
    }

    void analysisFailureAnswersMinusThree()
    {
        // This container loads without error; its region model only fails once an analysis runs,
        // which separates -3 from the -1 of a refused call.
        QCOMPARE(init(container("small_output")), 0);
        StderrCapture err;
        GlandAnalysisResult r = sentinelRecord();
        QCOMPARE(analyse(r), -3);
        const QByteArray text = err.finish();
        QVERIFY2(text.startsWith("kv_process_image: ") && text.contains("region model") && text.endsWith('\n'),
                 text.constData());
        // The record was cleared before the run started.
        GlandAnalysisResult zero;
        // All bytes are compared, so the record must be zero throughout: neither the old pattern
        // nor half a result may remain.
        std::memset(&zero, 0, sizeof zero);
        QVERIFY(sameBytes(r, zero));
    }

    void reloadReplacesBothModels()
    {
        QCOMPARE(init(container("zero_pair")), 0);
        GlandAnalysisResult first {};
        QCOMPARE(analyse(first), 0);
        QCOMPARE(first.dropoutPercent, 95.0f);

        // No destroy in between: a second init must replace the loaded pair by itself.
        QCOMPARE(init(container("scale2_pair")), 0);
        GlandAnalysisResult second {};
        QCOMPARE(analyse(second), 0);
        QVERIFY(second.upperLidPercent > 5.0f);
        QVERIFY(second.dropoutPercent < 95.0f);

        // Same region model, gland model with tied scores: no glands at all,
        // so only a replaced gland model explains the change.
        QCOMPARE(init(container("tie_pair")), 0);
        GlandAnalysisResult third {};
        QCOMPARE(analyse(third), 0);
        // Exact equality is right for these floats, since the same picture goes through the same
        // region model.
        QCOMPARE(third.upperLidPercent, second.upperLidPercent);
        QCOMPARE(third.dropoutPercent, 95.0f);
    }

    void failedReloadKeepsThePreviousPair()
    {
        QCOMPARE(init(container("zero_pair")), 0);

        // A new region model (score 1 everywhere) with an unusable gland
        // model: the reload fails and must not pair the new region model
        // with the old gland model.
        const QString path = m_dir.filePath("half.ptm");
        QVERIFY(writeFile(path, containerBytes("KVTM",
            {{"eyeBase", readFile(dataPath("region_one.onnx"))}, {"glandSeg", "not an onnx model at all"}})));
        StderrCapture err;
        QCOMPARE(init(path), -1);
        QVERIFY(err.finish().startsWith("kv_init: "));

        const QString gone = m_dir.filePath("gone.ptm");
        // A second capture is needed because finish() ends the first for good and would only
        // return its old text again.
        StderrCapture err2;
        QCOMPARE(init(gone), -1);
        QCOMPARE(err2.finish(), "kv_init: cannot open " + QFile::encodeName(gone) + "\n");

        GlandAnalysisResult r {};
        QCOMPARE(analyse(r), 0); // still ready
        // This is the answer of zero_pair's region model, so the region model from the failed
        // container has not taken its place.
        QCOMPARE(r.upperLidPercent, 5.0f);
        QCOMPARE(r.dropoutPercent, 95.0f);
    }

    // Covers destroy with nothing loaded, destroy twice after a load, and a fresh init afterwards,
    // which must work as the first one did.
    void destroyIsHarmlessAnyTime()
    {
        m_destroy();
        m_destroy();
        QCOMPARE(init(container("zero_pair")), 0);
        m_destroy();
        m_destroy();
        GlandAnalysisResult r = sentinelRecord();
        QCOMPARE(analyse(r), -1);
        QVERIFY(sameBytes(r, sentinelRecord()));
        QCOMPARE(init(container("zero_pair")), 0);
        QCOMPARE(analyse(r), 0);
        QCOMPARE(QByteArray(r.lidLabel), QByteArray("LOWER"));
    }
};

TESSARA_TEST_MAIN(TestKalvoretExports)
#include "test_kalvoret_exports.moc"
