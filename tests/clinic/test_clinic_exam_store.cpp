/*
 * Checks the exam store by what it announces as much as by what it holds. A SignalLog is attached
 * to a store, notes the names of its change signals, and hands them over through take(), so a
 * comparison covers which signals came, how many and in what order since the previous take().
 * Small builders supply records, media items and audio notes with just the fields a test needs.
 * The tests call a setter, compare the log, then read the getters; an empty log is the proof that
 * a call changed nothing. Each test has its own store, so they can run in any order.
 */
#include "modules/clinic/ExamStore.h"
#include "support/TestMain.h"


namespace {

// Records the store's signals by name, in the order they came.
class SignalLog : public QObject {
public:
    // Connects to the store for as long as both objects live. The tests declare the log after the
    // store, so the log goes first.
    explicit SignalLog(ExamStore* store)
    {
        // Makes one slot per signal. The slot takes no arguments, so it fits signals whatever they
        // carry, and it keeps only the pointer to the name, which is fine for the string literals
        // passed here.
        auto add = [this](const char* name) { return [this, name] { names << QString::fromLatin1(name); }; };
        connect(store, &ExamStore::currentPatientIdChanged, this, add("patient"));
        connect(store, &ExamStore::currentExamIdChanged, this, add("examId"));
        connect(store, &ExamStore::currentExamDescriptionChanged, this, add("description"));
        connect(store, &ExamStore::currentExamAudiosChanged, this, add("audios"));
        connect(store, &ExamStore::currentExamFavoriteChanged, this, add("favorite"));
        connect(store, &ExamStore::currentMediaItemChanged, this, add("media"));
        connect(store, &ExamStore::examRecordsChanged, this, add("records"));
        connect(store, &ExamStore::checkedExamIdsChanged, this, add("checked"));
        connect(store, &ExamStore::displayedExamRecordsChanged, this, add("displayed"));
        connect(store, &ExamStore::examsStateChanged, this, add("state"));
    }
    // Returns the names noted so far and empties the list, so the next comparison sees only what
    // came after this one. Tests also call it just to throw away the signals of their own setup.
    QStringList take()
    {
        QStringList out = names;
        names.clear();
        return out;
    }
    QStringList names;
};

CommonExamListMediaItem item(const QString& id, bool video = false)
{
    CommonExamListMediaItem m;
    m.itemId = id;
    m.displayName = id + QStringLiteral(".jpg");
    m.isVideo = video;
    return m;
}

// Builds a record that is not marked as current; the test for shown records reads that mark from
// the store's own displayed list.
CommonExamListExamRecord record(const QString& id, const QString& diagnosis = QString(),
                                QList<CommonExamListMediaItem> media = {})
{
    CommonExamListExamRecord r;
    r.examId = id;
    r.title = QStringLiteral("Exam ") + id;
    r.diagnosis = diagnosis;
    r.mediaItems = media;
    return r;
}

ExamItemEntity audio(const QString& id, const QString& path = QString())
{
    ExamItemEntity a;
    a.setId(id);
    a.setItemLocalPath(path);
    return a;
}

// Lists the displayed ids in order and marks the current exam with a star, so a result such as
// "r2*", "r1" checks order and mark together.
QStringList shownIds(const ExamStore& store)
{
    QStringList ids;
    for (const CommonExamListExamRecord& r : store.displayedExamRecords())
        ids << r.examId + (r.isCurrent ? QStringLiteral("*") : QString());
    return ids;
}

}  // namespace

class ExamStoreTest : public QObject {
    Q_OBJECT

private slots:
    // Audio notes and favourite belong to the current exam, so a new current exam must start
    // without them, while its description comes from its own record.
    void newCurrentExamDropsItsPredecessorsNotesAndFavourite()
    {
        ExamStore store;
        store.setExamRecords({record(QStringLiteral("r1"), QStringLiteral("dry eye")), record(QStringLiteral("r2"))});
        store.setCurrentExamAudios({audio(QStringLiteral("a1"))});
        FavoriteEntity favorite;
        favorite.setId(QStringLiteral("f1"));
        favorite.setExamId(QStringLiteral("r2"));
        store.setCurrentExamFavorite(favorite);
        QVERIFY(store.isCurrentExamFavorite());

        SignalLog log(&store);
        store.setCurrentExamId(QStringLiteral("r1"));
        // The old notes and favourite go before the new id is announced, so a listener on the id
        // change does not find the predecessor's data. The records themselves do not change, hence
        // no "records".
        QCOMPARE(log.take(), (QStringList{"audios", "favorite", "examId", "description", "displayed"}));
        QVERIFY(store.currentExamAudios().isEmpty());
        QVERIFY(!store.isCurrentExamFavorite());
        QCOMPARE(store.currentExamDescription(), QStringLiteral("dry eye"));

        // Setting the same id again is silent.
        store.setCurrentExamId(QStringLiteral("r1"));
        QCOMPARE(log.take(), QStringList());
    }

    // The id may be set before its record is loaded. The description is empty until then and is
    // filled in when the records come.
    void descriptionFollowsTheRecordOnceItArrives()
    {
        ExamStore store;
        store.setCurrentExamId(QStringLiteral("r1"));
        QCOMPARE(store.currentExamDescription(), QString());
        SignalLog log(&store);
        store.setExamRecords({record(QStringLiteral("r1"), QStringLiteral("blepharitis"))});
        QCOMPARE(log.take(), (QStringList{"records", "description", "displayed"}));
        QCOMPARE(store.currentExamDescription(), QStringLiteral("blepharitis"));

        store.setExamDescription(QStringLiteral("r1"), QStringLiteral("blepharitis"));  // unchanged
        QCOMPARE(log.take(), QStringList());
        store.setExamDescription(QStringLiteral("r1"), QStringLiteral("MGD"));
        // A new diagnosis changes the record, the current description and the shown list, so three
        // signals go out, with the records first.
        QCOMPARE(log.take(), (QStringList{"records", "description", "displayed"}));
        QCOMPARE(store.displayedExamRecords().first().diagnosis, QStringLiteral("MGD"));
    }

    // Two audio lists count as equal when the same ids stand in the same places; other fields do
    // not matter.
    void audioNotesCompareByIdAndPlace()
    {
        ExamStore store;
        store.setCurrentExamAudios({audio(QStringLiteral("a1")), audio(QStringLiteral("a2"))});
        SignalLog log(&store);
        // Only the path of a1 differs, so the store treats the list as unchanged and drops it
        // whole. The new path "x" is not taken over.
        store.setCurrentExamAudios({audio(QStringLiteral("a1"), QStringLiteral("x")), audio(QStringLiteral("a2"))});
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(store.currentExamAudios().first().itemLocalPath(), QString());  // the old list stays
        // The same two ids in another order are a change.
        store.setCurrentExamAudios({audio(QStringLiteral("a2")), audio(QStringLiteral("a1"))});
        QCOMPARE(log.take(), QStringList{"audios"});
        // A duplicate id, an empty id and the removal of an unknown id are each ignored without a
        // signal.
        store.addCurrentExamAudio(audio(QStringLiteral("a1")));
        store.addCurrentExamAudio(audio(QString()));
        store.removeCurrentExamAudio(QStringLiteral("none"));
        QCOMPARE(log.take(), QStringList());
        store.addCurrentExamAudio(audio(QStringLiteral("a3")));
        store.removeCurrentExamAudio(QStringLiteral("a2"));
        // The list goes from a2, a1 to a2, a1, a3 and then to a1, a3: two changes, two signals,
        // two notes left.
        QCOMPARE(log.take(), (QStringList{"audios", "audios"}));
        QCOMPARE(store.currentExamAudios().size(), 2);
    }

    // The current exam comes first, then the ticked ones in the order of the records, not of the
    // ticking: r3 is ticked before r1 but is shown after it.
    void shownRecordsAreTheCurrentThenTheTicked()
    {
        ExamStore store;
        store.setExamRecords({record(QStringLiteral("r1")), record(QStringLiteral("r2")), record(QStringLiteral("r3"))});
        store.setCurrentExamId(QStringLiteral("r2"));
        store.setExamChecked(QStringLiteral("r3"), true);
        store.setExamChecked(QStringLiteral("r1"), true);
        QCOMPARE(shownIds(store), (QStringList{"r2*", "r1", "r3"}));

        SignalLog log(&store);
        store.setExamChecked(QStringLiteral("r2"), true);  // the current one: nothing more shown
        // A ticked current exam is not shown a second time, so the set of ticks changes but the
        // shown list does not.
        QCOMPARE(log.take(), QStringList{"checked"});
        store.setExamChecked(QStringLiteral("r9"), true);  // not a record
        // An id without a record can be ticked and is kept, but there is nothing to show for it.
        QCOMPARE(log.take(), QStringList{"checked"});
        QCOMPARE(shownIds(store), (QStringList{"r2*", "r1", "r3"}));
        // A second tick of the same id and a tick of an empty id change nothing.
        store.setExamChecked(QStringLiteral("r9"), true);
        store.setExamChecked(QString(), true);
        QCOMPARE(log.take(), QStringList());

        // New records without r3 (and r9): their ids go after the records.
        store.setExamRecords({record(QStringLiteral("r1")), record(QStringLiteral("r2"))});
        // Replacing the records removes ticks that no longer match one: r1, r2, r3, r9 become r1,
        // r2. The description is announced here although r2's diagnosis is empty before and after.
        QCOMPARE(log.take(), (QStringList{"records", "description", "checked", "displayed"}));
        QCOMPARE(store.checkedExamIds(), (QSet<QString>{"r1", "r2"}));
        QCOMPARE(shownIds(store), (QStringList{"r2*", "r1"}));
    }

    void clearingRecordsWithTickedIds()
    {
        ExamStore store;
        store.setExamChecked(QStringLiteral("r1"), true);
        SignalLog log(&store);
        store.clearExamRecords();
        // The first call announces the records although there were none, because a tick was there
        // to be dropped. With no current exam neither description nor shown list is announced.
        // Once records and ticks are both empty, the next call is silent.
        QCOMPARE(log.take(), (QStringList{"records", "checked"}));
        store.clearExamRecords();
        QCOMPARE(log.take(), QStringList());
    }

    void mediaItemEqualityIgnoresRenderDetails()
    {
        ExamStore store;
        CommonExamListMediaItem open = item(QStringLiteral("m1"));
        open.captureOrientation = QStringLiteral("Landscape_Left");
        store.setCurrentMediaItem(open);
        SignalLog log(&store);

        // This copy differs only in fields that the comparison leaves out, so the store keeps the
        // item it has, with its old orientation and no result flag.
        CommonExamListMediaItem other = open;
        other.captureOrientation = QStringLiteral("Portrait");
        other.isMeiboResult = true;
        other.estimatedDropoutPercent = 40;
        store.setCurrentMediaItem(other);
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(store.currentMediaItem().captureOrientation, QStringLiteral("Landscape_Left"));
        QVERIFY(!store.currentMediaItem().isMeiboResult);

        // The eye side does count. One counted difference is enough for the whole item to be taken
        // over, including the fields that were ignored a moment ago.
        other.oculus = QStringLiteral("OD");
        store.setCurrentMediaItem(other);
        QCOMPARE(log.take(), QStringList{"media"});
        QCOMPARE(store.currentMediaItem().captureOrientation, QStringLiteral("Portrait"));  // every field copied
    }

    void mediaItemsOfRecords()
    {
        ExamStore store;
        store.setExamRecords({record(QStringLiteral("r1"), QString(), {item(QStringLiteral("m1"))})});
        store.setCurrentExamId(QStringLiteral("r1"));
        SignalLog log(&store);

        store.addExamMediaItem(QStringLiteral("r1"), item(QStringLiteral("m1")));  // duplicate
        store.addExamMediaItem(QStringLiteral("r9"), item(QStringLiteral("m2")));  // no such exam
        QCOMPARE(log.take(), QStringList());
        store.addExamMediaItem(QStringLiteral("r1"), item(QStringLiteral("m2")));
        QCOMPARE(log.take(), (QStringList{"records", "displayed"}));
        // A new item goes to the front of its record, so m2 now stands before m1.
        QCOMPARE(store.examRecords().first().mediaItems.first().itemId, QStringLiteral("m2"));

        // The viewer lets go of an item no record holds.
        store.setCurrentMediaItem(item(QStringLiteral("loose")));
        log.take();
        store.removeExamMediaItem(QStringLiteral("r1"), QStringLiteral("loose"));
        // No record changed, so "media" comes alone.
        QCOMPARE(log.take(), QStringList{"media"});
        QVERIFY(store.currentMediaItem().itemId.isEmpty());

        store.setCurrentMediaItem(item(QStringLiteral("m2")));
        log.take();
        store.removeExamMediaItem(QStringLiteral("r1"), QStringLiteral("m2"));
        // Here the removed item is both open in the viewer and held by the current exam's record.
        // The viewer lets go first, then the records and the shown list follow.
        QCOMPARE(log.take(), (QStringList{"media", "records", "displayed"}));
    }

    // A media item lives in two places, as the open item and inside its record. These setters must
    // change both, which is why "media" and "records" come as a pair.
    void gradesLabelsAndTbut()
    {
        ExamStore store;
        store.setExamRecords({record(QStringLiteral("r1"), QString(), {item(QStringLiteral("m1"))})});
        store.setCurrentMediaItem(item(QStringLiteral("m1")));
        SignalLog log(&store);

        store.setMediaItemDropoutGrade(QStringLiteral("m1"), 2);
        QCOMPARE(log.take(), (QStringList{"media", "records"}));  // nothing shown: no current exam
        // The same grade again is silent, and so are the same labels below.
        store.setMediaItemDropoutGrade(QStringLiteral("m1"), 2);
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(store.examRecords().first().mediaItems.first().dropoutGrade, 2);

        store.setMediaItemLabels(QStringLiteral("m1"), QStringLiteral("OS"), QStringLiteral("U"));
        QCOMPARE(log.take(), (QStringList{"media", "records"}));
        store.setMediaItemLabels(QStringLiteral("m1"), QStringLiteral("OS"), QStringLiteral("U"));
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(store.currentMediaItem().eyelid, QStringLiteral("U"));

        // Unchanged TBUT values are still announced.
        store.setMediaItemTbut(QStringLiteral("m1"), QStringLiteral("2026-01-02 10:00:00"), 7);
        store.setMediaItemTbut(QStringLiteral("m1"), QStringLiteral("2026-01-02 10:00:00"), 7);
        QCOMPARE(log.take(), (QStringList{"media", "records", "media", "records"}));
        QCOMPARE(store.examRecords().first().mediaItems.first().tbut, qint64(7));
        // An item that is neither open nor in a record gives no signal, although known items are
        // announced even without a change.
        store.setMediaItemTbut(QStringLiteral("other"), QString(), 1);
        QCOMPARE(log.take(), QStringList());
    }

    void loadingState()
    {
        ExamStore store;
        SignalLog log(&store);
        // A fresh store is already in this state, so setting it is no change.
        store.setExamsState({false, QString()});
        QCOMPARE(log.take(), QStringList());
        store.setExamsState({true, QString()});
        // Loading ends with a message; the changed state is announced and the message can be read
        // back.
        store.setExamsState({false, QStringLiteral("Network error")});
        QCOMPARE(log.take(), (QStringList{"state", "state"}));
        QCOMPARE(store.examsState().message, QStringLiteral("Network error"));
    }
};

TESSARA_TEST_MAIN(ExamStoreTest)
#include "test_clinic_exam_store.moc"
