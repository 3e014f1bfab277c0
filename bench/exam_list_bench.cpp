// The exam list of a large patient: 500 exams of 8 media each, read from a
// real cache and answered by the exam use cases as the workspace asks for it
// (the list at once, then once per exam as its media arrive). Prints the
// time to the first answer and to the completion.

#include "app/GlobalConfig.h"
#include "database/ClinicalSchema.h"
#include "database/ExamDao.h"
#include "database/ExamItemDao.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "database/SyncRegistryStore.h"
#include "modules/exam/ExamServiceDataSource.h"
#include "modules/exam/ServiceExamUseCases.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Together 4000 media. A complete load gives 501 answers: the list at once, then one per exam.
constexpr int kExams = 500;
constexpr int kMediaPerExam = 8;
constexpr int kRuns = 5;

// Built on first use and shared by all prints; Qt::endl flushes it, so each line appears as soon
// as it is written.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Writes top down, since each level needs the id of the one above, and that id is read only after
// createWithSync has succeeded. Stops at the first failure and returns false; rows written before
// it stay in the cache.
bool fill(QString& patientId)
{
    PatientEntity patient;
    patient.setExternalId(QStringLiteral("BENCH-1"));
    patient.setFirstName(QStringLiteral("Ann"));
    patient.setLastName(QStringLiteral("Lee"));
    patient.setGender(QStringLiteral("F"));
    patient.setBirthDate(QStringLiteral("1980-04-05"));
    patient.setCreatedBy(QStringLiteral("doc"));
    // The same uid that main gives the registry context and the current account.
    patient.setCreatedById(7);
    if (!PatientDao::instance().createWithSync(patient))
        return false;
    patientId = patient.id();
    const QDateTime base(QDate(2022, 1, 1), QTime(8, 0), Qt::UTC);
    // One exam a day at 08:00 UTC, from 2022-01-01 for e = 0 to 2023-05-15 for e = 499. Every
    // fifth carries the other device name, 100 in all.
    for (int e = 0; e < kExams; ++e) {
        ExamEntity exam;
        exam.setPatientId(patientId);
        exam.setDevice(e % 5 == 0 ? QStringLiteral("Corbelle") : QStringLiteral("TS-1"));
        exam.setExamDate(base.addDays(e).toString(Qt::ISODateWithMs));
        if (!ExamDao::instance().createWithSync(exam))
            return false;
        // The minutes (m * 37) % 8 come out as 0, 5, 2, 7, 4, 1, 6, 3: all different, but not in
        // order of m. The second item is thus made at 08:05 UTC and stored as 16:05 with offset
        // +08:00.
        for (int m = 0; m < kMediaPerExam; ++m) {
            ExamItemEntity item;
            item.setExamId(exam.id());
            // The last item of each exam gets type 1, the seven before it type 0.
            item.setItemType(m == 7 ? 1 : 0);
            item.setName(QStringLiteral("%1-%2.jpg").arg(e).arg(m));
            item.setItemLocalPath(exam.id() + QStringLiteral("/Image/%1.jpg").arg(m));
            item.setImageMode(m % 2 ? QStringLiteral("meibo") : QString());
            item.setSourceType(QStringLiteral("captured"));
            // Offsets and unordered times, as a cache filled from several
            // PCs holds them.
            item.setCreatedAt(base.addDays(e).addSecs((m * 37) % 8 * 60).toOffsetFromUtc(8 * 3600).toString(
                Qt::ISODateWithMs));
            if (!ExamItemDao::instance().createWithSync(item))
                return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    quordb::QuorDBManager& db = quordb::QuorDBManager::instance();
    // The order matters and each step runs only if the one before succeeded: the directory must
    // exist for the database file, and the database must be open for the schema.
    if (!dir.isValid() || !db.initialize(QStringLiteral("cache.db"), dir.path()) || !quordb::initializeClinicalSchema()) {
        out() << "cannot open the cache: " << db.lastError() << Qt::endl;
        return 1;
    }
    // Set before the fill, so that the rows are written, and later read, under this user.
    SyncRegistryStore::instance().setContext(7, QStringLiteral("v1"));
    UserAccount account;
    account.uid = 7;
    GlobalConfig::instance().setCurrentUserAccount(account);

    QElapsedTimer fillTimer;
    fillTimer.start();
    QString patientId;
    if (!fill(patientId)) {
        out() << "cannot fill the cache: " << db.lastError() << Qt::endl;
        return 1;
    }
    out() << "cache: 1 patient, " << kExams << " exams of " << kMediaPerExam << " media, written in "
          << fillTimer.elapsed() << " ms" << Qt::endl;

    // fill hands out only the id, so the patient is read back from the cache as stored.
    const PatientEntity patient = PatientDao::instance().findById(patientId);
    // useCases keeps a pointer to source; declared first, source is destroyed last.
    ExamServiceDataSource source;
    ServiceExamUseCases useCases(&source, nullptr);

    QList<qint64> firsts;
    QList<qint64> completions;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        // -1 means that the callback has not come yet.
        qint64 first = -1;
        qint64 completion = -1;
        int answers = 0;
        qsizetype media = 0;
        // The callbacks fill locals of this run, and the counts are checked right after the call.
        // The figures thus rely on every answer and the completion arriving before
        // loadPatientExams returns.
        useCases.loadPatientExams(
            patient,
            [&](const UseCaseResult<QList<CommonExamListExamRecord>>& result) {
                // Kept in whole microseconds and divided by 1000.0 for printing, so 1234 shows as
                // 1.234 ms.
                if (first < 0)
                    first = timer.nsecsElapsed() / 1000;
                ++answers;
                // Reset for each answer, so in the end it holds the media of the last answer
                // rather than a running sum. The counting happens inside the timed load and is
                // part of the completion figure.
                media = 0;
                for (const CommonExamListExamRecord& record : result.value)
                    media += record.mediaItems.size();
            },
            [&] { completion = timer.nsecsElapsed() / 1000; });
        // Wants exactly 501 answers, 4000 media in the last one and a completion; otherwise the
        // program ends with 1, so no time is printed for a partial load.
        if (answers != kExams + 1 || media != qsizetype(kExams) * kMediaPerExam || completion < 0) {
            out() << "unexpected answers: " << answers << " answers, " << media << " media" << Qt::endl;
            return 1;
        }
        firsts << first;
        completions << completion;
        out() << "run " << run + 1 << ": first answer " << first / 1000.0 << " ms, completion "
              << completion / 1000.0 << " ms (" << answers << " answers)" << Qt::endl;
    }
    // The cache reads alone, without records.
    {
        // Reads the exam list once and then each exam's items, merely counting them. The distance
        // from this figure to the completion time shows what building the records and answering
        // cost.
        QElapsedTimer timer;
        timer.start();
        QList<ExamEntity> exams;
        source.loadPatientExams(patient, [&](const QList<ExamEntity>& list, int) { exams = list; });
        qsizetype items = 0;
        for (const ExamEntity& exam : exams)
            source.loadExamItems(exam.id(), [&](const QList<ExamItemEntity>& list) { items += list.size(); });
        out() << "cache reads alone: " << timer.nsecsElapsed() / 1000000.0 << " ms for " << exams.size()
              << " exams and " << items << " items" << Qt::endl;
    }

    // For comparison: every answer rebuilt from all exams and all items
    // read so far, as a straightforward reading of the answers would do.
    {
        QElapsedTimer timer;
        timer.start();
        QList<ExamEntity> exams;
        source.loadPatientExams(patient, [&](const QList<ExamEntity>& list, int) { exams = list; });
        // Starts empty, so the first build yields the exams without any items, and gains one
        // exam's items per step.
        QHash<QString, QList<ExamItemEntity>> table;
        QList<CommonExamListExamRecord> records = buildExamListRecords(exams, table);
        const qint64 first = timer.nsecsElapsed() / 1000;
        for (const ExamEntity& exam : exams) {
            source.loadExamItems(exam.id(), [&](const QList<ExamItemEntity>& items) {
                table.insert(exam.id(), items);
                // Goes through all 500 exams again after each one read, 501 builds with the first,
                // so the work grows with the square of the number of exams.
                records = buildExamListRecords(exams, table);
            });
        }
        out() << "rebuilding every answer: first answer " << first / 1000.0 << " ms, completion "
              << timer.nsecsElapsed() / 1000000.0 << " ms" << Qt::endl;
    }

    // After sorting, kRuns / 2 = 2 picks the third of five values, the true median as long as
    // kRuns is odd. The targets are only printed next to it; missing them does not change the exit
    // code.
    std::sort(firsts.begin(), firsts.end());
    std::sort(completions.begin(), completions.end());
    out() << "median of " << kRuns << ": first answer " << firsts.at(kRuns / 2) / 1000.0
          << " ms (target 50), completion " << completions.at(kRuns / 2) / 1000.0 << " ms (target 300)" << Qt::endl;
    return 0;
}
