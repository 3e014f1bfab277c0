/*
 * Runs one picture through MeiboAnalysisService with the real gland library and then through the
 * library's own kv_process_image, and demands the same values and the same painted pixels. The
 * picture has an odd width, so that row padding reaching the library would show as a difference.
 * Library and test data are found through the KALVORET_LIB and KALVORET_TEST_DATA environment
 * variables, and the test fails when either file is absent.
 */
#include "Kalvoret.h"
#include "KalvoretTestSupport.h"
#include "imaging/MeiboAnalysisService.h"
#include "support/TestMain.h"

#include <QLibrary>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>

// The real gland-analysis library with the build's test models.
class MeiboAnalysisLibraryTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void oddWidthIsAnalysedOnItsTruePixels()
    {
        const QString library = qEnvironmentVariable("KALVORET_LIB");
        const QString container = qEnvironmentVariable("KALVORET_TEST_DATA") + QStringLiteral("/containers/kvon_extra.ptm");
        QVERIFY2(QFile::exists(library), qPrintable(library));
        QVERIFY2(QFile::exists(container), qPrintable(container));
        QVERIFY(MeiboAnalysisService::instance().initialize(library, container));
        QVERIFY(MeiboAnalysisService::instance().ensureReady());

        // 641 × 3 bytes a row: QImage pads its rows, the library must not
        // see the padding.
        const int width = 641;
        const int height = 481;
        std::vector<std::uint8_t> pixels = kvtest::lidPicture(width, height);
        QImage picture(width, height, QImage::Format_RGB888);
        // 641 × 3 is 1923 bytes, which QImage rounds up to 1924. One copy of the whole block would
        // slip by a byte more on each row, hence the copy row by row.
        for (int y = 0; y < height; ++y)
            std::memcpy(picture.scanLine(y), pixels.data() + size_t(y) * width * 3, size_t(width) * 3);
        const QString path = m_dir.filePath(QStringLiteral("lid.png"));
        // PNG keeps the pixels exactly; a lossy format would upset the byte comparison below.
        QVERIFY(picture.save(path, "PNG"));

        MeiboAnalysisJobResult result;
        bool called = false;
        bool onGuiThread = false;
        MeiboAnalysisService::instance().analyzeImageFileAsync(path, [&](const MeiboAnalysisJobResult& r) {
            result = r;
            called = true;
            onGuiThread = QThread::currentThread() == qApp->thread();
        });
        QVERIFY(!called);  // never inside the call
        QTRY_VERIFY_WITH_TIMEOUT(called, 30000);
        QVERIFY(onGuiThread);
        QVERIFY2(result.ok, qPrintable(result.errorMessage));

        // The same picture through the library directly, on packed rows.
        QLibrary direct(library);
        QVERIFY(direct.load());
        auto process = reinterpret_cast<int32_t (*)(uint8_t*, int32_t, int32_t, GlandAnalysisResult*)>(
            direct.resolve("kv_process_image"));
        QVERIFY(process);
        GlandAnalysisResult expected;
        std::memset(&expected, 0, sizeof expected);
        // The library gets a writable buffer and may paint into it; from here on pixels holds what
        // the overlay is compared with.
        QCOMPARE(process(pixels.data(), width, height, &expected), 0);
        const MeiboAnalysisJobResult values = toMeiboAnalysisJobResult(expected);
        QCOMPARE(result.missingRate, values.missingRate);
        QCOMPARE(result.glandQualityScore, values.glandQualityScore);
        QCOMPARE(result.lidLabel, values.lidLabel);
        // A low-confidence result has no overlay, and the pixel check below would have nothing to
        // compare.
        QVERIFY2(!result.lowConfidence, "the test models should grade this picture");
        QCOMPARE(result.overlayImage.size(), QSize(width, height));
        const QImage painted = result.overlayImage.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < height; ++y) {
            QVERIFY2(std::memcmp(painted.constScanLine(y), pixels.data() + size_t(y) * width * 3, size_t(width) * 3) == 0,
                     qPrintable(QStringLiteral("row %1 differs").arg(y)));
        }
        QVERIFY(QFile::exists(result.overlayTempPath));
    }
};

TESSARA_TEST_MAIN(MeiboAnalysisLibraryTest)
#include "test_meibo_analysis_library.moc"
