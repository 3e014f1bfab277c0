// The exam use cases over the real exam data source and exam service on a
// real cache, with a favourite data source over the real favourite store
// whose server read the test answers.

#include "database/ClinicalFixture.h"

#include "app/GlobalConfig.h"
#include "modules/exam/ExamServiceDataSource.h"
#include "modules/exam/FavoriteDataSource.h"
#include "modules/exam/ServiceExamUseCases.h"
#include "services/FavoriteService.h"
#include "sync/ManualRefreshController.h"
#include "sync/QuorDBSyncManager.h"

#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace clinicalfixture;

namespace {

using Records = QList<CommonExamListExamRecord>;

// The favourites as the workspace sees them: the local reads and writes go
// to the real store and service; the server read is answered by the test.
class TestFavorites : public FavoriteDataSource
{
public:
    // The use cases' local lookup. An empty exam id answers with a default entity, whose id is
    // empty, and never reaches the store; callers read an empty id as "no favourite".
    FavoriteEntity findFavoriteByExam(const QString& examId) override
    {
        // Counted before the empty check, so every call shows up.
        // favouriteRefreshAfterTheUseCasesAreGone compares this count to show that a late server
        // answer triggers no lookup.
        ++finds;
        return examId.isEmpty() ? FavoriteEntity() : FavoriteDao::instance().findByExamAndOwner(examId);
    }
    void fetchFavorites(std::function<void(const QList<FavoriteEntity>&)> callback) override
    {
        // The callback is parked, not run: a refresh stays unanswered until the test calls
        // answerFetches(), which lets it act, or destroy the use cases, in between.
        pending.append(std::move(callback));
    }
    bool addFavorite(const QString& examId, const QString& patientId, const QString& title,
                     const QString& description) override
    {
        // Noted before the service decides, so a refused add is recorded as well. A test that
        // compares the whole list has to do so before its next add.
        added << description;
        return FavoriteService::instance().addFavorite(examId, patientId, title, description);
    }
    bool removeFavorite(const QString& examId) override { return FavoriteService::instance().removeFavorite(examId); }

    void answerFetches()
    {
        // The list is emptied before the first callback runs. A callback that fetches again
        // appends to the new list instead of the one being walked, and no callback is answered
        // twice. Each gets an empty server list, so an entity that a refresh then delivers has to
        // come from the local store.
        for (const auto& callback : std::exchange(pending, {}))
            callback({});
    }

    int finds = 0;
    QStringList added;
    QList<std::function<void(const QList<FavoriteEntity>&)>> pending;
};

// The real data source, with the items answers of a patient list held back
// when `deferItems` is set and the outcome of a manual refresh noted.
class ObservedExamSource : public ExamServiceDataSource
{
public:
    // With `deferItems` set, the request is stored as a closure and the test decides when, and in
    // which order, the answers arrive. Without it the call goes straight to the real source.
    void loadExamItems(const QString& examId, ItemListCallback callback) override
    {
        if (!deferItems) {
            ExamServiceDataSource::loadExamItems(examId, std::move(callback));
            return;
        }
        // Calls the base method by name, so running the closure does not look at `deferItems`
        // again and cannot defer itself a second time. It holds `this`, so the source has to be
        // alive when the closure runs.
        deferred.append([this, examId, callback] { ExamServiceDataSource::loadExamItems(examId, callback); });
    }
    void refreshExam(const PatientEntity& patient, const QString& examId, Done done) override
    {
        // The outcome is noted before it is passed on. A test can therefore wait for the refresh
        // to finish even when the use cases that asked for it no longer exist and deliver nothing.
        ExamServiceDataSource::refreshExam(patient, examId, [this, done](bool ok) {
            refreshOutcomes << ok;
            done(ok);
        });
    }

    bool deferItems = false;
    QList<std::function<void()>> deferred;
    QList<bool> refreshOutcomes;
};

// What a patient list load delivered, in order: "records:<media counts>"
// per result and "done" for the completion.
struct LoadLog
{
    // The callbacks handed out below hold a pointer to this log, so it must stay in place until
    // the last delivery has been made or ruled out.
    QStringList events;
    Records last;

    ExamUseCases::RecordsCallback result()
    {
        // One number per exam record, joined by commas: three exams of which the first has its two
        // images give "records:2,0,0". No exams at all give "records:" with nothing after the
        // colon.
        return [this](const UseCaseResult<Records>& answer) {
            QStringList counts;
            for (const CommonExamListExamRecord& record : answer.value)
                counts << QString::number(record.mediaItems.size());
            events << (answer.success ? QStringLiteral("records:") + counts.join(QLatin1Char(','))
                                      : QStringLiteral("failed:") + answer.errorMessage);
            // Overwritten by every answer, a failed one too, so after a load it holds the final
            // state of the list.
            last = answer.value;
        };
    }
    ExamUseCases::Completion completion()
    {
        return [this] { events << QStringLiteral("done"); };
    }
};

// Catches the answer of a single-result operation. `calls` adds up when one object serves several
// operations, while `result` keeps just the latest answer, so check it before reusing the object.
// The callback points back at this object, which must outlive the operation.
template <typename T>
struct Answer
{
    int calls = 0;
    UseCaseResult<T> result;
    ExamUseCases::Callback<T> callback()
    {
        return [this](const UseCaseResult<T>& r) {
            ++calls;
            result = r;
        };
    }
};

// Stores one item and returns its id, or an empty string when the store refuses it. The tests here
// use type 0 for stills, 1 for a clip and 2 for audio notes. The creation time is passed as text,
// so a test can choose both the order and the notation.
QString storedItem(const QString& examId, int type, const QString& createdAt, const QString& name = QString())
{
    ExamItemEntity item;
    item.setExamId(examId);
    item.setItemType(type);
    item.setCreatedAt(createdAt);
    item.setName(name);
    item.setItemLocalPath(examId + QStringLiteral("/Image/") + name);
    // The id is read after createWithSync has succeeded, because the entity has none of its own
    // set before.
    return ExamItemDao::instance().createWithSync(item) ? item.id() : QString();
}

}  // namespace

// Qt Test runs init() and cleanup() around every test function and again for every data row, so no
// row sees the records of another. A `_data` slot fills the table for the test of the same name.
class TestExamUseCases : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void patientWithoutExamsAnswersOnce();
    void threeExamsGiveFourAnswersThenOneCompletion();
    void destroyedUseCasesDeliverNothing();
    void failedRefreshStillReloads();
    void missingDataSourcesAndEmptyArguments_data();
    void missingDataSourcesAndEmptyArguments();
    void metadataChecks_data();
    void metadataChecks();
    void gradeChecks_data();
    void gradeChecks();
    void audiosOnlyNewestFirst();
    void examWritesAnswerThroughTheCache();
    void favouritesThroughTheFavouriteSource();
    void favouriteRefreshAfterTheUseCasesAreGone();

private:
    // Creates a patient with `exams` exams of `itemsEach` images and returns the stored entity.
    PatientEntity patientWithExams(int exams, int itemsEach);

    // Declared in order of dependency: the use cases take raw pointers to both sources, and
    // members are destroyed in reverse, so the pointers do not outlive their targets even without
    // cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ObservedExamSource> m_source;
    std::unique_ptr<TestFavorites> m_favorites;
    std::unique_ptr<ServiceExamUseCases> m_useCases;
};

void TestExamUseCases::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The cache has to be open before anything below touches the store. A failed check in init()
    // makes Qt Test skip the test function, so it does not run against a closed database.
    QVERIFY2(cachefixture::openMigratedCache(m_dir->path()), qPrintable(db().lastError()));
    setContext();
    UserAccount account;
    account.account = QStringLiteral("doc");
    // The signed-in account uses the fixture's owner constant.
    account.uid = qint32(kOwner);
    GlobalConfig::instance().setCurrentUserAccount(account);
    // Set before the data sources exist, so the test starts with the sync manager offline.
    quordb::QuorDBSyncManager::instance().setOnline(false);
    m_source = std::make_unique<ObservedExamSource>();
    m_favorites = std::make_unique<TestFavorites>();
    m_useCases = std::make_unique<ServiceExamUseCases>(m_source.get(), m_favorites.get());
}

void TestExamUseCases::cleanup()
{
    // The use cases go first because they point at both sources. Resetting is harmless when a test
    // has already destroyed them.
    m_useCases.reset();
    m_favorites.reset();
    m_source.reset();
    // Runs the event loop for a moment while the database is still open, so that queued work does
    // not find it closed. The directory is removed last, after the connection to the file in it
    // has been closed.
    QTest::qWait(20);
    db().close();
    m_dir.reset();
}

PatientEntity TestExamUseCases::patientWithExams(int exams, int itemsEach)
{
    // The patient code depends on the exam count alone: three exams give "P-3". Two calls with the
    // same count inside one test would reuse the code.
    const QString patientId = createPatient(QStringLiteral("P-%1").arg(exams));
    for (int e = 0; e < exams; ++e) {
        const QString examId = createExam(patientId);
        // Item i is stamped i seconds past 10:00, so a higher number is newer: of two items, 1.jpg
        // is the newest. The pattern has room for one digit, so `itemsEach` must not exceed 10.
        for (int i = 0; i < itemsEach; ++i)
            storedItem(examId, 0, QStringLiteral("2024-05-01T10:00:0%1.000Z").arg(i), QStringLiteral("%1.jpg").arg(i));
    }
    // Read back from the store, so the caller holds the patient as saved.
    return PatientDao::instance().findById(patientId);
}

void TestExamUseCases::patientWithoutExamsAnswersOnce()
{
    LoadLog log;
    m_useCases->loadPatientExams(patientWithExams(0, 0), log.result(), log.completion());
    // A load gives one answer for the bare list and one more per exam. With no exams that leaves
    // the single empty list, and the completion still follows.
    QCOMPARE(log.events, QStringList({"records:", "done"}));
}

void TestExamUseCases::threeExamsGiveFourAnswersThenOneCompletion()
{
    const PatientEntity patient = patientWithExams(3, 2);
    // One exam also holds an audio note, which never shows in the list.
    QList<ExamEntity> exams;
    int total = 0;
    QVERIFY(ExamDao::instance().findPageByPatient(patient.id(), 0, 10, exams, total));
    // Type 2 marks the audio note. The second exam now holds three items, yet its count below must
    // stop at 2.
    QVERIFY(!storedItem(exams.at(1).id(), 2, QStringLiteral("2024-05-01T11:00:00.000Z"), "a.wav").isEmpty());

    LoadLog log;
    m_useCases->loadPatientExams(patient, log.result(), log.completion());
    // Compared right after the call with no event loop in between: with this source all five
    // events arrive inside loadPatientExams. The first answer shows the exams with no media, then
    // each items answer fills one more exam from left to right.
    QCOMPARE(log.events, QStringList({"records:0,0,0", "records:2,0,0", "records:2,2,0", "records:2,2,2", "done"}));
    QCOMPARE(log.last.size(), 3);
    for (qsizetype i = 0; i < exams.size(); ++i)
        QCOMPARE(log.last.at(i).examId, exams.at(i).id());  // the data source's order
    // The two items are stamped 10:00:00 and 10:00:01, so 1.jpg has to lead.
    QCOMPARE(log.last.at(0).mediaItems.first().displayName, QStringLiteral("1.jpg"));  // newest first
    // The list built up answer by answer must equal one built in a single step from the same exams
    // and items. The items come unfiltered from the store, audio note included, so leaving it out
    // is up to buildExamListRecords.
    QCOMPARE(log.last, buildExamListRecords(exams, [&] {
                 QHash<QString, QList<ExamItemEntity>> items;
                 for (const ExamEntity& exam : exams) {
                     QList<ExamItemEntity> list;
                     ExamItemDao::instance().findByExam(exam.id(), list);
                     items.insert(exam.id(), list);
                 }
                 return items;
             }()));
}

void TestExamUseCases::destroyedUseCasesDeliverNothing()
{
    const PatientEntity patient = patientWithExams(3, 1);
    // Set after the records are created and before the load, so that the load's item requests are
    // the ones held back.
    m_source->deferItems = true;
    LoadLog log;
    m_useCases->loadPatientExams(patient, log.result(), log.completion());
    QCOMPARE(log.events, QStringList({"records:0,0,0"}));
    // All three item requests are made up front; none waits for the answer to the one before.
    QCOMPARE(m_source->deferred.size(), 3);

    // Releases one answer while the use cases still exist, which proves that the held closures do
    // deliver.
    m_source->deferred.takeFirst()();
    QCOMPARE(log.events.size(), 2);
    m_useCases.reset();
    // The two remaining requests are answered by a living source after their receiver has gone.
    // They must add neither records nor a completion, and must not touch the destroyed object.
    for (const auto& answer : std::exchange(m_source->deferred, {}))
        answer();
    QCOMPARE(log.events, QStringList({"records:0,0,0", "records:1,0,0"}));
}

void TestExamUseCases::failedRefreshStillReloads()
{
    // The patient has no server id, so the manual refresh fails.
    const PatientEntity patient = patientWithExams(2, 1);
    LoadLog log;
    m_useCases->refreshPatientExams(patient, QString(), log.result(), log.completion());
    // The refresh may answer later, so the test polls. Checking the outcome first shows that the
    // reload below follows a failed refresh and not a successful one.
    QTRY_COMPARE(m_source->refreshOutcomes, QList<bool>{false});
    // The same sequence as a plain load of two exams: the failure itself adds no "failed:" event.
    QTRY_COMPARE(log.events, QStringList({"records:0,0", "records:1,0", "records:1,1", "done"}));

    // Gone before the refresh answers: nothing is delivered.
    LoadLog late;
    m_useCases->refreshPatientExams(patient, QString(), late.result(), late.completion());
    m_useCases.reset();
    // Waits for the second outcome, noted by the source, which is still alive. Without this the
    // empty log would prove nothing, as the refresh might not have answered yet. The short wait
    // after it leaves time for a stray delivery.
    QTRY_COMPARE(m_source->refreshOutcomes.size(), 2);
    QTest::qWait(20);
    QVERIFY(late.events.isEmpty());
}

void TestExamUseCases::missingDataSourcesAndEmptyArguments_data()
{
    // False runs the operation on use cases built with two null sources, true on those of the
    // fixture. The operation name selects the call in the test body.
    QTest::addColumn<bool>("withSources");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("error");

    const QString exam = QStringLiteral("Exam data source is unavailable");
    const QString favorite = QStringLiteral("Favorite data source is unavailable");
    // Several of these calls also carry empty arguments, and the missing source must be reported
    // first: "load" with a patient without id gives the source error here and "Patient is empty"
    // when the sources are present.
    for (const char* op : {"load", "refresh", "create", "description", "audios", "addAudio", "deleteItem",
                              "deleteExam", "tbut", "grade", "metadata", "tbutItems"})
        QTest::newRow(qPrintable(QStringLiteral("no exam source: ") + op)) << false << QString::fromLatin1(op) << exam;
    for (const char* op : {"favorite", "refreshFavorite", "addFavorite", "removeFavorite"})
        QTest::newRow(qPrintable(QStringLiteral("no favourite source: ") + op)) << false << QString::fromLatin1(op) << favorite;

    // Qt Test turns a plain literal into a QString when it is streamed into a row, so these fit
    // the QString columns.
    QTest::newRow("load, empty patient") << true << "load" << "Patient is empty";
    QTest::newRow("create, empty device") << true << "create" << "Exam is invalid";
    QTest::newRow("description, empty exam") << true << "description" << "Exam is empty";
    QTest::newRow("audios, empty exam") << true << "audios" << "Exam is empty";
    QTest::newRow("add audio, empty path") << true << "addAudio" << "Exam audio is invalid";
    QTest::newRow("delete item, empty id") << true << "deleteItem" << "Audio is empty";
    QTest::newRow("delete exam, empty id") << true << "deleteExam" << "Exam is empty";
    QTest::newRow("tbut, empty item") << true << "tbut" << "Exam item is empty";
    QTest::newRow("tbut items, empty patient") << true << "tbutItems" << "Patient is empty";
    QTest::newRow("favourite, empty exam") << true << "favorite" << "Exam is empty";
    QTest::newRow("refresh favourite, empty exam") << true << "refreshFavorite" << "Exam is empty";
    QTest::newRow("add favourite, empty title") << true << "addFavorite" << "Favorite is invalid";
    QTest::newRow("remove favourite, empty exam") << true << "removeFavorite" << "Exam is empty";
}

void TestExamUseCases::missingDataSourcesAndEmptyArguments()
{
    QFETCH(bool, withSources);
    QFETCH(QString, operation);
    QFETCH(QString, error);
    // Built for every row, used when `withSources` is false.
    ServiceExamUseCases bare(nullptr, nullptr);
    ExamUseCases& useCases = withSources ? static_cast<ExamUseCases&>(*m_useCases) : bare;

    // Every answer comes inside the call, with the code 0.
    QStringList errors;
    int completions = 0;
    // Takes any result type. A failing check returns from this lambda and not from the test, but
    // it does so before the message is added, so the comparison of `errors` at the end fails too.
    const auto note = [&](const auto& result) {
        QVERIFY(!result.success);
        QCOMPARE(result.errorCode, 0);
        errors << result.errorMessage;
    };
    // The wrappers give the generic check a fixed parameter type for each kind of callback. They
    // capture locals by reference, which holds because the answers come inside the call.
    const auto v = [&](const UseCaseResult<UseCaseVoid>& r) { note(r); };
    const auto items = [&](const UseCaseResult<QList<ExamItemEntity>>& r) { note(r); };
    const auto fav = [&](const UseCaseResult<FavoriteEntity>& r) {
        note(r);
        // A failed favourite answer must carry an empty entity, as callers take an id to mean that
        // a favourite exists.
        QVERIFY(r.value.id().isEmpty());
    };
    const auto done = [&] { ++completions; };
    const PatientEntity patient;  // no id
    // Has an id but is not stored. It gets past the patient check, so that the other argument,
    // such as the empty device of "create", is the one refused.
    PatientEntity withId;
    withId.setId(QStringLiteral("p"));

    // An operation name that matches no branch ends in QFAIL, so a misspelt row cannot pass
    // unnoticed.
    if (operation == "load")
        useCases.loadPatientExams(patient, [&](const UseCaseResult<Records>& r) { note(r); }, done);
    else if (operation == "refresh")
        useCases.refreshPatientExams(withId, QString(), [&](const UseCaseResult<Records>& r) { note(r); }, done);
    else if (operation == "create")
        useCases.createExam(withId, QString(), [&](const UseCaseResult<ExamEntity>& r) { note(r); });
    else if (operation == "description")
        useCases.updateExamDescription(QString(), QStringLiteral("x"), v);
    else if (operation == "audios")
        useCases.loadExamAudios(QString(), items);
    else if (operation == "addAudio")
        useCases.addExamAudio(QStringLiteral("e"), QString(), [&](const UseCaseResult<ExamItemEntity>& r) { note(r); });
    else if (operation == "deleteItem")
        useCases.deleteExamItem(QString(), v);
    else if (operation == "deleteExam")
        useCases.deleteExam(QString(), v);
    else if (operation == "tbut")
        useCases.updateExamItemTbut(QString(), QString(), 5, v);
    else if (operation == "grade")
        useCases.updateExamItemGrade(QStringLiteral("i"), QString(), 1, v);
    else if (operation == "metadata")
        useCases.updateExamItemMetadata(QStringLiteral("i"), QString(), QString(), v);
    else if (operation == "tbutItems")
        useCases.loadPatientTbutItems(QString(), items);
    else if (operation == "favorite")
        useCases.loadExamFavorite(QString(), fav);
    else if (operation == "refreshFavorite")
        useCases.refreshExamFavorite(QString(), fav);
    else if (operation == "addFavorite")
        useCases.addExamFavorite(QStringLiteral("e"), QStringLiteral("p"), QString(), QString(), fav);
    else if (operation == "removeFavorite")
        useCases.removeExamFavorite(QString(), v);
    else
        QFAIL("unknown operation");

    // Comparing with a list of one catches a missing answer and a repeated one as well as a wrong
    // text.
    QCOMPARE(errors, QStringList{error});
    // These two operations also take a completion, which must come exactly once even when the load
    // is refused.
    if (operation == "load" || operation == "refresh")
        QCOMPARE(completions, 1);
    // A refused call must not have reached the server read, "refreshFavorite" included.
    QVERIFY(m_favorites->pending.isEmpty());
}

void TestExamUseCases::metadataChecks_data()
{
    // The item starts as OS and L. An empty argument leaves its field as stored, so "eyelid only"
    // ends as OS and U.
    QTest::addColumn<QString>("oculus");
    QTest::addColumn<QString>("eyelid");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("storedOculus");
    QTest::addColumn<QString>("storedEyelid");

    // A refusal covers the whole update: the eyelid U is valid here, yet the stored L stays
    // because the side is refused. The codes are case-sensitive.
    QTest::newRow("lower-case od") << "od" << "U" << "Exam item oculus is invalid" << "OS" << "L";
    QTest::newRow("unknown side") << "OU" << "" << "Exam item oculus is invalid" << "OS" << "L";
    QTest::newRow("lower-case eyelid") << "OD" << "u" << "Exam item eyelid is invalid" << "OS" << "L";
    QTest::newRow("both empty reach the store") << "" << "" << "" << "OS" << "L";
    QTest::newRow("OD and U") << "OD" << "U" << "" << "OD" << "U";
    QTest::newRow("eyelid only") << "" << "U" << "" << "OS" << "U";
}

void TestExamUseCases::metadataChecks()
{
    QFETCH(QString, oculus);
    QFETCH(QString, eyelid);
    QFETCH(QString, error);
    const QString examId = createExam(createPatient(QStringLiteral("P-meta")));
    ExamItemEntity item;
    item.setExamId(examId);
    item.setOculus(QStringLiteral("OS"));
    item.setEyelid(QStringLiteral("L"));
    QVERIFY(ExamItemDao::instance().createWithSync(item));

    Answer<UseCaseVoid> answer;
    // The id is there because createWithSync filled it in on the entity above.
    m_useCases->updateExamItemMetadata(item.id(), oculus, eyelid, answer.callback());
    QCOMPARE(answer.calls, 1);
    QCOMPARE(answer.result.success, error.isEmpty());
    QCOMPARE(answer.result.errorMessage, error);
    const ExamItemEntity stored = ExamItemDao::instance().findById(item.id());
    QTEST(stored.oculus(), "storedOculus");
    QTEST(stored.eyelid(), "storedEyelid");

    // The arguments are valid but the item does not exist. A refusal by the source is reported
    // with the same text as a missing source.
    m_useCases->updateExamItemMetadata(QStringLiteral("no-such-item"), QStringLiteral("OD"), QString(),
                                       answer.callback());
    QCOMPARE(answer.result.errorMessage, QStringLiteral("Exam data source is unavailable"));
}

void TestExamUseCases::gradeChecks_data()
{
    // The rows test both sides of each limit: -1 and 5 are refused, 0 and 4 get through. An empty
    // path is accepted, a path to a file that does not exist is not.
    QTest::addColumn<int>("grade");
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<bool>("missingImage");
    QTest::addColumn<QString>("error");

    // Accepted arguments reach the exam service, which refuses an item the
    // server does not know.
    const QString refused = QStringLiteral("Failed to save the analysis. Please try again.");
    const QString invalid = QStringLiteral("Exam item grade is invalid");
    QTest::newRow("grade 5") << 5 << false << false << invalid;
    QTest::newRow("grade -1") << -1 << false << false << invalid;
    QTest::newRow("grade 0 without image") << 0 << false << false << refused;
    QTest::newRow("grade 4 with image") << 4 << true << false << refused;
    QTest::newRow("missing image") << 2 << false << true << invalid;
}

void TestExamUseCases::gradeChecks()
{
    QFETCH(int, grade);
    QFETCH(bool, withImage);
    QFETCH(bool, missingImage);
    // Lives until the end of the test, so the file is still there while the answer is awaited.
    QTemporaryDir files;
    QString path;
    if (withImage) {
        path = files.filePath(QStringLiteral("result.jpg"));
        // Closed and flushed at the end of this block, before the path is used. The four bytes are
        // no real picture, and the row still expects to get past the argument check.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
    } else if (missingImage) {
        path = files.filePath(QStringLiteral("absent.jpg"));
    }
    const QString itemId = createItem(createExam(createPatient(QStringLiteral("P-grade"))), QStringLiteral("g.jpg"));
    Answer<UseCaseVoid> answer;
    m_useCases->updateExamItemGrade(itemId, path, grade, answer.callback());
    // An accepted call goes on to the service, which may answer later, hence the polling.
    QTRY_COMPARE(answer.calls, 1);
    // No row succeeds, so it is the message that tells whether the arguments or the service
    // refused.
    QVERIFY(!answer.result.success);
    QTEST(answer.result.errorMessage, "error");
}

void TestExamUseCases::audiosOnlyNewestFirst()
{
    const QString examId = createExam(createPatient(QStringLiteral("P-audio")));
    storedItem(examId, 0, QStringLiteral("2024-05-01T12:00:00.000Z"), "still.jpg");
    // The three notes are stored as oldest, newest, middle, so neither the order of insertion nor
    // its reverse gives the expected result. Their times use three notations: no zone, UTC and an
    // offset.
    const QString oldest = storedItem(examId, 2, QStringLiteral("2024-05-01 08:00:00"), "old.wav");
    const QString newest = storedItem(examId, 2, QStringLiteral("2024-05-03T09:00:00.000Z"), "new.wav");
    // The newest item of the exam, but of type 1, so it must not appear among the audios.
    storedItem(examId, 1, QStringLiteral("2024-05-04T12:00:00.000Z"), "clip.mp4");
    // 09:00 at +02:00 is 07:00 UTC on 2 May, still between the other two whichever zone the time
    // without one is read in.
    const QString middle = storedItem(examId, 2, QStringLiteral("2024-05-02T09:00:00.000+02:00"), "mid.wav");

    Answer<QList<ExamItemEntity>> answer;
    m_useCases->loadExamAudios(examId, answer.callback());
    QCOMPARE(answer.calls, 1);
    QVERIFY(answer.result.success);
    QStringList ids;
    for (const ExamItemEntity& item : answer.result.value)
        ids << item.id();
    QCOMPARE(ids, QStringList({newest, middle, oldest}));
}

void TestExamUseCases::examWritesAnswerThroughTheCache()
{
    const QString patientId = createPatient(QStringLiteral("P-write"));
    const PatientEntity patient = PatientDao::instance().findById(patientId);

    Answer<ExamEntity> created;
    m_useCases->createExam(patient, QStringLiteral("TS-1"), created.callback());
    QCOMPARE(created.calls, 1);
    QVERIFY(created.result.success);
    const QString examId = created.result.value.id();
    QVERIFY(!examId.isEmpty());

    Answer<UseCaseVoid> described;
    // An empty description is a valid value and clears the text; it is not treated as a missing
    // argument.
    m_useCases->updateExamDescription(examId, QString(), described.callback());
    QVERIFY(described.result.success);
    // An unknown exam passes the argument check and is refused by the source.
    m_useCases->updateExamDescription(QStringLiteral("no-such-exam"), QStringLiteral("x"), described.callback());
    QCOMPARE(described.result.errorMessage, QStringLiteral("Exam data source is unavailable"));

    const QString itemId = createItem(examId, QStringLiteral("t.jpg"));
    Answer<UseCaseVoid> tbut;
    m_useCases->updateExamItemTbut(itemId, QStringLiteral("2024-05-01 10:00:00"), 12000, tbut.callback());
    QVERIFY(tbut.result.success);
    QCOMPARE(ExamItemDao::instance().findById(itemId).tbut(), 12000);
    Answer<QList<ExamItemEntity>> tbutItems;
    m_useCases->loadPatientTbutItems(patientId, tbutItems.callback());
    QVERIFY(tbutItems.result.success);
    // The patient has one item, and it has just been given a value.
    QCOMPARE(tbutItems.result.value.size(), 1);

    Answer<UseCaseVoid> removed;
    m_useCases->deleteExamItem(itemId, removed.callback());
    QVERIFY(removed.result.success);
    // The item goes first, then its exam. Both use one Answer, so the first result is checked
    // before the second replaces it, and the total must be 2.
    m_useCases->deleteExam(examId, removed.callback());
    QVERIFY(removed.result.success);
    QCOMPARE(removed.calls, 2);
}

void TestExamUseCases::favouritesThroughTheFavouriteSource()
{
    const QString patientId = createPatient(QStringLiteral("P-fav"));
    const QString examId = createExam(patientId);

    Answer<FavoriteEntity> found;
    m_useCases->loadExamFavorite(examId, found.callback());
    QVERIFY(found.result.success);
    QVERIFY(found.result.value.id().isEmpty());  // none yet, still a success

    Answer<FavoriteEntity> added;
    m_useCases->addExamFavorite(examId, patientId, QStringLiteral("Dry eye"), QString(), added.callback());
    QVERIFY2(added.result.success, qPrintable(added.result.errorMessage));
    QVERIFY(!added.result.value.id().isEmpty());
    QCOMPARE(m_favorites->added, QStringList{QString()});  // the empty description reached it
    const QString favoriteId = added.result.value.id();

    // The exam already has a favourite, and it is asked for under another patient. The refusal
    // comes back as the general source error.
    m_useCases->addExamFavorite(examId, QStringLiteral("another-patient"), QStringLiteral("T"), QString(),
                                added.callback());
    QCOMPARE(added.result.errorMessage, QStringLiteral("Favorite data source is unavailable"));

    Answer<FavoriteEntity> refreshed;
    m_useCases->refreshExamFavorite(examId, refreshed.callback());
    // Nothing is delivered from the local store ahead of time: the caller waits for the server
    // read.
    QCOMPARE(refreshed.calls, 0);
    m_favorites->answerFetches();
    QCOMPARE(refreshed.calls, 1);
    // The server list was empty, yet the local favourite is still delivered, so an empty answer
    // does not remove it.
    QCOMPARE(refreshed.result.value.id(), favoriteId);

    Answer<UseCaseVoid> removed;
    m_useCases->removeExamFavorite(examId, removed.callback());
    QVERIFY(removed.result.success);
    m_useCases->loadExamFavorite(examId, found.callback());
    // After the removal the lookup is back to an empty entity.
    QVERIFY(found.result.value.id().isEmpty());
}

void TestExamUseCases::favouriteRefreshAfterTheUseCasesAreGone()
{
    const QString examId = createExam(createPatient(QStringLiteral("P-gone")));
    Answer<FavoriteEntity> refreshed;
    m_useCases->refreshExamFavorite(examId, refreshed.callback());
    // Proves that the request did reach the source, so the silence below is not due to a call that
    // never started.
    QCOMPARE(m_favorites->pending.size(), 1);
    // Taken after the request, so lookups made while starting it do not count.
    const int findsBefore = m_favorites->finds;

    // The workspace closed before the server answered.
    m_useCases.reset();
    m_favorites->answerFetches();
    QCOMPARE(refreshed.calls, 0);
    // The late answer must be dropped before the local lookup, not merely before the delivery.
    QCOMPARE(m_favorites->finds, findsBefore);
}

// The moc file has to be included because the Q_OBJECT class is defined in this .cpp and not in a
// header.
TESSARA_TEST_MAIN(TestExamUseCases)
#include "test_exam_use_cases.moc"
