// The one check that a path from a row, a server or a device stays below a
// root folder, on real folders with real symbolic links.

#include "platform/PathContainment.h"

#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Checks two questions against a folder tree that is built anew for each table row: whether a path
// stays below the root judged by its text, and whether it still does once links and file types on
// disk are considered. In each row where the text check refuses, the disk check refuses too.
class TestPathContainment : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void containment_data();
    void containment();
    void caseVariantsAreOtherFiles();

private:
    // Owns the tree: destroying it deletes the folder and all that init() put there.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_base;
    QString m_root;
};

// Qt Test calls this before each test function and each data row, so no row sees what another left
// behind.
void TestPathContainment::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_base = m_dir->path();
    m_root = m_base + "/root";
    // root/
    //   media/a.jpg             a file
    //   file.jpg                a plain file, not a folder
    //   out -> ../outside       a linked folder leading out
    //   in -> media             a linked folder that stays inside
    //   dangling -> ../missing  a link to nothing
    //   a-link.jpg -> media/a.jpg
    // outside/secret.jpg
    // rootlink -> root
    QVERIFY(QDir().mkpath(m_root + "/media"));
    QVERIFY(QDir().mkpath(m_base + "/outside"));
    for (const QString& file : {m_root + "/media/a.jpg", m_root + "/file.jpg", m_base + "/outside/secret.jpg"}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The first argument is the target, the second the link to make.
    QVERIFY(QFile::link(m_base + "/outside", m_root + "/out"));
    QVERIFY(QFile::link(m_root + "/media", m_root + "/in"));
    // The target is missing on purpose; a symbolic link can be made without it.
    QVERIFY(QFile::link(m_base + "/missing", m_root + "/dangling"));
    QVERIFY(QFile::link(m_root + "/media/a.jpg", m_root + "/a-link.jpg"));
    QVERIFY(QFile::link(m_root, m_base + "/rootlink"));
}

void TestPathContainment::cleanup()
{
    m_dir.reset();
}

// The rows form three groups: accepted by both checks, refused by both, and accepted as text but
// refused on disk. The last group is what the disk check adds.
void TestPathContainment::containment_data()
{
    // "@" stands for the temporary base folder, so absolute cases can be
    // written in the table.
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("lexical");
    QTest::addColumn<bool>("inside");

    QTest::newRow("file below the root") << "@/root" << "media/a.jpg" << true << true;
    QTest::newRow("folders not made yet") << "@/root" << "media/new/deeper/b.jpg" << true << true;
    QTest::newRow("absolute below the root") << "@/root" << "@/root/media/a.jpg" << true << true;
    // The C++ literal stands for media\a.jpg; a backslash separates folders here as a slash does.
    QTest::newRow("backslash separators") << "@/root" << "media\\a.jpg" << true << true;
    // The root itself may be a link, since it is resolved before the path is compared with it.
    QTest::newRow("root reached through a link") << "@/rootlink" << "media/a.jpg" << true << true;
    QTest::newRow("linked folder staying inside") << "@/root" << "in/a.jpg" << true << true;

    QTest::newRow("empty") << "@/root" << "" << false << false;
    QTest::newRow("the root itself") << "@/root" << "." << false << false;
    QTest::newRow("the root itself, absolute") << "@/root" << "@/root" << false << false;
    QTest::newRow("parent segment leaving") << "@/root" << "../outside/secret.jpg" << false << false;
    // Would come out as root/file.jpg, inside the root, but a ".." segment is refused even then.
    QTest::newRow("parent segment staying inside") << "@/root" << "media/../file.jpg" << false << false;
    QTest::newRow("parent segment with backslashes") << "@/root" << "media\\..\\..\\x.jpg" << false << false;
    QTest::newRow("absolute outside") << "@/root" << "@/outside/secret.jpg" << false << false;
    QTest::newRow("absolute elsewhere") << "@/root" << "/etc/passwd" << false << false;
    // "rootlink" begins with "root", so comparing bare prefixes would let it pass; whole segments
    // must match. That the link leads back to the root does not help.
    QTest::newRow("sibling sharing the prefix") << "@/root" << "@/rootlink/media/a.jpg" << false << false;
    QTest::newRow("case variant of the root, absolute") << "@/root" << "@/ROOT/media/a.jpg" << false << false;
    QTest::newRow("case variant of the root, relative") << "@/root" << "../Root/sub/a.jpg" << false << false;

    QTest::newRow("linked folder leading out") << "@/root" << "out/secret.jpg" << true << false;
    // Neither new nor deeper exists, so the answer has to come from the nearest part that does,
    // the link out, which leads to the outside folder.
    QTest::newRow("new folders below a link leading out") << "@/root" << "out/new/deeper/x.jpg" << true << false;
    QTest::newRow("dangling link on the way") << "@/root" << "dangling/x.jpg" << true << false;
    // The target lies inside the root, yet a link as the last segment is refused. In "in/a.jpg"
    // above the link is a folder on the way and passes.
    QTest::newRow("the path is a link") << "@/root" << "a-link.jpg" << true << false;
    QTest::newRow("a file on the way") << "@/root" << "file.jpg/x.jpg" << true << false;
    // The text check does not need the root on disk; the other one does.
    QTest::newRow("root that does not exist") << "@/nowhere" << "x.jpg" << true << false;
}

void TestPathContainment::containment()
{
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(bool, lexical);
    QFETCH(bool, inside);
    // With a base of /tmp/x, "@/root" becomes /tmp/x/root. Paths without "@" stay relative and are
    // taken from the root.
    root.replace("@", m_base);
    path.replace("@", m_base);
    QCOMPARE(platform::isLexicallyInsideRoot(root, path), lexical);
    QCOMPARE(platform::isInsideRoot(root, path), inside);
    // Asking creates nothing.
    QVERIFY(!QFileInfo::exists(m_base + "/outside/new"));
    QVERIFY(!QFileInfo::exists(m_root + "/media/new"));
}

void TestPathContainment::caseVariantsAreOtherFiles()
{
    // File names are exact here: another case is another file.
    QCOMPARE(platform::fileNameCaseSensitivity(), Qt::CaseSensitive);
    QVERIFY(!platform::isSameFilePath(m_root + "/media/a.jpg", m_root + "/media/A.jpg"));
    // Neither file exists, so the answer rests on the names alone; above, one of the two does.
    QVERIFY(!platform::isSameFilePath(m_root + "/new.jpg", m_root + "/NEW.jpg"));
    QVERIFY(platform::isSameFilePath(m_root + "/media/a.jpg", m_root + "/media/../media/./a.jpg"));
    QVERIFY(platform::isSameFilePath(m_root + "/media/a.jpg", m_root + "/a-link.jpg"));
    // new.jpg does not exist, so its folder decides: rootlink/../root comes out as the root
    // folder, and the same name below it is the same file.
    QVERIFY(platform::isSameFilePath(m_root + "/new.jpg", m_base + "/rootlink/../root/new.jpg"));
}

TESSARA_TEST_MAIN(TestPathContainment)
#include "test_path_containment.moc"
