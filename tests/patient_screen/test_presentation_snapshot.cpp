// The validity rules of the patient screen's snapshots, and the conversion
// between them and the viewers' own snapshot records.

#include "modules/patient_screen/PresentationSnapshot.h"

#include "support/TestMain.h"

#include <QTest>

#include <functional>
#include <limits>

namespace {

// Builds an item that the validity rows accept unchanged: revision 1, state 2 and the content its
// type needs, a path and a length of 4000 for a video or a picture for a still. The rows then
// break one thing at a time, so a default here that became invalid would let the rows expecting
// false pass for the wrong reason.
PresentationItem item(const QString& key, bool video = false)
{
    PresentationItem i;
    i.key = key;
    i.revision = 1;
    i.isVideo = video;
    i.state = 2;
    if (video) {
        i.mediaPath = QStringLiteral("/media/") + key + QStringLiteral(".mp4");
        i.duration = 4000;
    } else {
        i.image = QImage(8, 8, QImage::Format_RGB32);
        // QImage leaves new pixels uninitialised, so the fill gives the picture defined content.
        i.image.fill(Qt::gray);
    }
    return i;
}

// Sets the counters to 1 because the rows below show 0 being rejected. With kind 0 the result is
// already a valid idle snapshot; the other known kinds still need their items or education fields.
PresentationSnapshot base(quint32 kind)
{
    PresentationSnapshot s;
    s.generation = 1;
    s.epoch = 1;
    s.scene = 1;
    s.sequence = 1;
    s.source = 1;
    s.kind = kind;
    return s;
}

// Focus goes to the first item, because a snapshot that has items must focus one of them. An empty
// list gives an empty focus key. The layout stays 0 unless the caller is building a compare
// snapshot.
PresentationSnapshot withItems(quint32 kind, const QList<PresentationItem>& items, quint32 layout = 0)
{
    PresentationSnapshot s = base(kind);
    s.items = items;
    s.focusKey = items.isEmpty() ? QString() : items.first().key;
    s.compareLayout = layout;
    return s;
}

// Kind 4 carries its content in the education fields and leaves the item list empty. Source 3, a
// non-zero id and revision, and a non-null page are each needed; the last rows of the table remove
// them one by one.
PresentationSnapshot education()
{
    PresentationSnapshot s = base(4);
    s.source = 3;
    s.educationId = 7;
    s.educationRevision = 1;
    s.educationImage = QImage(4, 4, QImage::Format_RGB32);
    return s;
}

using Change = std::function<void(PresentationSnapshot&)>;

}  // namespace

Q_DECLARE_METATYPE(Change)

class TestPresentationSnapshot : public QObject
{
    Q_OBJECT
private slots:
    void validity_data();
    void validity();
    void roundTripThroughTheViewerRecord();
    void comparePartBothWays();
};

// Each row pairs a snapshot with the answer expected from isValid(), and Qt Test runs validity()
// once per row. A rejected snapshot should break a single rule, so that a failing row points at
// that rule.
void TestPresentationSnapshot::validity_data()
{
    QTest::addColumn<PresentationSnapshot>("snapshot");
    QTest::addColumn<bool>("valid");
    const PresentationItem a = item(QStringLiteral("a"));
    const PresentationItem b = item(QStringLiteral("b"));
    const PresentationItem c = item(QStringLiteral("c"));
    const PresentationItem d = item(QStringLiteral("d"));
    const PresentationItem v = item(QStringLiteral("v"), true);
    // Takes the snapshot by value, so the change edits a copy and a whole row fits in one
    // expression.
    const auto changed = [](PresentationSnapshot s, const Change& change) {
        change(s);
        return s;
    };
    // NaN makes every ordered comparison false, so a check such as "zoom < 1" would let it
    // through. Infinity likewise passes a lower bound. Both need an explicit finiteness test.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("idle") << base(0) << true;
    QTest::newRow("idle with a focus key") << changed(base(0), [](auto& s) { s.focusKey = "a"; }) << false;
    QTest::newRow("idle with an item") << changed(base(0), [a](auto& s) { s.items = {a}; }) << false;
    QTest::newRow("idle with a layout") << changed(base(0), [](auto& s) { s.compareLayout = 1; }) << false;
    QTest::newRow("sequence 0") << changed(base(0), [](auto& s) { s.sequence = 0; }) << false;
    QTest::newRow("generation 0") << changed(withItems(1, {a}), [](auto& s) { s.generation = 0; }) << false;
    QTest::newRow("epoch 0") << changed(base(0), [](auto& s) { s.epoch = 0; }) << false;
    QTest::newRow("scene 0") << changed(base(0), [](auto& s) { s.scene = 0; }) << false;
    // Kinds 0 to 4 each have an accepted row in this table; 5 is the first value past them.
    QTest::newRow("unknown kind") << base(5) << false;

    // Kind 1 holds one still and kind 2 one video, and the item's isVideo flag has to agree with
    // the kind.
    QTest::newRow("image") << withItems(1, {a}) << true;
    QTest::newRow("image of a video item") << withItems(1, {v}) << false;
    QTest::newRow("video") << withItems(2, {v}) << true;
    QTest::newRow("video of a still item") << withItems(2, {a}) << false;
    QTest::newRow("image with two items") << withItems(1, {a, b}) << false;
    QTest::newRow("image with a layout") << withItems(1, {a}, 1) << false;
    QTest::newRow("image from education") << changed(withItems(1, {a}), [](auto& s) { s.source = 3; }) << false;
    QTest::newRow("image from the capture page") << changed(withItems(1, {a}), [](auto& s) { s.source = 2; })
                                                 << true;
    QTest::newRow("focus on no item") << changed(withItems(1, {a}), [](auto& s) { s.focusKey = "x"; }) << false;

    // The layout fixes the number of items: layout 1 takes two, layout 2 takes three or four. So
    // {a, b, c} fails with layout 1 and passes with layout 2.
    QTest::newRow("compare 1 with two") << withItems(3, {a, b}, 1) << true;
    QTest::newRow("compare 1 with three") << withItems(3, {a, b, c}, 1) << false;
    QTest::newRow("compare 2 with two") << withItems(3, {a, b}, 2) << false;
    QTest::newRow("compare 2 with three") << withItems(3, {a, b, c}, 2) << true;
    QTest::newRow("compare 2 with four") << withItems(3, {a, b, c, d}, 2) << true;
    QTest::newRow("compare layout 3") << withItems(3, {a, b, c}, 3) << false;
    // Three items suit layout 2, which leaves the repeated key as the only fault.
    QTest::newRow("compare with a duplicate key") << withItems(3, {a, b, a}, 2) << false;
    QTest::newRow("compare of a still and a video") << withItems(3, {a, v}, 1) << true;

    const auto itemChange = [&](const Change& change) { return changed(withItems(1, {a}), change); };
    // The focus key is cleared as well so that it still matches the item's key. Otherwise the row
    // could fail on the focus rule and prove nothing about empty keys.
    QTest::newRow("empty key") << itemChange([](auto& s) { s.items[0].key.clear(); s.focusKey.clear(); }) << false;
    QTest::newRow("revision 0") << itemChange([](auto& s) { s.items[0].revision = 0; }) << false;
    QTest::newRow("state 4") << itemChange([](auto& s) { s.items[0].state = 4; }) << false;
    QTest::newRow("playback state 4") << itemChange([](auto& s) { s.items[0].playbackState = 4; }) << false;
    // The lower bound for zoom is inclusive: 0.99 is rejected and 1.0 accepted.
    QTest::newRow("zoom 0.99") << itemChange([](auto& s) { s.items[0].zoom = 0.99; }) << false;
    QTest::newRow("zoom 1.0") << itemChange([](auto& s) { s.items[0].zoom = 1.0; }) << true;
    QTest::newRow("zoom infinite") << itemChange([inf](auto& s) { s.items[0].zoom = inf; }) << false;
    QTest::newRow("centre NaN") << itemChange([nan](auto& s) { s.items[0].centreY = nan; }) << false;
    QTest::newRow("ready still without a picture") << itemChange([](auto& s) { s.items[0].image = QImage(); })
                                                   << false;
    // The same null picture that is rejected in state 2 is accepted in state 1, since a still that
    // is loading has nothing to show yet.
    QTest::newRow("loading still without a picture")
        << itemChange([](auto& s) { s.items[0].image = QImage(); s.items[0].state = 1; }) << true;
    QTest::newRow("annotation pen width NaN") << itemChange([nan](auto& s) {
        AnnotationData mark;
        mark.penWidth = nan;
        s.items[0].annotations = {mark};
    }) << false;
    QTest::newRow("annotation negative font") << itemChange([](auto& s) {
        AnnotationData mark;
        mark.fontSize = -0.1;
        s.items[0].annotations = {mark};
    }) << false;
    // Only the y coordinate is infinite, so a check that looked at x alone would miss it.
    QTest::newRow("annotation point infinite") << itemChange([inf](auto& s) {
        AnnotationData mark;
        mark.points = {QPointF(0.1, inf)};
        s.items[0].annotations = {mark};
    }) << false;
    // Counterpart to the three rows above: a mark with finite, non-negative numbers is accepted,
    // so those rows fail because of their values and not because an annotation is present.
    QTest::newRow("annotation fine") << itemChange([](auto& s) {
        AnnotationData mark;
        mark.points = {QPointF(0.1, 0.2)};
        mark.penWidth = 0.01;
        s.items[0].annotations = {mark};
    }) << true;

    const auto videoChange = [&](const Change& change) { return changed(withItems(2, {v}), change); };
    // The item is 4000 long, so position 5000 lies past its end. In the next row a duration of 0
    // stands for an unknown length, and the same position is accepted.
    QTest::newRow("video past its end") << videoChange([](auto& s) { s.items[0].position = 5000; }) << false;
    QTest::newRow("video of unknown length")
        << videoChange([](auto& s) { s.items[0].position = 5000; s.items[0].duration = 0; }) << true;
    QTest::newRow("negative position") << videoChange([](auto& s) { s.items[0].position = -1; }) << false;
    QTest::newRow("negative clock") << videoChange([](auto& s) { s.items[0].playbackClock = -1; }) << false;
    QTest::newRow("ready video without a file") << videoChange([](auto& s) { s.items[0].mediaPath.clear(); })
                                                << false;

    QTest::newRow("education") << education() << true;
    QTest::newRow("education from exam review") << changed(education(), [](auto& s) { s.source = 1; }) << false;
    QTest::newRow("education without id") << changed(education(), [](auto& s) { s.educationId = 0; }) << false;
    QTest::newRow("education without revision") << changed(education(), [](auto& s) { s.educationRevision = 0; })
                                                << false;
    QTest::newRow("education without page") << changed(education(), [](auto& s) { s.educationImage = QImage(); })
                                            << false;
    // The focus key stays empty, so the item itself is what makes this snapshot invalid.
    QTest::newRow("education with an item") << changed(education(), [a](auto& s) { s.items = {a}; }) << false;
}

void TestPresentationSnapshot::validity()
{
    // QFETCH finds a column by the variable's name and type, so both must match the addColumn
    // calls in validity_data().
    QFETCH(PresentationSnapshot, snapshot);
    QFETCH(bool, valid);
    QCOMPARE(snapshot.isValid(), valid);
}

// Sends a video and then a still from the viewer record to an item and back. Several fields change
// name on the way: generation becomes revision, filePath mediaPath, oculusText eye and timestamp
// playbackClock. The item is therefore checked in the middle as well as at the end.
void TestPresentationSnapshot::roundTripThroughTheViewerRecord()
{
    MediaPresentationState state;
    state.key = QStringLiteral("v1");
    state.generation = 5;
    state.isVideo = true;
    state.filePath = QStringLiteral("/media/v1.mp4");
    state.loadState = 2;
    state.oculusText = QStringLiteral("OD");
    state.playbackState = 2;
    state.position = 1200;
    state.duration = 4000;
    state.timestamp = 987654;
    state.seekSerial = 3;
    // This local hides the item() helper for the rest of the function.
    const PresentationItem item = toPresentationItem(state);
    QCOMPARE(item.revision, quint64(5));
    QCOMPARE(item.mediaPath, state.filePath);
    QCOMPARE(item.eye, QStringLiteral("OD"));
    QCOMPARE(item.playbackClock, 987654);
    QCOMPARE(item.seekSerial, 3);
    const MediaPresentationState back = toMediaPresentationState(item);
    QCOMPARE(back.key, state.key);
    QCOMPARE(back.generation, state.generation);
    QCOMPARE(back.filePath, state.filePath);
    QCOMPARE(back.playbackState, state.playbackState);
    QCOMPARE(back.position, state.position);
    QCOMPARE(back.timestamp, state.timestamp);
    QCOMPARE(back.seekSerial, state.seekSerial);

    MediaPresentationState still;
    still.key = QStringLiteral("s1");
    still.generation = 2;
    still.image = QImage(4, 4, QImage::Format_RGB32);
    still.loadState = 2;
    still.infoText = QStringLiteral("Examine on: 2026-03-01 10:00:00");
    still.infoVisible = true;
    still.scale = 2.5;
    still.centre = QPointF(0.7, 0.3);
    still.annotationRevision = 9;
    still.overlayHtml = QStringLiteral("<span>35%</span>");
    still.overlayVisible = true;
    still.gradeVisible = true;
    still.grade = 2;
    const MediaPresentationState stillBack = toMediaPresentationState(toPresentationItem(still));
    // Equal cache keys mean both images share the same pixel data, so this shows that the picture
    // is passed along without a deep copy. It also avoids comparing pixels that were never filled.
    QCOMPARE(stillBack.image.cacheKey(), still.image.cacheKey());
    QCOMPARE(stillBack.infoText, still.infoText);
    QVERIFY(stillBack.infoVisible);
    QCOMPARE(stillBack.scale, 2.5);
    QCOMPARE(stillBack.centre, still.centre);
    QCOMPARE(stillBack.annotationRevision, quint64(9));
    QCOMPARE(stillBack.overlayHtml, still.overlayHtml);
    QVERIFY(stillBack.gradeVisible);
    QCOMPARE(stillBack.grade, 2);
}

void TestPresentationSnapshot::comparePartBothWays()
{
    PatientScreenPresentation compare;
    compare.mode = 3;
    compare.compareLayout = 2;
    compare.compareSync = true;
    // The active key is deliberately not the first one, so a conversion that simply focused the
    // first item would be caught.
    compare.compareActiveKey = QStringLiteral("b");
    for (const QString& key : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        MediaPresentationState state;
        state.key = key;
        state.generation = 1;
        // These states have no picture, which is allowed for a still in state 1. With state 2 the
        // isValid() check below would fail.
        state.loadState = 1;
        compare.compareStates.append(state);
    }
    // Starts from an idle snapshot, so the compare kind can only come from
    // fillComparePresentation(). The non-zero counters that isValid() requires are supplied by
    // base().
    PresentationSnapshot snapshot = base(0);
    fillComparePresentation(snapshot, compare);
    QCOMPARE(snapshot.kind, quint32(PresentationKind::Compare));
    QCOMPARE(snapshot.items.size(), 3);
    QCOMPARE(snapshot.focusKey, QStringLiteral("b"));
    QCOMPARE(snapshot.compareLayout, quint32(2));
    QVERIFY(snapshot.compareOption);
    QVERIFY(snapshot.isValid());
    const PatientScreenPresentation back = toComparePresentation(snapshot);
    QCOMPARE(back.mode, 3);
    QCOMPARE(back.compareStates.size(), 3);
    QCOMPARE(back.compareActiveKey, QStringLiteral("b"));
    QCOMPARE(back.compareLayout, 2);
    QVERIFY(back.compareSync);
    // A snapshot that is not a compare, here an idle one, converts to mode 0.
    QCOMPARE(toComparePresentation(base(0)).mode, 0);
}

TESSARA_TEST_MAIN(TestPresentationSnapshot)
#include "test_presentation_snapshot.moc"
