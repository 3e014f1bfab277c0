/*
 * Tests YamlConfigFile with real files, comparing both the values it returns and the exact text it
 * writes. Saving works in two ways: a loaded file gets the line of the changed key rewritten and
 * keeps the rest, while a document built from nothing is written whole. A refused save returns
 * false, sets lastError() and leaves the existing file as it was. The tests create the files they
 * load and build their own objects, so they do not depend on order.
 */
#include "app/utils/YamlConfigFile.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// Returns an empty string when the file cannot be opened, so a comparison with expected text
// fails.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Replaces any earlier content, which lets data rows share one file name. The file closes on
// return, so the text is on disk before load() reads it. A failed QVERIFY returns only from this
// helper.
void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(text.toUtf8());
}

// Holds what a rewrite could lose: comments, a blank line and uneven spacing. The dsn also
// contains /old/storage, so a patch that searched for the old value instead of the key would
// damage it.
const char kServerConfig[] =
    "# QuorServer configuration\n"
    "server:\n"
    "  port: 1234   # listening port\n"
    "\n"
    "  path: /old/storage # where the data lives\n"
    "database:\n"
    "  dsn: sqlite:///old/storage/quor.db\n"
    "# trailing comment\n";
}  // namespace

class TestYamlConfigFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void getBeforeLoadReturnsTheDefault()
    {
        YamlConfigFile yaml;
        QCOMPARE(yaml.get("server.path", "fallback"), QStringLiteral("fallback"));
        QVERIFY(!yaml.has("server.path"));
    }

    void loadFailures()
    {
        // One object is used for all three failures, so each load must replace the error of the
        // one before.
        YamlConfigFile yaml;
        QVERIFY(!yaml.load(m_dir.filePath("missing.yaml")));
        QCOMPARE(yaml.lastError(), QStringLiteral("Cannot open file: %1").arg(m_dir.filePath("missing.yaml")));
        writeFile(m_dir.filePath("empty.yaml"), "");
        QVERIFY(!yaml.load(m_dir.filePath("empty.yaml")));
        QCOMPARE(yaml.lastError(), QStringLiteral("File is empty"));
        // The bracket opens a list that is never closed. Only the start of the message is
        // compared, as the rest depends on the parser.
        writeFile(m_dir.filePath("broken.yaml"), "server: [unclosed\n  path: x\n");
        QVERIFY(!yaml.load(m_dir.filePath("broken.yaml")));
        QVERIFY(yaml.lastError().startsWith("YAML parse error: "));
    }

    void getFollowsDottedKeys()
    {
        const QString path = m_dir.filePath("get.yaml");
        // Adds a top-level key with a dot in its own name. There is no map called top, so finding
        // its value proves that the literal name is tried as well as the nested path.
        writeFile(path, QString::fromLatin1(kServerConfig) + "\"top.level\": literal\n");
        YamlConfigFile yaml;
        QVERIFY(yaml.load(path));
        QCOMPARE(yaml.get("server.path"), QStringLiteral("/old/storage"));
        QCOMPARE(yaml.get("server.port"), QStringLiteral("1234"));
        QVERIFY(yaml.has("database.dsn"));
        QVERIFY(!yaml.has("database.user"));
        // A key that names a map is no scalar.
        QCOMPARE(yaml.get("server", "d"), QStringLiteral("d"));
        QCOMPARE(yaml.get("top.level"), QStringLiteral("literal"));
        // Looking up must not add the missing entries to the document.
        QVERIFY(!yaml.has("database.user"));
        QCOMPARE(yaml.get("server.path"), QStringLiteral("/old/storage"));
    }

    void setPatchesOnlyItsLine()
    {
        const QString path = m_dir.filePath("patch.yaml");
        writeFile(path, kServerConfig);
        YamlConfigFile yaml;
        QVERIFY(yaml.load(path));
        QVERIFY(yaml.set("server.path", "/srv/quor data"));
        QVERIFY(yaml.save(path));
        // The indent stays and the new value is quoted because of its blank. The comment on that
        // line goes with the old value; all other text must be identical.
        QCOMPARE(readFile(path), QString::fromLatin1(kServerConfig)
                                     .replace("  path: /old/storage # where the data lives",
                                              "  path: \"/srv/quor data\""));
        QCOMPARE(yaml.get("server.path"), QStringLiteral("/srv/quor data"));

        // A fresh object reads the file, so the value cannot come from the memory of the one that
        // saved it.
        YamlConfigFile again;
        QVERIFY(again.load(path));
        QCOMPARE(again.get("server.path"), QStringLiteral("/srv/quor data"));
        QCOMPARE(again.get("database.dsn"), QStringLiteral("sqlite:///old/storage/quor.db"));
    }

    void literalDottedKeyIsPatchedFirst()
    {
        const QString path = m_dir.filePath("literal.yaml");
        // Both forms of the key are present. The literal one at the top changes and the nested /b
        // stays.
        writeFile(path, "server.path: /a\nserver:\n  path: /b\n");
        YamlConfigFile yaml;
        QVERIFY(yaml.load(path));
        QVERIFY(yaml.set("server.path", "/c"));
        QVERIFY(yaml.save(path));
        QCOMPARE(readFile(path), QStringLiteral("server.path: /c\nserver:\n  path: /b\n"));
    }

    void commentOnlyValueOpensANestedMap()
    {
        const QString path = m_dir.filePath("nested.yaml");
        // Nothing but a comment follows "server:", so it must count as a map and not as a value.
        // The top-level path must not be taken for server.path, and the indent of four blanks is
        // kept.
        writeFile(path, "path: top\nserver: # the server block\n    path: /x\n");
        YamlConfigFile yaml;
        QVERIFY(yaml.load(path));
        QVERIFY(yaml.set("server.path", "/y"));
        QVERIFY(yaml.save(path));
        QCOMPARE(readFile(path), QStringLiteral("path: top\nserver: # the server block\n    path: /y\n"));
    }

    // A save that finds no line to patch, or only one that is not the entry
    // set() changed (its value would not read back), leaves the file as it is.
    void unpatchableSaveLeavesTheFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("error");
        // No line fits this key, which gives "Cannot locate". The two rows below have a line that
        // looks right but is the wrong one, which gives "Cannot patch".
        QTest::newRow("key in neither form") << QString::fromLatin1(kServerConfig) << "storage.root"
                                             << "Cannot locate YAML key: storage.root";
        QTest::newRow("block written twice, key in the second")
            << "server:\n  port: 1\nserver:\n  path: /data/quor\n" << "server.path"
            << "Cannot patch YAML key: server.path";
        // The line under a reads like the literal key but is not at the top level; patching it
        // would change an entry of a.
        QTest::newRow("dotted name inside another map") << "a:\n  server.path: /x\nserver:\n  path: /b\n"
                                                        << "server.path" << "Cannot patch YAML key: server.path";
    }
    void unpatchableSaveLeavesTheFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, error);
        const QString path = m_dir.filePath("unpatchable.yaml");
        writeFile(path, text);
        YamlConfigFile yaml;
        QVERIFY(yaml.load(path));
        // set() succeeds in memory for all rows, so only the result of save() tells a caller that
        // the change did not reach the file.
        QVERIFY(yaml.set(key, "/srv/new"));
        QVERIFY(!yaml.save(path));
        QCOMPARE(yaml.lastError(), error);
        QCOMPARE(readFile(path), text);
    }

    void newDocumentIsEmittedWhole()
    {
        const QString path = m_dir.filePath("new.yaml");
        YamlConfigFile yaml;
        // Without a load, the first set() creates the server map and the second adds to it.
        QVERIFY(yaml.set("server.path", "/srv/quor"));
        QVERIFY(yaml.set("server.port", "1234"));
        QVERIFY(yaml.save(path));
        YamlConfigFile read;
        QVERIFY(read.load(path));
        QCOMPARE(read.get("server.path"), QStringLiteral("/srv/quor"));
        QCOMPARE(read.get("server.port"), QStringLiteral("1234"));
        // Missing folders are not created; the save fails instead.
        QVERIFY(!yaml.save(m_dir.filePath("no/such/folder/x.yaml")));
        QVERIFY(yaml.lastError().startsWith("Cannot write to file: "));
    }

    // A full disk: the save fails and the file keeps what it held, rather
    // than an empty file taking its place; with room again it is saved.
    void fullDiskLeavesTheFileAsItWas()
    {
        tessara::test::SmallDisk disk(1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        const QString path = disk.path() + QStringLiteral("/app.yaml");
        writeFile(path, kServerConfig);
        YamlConfigFile yaml;
        QVERIFY(yaml.load(path));
        QVERIFY(yaml.set("server.path", "/srv/quor"));
        // The disk is filled after the load and the change, so that the save is the only step that
        // meets it.
        QVERIFY(disk.fill(0));
        QVERIFY(!yaml.save(path));
        QCOMPARE(readFile(path), QString::fromLatin1(kServerConfig));
        QVERIFY(disk.release());
        // The same object saves again without another set(), so a failed save must keep the
        // change.
        QVERIFY2(yaml.save(path), qPrintable(yaml.lastError()));
        YamlConfigFile again;
        QVERIFY(again.load(path));
        QCOMPARE(again.get("server.path"), QStringLiteral("/srv/quor"));
    }

    void valuesRoundTripUnchanged_data()
    {
        // Most of these would be read as something else if written bare: "#" after a blank starts
        // a comment, & and * mark anchors and aliases, and yes, null or ~ can turn into a boolean
        // or null.
        QTest::addColumn<QString>("value");
        QTest::newRow("windows path") << "C:\\Program Files\\Quor\\data";
        QTest::newRow("backslashes only") << "C:\\data\\x";
        // Inside double quotes a single backslash at the end would escape the closing quote, so it
        // has to be doubled.
        QTest::newRow("trailing backslash") << "D:\\";
        QTest::newRow("spaces") << "/srv/my quor data";
        QTest::newRow("hash") << "/srv/a#b";
        QTest::newRow("hash after blank") << "/srv/a #b";
        QTest::newRow("anchor") << "&anchor";
        QTest::newRow("alias") << "*alias";
        QTest::newRow("tag") << "!tag";
        QTest::newRow("at") << "@home";
        QTest::newRow("yes") << "yes";
        QTest::newRow("No") << "No";
        QTest::newRow("null") << "null";
        QTest::newRow("tilde") << "~";
        QTest::newRow("true") << "true";
        QTest::newRow("quote inside") << "say \"hi\": now";
        QTest::newRow("colon") << "host:1234";
        QTest::newRow("brackets") << "[a]{b}";
        QTest::newRow("empty") << "";
        QTest::newRow("dash") << "- item";
        QTest::newRow("plain") << "/srv/quor";
        QTest::newRow("unicode") << "/数据/квота";
    }
    void valuesRoundTripUnchanged()
    {
        QFETCH(QString, value);
        const QString path = m_dir.filePath("roundtrip.yaml");
        // The path has neighbours on both sides, so damage above or below the patched line shows.
        writeFile(path, "# keep me\nserver:\n  path: /old\n  port: 1234\n");
        YamlConfigFile yaml;
        QVERIFY(yaml.load(path));
        QVERIFY(yaml.set("server.path", value));
        QVERIFY2(yaml.save(path), qPrintable(yaml.lastError()));
        YamlConfigFile read;
        QVERIFY2(read.load(path), qPrintable(read.lastError()));
        // The default differs from all the values, so the empty row proves that an empty string
        // was stored and not that the key was missing.
        QCOMPARE(read.get("server.path", "<missing>"), value);
        QCOMPARE(read.get("server.port"), QStringLiteral("1234"));
        QVERIFY(readFile(path).startsWith("# keep me\n"));
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("quoted");
        // A plain word stays bare; the rows after it each give one reason for quotes.
        QTest::newRow("plain word") << "storage" << "storage";
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("colon") << "a:b" << "\"a:b\"";
        QTest::newRow("space") << "a b" << "\"a b\"";
        QTest::newRow("quote in quoted") << "a \"b\"" << "\"a \\\"b\\\"\"";
        // Without the C++ escapes, C:\x y becomes "C:\\x y": the blank calls for quotes, and
        // within quotes each backslash is doubled.
        QTest::newRow("backslash escaped") << "C:\\x y" << "\"C:\\\\x y\"";
        QTest::newRow("keyword") << "yes" << "\"yes\"";
    }
    void quoting()
    {
        QFETCH(QString, value);
        QFETCH(QString, quoted);
        // Tests the quoting function alone, so a fault there can be told from one in patching or
        // parsing.
        QCOMPARE(quoteYamlScalar(value), quoted);
    }
};

TESSARA_TEST_MAIN(TestYamlConfigFile)
#include "test_yaml_config_file.moc"
