// The exam list records: mapping from stored exams and items, media order,
// capability flags, the exam heading, the revision map comparison and the
// meta-types registered at start-up.

#include "services/CaptureFileNames.h"
#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareLayoutMode.h"
#include "exam_views/ExamHeaderText.h"
#include "exam_views/MainMetaTypes.h"

#include "support/TestMain.h"

#include <QDateTime>
#include <QMetaType>
#include <QTest>
#include <QVariant>

namespace {

// Sets only what the ordering and filtering tests need. The type is 0 for a still, 1 for a video
// and 2 for audio; createdAt is passed as text and may be empty or unreadable.
ExamItemEntity item(const QString& id, int type, const QString& createdAt)
{
    ExamItemEntity entity;
    entity.setId(id);
    entity.setItemType(type);
    entity.setCreatedAt(createdAt);
    return entity;
}

// Keeps the order of the list, so a comparison checks the sorting as well as the selection.
QStringList idsOf(const QList<CommonExamListMediaItem>& media)
{
    QStringList ids;
    for (const CommonExamListMediaItem& m : media)
        ids << m.itemId;
    return ids;
}

}  // namespace

// A slot ending in _data fills a table, and Qt Test then runs the slot of the same name once per
// row. The tests share no state: each builds its own entities and records, so they can be
// reordered or run alone.
class TestExamListRecords : public QObject
{
    Q_OBJECT
private slots:
    void mapsItems_data();
    void mapsItems();
    void copiesEveryItemField();
    void defaultsOfAnEmptyRecord();
    void audioItemsNeverShow();
    void titlesAnExam_data();
    void titlesAnExam();
    void ordersMediaNewestFirst();
    void buildsOneRecordPerExamInOrder();
    void capabilitiesReadTheRecordsTexts();
    void analysisResultIsGradedNotAnalysed();
    void comparesRevisionMaps_data();
    void comparesRevisionMaps();
    void normalizesCaptureKinds_data();
    void normalizesCaptureKinds();
    void registersMetaTypes();
};

// One row per mapping rule: the stored item and the exam's device, and what
// the record and its capability flags must say.
void TestExamListRecords::mapsItems_data()
{
    // The first six columns are the input, the other seven the expected result. Each row must
    // stream its values in exactly this order and with these types, so a new column has to be
    // added to every row.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QString>("imageMode");
    QTest::addColumn<QString>("sourceType");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("captureKind");
    QTest::addColumn<bool>("isVideo");
    QTest::addColumn<bool>("eyeSide");
    QTest::addColumn<bool>("eyelid");
    QTest::addColumn<bool>("grading");
    QTest::addColumn<bool>("analysis");

    // A captured still without an image mode: the eye side applies, while eyelid, grading and
    // analysis need the meibo kind.
    QTest::newRow("name shown") << "a.jpg" << "e/Image/a.jpg" << 0 << "" << "captured" << "M1" << "a.jpg" << ""
                                << false << true << false << false << false;
    QTest::newRow("empty name falls back to the path")
        << "" << "e/Image/b.jpg" << 0 << "" << "captured" << "M1" << "e/Image/b.jpg" << "" << false << true << false
        << false << false;
    // With the path empty too there is nothing left to fall back to, so the display name stays
    // empty.
    QTest::newRow("name and path empty") << "" << "" << 0 << "" << "captured" << "M1" << "" << "" << false << true
                                         << false << false << false;
    // The one combination in which all four flags hold: a still of the meibo kind, not imported,
    // from a device other than corbelle.
    QTest::newRow("meibo still: everything applies")
        << "m.jpg" << "m.jpg" << 0 << "meibo" << "captured" << "M1" << "m.jpg" << "meibo" << false << true << true
        << true << true;
    // The mode is trimmed and lowered before it is compared, so " IR " becomes "meibo". A source
    // type of "unknown" does not restrict anything; only "imported" does.
    QTest::newRow("ir in capitals is meibo") << "m.jpg" << "m.jpg" << 0 << " IR " << "unknown" << "M1" << "m.jpg"
                                             << "meibo" << false << true << true << true << true;
    // A video loses its capture kind even when the stored mode is "meibo", and with it the three
    // flags that depend on the kind.
    QTest::newRow("meibo video: empty kind, eye side only")
        << "v.mp4" << "v.mp4" << 1 << "meibo" << "captured" << "M1" << "v.mp4" << "" << true << true << false
        << false << false;
    // The source type is compared without blanks or case, so " Imported " switches off all four
    // flags, the eye side included. The capture kind itself stays "meibo".
    QTest::newRow("imported meibo still: nothing applies")
        << "i.jpg" << "i.jpg" << 0 << "meibo" << " Imported " << "M1" << "i.jpg" << "meibo" << false << false
        << false << false << false;
    QTest::newRow("empty source type") << "s.jpg" << "s.jpg" << 0 << "" << "" << "M1" << "s.jpg" << "" << false
                                       << true << false << false << false;
    // This device keeps the eye side but loses the other three flags although the kind is "meibo".
    // Blanks around the name do not matter, nor do capitals in the next row.
    QTest::newRow("corbelle with blanks: eye side only")
        << "c.jpg" << "c.jpg" << 0 << "meibo" << "captured" << " corbelle " << "c.jpg" << "meibo" << false << true
        << false << false << false;
    QTest::newRow("CORBELLE: eye side only") << "c.jpg" << "c.jpg" << 0 << "meibo" << "captured" << "CORBELLE"
                                             << "c.jpg" << "meibo" << false << true << false << false << false;
    // A mode that is neither meibo nor ir is not passed on as it is; the kind becomes empty.
    QTest::newRow("other kind of still") << "o.jpg" << "o.jpg" << 0 << "colour" << "captured" << "M1" << "o.jpg"
                                         << "" << false << true << false << false << false;
}

void TestExamListRecords::mapsItems()
{
    QFETCH(QString, name);
    QFETCH(QString, localPath);
    QFETCH(int, itemType);
    QFETCH(QString, imageMode);
    QFETCH(QString, sourceType);
    QFETCH(QString, device);

    ExamItemEntity entity = item(QStringLiteral("item-1"), itemType, QStringLiteral("2024-05-01T10:00:00.000Z"));
    entity.setName(name);
    entity.setItemLocalPath(localPath);
    entity.setImageMode(imageMode);
    entity.setSourceType(sourceType);

    const CommonExamListMediaItem media = toCommonExamListMediaItem(entity, device);
    // QTEST compares with the column of the given name in the current row, so these names must
    // match those in mapsItems_data().
    QTEST(media.displayName, "displayName");
    QTEST(media.captureKind, "captureKind");
    QTEST(media.isVideo, "isVideo");
    // As the entity holds it: the mapping adds no normalisation of its own.
    QCOMPARE(media.sourceType, entity.sourceType());
    // The device is copied with its blanks: " corbelle " stays as it is in the record, and it is
    // the capability check that looks past them.
    QCOMPARE(media.device, device);
    QCOMPARE(media.localPath, localPath);

    // The flags are worked out from the record alone; the stored entity is no longer needed once
    // it has been mapped.
    const CommonExamListMediaCapabilities caps = mediaItemCapabilities(media);
    QTEST(caps.eyeSideApplies, "eyeSide");
    QTEST(caps.eyelidApplies, "eyelid");
    QTEST(caps.gradingApplies, "grading");
    QTEST(caps.analysisApplies, "analysis");
}

void TestExamListRecords::copiesEveryItemField()
{
    // The offset of +02:00 is there on purpose for the check on createdAt below: the text must
    // come through as stored, not converted to UTC or local time.
    ExamItemEntity entity = item(QStringLiteral("it"), 0, QStringLiteral("2024-05-01T10:00:00.000+02:00"));
    entity.setOculus(QStringLiteral("OD"));
    entity.setEyelid(QStringLiteral("U"));
    entity.setItemLocalPath(QStringLiteral("/abs/a.jpg"));
    entity.setItemUrl(QStringLiteral("storage/files/a.jpg"));
    entity.setTbutCreatedAt(QStringLiteral("2024-05-01 10:00:00"));
    entity.setTbut(7300);
    entity.setCaptureOrientation(QStringLiteral("landscape_left"));
    entity.setDropoutGrade(3);
    entity.setEstimatedDropoutPercent(42);
    // This is 2 to the power of 53 plus 1, the first whole number a double cannot hold. A detour
    // through a double would give 9007199254740992 and fail the comparison.
    entity.setRenderSourceFileId(9007199254740993LL);
    entity.setRenderSourceLocalPath(QStringLiteral("src.jpg"));
    entity.setRenderSourceUrl(QStringLiteral("storage/src.jpg"));
    entity.setResultRenderVersion(2);
    entity.setIsMeiboResult(true);
    entity.setParentItemId(QStringLiteral("parent"));

    const CommonExamListMediaItem media = toCommonExamListMediaItem(entity, QStringLiteral("M1"));
    QCOMPARE(media.itemId, QStringLiteral("it"));
    QCOMPARE(media.oculus, QStringLiteral("OD"));
    QCOMPARE(media.eyelid, QStringLiteral("U"));
    QCOMPARE(media.url, QStringLiteral("storage/files/a.jpg"));
    QCOMPARE(media.tbutCreatedAt, QStringLiteral("2024-05-01 10:00:00"));
    QCOMPARE(media.tbut, 7300);
    QCOMPARE(media.captureOrientation, QStringLiteral("landscape_left"));
    QCOMPARE(media.dropoutGrade, 3);
    // One stored grade fills two fields of the record, so right after mapping dropoutGrade and
    // storedDropoutGrade are equal.
    QCOMPARE(media.storedDropoutGrade, 3);
    QCOMPARE(media.estimatedDropoutPercent, 42);
    QCOMPARE(media.renderSourceFileId, 9007199254740993LL);
    QCOMPARE(media.renderSourceLocalPath, QStringLiteral("src.jpg"));
    QCOMPARE(media.renderSourceUrl, QStringLiteral("storage/src.jpg"));
    QCOMPARE(media.resultRenderVersion, 2);
    // Nothing in the entity was set for this field, so it keeps its starting value of 0.
    QCOMPARE(media.analysisConfidence, 0);
    QCOMPARE(media.createdAt, QStringLiteral("2024-05-01T10:00:00.000+02:00"));
    QVERIFY(media.isMeiboResult);
    // A freshly mapped item is never checked; check marks are not part of the stored item.
    QVERIFY(!media.checked);
    QCOMPARE(media.parentItemId, QStringLiteral("parent"));
}

void TestExamListRecords::defaultsOfAnEmptyRecord()
{
    const CommonExamListMediaItem media;
    QCOMPARE(media.sourceType, QStringLiteral("unknown"));
    QCOMPARE(media.captureOrientation, QStringLiteral("unknown"));
    // The unset grades and the percentage are -1, so a missing value can be told from a real 0.
    QCOMPARE(media.dropoutGrade, -1);
    QCOMPARE(media.storedDropoutGrade, -1);
    QCOMPARE(media.estimatedDropoutPercent, -1);
    const CommonExamListExamRecord record;
    QVERIFY(!record.isCurrent);
    QVERIFY(record.mediaItems.isEmpty());
}

void TestExamListRecords::audioItemsNeverShow()
{
    ExamEntity exam;
    exam.setId(QStringLiteral("exam"));
    exam.setDevice(QStringLiteral("M1"));
    // The audio items are the newest and the middle one in time, so the still is found only if
    // they are dropped wherever they stand.
    const QList<ExamItemEntity> items{item(QStringLiteral("a1"), 2, QStringLiteral("2024-05-01T10:00:03.000Z")),
                                      item(QStringLiteral("i1"), 0, QStringLiteral("2024-05-01T10:00:01.000Z")),
                                      item(QStringLiteral("a2"), 2, QStringLiteral("2024-05-01T10:00:02.000Z"))};
    QCOMPARE(idsOf(toCommonExamListExamRecord(exam, items).mediaItems), QStringList{QStringLiteral("i1")});
    // An exam with nothing but audio still gives a record; only its media list is empty.
    const QList<ExamItemEntity> onlyAudio{items.at(0), items.at(2)};
    QVERIFY(toCommonExamListExamRecord(exam, onlyAudio).mediaItems.isEmpty());
}

void TestExamListRecords::titlesAnExam_data()
{
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("title");

    const QString utc = QStringLiteral("2024-05-01T08:30:15.250Z");
    // The expected text is worked out in the zone of the machine, so the test holds in any zone.
    // At UTC+2, for example, 08:30:15.250Z gives 2024-05-01 10:30:15; the milliseconds are
    // dropped.
    const QString local = QDateTime::fromString(utc, Qt::ISODateWithMs)
                              .toLocalTime()
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The id is used only when both parts are missing; the rows below show that either part alone
    // is enough for a title.
    QTest::newRow("empty time and device: the id") << "" << "" << "exam-7";
    QTest::newRow("time and device") << utc << "M1" << (local + QStringLiteral("\nDevice: M1"));
    QTest::newRow("time only") << utc << "" << local;
    // The line break stands only between two parts, so a title with the device alone does not
    // start with an empty line.
    QTest::newRow("device only") << "" << "M1" << "Device: M1";
    // A time that cannot be parsed is shown as it was stored and not left out, so the heading
    // still says something about the exam.
    QTest::newRow("unreadable time as stored") << "yesterday" << "M1" << "yesterday\nDevice: M1";
}

void TestExamListRecords::titlesAnExam()
{
    QFETCH(QString, createdAt);
    QFETCH(QString, device);
    ExamEntity exam;
    exam.setId(QStringLiteral("exam-7"));
    exam.setCreatedAt(createdAt);
    exam.setDevice(device);
    // The diagnosis is copied to the record but does not appear in any of the expected titles.
    exam.setDiagnosis(QStringLiteral("dry eye"));
    const CommonExamListExamRecord record = toCommonExamListExamRecord(exam, {});
    QTEST(record.title, "title");
    QCOMPARE(record.examId, QStringLiteral("exam-7"));
    // The record keeps the raw stored time; only the title holds the formatted one.
    QCOMPARE(record.createdAt, createdAt);
    QCOMPARE(record.device, device);
    QCOMPARE(record.diagnosis, QStringLiteral("dry eye"));
    QVERIFY(!record.isCurrent);
    // The heading function knows no exam id and returns an empty text for two empty parts, so the
    // fallback to the id is made by the record mapping.
    QCOMPARE(formatExamHeaderText(QString(), QString()), QString());
}

void TestExamListRecords::ordersMediaNewestFirst()
{
    ExamEntity exam;
    exam.setId(QStringLiteral("exam"));
    // Two pairs created in the same millisecond (in two spellings of one
    // instant), two unreadable times and a plain local time.
    const QList<ExamItemEntity> items{
        item(QStringLiteral("bad1"), 0, QStringLiteral("not a time")),
        item(QStringLiteral("old"), 0, QStringLiteral("2024-05-01T10:00:00.000Z")),
        item(QStringLiteral("same1"), 1, QStringLiteral("2024-05-02T10:00:00.123Z")),
        item(QStringLiteral("bad2"), 0, QString()),
        item(QStringLiteral("same2"), 0, QStringLiteral("2024-05-02T12:00:00.123+02:00")),
        item(QStringLiteral("newest"), 0, QStringLiteral("2024-06-01T00:00:00.000Z")),
    };
    // same2 at 12:00:00.123+02:00 is the same instant as same1 at 10:00:00.123Z, so the two tie
    // and keep their input order; comparing the texts would have put same2 first. Unreadable and
    // empty times go last, also in input order: bad1, then bad2. This requires a stable sort.
    const QStringList expected{QStringLiteral("newest"), QStringLiteral("same1"), QStringLiteral("same2"),
                               QStringLiteral("old"),    QStringLiteral("bad1"),  QStringLiteral("bad2")};
    QCOMPARE(idsOf(toCommonExamListExamRecord(exam, items).mediaItems), expected);

    QList<CommonExamListMediaItem> media;
    for (const ExamItemEntity& entity : items)
        media.append(toCommonExamListMediaItem(entity, QString()));
    // Sorting the mapped items directly must give the same order as building the exam record, so
    // both ways follow one rule.
    sortMediaNewestFirst(media);
    QCOMPARE(idsOf(media), expected);
}

void TestExamListRecords::buildsOneRecordPerExamInOrder()
{
    ExamEntity a;
    a.setId(QStringLiteral("a"));
    ExamEntity b;
    b.setId(QStringLiteral("b"));
    QHash<QString, QList<ExamItemEntity>> items;
    items.insert(QStringLiteral("b"), {item(QStringLiteral("b1"), 0, QStringLiteral("2024-05-01T10:00:00Z"))});
    // No exam in the list has this id, so its items must not turn up in any record.
    items.insert(QStringLiteral("stranger"), {item(QStringLiteral("s1"), 0, QString())});

    // The exams are passed as b, a, which is not alphabetical, so the result shows that the order
    // comes from the list and not from the ids or the hash.
    const QList<CommonExamListExamRecord> records = buildExamListRecords({b, a}, items);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).examId, QStringLiteral("b"));
    QCOMPARE(idsOf(records.at(0).mediaItems), QStringList{QStringLiteral("b1")});
    QCOMPARE(records.at(1).examId, QStringLiteral("a"));
    // The hash has no entry for a; that counts as an exam without media and not as a reason to
    // skip the exam.
    QVERIFY(records.at(1).mediaItems.isEmpty());
    // The exams decide how many records there are: without them the items alone give none.
    QVERIFY(buildExamListRecords({}, items).isEmpty());
}

// The flags read the record's own texts: an empty source type is not
// "imported", one with blanks and capitals is.
void TestExamListRecords::capabilitiesReadTheRecordsTexts()
{
    CommonExamListMediaItem media;
    media.captureKind = QStringLiteral("meibo");
    media.device = QStringLiteral("TS-1");
    media.sourceType = QString();
    // Analysis has the strictest conditions of the four flags, so checking it alone shows that an
    // empty source type blocks nothing here.
    QVERIFY(mediaItemCapabilities(media).analysisApplies);
    media.sourceType = QStringLiteral(" IMPORTED ");
    QVERIFY(!mediaItemCapabilities(media).eyeSideApplies);
    QVERIFY(!mediaItemCapabilities(media).gradingApplies);
    // Puts the source type back first; left at " IMPORTED " it would switch off every flag and
    // hide the effect of the kind.
    media.sourceType = QStringLiteral("captured");
    // The mapping would have stored "meibo" here. A record filled by hand may hold the raw text,
    // so the capability check has to normalise the kind itself.
    media.captureKind = QStringLiteral(" Ir");
    QVERIFY(mediaItemCapabilities(media).eyelidApplies);
}

void TestExamListRecords::analysisResultIsGradedNotAnalysed()
{
    ExamItemEntity entity = item(QStringLiteral("r"), 0, QString());
    entity.setImageMode(QStringLiteral("meibo"));
    entity.setSourceType(QStringLiteral("captured"));
    // The only difference from the meibo still in the mapping table, where all four flags hold.
    // The mark for a result takes away analysis alone; eye side, eyelid and grading stay.
    entity.setIsMeiboResult(true);
    const CommonExamListMediaCapabilities caps =
        mediaItemCapabilities(toCommonExamListMediaItem(entity, QStringLiteral("M1")));
    QVERIFY(caps.eyeSideApplies);
    QVERIFY(caps.eyelidApplies);
    QVERIFY(caps.gradingApplies);
    QVERIFY(!caps.analysisApplies);
}

void TestExamListRecords::comparesRevisionMaps_data()
{
    using Map = QMap<QString, qint64>;
    QTest::addColumn<Map>("left");
    QTest::addColumn<Map>("right");
    QTest::addColumn<bool>("equal");

    const Map ab{{QStringLiteral("exams"), 3}, {QStringLiteral("exam_items"), 9}};
    QTest::newRow("both never filled") << Map() << Map() << true;
    // Filled and emptied again, this map may still hold storage that a never filled one does not
    // have; only the contents may count.
    Map emptied{{QStringLiteral("x"), 1}};
    emptied.remove(QStringLiteral("x"));
    QTest::newRow("never filled and emptied") << Map() << emptied << true;
    // The same pairs written in the opposite order; the order of insertion must not matter.
    QTest::newRow("same content") << ab << Map{{QStringLiteral("exam_items"), 9}, {QStringLiteral("exams"), 3}}
                                  << true;
    QTest::newRow("empty and filled") << Map() << ab << false;
    QTest::newRow("one value differs") << ab << Map{{QStringLiteral("exams"), 3}, {QStringLiteral("exam_items"), 10}}
                                       << false;
    // Both maps have two entries and the same values, 3 and 9, so comparing sizes and values
    // without the keys would not be enough.
    QTest::newRow("one key differs") << ab << Map{{QStringLiteral("exams"), 3}, {QStringLiteral("patients"), 9}}
                                     << false;
    // Everything in the left map is also in the right one. A comparison that only looked up the
    // left entries would call them equal.
    QTest::newRow("one more key") << ab << Map{{QStringLiteral("exams"), 3}, {QStringLiteral("exam_items"), 9},
                                               {QStringLiteral("patients"), 1}}
                                  << false;
}

void TestExamListRecords::comparesRevisionMaps()
{
    using Map = QMap<QString, qint64>;
    // QFETCH is a macro, and a type written out as QMap<QString, qint64> would be split at its
    // comma; the alias avoids that.
    QFETCH(Map, left);
    QFETCH(Map, right);
    QTEST(equalTextKeyedMaps(left, right), "equal");
    // The same pair the other way round, since the result must not depend on which map comes
    // first. This matters most for the row with one more key.
    QTEST(equalTextKeyedMaps(right, left), "equal");
    QVERIFY(equalTextKeyedMaps(left, left));
}

void TestExamListRecords::normalizesCaptureKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("meibo") << "meibo" << "meibo";
    // Blanks at both ends are cut, the tab included, before the text is compared in lower case.
    QTest::newRow("MEIBO blanks") << "  MEIBO\t" << "meibo";
    QTest::newRow("ir") << "ir" << "meibo";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("other") << "colour" << "";
    // The whole word must match: a longer text that merely begins like "meibo" gives an empty
    // kind.
    QTest::newRow("meibography") << "meibography" << "";
}

void TestExamListRecords::normalizesCaptureKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, normalized);
    QCOMPARE(normalizeCaptureKind(kind), normalized);
    // The two functions must agree: a kind is a meibo kind exactly when its normalised form is not
    // empty.
    QCOMPARE(isMeiboCaptureKind(kind), !normalized.isEmpty());
}

void TestExamListRecords::registersMetaTypes()
{
    registerMainMetaTypes();
    registerMainMetaTypes();  // a second call changes nothing
    // fromName looks types up by their text and gives an invalid type for a name nobody
    // registered, so this depends on the call above.
    QVERIFY(QMetaType::fromName("CommonExamListMediaItem").isValid());
    QVERIFY(QMetaType::fromName("ExamCompareLayoutMode").isValid());
    // The name spelled with QVector must lead to the same type as QList, so code that looks the
    // list up under either name gets one meta-type.
    QCOMPARE(QMetaType::fromName("QVector<CommonExamListMediaItem>"),
             QMetaType::fromType<QList<CommonExamListMediaItem>>());
    // Pins the numbers of the layout modes, so putting a new mode in front of these two would fail
    // here.
    QCOMPARE(int(OneByOne), 0);
    QCOMPARE(int(TwoByTwo), 1);

    CommonExamListMediaItem media;
    media.itemId = QStringLiteral("carried");
    media.dropoutGrade = 2;
    // A record put into a QVariant must come out equal, with the two fields set above intact, as a
    // model or a queued signal would carry it.
    QCOMPARE(QVariant::fromValue(media).value<CommonExamListMediaItem>(), media);
    const QVariant layout = QVariant::fromValue(TwoByTwo);
    // The variant keeps the enum's own type and does not fall back to int, and that type is the
    // one registered under the name.
    QCOMPARE(layout.metaType(), QMetaType::fromName("ExamCompareLayoutMode"));
}

// As the class is defined in this .cpp file, the .moc file included below supplies its
// meta-object; without it the test would not link.
TESSARA_TEST_MAIN(TestExamListRecords)
#include "test_exam_list_records.moc"
