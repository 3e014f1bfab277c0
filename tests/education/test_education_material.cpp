/*
 * Checks how education materials are read from JSON, listed, stored as a catalog snapshot and
 * classified. Most tests are driven by tables: a function ending in _data supplies rows, and the
 * slot of the same name runs once for each row. The snapshot tests write and read real files, each
 * in its own temporary folder, and the others work on values in memory. No state is shared between
 * tests, so they can run in any order.
 */
#include "modules/education/EducationMaterial.h"

#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

class TestEducationMaterial : public QObject
{
    Q_OBJECT

private slots:
    void sizesRead_data();
    void sizesRead();
    void addressNeedsAString_data();
    void addressNeedsAString();
    void listIsFilteredAndSortedNewestFirst();
    void snapshotRoundTripKeepsNineKeys();
    void snapshotUsability_data();
    void snapshotUsability();
    void snapshotIsReplacedWholeNotRewrittenInPlace();
    void versionTag_data();
    void versionTag();
    void dryEyeDeck_data();
    void dryEyeDeck();
};

void TestEducationMaterial::sizesRead_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<qint64>("expected");
    // Fractions are cut towards zero, not rounded: 2048.9 gives 2048 and -3.7 gives -3, where
    // rounding down would give -4.
    QTest::newRow("fraction") << QJsonValue(2048.9) << qint64(2048);
    QTest::newRow("negative fraction") << QJsonValue(-3.7) << qint64(-3);
    QTest::newRow("text") << QJsonValue(QStringLiteral("4096")) << qint64(4096);
    QTest::newRow("not a number") << QJsonValue(QStringLiteral("abc")) << qint64(0);
    QTest::newRow("true") << QJsonValue(true) << qint64(1);
    QTest::newRow("false") << QJsonValue(false) << qint64(0);
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0);
    // An array counts as 0 even though its single element is a number; the value inside is not
    // looked up.
    QTest::newRow("array") << QJsonValue(QJsonArray{5}) << qint64(0);
    // Five billion does not fit in 32 bits, so this row fails if a size passes through an int on
    // the way.
    QTest::newRow("large") << QJsonValue(5000000000.0) << qint64(5000000000LL);
}

void TestEducationMaterial::sizesRead()
{
    QFETCH(QJsonValue, value);
    QFETCH(qint64, expected);
    // The same value goes into both size fields, so one row proves that they follow the same
    // conversion.
    const EducationMaterial m = materialFromJson(QJsonObject{{"coverFileSize", value}, {"contentFileSize", value}});
    QCOMPARE(m.coverFileSize, expected);
    QCOMPARE(m.contentFileSize, expected);
}

void TestEducationMaterial::addressNeedsAString_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
    // A number is not turned into the text "5"; anything but a string leaves the address empty,
    // and hasCoverUrl must then say false.
    QTest::newRow("number") << QJsonValue(5) << QString();
    QTest::newRow("text") << QJsonValue(QStringLiteral("https://h/c.png")) << QStringLiteral("https://h/c.png");
}

void TestEducationMaterial::addressNeedsAString()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);
    const EducationMaterial m = materialFromJson(QJsonObject{{"materialId", "m"}, {"coverUrl", value}});
    QCOMPARE(m.coverUrl, expected);
    QCOMPARE(hasCoverUrl(m), !expected.isEmpty());
}

void TestEducationMaterial::listIsFilteredAndSortedNewestFirst()
{
    // Four of the eight entries survive: the empty id, the missing id, the string and the number
    // are dropped. A and B share a date and keep their input order, "jan" is older, and "none" has
    // no date and so comes last.
    const QJsonArray array{
        QJsonObject{{"materialId", "jan"}, {"createTime", "2024-01-02"}},
        QJsonObject{{"materialId", "A"}, {"createTime", "2024-03-01"}},
        QJsonObject{{"materialId", "B"}, {"createTime", "2024-03-01"}},
        QJsonObject{{"materialId", ""}, {"createTime", "2025-01-01"}},
        QJsonObject{{"createTime", "2025-01-01"}},
        QJsonObject{{"materialId", "none"}},
        QStringLiteral("a string"),
        42,
    };
    const QList<EducationMaterial> list = materialsFromJson(array);
    QStringList ids;
    for (const EducationMaterial& m : list)
        ids << m.materialId;
    QCOMPARE(ids, (QStringList{"A", "B", "jan", "none"}));
}

void TestEducationMaterial::snapshotRoundTripKeepsNineKeys()
{
    QTemporaryDir dir;
    // Neither level of this subfolder exists yet, so writing the snapshot has to create the path.
    const QString folder = dir.path() + QStringLiteral("/pe/materials");
    // All thirteen keys are filled in, so the four that hold addresses and their expiry times are
    // missing from the snapshot because they were left out on writing, not because they were
    // empty.
    EducationMaterial a = materialFromJson(QJsonObject{
        {"materialId", "m-1"}, {"name", "Dry Eye"}, {"contentType", "pdf"}, {"coverFileName", "c.png"},
        {"coverFileSize", 12}, {"coverUrl", "https://h/c"}, {"coverUrlExpiresAt", "t1"},
        {"contentFileName", "d.pdf"}, {"contentFileSize", 7000000000.0}, {"contentUrl", "https://h/d"},
        {"contentUrlExpiresAt", "t2"}, {"createTime", "2024-05-01"}, {"updateTime", "2024-05-02 10:00"}});
    EducationMaterial b;
    b.materialId = QStringLiteral("m-2");
    b.createTime = QStringLiteral("2024-01-01");
    QVERIFY(writeCatalogSnapshot(folder, {a, b}));

    QFile file(catalogSnapshotPath(folder));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(!text.contains('\n'), "the snapshot is compact");
    const QJsonArray items = QJsonDocument::fromJson(text).object().value("items").toArray();
    QCOMPARE(items.size(), 2);
    // QJsonObject returns its keys sorted, which is why the expected list is alphabetical and does
    // not depend on the order of writing.
    QCOMPARE(items.at(0).toObject().keys(),
             (QStringList{"contentFileName", "contentFileSize", "contentType", "coverFileName", "coverFileSize",
                          "createTime", "materialId", "name", "updateTime"}));
    QVERIFY(items.at(0).toObject().value("contentFileSize").isDouble());

    // The list starts with a leftover element. A size of 2 afterwards, and not 3, shows that
    // reading replaces the contents instead of appending.
    QList<EducationMaterial> read{EducationMaterial()};
    QVERIFY(readCatalogSnapshot(folder, read));
    QCOMPARE(read.size(), 2);
    const EducationMaterial& r = read.at(0);
    QCOMPARE(r.materialId, a.materialId);
    QCOMPARE(r.name, a.name);
    QCOMPARE(r.contentType, a.contentType);
    QCOMPARE(r.coverFileName, a.coverFileName);
    QCOMPARE(r.coverFileSize, a.coverFileSize);
    QCOMPARE(r.contentFileName, a.contentFileName);
    QCOMPARE(r.contentFileSize, qint64(7000000000LL));
    QCOMPARE(r.createTime, a.createTime);
    QCOMPARE(r.updateTime, a.updateTime);
    QVERIFY(r.coverUrl.isEmpty() && r.coverUrlExpiresAt.isEmpty());
    QVERIFY(r.contentUrl.isEmpty() && r.contentUrlExpiresAt.isEmpty());
    QCOMPARE(read.at(1).materialId, QStringLiteral("m-2"));
}

void TestEducationMaterial::snapshotUsability_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("count");
    // An empty items array is a valid catalog with nothing in it and counts as usable, unlike a
    // snapshot with no items key at all.
    QTest::newRow("empty items") << QByteArray(R"({"items":[]})") << true << 0;
    QTest::newRow("one item") << QByteArray(R"({"items":[{"materialId":"x"}]})") << true << 1;
    QTest::newRow("items an object") << QByteArray(R"({"items":{"materialId":"x"}})") << false << 0;
    QTest::newRow("top-level array") << QByteArray(R"([{"materialId":"x"}])") << false << 0;
    QTest::newRow("no items") << QByteArray(R"({"other":[]})") << false << 0;
    QTest::newRow("truncated") << QByteArray(R"({"items":[{"materialId":"x"})") << false << 0;
}

void TestEducationMaterial::snapshotUsability()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, usable);
    QFETCH(int, count);
    QTemporaryDir dir;
    QFile file(catalogSnapshotPath(dir.path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing flushes the text to disk before the snapshot is read through another handle.
    file.close();
    // Begins with one element so that the unusable rows also prove the list is emptied: they
    // expect false together with a count of 0.
    QList<EducationMaterial> read{EducationMaterial()};
    QCOMPARE(readCatalogSnapshot(dir.path(), read), usable);
    QCOMPARE(read.size(), count);
}

void TestEducationMaterial::snapshotIsReplacedWholeNotRewrittenInPlace()
{
    // The snapshot is replaced as a whole, never truncated and rewritten in
    // place: a reader that opened the old file still reads all of it, which
    // is what a crash mid-write leaves on disk too.
    QTemporaryDir dir;
    EducationMaterial m;
    m.materialId = QStringLiteral("old");
    QVERIFY(writeCatalogSnapshot(dir.path(), {m}));
    // Opened before the second write and read after it. The handle still refers to the old file,
    // so it yields "old", while a fresh read by path yields "new".
    QFile before(catalogSnapshotPath(dir.path()));
    QVERIFY(before.open(QIODevice::ReadOnly));
    m.materialId = QStringLiteral("new");
    QVERIFY(writeCatalogSnapshot(dir.path(), {m}));
    const QJsonDocument old = QJsonDocument::fromJson(before.readAll());
    QCOMPARE(old.object().value("items").toArray().at(0).toObject().value("materialId").toString(),
             QStringLiteral("old"));
    QList<EducationMaterial> read;
    QVERIFY(readCatalogSnapshot(dir.path(), read));
    QCOMPARE(read.at(0).materialId, QStringLiteral("new"));
    // The snapshot must be the one file in the folder, so a temporary file left over from either
    // write would fail here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"catalog-snapshot.json"});
}

void TestEducationMaterial::versionTag_data()
{
    QTest::addColumn<QString>("updateTime");
    QTest::addColumn<QString>("tag");
    // A material without an update time still gets a tag, "0". In the other rows slashes, colons
    // and backslashes become hyphens and a space becomes an underscore, so "2024/05/01 10:20"
    // gives "2024-05-01_10-20".
    QTest::newRow("empty") << QString() << QStringLiteral("0");
    QTest::newRow("slashes") << QStringLiteral("2024/05/01 10:20") << QStringLiteral("2024-05-01_10-20");
    QTest::newRow("colons") << QStringLiteral("2024-05-01 10:20:30") << QStringLiteral("2024-05-01_10-20-30");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a-b");
}

void TestEducationMaterial::versionTag()
{
    QFETCH(QString, updateTime);
    QFETCH(QString, tag);
    EducationMaterial m;
    m.updateTime = updateTime;
    QCOMPARE(materialVersionTag(m), tag);
}

// Both the name and the type decide. The name matches regardless of case and with a space, an
// underscore or nothing between the words; a video or image type rules the material out even when
// the name matches.
void TestEducationMaterial::dryEyeDeck_data()
{
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("deck");
    QTest::newRow("pdf basics") << "pdf" << "Dry Eye Basics" << true;
    QTest::newRow("pdf underscores") << "application/pdf" << "DRY_EYE-guide" << true;
    QTest::newRow("video") << "video" << "Dry eye" << false;
    // The padded capitals would slip past a plain comparison with "video", so this row shows that
    // the type is trimmed and its case ignored first.
    QTest::newRow("video capitals and spaces") << "  VIDEO " << "Dry eye" << false;
    QTest::newRow("image") << "Image" << "dryeye" << false;
    QTest::newRow("other deck") << "pdf" << "Glaucoma" << false;
}

void TestEducationMaterial::dryEyeDeck()
{
    QFETCH(QString, contentType);
    QFETCH(QString, name);
    QFETCH(bool, deck);
    EducationMaterial m;
    m.contentType = contentType;
    m.name = name;
    QCOMPARE(isDryEyeDeck(m), deck);
}

// The moc include below is needed because the test class, with its Q_OBJECT, is declared in this
// source file and not in a header.
TESSARA_TEST_MAIN(TestEducationMaterial)
#include "test_education_material.moc"
