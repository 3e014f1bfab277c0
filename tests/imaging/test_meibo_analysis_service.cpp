/*
 * Tests the path from the native result record to what the examiner sees: conversion, loading of
 * the engine, analysis of files with their overlay in the temp folder, and the overlay's drawing
 * and texts. Slots run in declaration order. The engine is first tried on its own, then
 * serviceLoadsLazilyAndRetries() brings the one service of the process from unavailable to ready
 * and fetches m_configure, which the analysis slots after it need. The fake library logs its loads
 * and unloads to a file, by which the tests tell whether it was loaded again.
 */
#include "Kalvoret.h"
#include "app/AppSettings.h"
#include "imaging/MeiboAnalysisService.h"
#include "imaging/FakeKalvoret.h"
#include "imaging/MeiboOverlayHtml.h"
#include "support/LogCapture.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>

#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <climits>

using tessara::test::LogCapture;

namespace {

using fakekalvoret::Configure;
using IntFn = int (*)();

using fakekalvoret::programFolder;

// A file that cannot be opened reads as no lines, the same as an empty log. Empty parts are
// dropped, so a line break at the end does not count as an entry.
QStringList logLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Returns an empty string when saving fails, and an empty path is one the asynchronous call never
// answers. The flat colour lets a test spot pixels painted by the library.
QString writePicture(const QString& path, int w = 64, int h = 48)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(90, 80, 70));
    return image.save(path, "PNG") ? path : QString();
}

// The zeroed record ends a short label such as LOWER with zeros. A label as long as the field or
// longer is cut at the field's size and has no terminator, which lidLabelWithoutTerminator()
// relies on.
GlandAnalysisResult record(float score, float dropout, const char* label = "LOWER")
{
    GlandAnalysisResult r;
    std::memset(&r, 0, sizeof r);
    r.glandQualityScore = score;
    r.dropoutPercent = dropout;
    std::memcpy(r.lidLabel, label, qMin(std::strlen(label), sizeof r.lidLabel));
    return r;
}

QString plainText(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

}  // namespace

class MeiboAnalysisServiceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_loadLog;
    QLibrary m_fake;
    Configure m_configure = nullptr;

    void configure(float score, float dropout, int rc = 0, int delayMs = 0)
    {
        QVERIFY(m_configure);
        m_configure(score, dropout, rc, delayMs, 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_loadLog = m_dir.filePath(QStringLiteral("fake-load.log"));
        qputenv("FAKE_KV_LOG", QFile::encodeName(m_loadLog));
        // The first slots need a program folder without library and models; copies from an earlier
        // run would make the service ready at once.
        QFile::remove(programFolder() + QStringLiteral("/libKalvoret.so"));
        QFile::remove(programFolder() + QStringLiteral("/models_onnx.ptm"));
    }

    void resultTable_data()
    {
        QTest::addColumn<float>("score");
        QTest::addColumn<float>("dropout");
        QTest::addColumn<bool>("low");
        QTest::addColumn<int>("missingRate");
        // The limit is 50 and belongs to the good side: 49.9 hides the dropout as -1, 50 shows it.
        // Halves are rounded away from zero, 36.5 to 37 and -2.5 to -3, while 36.49 goes to 36.
        QTest::newRow("score 49.9 is low") << 49.9f << 36.5f << true << -1;
        QTest::newRow("score 50 is not") << 50.0f << 36.5f << false << 37;
        QTest::newRow("36.49 rounds down") << 80.0f << 36.49f << false << 36;
        QTest::newRow("negative rounds away") << 80.0f << -2.5f << false << -3;
    }

    void resultTable()
    {
        QFETCH(float, score);
        QFETCH(float, dropout);
        QFETCH(bool, low);
        QFETCH(int, missingRate);
        const MeiboAnalysisJobResult r = toMeiboAnalysisJobResult(record(score, dropout));
        QCOMPARE(r.lowConfidence, low);
        QCOMPARE(r.missingRate, missingRate);
        QCOMPARE(r.glandQualityScore, score);
        QCOMPARE(r.lidLabel, QStringLiteral("LOWER"));
        // Conversion alone leaves ok false; it is true in the results analyzeImageFile() returns
        // after a run without error.
        QVERIFY(!r.ok);
    }

    void lidLabelWithoutTerminator()
    {
        // 19 letters into a field of 16: the first 16, up to P, come back, and reading must stop
        // at the field's end since no zero marks it.
        const MeiboAnalysisJobResult r = toMeiboAnalysisJobResult(record(80, 1, "ABCDEFGHIJKLMNOPQRS"));
        QCOMPARE(r.lidLabel, QStringLiteral("ABCDEFGHIJKLMNOP"));
    }

    void engineRefusesLibrariesItCannotUse()
    {
        MeiboAnalysisEngine engine;
        LogCapture log;
        QVERIFY(!engine.load(m_dir.filePath(QStringLiteral("absent.so"))));
        QVERIFY((log.count(QStringLiteral("MeiboAnalysisEngine: library not found:")) > 0));

        QFile::remove(m_loadLog);
        QVERIFY(!engine.load(qEnvironmentVariable("FAKE_KV_NOPROCESS_LIB")));
        QVERIFY((log.count(QStringLiteral("MeiboAnalysisEngine: missing exports in")) > 0));
        // The library was opened before its missing function was noticed, and has to be closed
        // again; a load without an unload would leave it mapped in the process.
        QCOMPARE(logLines(m_loadLog), (QStringList{"load", "unload"}));
        QVERIFY(!engine.isReady());
        QVERIFY(engine.deviceName().isEmpty());

        QFile junk(m_dir.filePath(QStringLiteral("junk.so")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a library");
        junk.close();
        QVERIFY(!engine.load(junk.fileName()));
        QVERIFY((log.count(QStringLiteral("MeiboAnalysisEngine: failed to load")) > 0));
    }

    // Runs first of the service's own tests: the service is one per process.
    void serviceLoadsLazilyAndRetries()
    {
        MeiboAnalysisService& service = MeiboAnalysisService::instance();
        LogCapture log;
        QVERIFY(!service.ensureReady());
        QVERIFY((log.count(QStringLiteral("MeiboAnalysisEngine: library not found:")) > 0));
        QVERIFY((log.count(QStringLiteral("MeiboAnalysisService: libKalvoret.so not loaded from")) > 0));
        // Even without an engine the caller gets a filled result: not ok, a message, and the path
        // it asked for. The message names the engine and not the file, although there need be no
        // such file.
        const MeiboAnalysisJobResult unavailable = service.analyzeImageFile(QStringLiteral("/nowhere.jpg"));
        QVERIFY(!unavailable.ok);
        QCOMPARE(unavailable.errorMessage, QStringLiteral("Meibo analysis engine unavailable"));
        QCOMPARE(unavailable.imagePath, QStringLiteral("/nowhere.jpg"));

        // The library arrives, the models not yet.
        QFile::remove(m_loadLog);
        QVERIFY(QFile::copy(qEnvironmentVariable("FAKE_KV_LIB"), programFolder() + QStringLiteral("/libKalvoret.so")));
        // A failed start is not final: this ensureReady() tries again and now gets past the
        // library to the missing model.
        QVERIFY(!service.ensureReady());
        QVERIFY((log.count(QStringLiteral("MeiboAnalysisEngine: model not found:")) > 0));
        QVERIFY((log.count(QStringLiteral("MeiboAnalysisService: kv_init failed for model")) > 0));

        // The models arrive: ready, the library not loaded a second time.
        QVERIFY(fakekalvoret::writeModels());
        QVERIFY(service.ensureReady());
        QVERIFY((log.count(QStringLiteral("MeiboAnalysisService ready, device=fake")) > 0));
        // One load for two calls: the library stays open after kv_init fails, and only the start
        // with the model is repeated.
        QCOMPARE(logLines(m_loadLog), QStringList{"load"});

        m_configure = fakekalvoret::load(m_fake);
        QVERIFY(m_configure);
    }

    void lowConfidenceWritesNoOverlay()
    {
        configure(49.9f, 36.5f);
        const QString picture = writePicture(m_dir.filePath(QStringLiteral("low.png")));
        const QString target = meiboOverlayTempPath(picture);
        QFile::remove(target);
        const MeiboAnalysisJobResult r = MeiboAnalysisService::instance().analyzeImageFile(picture);
        // Low confidence is a valid answer, not an error: ok is true, but there is neither rate
        // nor overlay.
        QVERIFY(r.ok);
        QVERIFY(r.lowConfidence);
        QCOMPARE(r.missingRate, -1);
        QVERIFY(r.overlayImage.isNull());
        QVERIFY(r.overlayTempPath.isEmpty());
        QVERIFY(!QFile::exists(target));
    }

    void overlayIsAPrivateCopyUnderOneName()
    {
        configure(80.0f, 36.5f);
        const QString picture = writePicture(m_dir.filePath(QStringLiteral("scan.left.png")));
        const MeiboAnalysisJobResult first = MeiboAnalysisService::instance().analyzeImageFile(picture);
        QVERIFY(first.ok);
        QCOMPARE(first.missingRate, 37);
        QCOMPARE(first.lidLabel, QStringLiteral("UPPER"));
        QVERIFY(!first.overlayImage.isNull());
        // The file is filled with (90, 80, 70), so red here shows that the overlay is the picture
        // as the library left it, not the input unchanged.
        QCOMPARE(first.overlayImage.pixelColor(0, 5), QColor(255, 0, 0));  // painted by the library
        QCOMPARE(first.overlayTempPath, meiboOverlayTempPath(picture));
        QVERIFY(first.overlayTempPath.startsWith(AppSettings::instance().tempPath() + QStringLiteral("/meibo/")));
        QVERIFY(QFileInfo(first.overlayTempPath).fileName().startsWith(QStringLiteral("tessara_meibo_")));
        // 14 for the prefix, 16 characters that tell pictures apart, 4 for the suffix: 34 in all.
        QCOMPARE(QFileInfo(first.overlayTempPath).fileName().size(), int(strlen("tessara_meibo_") + 16 + 4));

        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(first.overlayTempPath).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QCOMPARE(::stat(QFile::encodeName(QFileInfo(first.overlayTempPath).path()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);

        const MeiboAnalysisJobResult second = MeiboAnalysisService::instance().analyzeImageFile(picture);
        // The name follows from the picture, so a second analysis uses the same file instead of
        // adding one. It must draw on more than the part before the first dot, or scan.left and
        // scan.right would share an overlay.
        QCOMPARE(second.overlayTempPath, first.overlayTempPath);
        QVERIFY(meiboOverlayTempPath(picture) != meiboOverlayTempPath(m_dir.filePath(QStringLiteral("scan.right.png"))));
    }

    void plantedLinksAreNotWrittenThrough()
    {
        configure(80.0f, 20.0f);
        const QString picture = writePicture(m_dir.filePath(QStringLiteral("planted.png")));
        const QString target = meiboOverlayTempPath(picture);
        const QString victim = m_dir.filePath(QStringLiteral("victim.txt"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("keep me");
        v.close();
        // QFile::link() does not replace an existing file, so the name has to be free before the
        // link is set.
        QFile::remove(target);
        QVERIFY(QFile::link(victim, target));

        const MeiboAnalysisJobResult r = MeiboAnalysisService::instance().analyzeImageFile(picture);
        QVERIFY(r.ok);
        QCOMPARE(r.overlayTempPath, target);
        // The overlay must take the link's place as a plain file. Opening the name for writing
        // would follow the link and overwrite victim.txt.
        QVERIFY(!QFileInfo(target).isSymLink());
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("keep me"));
        v.close();

        // A folder that is a link is not used at all.
        const QString folder = QFileInfo(target).path();
        QVERIFY(QDir(folder).removeRecursively());
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, folder));
        LogCapture log;
        const MeiboAnalysisJobResult refused = MeiboAnalysisService::instance().analyzeImageFile(picture);
        QVERIFY(refused.ok);
        QVERIFY(refused.overlayTempPath.isEmpty());
        // Only the file is given up: the result is still ok and carries the image in memory, with
        // an empty path to say that nothing was stored.
        QVERIFY(!refused.overlayImage.isNull());
        QVERIFY(QDir(elsewhere).isEmpty());
        QVERIFY((log.count(QStringLiteral("MeiboAnalysisService: failed to write overlay temp")) > 0));
        // Removes the link, not the folder it points to; left in place, it would keep later
        // analyses from writing their overlays.
        QFile::remove(folder);
    }

    void failuresOfTheLibraryAndTheFile()
    {
        configure(80.0f, 20.0f, -3);
        const QString picture = writePicture(m_dir.filePath(QStringLiteral("fails.png")));
        const MeiboAnalysisJobResult failed = MeiboAnalysisService::instance().analyzeImageFile(picture);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.errorMessage, QStringLiteral("Meibo analysis failed"));
        QCOMPARE(failed.missingRate, -1);

        configure(80.0f, 20.0f);
        const QString broken = m_dir.filePath(QStringLiteral("broken.jpg"));
        QFile b(broken);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("no picture");
        b.close();
        const MeiboAnalysisJobResult unreadable = MeiboAnalysisService::instance().analyzeImageFile(broken);
        QVERIFY(!unreadable.ok);
        QCOMPARE(unreadable.errorMessage, QStringLiteral("Failed to read image: %1").arg(broken));
    }

    void parallelAnalysesEnterTheLibraryOneAtATime()
    {
        // 25 ms in the library give eight unguarded calls time to overlap when the pool has
        // several threads; one after another they take at least 200 ms.
        configure(80.0f, 30.0f, 0, 25);
        auto maxOverlap = reinterpret_cast<IntFn>(m_fake.resolve("fake_kv_max_overlap"));
        auto lastThread = reinterpret_cast<unsigned long long (*)()>(m_fake.resolve("fake_kv_last_thread"));
        QVERIFY(maxOverlap && lastThread);
        QList<int> rates;
        QList<bool> onGuiThread;
        for (int i = 0; i < 8; ++i) {
            const QString picture = writePicture(m_dir.filePath(QStringLiteral("p%1.png").arg(i)));
            // The callbacks run on the GUI thread, so they can append to the lists without a lock.
            // The lists are captured by reference and must last until all eight have come, which
            // the wait below sees to.
            MeiboAnalysisService::instance().analyzeImageFileAsync(picture, [&](const MeiboAnalysisJobResult& r) {
                rates << r.missingRate;
                onGuiThread << (QThread::currentThread() == qApp->thread());
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(rates.size(), 8, 10000);
        QCOMPARE(rates, QList<int>(8, 30));
        QCOMPARE(onGuiThread, QList<bool>(8, true));
        QCOMPARE(maxOverlap(), 1);
        const auto guiThread = std::hash<std::thread::id>{}(std::this_thread::get_id());
        QVERIFY(lastThread() != guiThread);
    }

    void emptyPathNeverCallsBack()
    {
        int calls = 0;
        MeiboAnalysisService::instance().analyzeImageFileAsync(QString(), [&](const MeiboAnalysisJobResult&) { ++calls; });
        MeiboAnalysisService::instance().analyzeImageFileAsync(m_dir.filePath(QStringLiteral("p0.png")), {});
        // The workers finish first, then the event loop runs; otherwise a queued callback could
        // come after the count is read.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        QCOMPARE(calls, 0);
    }

    void overlayBoxGeometry_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("fontPx");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("padX");
        QTest::addColumn<int>("padY");
        // The sizes do not simply grow with the picture: from 1080 to 3000 pixels of height the
        // font goes only from 33 to 48, and at 100 pixels it is still 12.
        QTest::newRow("100 x 100") << QSize(100, 100) << 12 << 4 << 12 << 8;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 33 << 45 << 28 << 18;
        QTest::newRow("4000 x 3000") << QSize(4000, 3000) << 48 << 64 << 41 << 27;
    }

    void overlayBoxGeometry()
    {
        QFETCH(QSize, size);
        QFETCH(int, fontPx);
        QFETCH(int, margin);
        QFETCH(int, padX);
        QFETCH(int, padY);
        const MeiboOverlayMetrics metrics = meiboOverlayMetrics(size);
        QCOMPARE(metrics.fontPx, fontPx);
        QCOMPARE(metrics.margin, margin);
        QCOMPARE(metrics.padX, padX);
        QCOMPARE(metrics.padY, padY);
        QImage white(size, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(!isMeiboOverlayImage(white));
        const QImage drawn = renderMeiboOverlay(white, 37, 2, false);
        QVERIFY(isMeiboOverlayImage(drawn));
        QVERIFY(!isMeiboOverlayImage(white));
        QCOMPARE(drawn.size(), size);

        // The box starts at (margin, margin).
        auto dark = [&](int x, int y) { return qGray(drawn.pixel(x, y)) < 128; };
        // Three probes fix the corner: dark at (margin, margin), still white one pixel to the left
        // and one above. For 1920 x 1080 these are (45, 45), (44, 45) and (45, 44).
        QVERIFY(dark(margin, margin));
        QVERIFY(!dark(margin - 1, margin));
        QVERIFY(!dark(margin, margin - 1));
        // The text (yellow) keeps the padding from the box's edges.
        int firstX = INT_MAX, firstY = INT_MAX, lastX = -1, boxRight = margin;
        // Follows the box's top row to its right end. That row lies above the text by padY, so no
        // bright glyph can stop the walk early.
        while (boxRight + 1 < drawn.width() && dark(boxRight + 1, margin))
            ++boxRight;
        for (int y = margin; y < qMin(drawn.height(), margin + 400); ++y) {
            for (int x = margin; x <= boxRight; ++x) {
                const QColor c = drawn.pixelColor(x, y);
                // Loose limits around the text colour FFF100, so that softened edges of the glyphs
                // are counted as well, while the dark box and the white surround are not.
                if (c.red() > 120 && c.green() > 120 && c.blue() < 90) {
                    firstX = qMin(firstX, x);
                    firstY = qMin(firstY, y);
                    lastX = qMax(lastX, x);
                }
            }
        }
        QVERIFY2(firstX != INT_MAX, "no overlay text drawn");
        QVERIFY2(firstX - margin >= padX && firstX - margin <= padX + 4, qPrintable(QString::number(firstX - margin)));
        // The slack is 4 plus a third of a 32nd of the shorter side, in whole numbers: 5 for 100 x
        // 100, 15 for 1920 x 1080 (1080 / 32 is 33, a third is 11).
        QVERIFY2(firstY - margin >= padY && firstY - margin <= padY + fontSlack(size), qPrintable(QString::number(firstY - margin)));
        if (boxRight < drawn.width() - 1)  // a small picture clips the box
            QVERIFY(boxRight - lastX >= padX - 1);
        QVERIFY(renderMeiboOverlay(QImage(), 1, 1, false).isNull());
    }

    void overlayTexts_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("grade");
        QTest::addColumn<bool>("unavailable");
        QTest::addColumn<QString>("text");
        QTest::newRow("rate and grade") << 37 << 2 << false << "Estimated Gland dropout: 37%\nGrade: 2";
        // -1 stands for no grade, while 0 in the next row is a real grade. The flag outranks the
        // rate: 40 is given there but N/A is shown.
        QTest::newRow("no rate, no grade") << -1 << -1 << true << "Estimated Gland dropout: N/A\nGrade: Not selected";
        QTest::newRow("low confidence hides the rate") << 40 << 0 << true << "Estimated Gland dropout: N/A\nGrade: 0";
    }

    void overlayTexts()
    {
        QFETCH(int, rate);
        QFETCH(int, grade);
        QFETCH(bool, unavailable);
        QFETCH(QString, text);
        const QString html = buildMeiboOverlayHtml(false, rate, grade, unavailable, 16);
        QCOMPARE(plainText(html), text);
        QVERIFY(html.startsWith(QStringLiteral("<span style=\"color:#FFF100;\">")));
        QCOMPARE(plainText(buildMeiboOverlayHtml(true, rate, grade, unavailable, 16)), QStringLiteral("Analyzing..."));
    }

    // The estimated dropout is a percentage as the examiner's language
    // writes one: "32 %" in German and French, "32%" in English.
    void dropoutPercentInTheShownLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("percent");
        QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("32%");
        QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("32\u00A0%");
        // French has the narrow no-break space U+202F where German, Spanish and Russian have
        // U+00A0; the other rows have no space at all.
        QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << QStringLiteral("32\u202F%");
        QTest::newRow("es_ES") << QStringLiteral("es_ES") << QStringLiteral("32\u00A0%");
        QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << QStringLiteral("32\u00A0%");
        QTest::newRow("pt_PT") << QStringLiteral("pt_PT") << QStringLiteral("32%");
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << QStringLiteral("32%");
    }
    void dropoutPercentInTheShownLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, percent);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        const QString html = buildMeiboOverlayHtml(false, 32, 2, false, 16);
        // The plain text of rich text turns a no-break space into a space:
        // the value is read from its own span.
        QVERIFY2(html.contains(QLatin1Char('>') + percent + QLatin1Char('<')), qPrintable(html));
        const QString label = QCoreApplication::translate("MeiboOverlayText", "Estimated Gland dropout: %1");
        // Only U+00A0 is replaced, because the plain text keeps U+202F; the French row therefore
        // compares with the narrow space still in it.
        QCOMPARE(plainText(html).section(QLatin1Char('\n'), 0, 0),
                 label.arg(QString(percent).replace(QChar(0x00A0), QLatin1Char(' '))));
    }

    // A dropout that could not be measured must not read as "no dropout"
    // beside a grade: its text is none of the words a language uses for
    // "none", "no" or zero.
    void unmeasuredDropoutDoesNotReadAsNone_data() { tessara::test::addLocaleRows(); }
    void unmeasuredDropoutDoesNotReadAsNone()
    {
        QFETCH(QString, locale);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        const QStringList label =
            QCoreApplication::translate("MeiboOverlayText", "Estimated Gland dropout: %1").split(QStringLiteral("%1"));
        // Two parts mean exactly one %1. A translation that lost it or has it twice could not be
        // cut up below.
        QCOMPARE(label.size(), 2);
        const QString line = plainText(buildMeiboOverlayHtml(false, -1, 2, true, 16)).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(line.startsWith(label.first()) && line.endsWith(label.last()), qPrintable(line));
        // What is left between the label's two parts. In English, "Estimated Gland dropout: N/A"
        // loses the label and the empty end and leaves "N/A".
        const QString value = line.mid(label.first().size(), line.size() - label.first().size() - label.last().size())
                                  .trimmed();
        QVERIFY2(!value.isEmpty(), qPrintable(line));
        // Compared as a whole and in lower case, so entries here have to be lower case, and a
        // longer text that merely contains "no" passes.
        static const QStringList none = {
            QStringLiteral("无"),    QStringLiteral("没有"),   QStringLiteral("零"),     QStringLiteral("none"),
            QStringLiteral("no"),    QStringLiteral("nil"),    QStringLiteral("0"),      QStringLiteral("0%"),
            QStringLiteral("keine"), QStringLiteral("kein"),   QStringLiteral("nein"),   QStringLiteral("ninguno"),
            QStringLiteral("ninguna"), QStringLiteral("nada"), QStringLiteral("aucun"),  QStringLiteral("aucune"),
            QStringLiteral("non"),   QStringLiteral("nenhum"), QStringLiteral("nenhuma"), QStringLiteral("não"),
            QStringLiteral("нет"),   QStringLiteral("ноль"),   QStringLiteral("-"),      QStringLiteral("0 %")};
        QVERIFY2(!none.contains(value.toLower()), qPrintable(locale + QStringLiteral(": ") + line));
    }

private:
    // Glyphs start a little below the top of their line; more for bigger type.
    static int fontSlack(QSize size) { return 4 + qMin(size.width(), size.height()) / 32 / 3; }
};

TESSARA_TEST_MAIN(MeiboAnalysisServiceTest)
#include "test_meibo_analysis_service.moc"
