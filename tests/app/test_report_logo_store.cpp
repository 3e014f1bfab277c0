// The report logo store on real files: the stored copy, the migration of
// configured and legacy logos into the store, safe copies, and the built-in
// fallback.

#include "app/ReportLogoStore.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Saves a 6x4 image of one colour, creating the parent folders first because QImage::save does
// not. Returns the path, or an empty string when saving fails. Tests that must tell two files
// apart pass different colours and read back one pixel.
QString writeImage(const QString& path, Qt::GlobalColor color = Qt::red)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    // The format is given explicitly, so the suffix plays no part: a name ending in .part is still
    // written as PNG.
    return image.save(path, "PNG") ? path : QString();
}

// Puts arbitrary bytes under a name that may claim to be an image, for the cases where the content
// does not decode. Returns an empty string if the file cannot be opened. The local QFile closes,
// and so flushes, when it goes out of scope.
QString writeText(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

}  // namespace

class TestReportLogoStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paths_data();
    void paths();
    void usableImageIsDecidedByContent();
    void storedCopyWinsOverAMissingConfiguredFile();
    void configuredAbsoluteFileIsCopiedIntoTheStore();
    void legacyCopyIsMigratedOnce();
    void nothingUsableGivesOneWarningAndTheBuiltInLogo();
    void copyOntoItselfTouchesNothing();
    void failedCopyKeepsTheOldTarget();
    void commitPartFileInstallsOnlyImages();
    void caseVariantIsAnotherFile();
    void linkInTheStoreIsNeverWrittenThrough();

private:
    // Replaced for each test, so no stored or legacy logo carries over; destroying it deletes the
    // folder with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Only a path: init does not create the folder, so a test that resolves an outside logo into
    // it also needs the store to create it.
    QString m_store;
    QString m_legacy;
};

// Qt Test runs this before each test function and each data row; a failed check here skips that
// test.
void TestReportLogoStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = m_dir->filePath(QStringLiteral("report_assets/logo"));
    m_legacy = m_dir->filePath(QStringLiteral("temp"));
}

void TestReportLogoStore::cleanup()
{
    m_dir.reset();
}

void TestReportLogoStore::paths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("stored");
    QTest::newRow("bare name") << "/data/logo" << "a.png" << "/data/logo/a.png";
    QTest::newRow("path keeps only its name") << "/data/logo" << "/elsewhere/x/b.jpg" << "/data/logo/b.jpg";
    // An empty folder must not give the relative path "a.png", which would point into the current
    // directory.
    QTest::newRow("no folder") << "" << "a.png" << "";
    QTest::newRow("no logo") << "/data/logo" << "" << "";
    // The reference comes from the server: it never names the folder's
    // parent or the folder itself.
    QTest::newRow("parent name") << "/data/logo" << ".." << "";
    QTest::newRow("path ending in the parent") << "/data/logo" << "/elsewhere/.." << "";
    QTest::newRow("folder itself") << "/data/logo" << "." << "";
}

// storePathFor takes the folder first, the other two take the logo first. Both are strings, so
// swapped arguments still compile.
void TestReportLogoStore::paths()
{
    QFETCH(QString, folder);
    QFETCH(QString, logo);
    QFETCH(QString, stored);
    QCOMPARE(ReportLogoStore::storePathFor(folder, logo), stored);
    QCOMPARE(ReportLogoStore::logoFilePath(logo, folder), stored);
    // For "/data/logo/a.png" this expects "/data/logo/a.png.part". The empty case is kept apart,
    // since appending to it would expect a bare ".part".
    QCOMPARE(ReportLogoStore::tempPathFor(logo, folder), stored.isEmpty() ? QString() : stored + ".part");
}

void TestReportLogoStore::usableImageIsDecidedByContent()
{
    const QString png = writeImage(m_dir->filePath("real.png"));
    QVERIFY(ReportLogoStore::isUsableImageFile(png));
    // PNG bytes under another name are still an image.
    QVERIFY(QFile::copy(png, m_dir->filePath("named.txt")));
    QVERIFY(ReportLogoStore::isUsableImageFile(m_dir->filePath("named.txt")));
    QVERIFY(!ReportLogoStore::isUsableImageFile(writeText(m_dir->filePath("fake.png"), "not an image")));
    // A folder exists but has no image data, and the two paths below have nothing to read; each
    // must simply answer false.
    QVERIFY(!ReportLogoStore::isUsableImageFile(m_dir->path()));
    QVERIFY(!ReportLogoStore::isUsableImageFile(m_dir->filePath("missing.png")));
    QVERIFY(!ReportLogoStore::isUsableImageFile(QString()));
}

// The configured path lies in a folder that does not exist, so only its file name, clinic.png, can
// lead to the stored copy. Finding that copy counts as success, hence no warning.
void TestReportLogoStore::storedCopyWinsOverAMissingConfiguredFile()
{
    const QString stored = writeImage(QDir(m_store).filePath("clinic.png"));
    tessara::test::LogCapture capture;
    QCOMPARE(ReportLogoStore::resolveLogoPath(m_dir->filePath("deleted/clinic.png"), m_store, m_legacy), stored);
    QVERIFY(capture.at(QtWarningMsg).isEmpty());
}

void TestReportLogoStore::configuredAbsoluteFileIsCopiedIntoTheStore()
{
    const QString configured = writeImage(m_dir->filePath("pictures/clinic.png"), Qt::green);
    const QString stored = QDir(m_store).filePath("clinic.png");
    QCOMPARE(ReportLogoStore::resolveLogoPath(configured, m_store, m_legacy), stored);
    QVERIFY(ReportLogoStore::isUsableImageFile(stored));
    // Green shows that the configured file's content arrived, not just that some image has the
    // right name.
    QCOMPARE(QImage(stored).pixelColor(0, 0), QColor(Qt::green));
    // The copy survives the configured file.
    QVERIFY(QFile::remove(configured));
    QCOMPARE(ReportLogoStore::resolveLogoPath(configured, m_store, m_legacy), stored);
}

// The legacy file is deleted between the two lookups, so the second answer can only come from the
// copy made by the first.
void TestReportLogoStore::legacyCopyIsMigratedOnce()
{
    writeImage(QDir(m_legacy).filePath("old.png"));
    const QString stored = QDir(m_store).filePath("old.png");
    QCOMPARE(ReportLogoStore::resolveLogoPath("old.png", m_store, m_legacy), stored);
    QVERIFY(ReportLogoStore::isUsableImageFile(stored));
    QVERIFY(QFile::remove(QDir(m_legacy).filePath("old.png")));
    QCOMPARE(ReportLogoStore::resolveLogoPath("old.png", m_store, m_legacy), stored);
}

void TestReportLogoStore::nothingUsableGivesOneWarningAndTheBuiltInLogo()
{
    writeText(QDir(m_legacy).filePath("bad.png"), "garbage");
    tessara::test::LogCapture capture;
    QCOMPARE(ReportLogoStore::resolveLogoPath("bad.png", m_store, m_legacy), QString());
    // The legacy file is found but rejected and the store has nothing; one lookup must still
    // report that only once.
    QCOMPARE(capture.at(QtWarningMsg).size(), 1);
    QVERIFY(capture.at(QtWarningMsg).at(0).startsWith("Configured report logo is unavailable or invalid:"));
    // The rejected file must not reach the store, where its name would match on later lookups.
    QVERIFY(!QFileInfo::exists(QDir(m_store).filePath("bad.png")));

    const QImage fallback = ReportLogoStore::loadLogoImage("bad.png", m_store, m_legacy);
    QVERIFY(!fallback.isNull());
    // QImage equality compares size and pixels, so this identifies the built-in logo itself.
    QCOMPARE(fallback, QImage(QStringLiteral(":/images/logo.png")));
    QCOMPARE(ReportLogoStore::resolveLogoPath(QString(), m_store, m_legacy), QString());
}

void TestReportLogoStore::copyOntoItselfTouchesNothing()
{
    const QString path = writeImage(m_dir->filePath("Same/Logo.png"));
    const QDateTime before = QFileInfo(path).lastModified();
    // The "." makes the target a different string for the same file, so comparing the raw texts
    // would not be enough. Copying onto itself still reports success.
    QVERIFY(ReportLogoStore::copyLogoFile(path, m_dir->filePath("Same/./Logo.png")));
    QCOMPARE(QFileInfo(path).lastModified(), before);
    QVERIFY(ReportLogoStore::isSamePath(path, m_dir->filePath("Same/../Same/Logo.png")));
}

void TestReportLogoStore::failedCopyKeepsTheOldTarget()
{
    const QString target = writeImage(QDir(m_store).filePath("t.png"), Qt::blue);
    const QString bad = writeText(m_dir->filePath("bad.png"), "garbage");
    // The source is checked before the target is given up: the blue image has to outlive a source
    // that does not decode.
    QVERIFY(!ReportLogoStore::copyLogoFile(bad, target));
    QCOMPARE(QImage(target).pixelColor(0, 0), QColor(Qt::blue));
    QVERIFY(!ReportLogoStore::copyLogoFile(writeImage(m_dir->filePath("s.png")), QString()));
    // A migration that cannot copy falls back to the source.
    const QString source = writeImage(m_dir->filePath("src.png"));
    // No folder can be created under /proc, so the copy fails although the source is a good image.
    // Returning the source keeps the logo usable.
    QCOMPARE(ReportLogoStore::migrateIntoStore(source, QStringLiteral("/proc/no-such/t.png")), source);
    // An unusable source gives an empty path, neither the source nor the good image already at the
    // target.
    QCOMPARE(ReportLogoStore::migrateIntoStore(bad, target), QString());
}

void TestReportLogoStore::commitPartFileInstallsOnlyImages()
{
    const QString part = ReportLogoStore::tempPathFor("hospital-logo-1.png", m_store);
    writeImage(part);
    QVERIFY(ReportLogoStore::commitPartFile(part, "hospital-logo-1.png", m_store));
    QVERIFY(!QFileInfo::exists(part));
    QVERIFY(ReportLogoStore::isUsableImageFile(QDir(m_store).filePath("hospital-logo-1.png")));

    const QString broken = ReportLogoStore::tempPathFor("hospital-logo-2.png", m_store);
    writeText(broken, "half a download");
    QVERIFY(!ReportLogoStore::commitPartFile(broken, "hospital-logo-2.png", m_store));
    // A rejected download stays where it is and the final name does not appear; only a successful
    // commit removes the part file.
    QVERIFY(QFileInfo::exists(broken));
    QVERIFY(!QFileInfo::exists(QDir(m_store).filePath("hospital-logo-2.png")));
}

// Needs a case-sensitive file system; elsewhere both names would open one file and the checks
// would not hold.
void TestReportLogoStore::caseVariantIsAnotherFile()
{
    // Two names that differ in case are two files here: the copy is made.
    const QString source = writeImage(m_dir->filePath("Same/Logo.png"), Qt::green);
    const QString target = m_dir->filePath("Same/logo.png");
    QVERIFY(!ReportLogoStore::isSamePath(source, target));
    QVERIFY(ReportLogoStore::copyLogoFile(source, target));
    QVERIFY(ReportLogoStore::isUsableImageFile(target));
    QCOMPARE(QImage(target).pixelColor(0, 0), QColor(Qt::green));

    // A legacy folder whose name differs from the store's only in case is
    // another folder: its logo is copied into the store.
    const QString legacy = m_dir->filePath("Report_Assets/logo");
    writeImage(QDir(legacy).filePath("case.png"), Qt::blue);
    const QString stored = QDir(m_store).filePath("case.png");
    QCOMPARE(ReportLogoStore::resolveLogoPath("case.png", m_store, legacy), stored);
    QVERIFY(ReportLogoStore::isUsableImageFile(stored));
}

void TestReportLogoStore::linkInTheStoreIsNeverWrittenThrough()
{
    // A link planted in the store under the logo's name leads to a file
    // elsewhere: it is neither used nor written through.
    const QString elsewhere = writeImage(m_dir->filePath("elsewhere/victim.png"), Qt::blue);
    // A link can only be created in an existing folder, and nothing has made the store yet.
    QVERIFY(QDir().mkpath(m_store));
    const QString planted = QDir(m_store).filePath("planted.png");
    QVERIFY(QFile::link(elsewhere, planted));
    // With a link under the name, the path functions return an empty string, the same answer as
    // for a name they refuse.
    QCOMPARE(ReportLogoStore::storePathFor(m_store, "planted.png"), QString());
    QCOMPARE(ReportLogoStore::tempPathFor("planted.png", m_store), QString());

    const QString source = writeImage(m_dir->filePath("new/planted.png"), Qt::red);
    QVERIFY(!ReportLogoStore::copyLogoFile(source, planted));
    QVERIFY(!ReportLogoStore::commitPartFile(source, "planted.png", m_store));
    // The store cannot take this name, so the configured file itself is returned and the logo
    // still shows.
    QCOMPARE(ReportLogoStore::resolveLogoPath(source, m_store, m_legacy), source);
    // The source is red, so blue here proves that nothing was written through the link; the next
    // check proves that the link was not replaced either.
    QCOMPARE(QImage(elsewhere).pixelColor(0, 0), QColor(Qt::blue));
    QVERIFY(QFileInfo(planted).isSymLink());
}

TESSARA_TEST_MAIN(TestReportLogoStore)
#include "test_report_logo_store.moc"
