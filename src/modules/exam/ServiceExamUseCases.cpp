#include "modules/exam/ServiceExamUseCases.h"

#include "app/DateTimeText.h"
#include "modules/exam/ExamDataSource.h"
#include "modules/exam/FavoriteDataSource.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kAudioItemType = 2;

template <typename T>
UseCaseResult<T> failure(const QString& text)
{
    return UseCaseResult<T>::fail(text, 0);
}

UseCaseVoidResult done()
{
    return UseCaseVoidResult::ok(UseCaseVoid());
}

QString examSourceMissing()
{
    return QObject::tr("Exam data source is unavailable");
}

QString favoriteSourceMissing()
{
    return QObject::tr("Favorite data source is unavailable");
}

QString examEmpty()
{
    return QObject::tr("Exam is empty");
}

// The shared state of one patient list load. Each exam's record is built
// once for the first answer; its media are mapped and ordered once, when its
// items arrive, and every answer hands over the same list (shared, not
// rebuilt).
struct PatientExamsLoad
{
    QList<CommonExamListExamRecord> records;
    QHash<QString, QList<qsizetype>> recordsByExam;
    qsizetype pending = 0;
    bool finished = false;
    ExamUseCases::RecordsCallback result;
    ExamUseCases::Completion completion;

    void finishOnce()
    {
        if (finished)
            return;
        finished = true;
        if (completion)
            completion();
    }
};

// Audio conclusions newest first; each time is read once.
QList<ExamItemEntity> audiosNewestFirst(const QList<ExamItemEntity>& items)
{
    struct Key
    {
        qint64 time;
        qsizetype index;
    };
    std::vector<Key> keys;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).itemType() != kAudioItemType)
            continue;
        const QDateTime parsed = parseDateTimeText(items.at(i).createdAt());
        keys.push_back({parsed.isValid() ? parsed.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time > b.time; });
    QList<ExamItemEntity> audios;
    audios.reserve(qsizetype(keys.size()));
    for (const Key& key : keys)
        audios.append(items.at(key.index));
    return audios;
}

}  // namespace

ServiceExamUseCases::ServiceExamUseCases(ExamDataSource* examSource, FavoriteDataSource* favoriteSource,
                                         QObject* parent)
    : ExamUseCases(parent)
    , m_examSource(examSource)
    , m_favoriteSource(favoriteSource)
{
}

ServiceExamUseCases::~ServiceExamUseCases() = default;

void ServiceExamUseCases::loadPatientExams(const PatientEntity& patient, RecordsCallback result,
                                           Completion completion)
{
    using Records = QList<CommonExamListExamRecord>;
    if (!m_examSource || patient.id().isEmpty()) {
        result(failure<Records>(!m_examSource ? examSourceMissing() : QObject::tr("Patient is empty")));
        if (completion)
            completion();
        return;
    }
    const QPointer<ServiceExamUseCases> self(this);
    ExamDataSource* source = m_examSource;
    source->loadPatientExams(patient, [self, source, result, completion](const QList<ExamEntity>& exams, int) {
        if (!self)
            return;
        if (exams.isEmpty()) {
            result(UseCaseResult<Records>::ok(Records()));
            if (completion)
                completion();
            return;
        }
        auto load = std::make_shared<PatientExamsLoad>();
        load->records = buildExamListRecords(exams, {});
        for (qsizetype i = 0; i < exams.size(); ++i)
            load->recordsByExam[exams.at(i).id()].append(i);
        load->pending = exams.size();
        load->result = result;
        load->completion = completion;
        // The list shows before its media.
        load->result(UseCaseResult<Records>::ok(load->records));
        for (const ExamEntity& exam : exams) {
            if (!self)
                return;
            const QString examId = exam.id();
            source->loadExamItems(examId, [self, load, examId](const QList<ExamItemEntity>& items) {
                if (!self)
                    return;
                const QList<qsizetype> indexes = load->recordsByExam.value(examId);
                if (!indexes.isEmpty()) {
                    const QList<CommonExamListMediaItem> media =
                        toCommonExamListMediaItems(items, load->records.at(indexes.first()).device);
                    for (qsizetype index : indexes)
                        load->records[index].mediaItems = media;
                }
                load->result(UseCaseResult<Records>::ok(load->records));
                if (--load->pending <= 0)
                    load->finishOnce();
            });
        }
    });
}

void ServiceExamUseCases::subscribeExamChanges(QObject* owner, Refresh refresh)
{
    if (m_examSource)
        m_examSource->subscribeExamChanges(owner, std::move(refresh));
}

void ServiceExamUseCases::requestPatientExamsPull(const PatientEntity& patient, bool immediate)
{
    if (m_examSource)
        m_examSource->requestPatientExamsPull(patient, immediate);
}

void ServiceExamUseCases::requestExamItemsPull(const QString& examId, bool immediate)
{
    if (m_examSource)
        m_examSource->requestExamItemsPull(examId, immediate);
}

void ServiceExamUseCases::refreshPatientExams(const PatientEntity& patient, const QString& examId,
                                              RecordsCallback result, Completion completion)
{
    if (!m_examSource) {
        result(failure<QList<CommonExamListExamRecord>>(examSourceMissing()));
        if (completion)
            completion();
        return;
    }
    const QPointer<ServiceExamUseCases> self(this);
    m_examSource->refreshExam(patient, examId, [self, patient, result, completion](bool) {
        // The list is read again whether the server could be read or not.
        if (self)
            self->loadPatientExams(patient, result, completion);
    });
}

void ServiceExamUseCases::createExam(const PatientEntity& patient, const QString& device, ExamCallback result)
{
    if (!m_examSource) {
        result(failure<ExamEntity>(examSourceMissing()));
        return;
    }
    if (patient.id().isEmpty() || device.isEmpty()) {
        result(failure<ExamEntity>(QObject::tr("Exam is invalid")));
        return;
    }
    m_examSource->createExam(patient, device, [result](const ExamEntity& exam) {
        if (exam.id().isEmpty())
            result(failure<ExamEntity>(QObject::tr("Exam creation failed")));
        else
            result(UseCaseResult<ExamEntity>::ok(exam));
    });
}

void ServiceExamUseCases::updateExamDescription(const QString& examId, const QString& description,
                                                VoidCallback result)
{
    if (!m_examSource) {
        result(failure<UseCaseVoid>(examSourceMissing()));
        return;
    }
    if (examId.isEmpty()) {
        result(failure<UseCaseVoid>(examEmpty()));
        return;
    }
    result(m_examSource->updateExamDescription(examId, description) ? done()
                                                                     : failure<UseCaseVoid>(examSourceMissing()));
}

void ServiceExamUseCases::loadExamAudios(const QString& examId, ItemsCallback result)
{
    if (!m_examSource) {
        result(failure<QList<ExamItemEntity>>(examSourceMissing()));
        return;
    }
    if (examId.isEmpty()) {
        result(failure<QList<ExamItemEntity>>(examEmpty()));
        return;
    }
    m_examSource->loadExamAudios(examId, [result](const QList<ExamItemEntity>& items) {
        result(UseCaseResult<QList<ExamItemEntity>>::ok(audiosNewestFirst(items)));
    });
}

void ServiceExamUseCases::addExamAudio(const QString& examId, const QString& filePath, ItemCallback result)
{
    if (!m_examSource) {
        result(failure<ExamItemEntity>(examSourceMissing()));
        return;
    }
    if (examId.isEmpty() || filePath.isEmpty()) {
        result(failure<ExamItemEntity>(QObject::tr("Exam audio is invalid")));
        return;
    }
    m_examSource->addExamAudio(examId, filePath, [result](const ExamItemEntity& item) {
        if (item.id().isEmpty())
            result(failure<ExamItemEntity>(examSourceMissing()));
        else
            result(UseCaseResult<ExamItemEntity>::ok(item));
    });
}

void ServiceExamUseCases::deleteExamItem(const QString& itemId, VoidCallback result)
{
    if (!m_examSource) {
        result(failure<UseCaseVoid>(examSourceMissing()));
        return;
    }
    if (itemId.isEmpty()) {
        result(failure<UseCaseVoid>(QObject::tr("Audio is empty")));
        return;
    }
    result(m_examSource->deleteExamItem(itemId) ? done() : failure<UseCaseVoid>(examSourceMissing()));
}

void ServiceExamUseCases::deleteExam(const QString& examId, VoidCallback result)
{
    if (!m_examSource) {
        result(failure<UseCaseVoid>(examSourceMissing()));
        return;
    }
    if (examId.isEmpty()) {
        result(failure<UseCaseVoid>(examEmpty()));
        return;
    }
    result(m_examSource->deleteExam(examId) ? done() : failure<UseCaseVoid>(examSourceMissing()));
}

void ServiceExamUseCases::loadExamFavorite(const QString& examId, FavoriteCallback result)
{
    if (!m_favoriteSource) {
        result(failure<FavoriteEntity>(favoriteSourceMissing()));
        return;
    }
    if (examId.isEmpty()) {
        result(failure<FavoriteEntity>(examEmpty()));
        return;
    }
    result(UseCaseResult<FavoriteEntity>::ok(m_favoriteSource->findFavoriteByExam(examId)));
}

void ServiceExamUseCases::refreshExamFavorite(const QString& examId, FavoriteCallback result)
{
    if (!m_favoriteSource) {
        result(failure<FavoriteEntity>(favoriteSourceMissing()));
        return;
    }
    if (examId.isEmpty()) {
        result(failure<FavoriteEntity>(examEmpty()));
        return;
    }
    // The server read may answer after the workspace has closed and these
    // use cases are gone: then nothing is read and nothing delivered.
    const QPointer<ServiceExamUseCases> self(this);
    m_favoriteSource->fetchFavorites([self, examId, result](const QList<FavoriteEntity>&) {
        if (!self || !self->m_favoriteSource)
            return;
        result(UseCaseResult<FavoriteEntity>::ok(self->m_favoriteSource->findFavoriteByExam(examId)));
    });
}

void ServiceExamUseCases::addExamFavorite(const QString& examId, const QString& patientId, const QString& title,
                                          const QString& description, FavoriteCallback result)
{
    if (!m_favoriteSource) {
        result(failure<FavoriteEntity>(favoriteSourceMissing()));
        return;
    }
    if (examId.isEmpty() || patientId.isEmpty() || title.isEmpty()) {
        result(failure<FavoriteEntity>(QObject::tr("Favorite is invalid")));
        return;
    }
    if (!m_favoriteSource->addFavorite(examId, patientId, title, description)) {
        result(failure<FavoriteEntity>(favoriteSourceMissing()));
        return;
    }
    const FavoriteEntity favorite = m_favoriteSource->findFavoriteByExam(examId);
    if (favorite.id().isEmpty())
        result(failure<FavoriteEntity>(favoriteSourceMissing()));
    else
        result(UseCaseResult<FavoriteEntity>::ok(favorite));
}

void ServiceExamUseCases::removeExamFavorite(const QString& examId, VoidCallback result)
{
    if (!m_favoriteSource) {
        result(failure<UseCaseVoid>(favoriteSourceMissing()));
        return;
    }
    if (examId.isEmpty()) {
        result(failure<UseCaseVoid>(examEmpty()));
        return;
    }
    result(m_favoriteSource->removeFavorite(examId) ? done() : failure<UseCaseVoid>(favoriteSourceMissing()));
}

void ServiceExamUseCases::updateExamItemTbut(const QString& itemId, const QString& tbutCreatedAt, qint64 tbut,
                                             VoidCallback result)
{
    if (!m_examSource) {
        result(failure<UseCaseVoid>(examSourceMissing()));
        return;
    }
    if (itemId.isEmpty()) {
        result(failure<UseCaseVoid>(QObject::tr("Exam item is empty")));
        return;
    }
    ExamItemEntity item;
    item.setId(itemId);
    item.setTbutCreatedAt(tbutCreatedAt);
    item.setTbut(tbut);
    result(m_examSource->updateExamItemTbut(item) ? done() : failure<UseCaseVoid>(examSourceMissing()));
}

void ServiceExamUseCases::updateExamItemGrade(const QString& itemId, const QString& resultImagePath, int grade,
                                              VoidCallback result)
{
    if (!m_examSource) {
        result(failure<UseCaseVoid>(examSourceMissing()));
        return;
    }
    const bool imageOk = resultImagePath.isEmpty() || QFileInfo(resultImagePath).isFile();
    if (itemId.isEmpty() || !imageOk || uint(grade) > 4u) {
        result(failure<UseCaseVoid>(QObject::tr("Exam item grade is invalid")));
        return;
    }
    m_examSource->updateExamItemGrade(itemId, resultImagePath, uint(grade), [result](bool ok) {
        result(ok ? done() : failure<UseCaseVoid>(QObject::tr("Failed to save the analysis. Please try again.")));
    });
}

void ServiceExamUseCases::updateExamItemMetadata(const QString& itemId, const QString& oculus, const QString& eyelid,
                                                 VoidCallback result)
{
    if (!m_examSource) {
        result(failure<UseCaseVoid>(examSourceMissing()));
        return;
    }
    if (itemId.isEmpty()) {
        result(failure<UseCaseVoid>(QObject::tr("Exam item is empty")));
        return;
    }
    if (!oculus.isEmpty() && oculus != QLatin1String("OS") && oculus != QLatin1String("OD")) {
        result(failure<UseCaseVoid>(QObject::tr("Exam item oculus is invalid")));
        return;
    }
    if (!eyelid.isEmpty() && eyelid != QLatin1String("L") && eyelid != QLatin1String("U")) {
        result(failure<UseCaseVoid>(QObject::tr("Exam item eyelid is invalid")));
        return;
    }
    ExamItemEntity item;
    item.setId(itemId);
    item.setOculus(oculus);
    item.setEyelid(eyelid);
    result(m_examSource->updateExamItemMetadata(item) ? done() : failure<UseCaseVoid>(examSourceMissing()));
}

void ServiceExamUseCases::loadPatientTbutItems(const QString& patientId, ItemsCallback result)
{
    if (!m_examSource) {
        result(failure<QList<ExamItemEntity>>(examSourceMissing()));
        return;
    }
    if (patientId.isEmpty()) {
        result(failure<QList<ExamItemEntity>>(QObject::tr("Patient is empty")));
        return;
    }
    result(UseCaseResult<QList<ExamItemEntity>>::ok(m_examSource->loadPatientTbutItems(patientId)));
}

// The file-moving operations are not part of this library yet; they answer
// a failure so that a caller is never left waiting.
void ServiceExamUseCases::importExamMedia(const QString&, const QStringList&, ItemsCallback result, const QString&)
{
    result(failure<QList<ExamItemEntity>>(QObject::tr("Exam media operation is unavailable")));
}

void ServiceExamUseCases::saveMeiboAnalysis(const QString&, const CommonExamListMediaItem&,
                                            const MeiboResultImageFiles&, int, int, ItemsCallback result)
{
    result(failure<QList<ExamItemEntity>>(QObject::tr("Exam media operation is unavailable")));
}

void ServiceExamUseCases::exportExamMedia(const CommonExamListMediaItem&, const QString&, bool, const QString&,
                                          VoidCallback result)
{
    result(failure<UseCaseVoid>(QObject::tr("Exam media operation is unavailable")));
}
