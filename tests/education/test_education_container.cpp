/*
 * Checks the container format of education files and the PDF reader on inputs built in memory.
 * Seeded random bytes are packed, then unpacked whole, read from a file or read piecewise through
 * the decrypting device, and each way must give back the same plain bytes. Damaged or foreign
 * input must come out empty or be refused. The PDFs are written by hand with one page per
 * requested size, so the layout, rendering and reuse tests can choose page counts and sizes
 * freely. The tests share one temporary directory, and each uses file names of its own there.
 */
#include "modules/education/EducationContainer.h"
#include "modules/education/EducationPdfDocument.h"

#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// A minimal PDF with one empty page per size, in points.
QByteArray makePdf(const QList<QSizeF>& pages)
{
    // Holds the object bodies in number order, since the index plus one becomes the object number:
    // 1 is the catalog, 2 the page tree, and page i is 3 + i. Two pages thus give the kids "3 0 R
    // 4 0 R ". Another object put before the pages would shift these references.
    QList<QByteArray> objects;
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(3 + i) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";
    for (const QSizeF& size : pages)
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(size.width(), 'f', 2) + " "
                + QByteArray::number(size.height(), 'f', 2) + "] >>";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, because the cross-reference table needs the
        // position of its first byte.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count includes the free entry 0 that opens the table: three pages make five objects and
    // "0 6".
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // An entry has to be exactly 20 bytes long, as readers find entries by multiplication. The
    // zero padding to ten digits and the space before the line break keep that length.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QList<QSizeF> deck(int pages, const QSizeF& size = QSizeF(960.4, 540))
{
    return QList<QSizeF>(pages, size);
}

}  // namespace

class TestEducationContainer : public QObject
{
    Q_OBJECT

private slots:
    void packUnpackRoundTrip();
    void damagedContainersUnpackEmpty_data();
    void damagedContainersUnpackEmpty();
    void scrambleIsItsOwnInverseWithA32ByteKey();
    void rangeScrambleMatchesWholeScramble();
    void deviceReadsSevenBytePiecesFrom30();
    void deviceSeekBounds();
    void deviceRefusesForeignFiles_data();
    void deviceRefusesForeignFiles();
    void pdfTemplateLayout_data();
    void pdfTemplateLayout();
    void pdfRenderSize();
    void pdfPageWithoutBackgroundIsWhitePaper();
    void pdfWithoutPagesFailsToLoad();
    void perThreadDocumentIsReused();

private:
    // Shared by the test functions and removed together with the test object.
    QTemporaryDir m_dir;
};

void TestEducationContainer::packUnpackRoundTrip()
{
    const QByteArray plain = randomBytes(1000, 1);
    const QByteArray container = packEducationContainer(plain);
    // The 36 bytes are the four of the code "PE01" and the 32 of the SHA-256 digest, so 1000 plain
    // bytes make 1036 and the payload starts at offset 36. The digest is taken over the plain
    // bytes, not over the scrambled ones.
    QCOMPARE(container.size(), plain.size() + 36);
    QVERIFY(container.startsWith("PE01"));
    QCOMPARE(container.mid(4, 32), QCryptographicHash::hash(plain, QCryptographicHash::Sha256));
    QVERIFY2(container.mid(36) != plain, "the payload rests scrambled");
    QCOMPARE(unpackEducationContainer(container), plain);
    QVERIFY(isEducationContainer(container));
    // Files are read in slices of 256 KiB: one payload across several.
    const QByteArray large = randomBytes(600 * 1024 + 7, 11);
    // The payload of 614407 bytes fills two slices of 262144 and leaves 90119, so the last read is
    // a partial one.
    const QString path = m_dir.filePath(QStringLiteral("large"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(packEducationContainer(large));
    // Closing writes out what QFile still buffers; the reader opens the file by its path and would
    // otherwise miss the end.
    file.close();
    QCOMPARE(readEducationContainerFile(path), large);
    QCOMPARE(unpackEducationContainer(packEducationContainer(large)), large);
    QVERIFY(readEducationContainerFile(m_dir.filePath(QStringLiteral("absent"))).isEmpty());
    QVERIFY(!isEducationContainer(QByteArray("PE0")));
}

// The offsets pick one region each: 3 is the last byte of the code, 10 lies in the digest (4 to
// 35) and 200 in the payload (from 36). Flipping a single bit in the digest or the payload must be
// enough to lose the whole content.
void TestEducationContainer::damagedContainersUnpackEmpty_data()
{
    QTest::addColumn<QByteArray>("container");
    const QByteArray good = packEducationContainer(randomBytes(300, 2));
    QByteArray payloadByte = good;
    payloadByte[200] = char(payloadByte.at(200) ^ 0x01);
    QByteArray digestByte = good;
    digestByte[10] = char(digestByte.at(10) ^ 0x80);
    QByteArray code = good;
    code[3] = '2';
    QTest::newRow("changed payload byte") << payloadByte;
    QTest::newRow("changed digest byte") << digestByte;
    QTest::newRow("other code") << code;
    // One byte short of a complete header, the longest input that can be refused by length alone.
    QTest::newRow("35 bytes") << good.left(35);
    QTest::newRow("cut payload") << good.left(good.size() - 1);
    QTest::newRow("plain file") << randomBytes(300, 3);
    // This container is intact, but its content is empty, so a caller can't tell it from a damaged
    // one by the result.
    QTest::newRow("36 bytes of empty data") << packEducationContainer(QByteArray());
}

void TestEducationContainer::damagedContainersUnpackEmpty()
{
    QFETCH(QByteArray, container);
    QVERIFY(unpackEducationContainer(container).isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("damaged"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(container);
    file.close();
    // The file reader must agree with the in-memory one for each kind of damage, and must not
    // return the part it had read before the mismatch showed.
    QVERIFY(readEducationContainerFile(path).isEmpty());
}

void TestEducationContainer::scrambleIsItsOwnInverseWithA32ByteKey()
{
    // A hundred bytes cover the 32-byte key three times, so its second and third rounds can be
    // compared with the first.
    const QByteArray zeros(100, '\0');
    const QByteArray key = scrambleEducationBytes(zeros);  // zeros show the key
    QCOMPARE(key.mid(32, 32), key.left(32));
    QCOMPARE(key.mid(64, 32), key.left(32));
    // The key is 29 printable characters filled up with three zero bytes. Files already written
    // depend on this form and on the period of 32, so a change to either would make them
    // unreadable.
    QCOMPARE(key.mid(29, 3), QByteArray(3, '\0'));
    for (int i = 0; i < 29; ++i)
        QVERIFY(key.at(i) >= 0x20 && key.at(i) < 0x7F);
    const QByteArray plain = randomBytes(777, 4);
    QCOMPARE(scrambleEducationBytes(scrambleEducationBytes(plain)), plain);
}

void TestEducationContainer::rangeScrambleMatchesWholeScramble()
{
    const QByteArray plain = randomBytes(500, 5);
    const QByteArray whole = scrambleEducationBytes(plain);
    // The starts lie on and around the key boundary at 32, and 257 is one past the eighth round.
    // The third argument sets the place in the key: a slice from 33 begins with key byte 1, not 0.
    for (const int start : {0, 1, 31, 32, 33, 100, 257}) {
        QByteArray slice = plain.mid(start, 123);
        scrambleEducationRange(slice.data(), qint32(slice.size()), start);
        QCOMPARE(slice, whole.mid(start, 123));
    }
    QByteArray untouched = plain.left(10);
    // An empty length, a negative start and a null pointer are accepted and change nothing.
    scrambleEducationRange(untouched.data(), 0, 0);
    scrambleEducationRange(untouched.data(), 10, -1);
    scrambleEducationRange(nullptr, 10, 0);
    QCOMPARE(untouched, plain.left(10));
}

void TestEducationContainer::deviceReadsSevenBytePiecesFrom30()
{
    const QByteArray plain = randomBytes(1000, 6);
    const QString path = m_dir.filePath(QStringLiteral("pieces"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(packEducationContainer(plain));
    file.close();

    EducationDecryptingDevice device(path);
    QVERIFY(device.openContainer());
    QCOMPARE(device.size(), qint64(plain.size()));
    QVERIFY(!device.isSequential());
    // Positions and size count plain bytes, without the 36 of the header. From 30 the first piece
    // covers 30 to 36 and so crosses the key boundary at 32. The remaining 970 bytes make 138 full
    // pieces and one of 4, and the empty read after that ends the loop.
    QVERIFY(device.seek(30));
    QByteArray read;
    for (;;) {
        const QByteArray piece = device.read(7);
        if (piece.isEmpty())
            break;
        QVERIFY(piece.size() <= 7);
        read += piece;
    }
    QCOMPARE(read, unpackEducationContainer(packEducationContainer(plain)).mid(30));
    // The device is for reading, so a write fails with -1.
    QCOMPARE(device.write("x", 1), qint64(-1));
}

void TestEducationContainer::deviceSeekBounds()
{
    const QByteArray plain = randomBytes(64, 7);
    const QString path = m_dir.filePath(QStringLiteral("bounds"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(packEducationContainer(plain));
    file.close();

    EducationDecryptingDevice device(path);
    QVERIFY(device.openContainer());
    // With 64 bytes, position 64 is the end and a valid target, where a read gives 0 bytes, not an
    // error. Position 65 is refused. The seek to 63 after the two refused ones shows that the
    // device stays usable and still delivers the last byte.
    QVERIFY(device.seek(64));
    char byte = 0;
    QCOMPARE(device.read(&byte, 1), qint64(0));
    QVERIFY(!device.seek(65));
    QVERIFY(!device.seek(-1));
    QVERIFY(device.seek(63));
    QCOMPARE(device.read(&byte, 1), qint64(1));
    QCOMPARE(byte, plain.at(63));
}

void TestEducationContainer::deviceRefusesForeignFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("create");
    QTest::newRow("missing") << QByteArray() << false;
    // Ten bytes pack into 46; cut to 35, the file starts with the right code but lacks a full
    // header.
    QTest::newRow("35 bytes") << packEducationContainer(randomBytes(10, 8)).left(35) << true;
    // Long enough for a header, so the missing code is what refuses it.
    QTest::newRow("no code") << randomBytes(100, 9) << true;
}

void TestEducationContainer::deviceRefusesForeignFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, create);
    // The row name in the path keeps the rows apart, so "missing" can't find a file that another
    // row wrote.
    const QString path = m_dir.filePath(QStringLiteral("foreign-%1").arg(QTest::currentDataTag()));
    if (create) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    EducationDecryptingDevice device(path);
    QVERIFY(!device.openContainer());
    QVERIFY(!device.isOpen());
    QCOMPARE(device.size(), qint64(0));
}

// The layout asks for exactly 11 pages, so 10 and 12 fail, and allows a small deviation in width:
// 960.4 passes and 961 doesn't.
void TestEducationContainer::pdfTemplateLayout_data()
{
    QTest::addColumn<QList<QSizeF>>("pages");
    QTest::addColumn<bool>("layout");
    QTest::newRow("11 pages of 960.4 x 540") << deck(11) << true;
    QList<QSizeF> wide = deck(11);
    // The odd page is the sixth, so a check that looked at the first page alone would not notice
    // it.
    wide[5] = QSizeF(961, 540);
    QTest::newRow("one page 961 wide") << wide << false;
    QTest::newRow("12 pages") << deck(12) << false;
    QTest::newRow("10 pages") << deck(10) << false;
}

void TestEducationContainer::pdfTemplateLayout()
{
    QFETCH(QList<QSizeF>, pages);
    QFETCH(bool, layout);
    EducationPdfDocument document;
    QVERIFY(document.load(makePdf(pages)));
    // Loading succeeds for each row; a different layout is no load error, just a false answer from
    // the layout check.
    QCOMPARE(document.pageCount(), int(pages.size()));
    QCOMPARE(document.isPhotoTemplateLayout(), layout);
}

void TestEducationContainer::pdfRenderSize()
{
    EducationPdfDocument document;
    QVERIFY(document.load(makePdf({QSizeF(595, 842), QSizeF(960, 540)})));
    // The page is fitted into the box with its proportions kept. Height is the limit here: 1080 /
    // 842 is about 1.283, and 595 times that gives 763.
    QCOMPARE(document.renderPage(0, QSize(1920, 1080)).size(), QSize(763, 1080));
    // An empty size is no error: the 960 x 540 page comes out at 1920 x 1080.
    QCOMPARE(document.renderPage(1, QSize()).size(), QSize(1920, 1080));
    QVERIFY(document.renderPage(2, QSize(1920, 1080)).isNull());
    QVERIFY(document.renderPage(-1, QSize(1920, 1080)).isNull());
}

// A page that paints no background of its own is shown as white paper,
// never as the transparent ground the renderer leaves (black in the viewer).
void TestEducationContainer::pdfPageWithoutBackgroundIsWhitePaper()
{
    EducationPdfDocument document;
    QVERIFY(document.load(makePdf({QSizeF(960, 540)})));
    const QImage page = document.renderPage(0, QSize(480, 270));
    QCOMPARE(page.size(), QSize(480, 270));
    for (const QPoint& point : {QPoint(0, 0), QPoint(240, 135), QPoint(479, 269)})
        QCOMPARE(page.pixelColor(point), QColor(Qt::white));
}

void TestEducationContainer::pdfWithoutPagesFailsToLoad()
{
    EducationPdfDocument document;
    QVERIFY(document.load(makePdf(deck(2))));
    // The file is well formed but its page tree is empty, so the lack of pages is the reason for
    // the refusal. The failed load also drops the two pages loaded before, hence a count of 0 and
    // a null image afterwards.
    QVERIFY(!document.load(makePdf({})));
    QCOMPARE(document.pageCount(), 0);
    QVERIFY(document.renderPage(0, QSize(100, 100)).isNull());
    QVERIFY(!document.load(QByteArray("not a pdf")));
    QVERIFY(!document.load(QByteArray()));
}

void TestEducationContainer::perThreadDocumentIsReused()
{
    const QByteArray first = makePdf(deck(3));
    const QByteArray second = makePdf(deck(4));
    EducationPdfDocument* a = educationPdfDocumentForThread(first);
    QVERIFY(a);
    QCOMPARE(a->pageCount(), 3);
    // Asking again with a copy of the same bytes must give the same object, which spares the
    // thread another parse.
    QCOMPARE(educationPdfDocumentForThread(QByteArray(first)), a);
    QCOMPARE(educationPdfDocumentForThread(second)->pageCount(), 4);
    QVERIFY(!educationPdfDocumentForThread(QByteArray("broken")));
    QVERIFY(!educationPdfDocumentForThread(QByteArray()));
    // Another thread has a document of its own.
    EducationPdfDocument* other = nullptr;
    int otherPages = 0;
    // The thread notes its results in locals and checks nothing itself, since a failing QVERIFY
    // would merely return from the lambda. Reading them is sound once wait() has returned.
    QThread* thread = QThread::create([&] {
        other = educationPdfDocumentForThread(first);
        otherPages = other ? other->pageCount() : -1;
    });
    thread->start();
    QVERIFY(thread->wait(10000));
    delete thread;
    QVERIFY(other != nullptr);
    // The pointer is compared but not followed, as the thread it belonged to has ended; that is
    // why the page count was taken inside the thread.
    QVERIFY(other != a);
    QCOMPARE(otherPages, 3);
}

TESSARA_TEST_MAIN(TestEducationContainer)
#include "test_education_container.moc"
