/*
 * Carries out the exam operations on top of the exam and favourite data sources: arguments are
 * checked first, then the source is called and its answer is turned into a UseCaseResult. Where a
 * late answer needs these use cases again, the callback holds a QPointer to them and stops if they
 * are gone. Imports and analysis saves go the same way: files are copied on the exam media pool,
 * each copy is then registered through addExamItem, and its transaction is committed once a stored
 * item with an id comes back. An export writes from the local file on that pool, or downloads the
 * item when there is no such file.
 */
#include "modules/exam/ServiceExamUseCases.h"

#include "app/AppSettings.h"
#include "app/DateTimeText.h"
#include "app/utils/PerfTraceScope.h"
#include "database/entities/ExamItemSourceType.h"
#include "exam_views/CommonExamListMediaDownloader.h"
#include "imaging/MeiboResultImageFiles.h"
#include "modules/exam/ExamDataSource.h"
#include "modules/exam/ExamMediaFiles.h"
#include "modules/exam/ExportWatermark.h"
#include "modules/exam/FavoriteDataSource.h"
#include "platform/PathContainment.h"
#include "services/CaptureFileNames.h"
#include "services/MediaImportTransaction.h"
#include "services/MediaPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The item type that audiosNewestFirst keeps, next to 0 for images and 1 for videos.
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

// Used for a null source and also for a source that turns a change down, by returning false or an
// item without an id.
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
    // The positions in `records` of each exam id. It is a list because an id may occur more than
    // once: exams A, B, A give A the positions 0 and 2, and B the position 1.
    QHash<QString, QList<qsizetype>> recordsByExam;
    // Item reads still to be answered. It counts entries of the exam list, not distinct ids,
    // because the items are requested once per entry.
    qsizetype pending = 0;
    bool finished = false;
    ExamUseCases::RecordsCallback result;
    ExamUseCases::Completion completion;

    // Lets the completion run at most once, even if a source answers more often than it was asked.
    // The flag is set before the call, so a completion that leads back here finds it already set.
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
    // `index` points back into the source list, so the sort moves small keys rather than whole
    // entities.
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
        // A time that cannot be read counts as the oldest possible one, so its audio is listed
        // last instead of being dropped.
        keys.push_back({parsed.isValid() ? parsed.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), i});
    }
    // Stable, so audios with equal times keep the order of the source. Times of 10:00, unreadable
    // and 11:00 come out as 11:00, 10:00, unreadable.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time > b.time; });
    QList<ExamItemEntity> audios;
    audios.reserve(qsizetype(keys.size()));
    for (const Key& key : keys)
        audios.append(items.at(key.index));
    return audios;
}

}  // namespace

// Either source may be null. The operations that need it then answer with a failure, while the
// subscription and the pull requests, which have no result to answer through, do nothing.
ServiceExamUseCases::ServiceExamUseCases(ExamDataSource* examSource, FavoriteDataSource* favoriteSource,
                                         QObject* parent)
    : ExamUseCases(parent)
    , m_examSource(examSource)
    , m_favoriteSource(favoriteSource)
{
}

ServiceExamUseCases::~ServiceExamUseCases() = default;

// All answers of one load work on a single PatientExamsLoad, which the item callbacks keep alive
// through a shared pointer until the last of them is released. Loads running at the same time
// therefore do not mix their records or counts.
void ServiceExamUseCases::loadPatientExams(const PatientEntity& patient, RecordsCallback result,
                                           Completion completion)
{
    using Records = QList<CommonExamListExamRecord>;
    // The completion follows the result on this path and on the one for an empty list too, so a
    // caller waiting for it is not left waiting.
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
        // The position in `exams` is used as the position in `records`, so buildExamListRecords
        // has to give one record per exam in the same order.
        for (qsizetype i = 0; i < exams.size(); ++i)
            load->recordsByExam[exams.at(i).id()].append(i);
        // Set to the full count before any items are requested, because the source may answer
        // inside the call. Counting up in the loop would bring it back to zero after the first
        // exam and finish too early.
        load->pending = exams.size();
        load->result = result;
        load->completion = completion;
        // The list shows before its media.
        load->result(UseCaseResult<Records>::ok(load->records));
        for (const ExamEntity& exam : exams) {
            // The result callback may have destroyed these use cases, so this is checked again
            // before each request.
            if (!self)
                return;
            const QString examId = exam.id();
            source->loadExamItems(examId, [self, load, examId](const QList<ExamItemEntity>& items) {
                if (!self)
                    return;
                const QList<qsizetype> indexes = load->recordsByExam.value(examId);
                if (!indexes.isEmpty()) {
                    // The items are mapped once, with the device of the first record of this exam;
                    // records that repeat the exam id get the same list.
                    const QList<CommonExamListMediaItem> media =
                        toCommonExamListMediaItems(items, load->records.at(indexes.first()).device);
                    for (qsizetype index : indexes)
                        load->records[index].mediaItems = media;
                }
                // Sent for an exam without media as well. It comes before the count goes down, so
                // the last full list reaches the caller ahead of the completion.
                load->result(UseCaseResult<Records>::ok(load->records));
                // With three exams the count runs 3, 2, 1, 0 and the completion follows the third
                // answer. A surplus answer takes it below zero, where finishOnce does nothing
                // more.
                if (--load->pending <= 0)
                    load->finishOnce();
            });
        }
    });
}

// Without an exam source the refresh is dropped and will not be called.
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

// Only a missing source is answered here. An empty patient id is left to loadPatientExams, which
// runs after the refresh and reports it through the same two callbacks.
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
    // Success is judged by the id of the returned exam. The callback captures only `result` and
    // not these use cases, so the answer is passed on even if they are gone by then.
    m_examSource->createExam(patient, device, [result](const ExamEntity& exam) {
        if (exam.id().isEmpty())
            result(failure<ExamEntity>(QObject::tr("Exam creation failed")));
        else
            result(UseCaseResult<ExamEntity>::ok(exam));
    });
}

// The description itself is not checked: an empty one is passed on like any other text.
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
    // The items pass through audiosNewestFirst, which drops any that are not audio and puts the
    // rest in order.
    m_examSource->loadExamAudios(examId, [result](const QList<ExamItemEntity>& items) {
        result(UseCaseResult<QList<ExamItemEntity>>::ok(audiosNewestFirst(items)));
    });
}

// Only an empty path is refused here; whether the file exists is not tested before the source is
// called.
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

// Works by the id alone, whatever the type of the item; only the text for an empty id speaks of
// audio.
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

// An exam that is no favourite is a success with an entity whose id is empty, so the caller has to
// look at the id and not just at the outcome.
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
    // The list handed over is ignored: the favourite of this one exam is looked up in the local
    // cache that the fetch has just brought up to date. If the server could not be read, this
    // still answers with what the cache holds.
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
    // The description may be empty; the two ids and the title may not.
    if (examId.isEmpty() || patientId.isEmpty() || title.isEmpty()) {
        result(failure<FavoriteEntity>(QObject::tr("Favorite is invalid")));
        return;
    }
    if (!m_favoriteSource->addFavorite(examId, patientId, title, description)) {
        result(failure<FavoriteEntity>(favoriteSourceMissing()));
        return;
    }
    // addFavorite returns only a bool, so the new favourite is read back to give the caller its
    // id. Unlike in loadExamFavorite, an empty id is a failure here.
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
    // The entity only carries the id and the two tbut values to the source. Its other fields stay
    // at their defaults and say nothing about the stored item.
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
    // An empty path is allowed and sends the grade without a picture. A path that is given must
    // name an existing file; a folder does not pass.
    const bool imageOk = resultImagePath.isEmpty() || QFileInfo(resultImagePath).isFile();
    // The cast checks both ends of the range 0 to 4 at once: -1 becomes 4294967295 and is refused,
    // as 5 is.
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
    // Only the exact upper-case codes or an empty text pass: "os" is refused here, although the
    // export watermark would read it as the left eye.
    if (!oculus.isEmpty() && oculus != QLatin1String("OS") && oculus != QLatin1String("OD")) {
        result(failure<UseCaseVoid>(QObject::tr("Exam item oculus is invalid")));
        return;
    }
    if (!eyelid.isEmpty() && eyelid != QLatin1String("L") && eyelid != QLatin1String("U")) {
        result(failure<UseCaseVoid>(QObject::tr("Exam item eyelid is invalid")));
        return;
    }
    // Both codes go to the source in one entity, empty ones included.
    ExamItemEntity item;
    item.setId(itemId);
    item.setOculus(oculus);
    item.setEyelid(eyelid);
    result(m_examSource->updateExamItemMetadata(item) ? done() : failure<UseCaseVoid>(examSourceMissing()));
}

// Answered inside the call, since the source returns the items directly. A patient without such
// items gets a success with an empty list.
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

namespace {

// What an import needs to know about a kind of file. `limitText` is the wording of `limitBytes` in
// the refusal, so the two have to be changed together.
struct ImportKind
{
    int itemType;
    qint64 limitBytes;
    const char* limitText;
};

// The accepted files of an import by their lower-cased suffix; none for any
// other suffix.
std::optional<ImportKind> importKindOf(const QString& path)
{
    static const QStringList images{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                    QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"),
                                    QStringLiteral("heic"), QStringLiteral("heif")};
    static const QStringList videos{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"),
                                    QStringLiteral("mkv")};
    // Only the part after the last dot counts: "eye.left.JPG" gives "jpg". A name without a dot
    // gives an empty suffix, which is in neither list.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The limits are 15 × 1024 × 1024 and 150 × 1024 × 1024 bytes.
    if (images.contains(suffix))
        return ImportKind{MediaKindImage, 15728640, "15M"};
    if (videos.contains(suffix))
        return ImportKind{MediaKindVideo, 157286400, "150M"};
    return std::nullopt;
}

QString analysisSaveFailed()
{
    return QObject::tr("Failed to save the analysis. Please try again.");
}

using CopyWatcher = QFutureWatcher<PreparedMediaCopyResult>;

// The answers of one import's data-source calls, gathered in arrival order.
struct ImportAnswers
{
    QList<ExamItemEntity> stored;
    // Copies whose addExamItem has not answered yet; the import is answered when it reaches zero.
    qsizetype pending = 0;
};

}  // namespace

namespace {

// The item an import stores for the file at `path` under the name `name`;
// an empty `*tooLarge` unless the file is over its kind's limit.
NewExamItem importedItem(const QString& examId, const QString& path, const QString& name, const ImportKind& kind,
                         const QString& sourceType, QString* tooLarge)
{
    const QFileInfo info(path);
    // A file of exactly the limit still passes: an image of 15728640 bytes is accepted, one of
    // 15728641 is not. A missing file has no size to judge and is not reported here.
    if (info.exists() && info.size() > kind.limitBytes)
        *tooLarge = QObject::tr("%1 exceeds the %2 upload limit").arg(info.fileName(), QLatin1String(kind.limitText));
    NewExamItem item;
    item.sourcePath = path;
    // Each item gets a folder of its own with a fresh UUID, so two files named "scan.jpg" from
    // different folders, or the same file imported twice, do not overwrite each other.
    item.itemLocalPath = examId + QLatin1Char('/') + mediaKindName(kind.itemType) + QLatin1Char('/')
                         + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/') + name;
    item.name = name;
    item.itemType = kind.itemType;
    // The time of the import, not that of the file; importEditedImage replaces it when the shown
    // item has a date.
    item.createdAt = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    item.sourceType = normalizeExamItemSourceType(sourceType);
    return item;
}

}  // namespace

// The checks both imports start with. An empty text means the import may go on. The source is
// tested first because the last check asks it for the exam, and an exam without an id counts as
// not found.
QString ServiceExamUseCases::importRefusal(const QString& examId) const
{
    if (!m_examSource)
        return examSourceMissing();
    if (examId.isEmpty())
        return examEmpty();
    if (m_examSource->findExam(examId).id().isEmpty())
        return QObject::tr("Exam not found");
    return {};
}

void ServiceExamUseCases::importExamMedia(const QString& examId, const QStringList& filePaths, ItemsCallback result,
                                          const QString& sourceType)
{
    using Items = QList<ExamItemEntity>;
    const PerfTraceScope timing(QStringLiteral("ServiceExamUseCases::importExamMedia"));
    if (const QString refusal = importRefusal(examId); !refusal.isEmpty()) {
        result(failure<Items>(refusal));
        return;
    }
    QList<NewExamItem> items;
    // Empty paths and unknown suffixes are passed over without a message: "a.jpg" with "notes.txt"
    // imports one item. An error is given only when nothing is left to import.
    for (const QString& path : filePaths) {
        if (path.isEmpty())
            continue;
        const std::optional<ImportKind> kind = importKindOf(path);
        if (!kind)
            continue;
        // Every size is read before anything is copied, so one oversized
        // file refuses the whole import with nothing in the store.
        QString tooLarge;
        items.append(importedItem(examId, path, QFileInfo(path).fileName(), *kind, sourceType, &tooLarge));
        if (!tooLarge.isEmpty()) {
            result(failure<Items>(tooLarge));
            return;
        }
    }
    if (items.isEmpty()) {
        result(failure<Items>(QObject::tr("No image or video files selected")));
        return;
    }
    storeImportedItems(examId, items, result);
}

void ServiceExamUseCases::importEditedImage(const QString& examId, const QString& filePath,
                                            const CommonExamListMediaItem& shownItem, ItemsCallback result)
{
    using Items = QList<ExamItemEntity>;
    if (const QString refusal = importRefusal(examId); !refusal.isEmpty()) {
        result(failure<Items>(refusal));
        return;
    }
    const std::optional<ImportKind> kind = filePath.isEmpty() ? std::nullopt : importKindOf(filePath);
    // importKindOf accepts videos too, so the kind is tested as well: an edited copy has to be an
    // image.
    if (!kind || kind->itemType != MediaKindImage) {
        result(failure<Items>(QObject::tr("No image or video files selected")));
        return;
    }
    // The written file is named after the viewer's cache file; the stored
    // copy takes the shown item's stored name, whose eye and eyelid codes a
    // tile and a report show, with the edited suffix that marks it as a copy.
    QString name = QFileInfo(filePath).fileName();
    // Only the last suffix is cut off, so "scan01.jpg" becomes "scan01E.jpg". A second copy of the
    // same picture gets the same name, which is no clash because importedItem puts each in its own
    // folder.
    const QString shownBase = QFileInfo(shownItem.displayName).completeBaseName();
    if (!shownBase.isEmpty())
        name = shownBase + QStringLiteral("E.jpg");
    QString tooLarge;
    // The copy takes over the source type of the shown item rather than being marked as newly
    // imported.
    NewExamItem item = importedItem(examId, filePath, name, *kind, shownItem.sourceType, &tooLarge);
    if (!tooLarge.isEmpty()) {
        result(failure<Items>(tooLarge));
        return;
    }
    item.oculus = shownItem.oculus;
    // The eyelid only where it applies to the picture drawn on (a
    // meibography still): the copy's tile shows it, as the source's does. The
    // copy is no meibography still itself, which would offer it to the
    // gland analysis.
    item.eyelid = mediaItemCapabilities(shownItem).eyelidApplies ? shownItem.eyelid : QString();
    // Dated with the picture drawn on, beside which it is listed.
    if (!shownItem.createdAt.isEmpty())
        item.createdAt = shownItem.createdAt;
    storeImportedItems(examId, {item}, result);
}

// The common end of both imports, split in two stages: the worker copies all files, then the
// finished handler registers the copies one by one. The watcher is a child of these use cases, so
// if they are destroyed during the copy, the handler does not run and no result is delivered.
void ServiceExamUseCases::storeImportedItems(const QString& examId, const QList<NewExamItem>& items,
                                             ItemsCallback result)
{
    using Items = QList<ExamItemEntity>;
    auto* watcher = new CopyWatcher(this);
    // Connected before setFuture below, so that a copy that ends at once is still noticed.
    connect(watcher, &CopyWatcher::finished, this, [this, watcher, examId, result] {
        const PreparedMediaCopyResult copied = watcher->result();
        watcher->deleteLater();
        // Copying is all or nothing for the caller: if it is not reported as ok, no item is
        // registered and the import fails as a whole.
        if (!copied.ok) {
            result(failure<Items>(copied.errorText.isEmpty() ? QObject::tr("Failed to import media")
                                                             : copied.errorText));
            return;
        }
        const QPointer<ServiceExamUseCases> self(this);
        auto answers = std::make_shared<ImportAnswers>();
        // Set before the loop for the same reason as in loadPatientExams: addExamItem may answer
        // inside the call.
        answers->pending = copied.copies.size();
        for (const PreparedMediaCopy& copy : copied.copies) {
            // An answer to an earlier copy may have destroyed these use cases, so they are checked
            // before each further call.
            if (!self || !self->m_examSource)
                return;
            // Held by the callback, so the transaction lives until the source has answered for
            // this copy.
            const std::shared_ptr<MediaImportTransaction> transaction = copy.transaction;
            self->m_examSource->addExamItem(
                examId, copy.item, [self, answers, transaction, result](const ExamItemEntity& stored) {
                    // The commit comes before the check of `self` on purpose: the item is stored
                    // by now and needs its file, even if nobody is left to receive the answer.
                    if (!stored.id().isEmpty()) {
                        transaction->commit();
                        answers->stored.append(stored);
                    }
                    if (!self)
                        return;
                    // Registering may succeed in part: with three copies of which one gets no id,
                    // the last answer is a success with two items. It is a failure only when none
                    // was stored.
                    if (--answers->pending > 0)
                        return;
                    if (answers->stored.isEmpty())
                        result(failure<Items>(QObject::tr("Failed to import media")));
                    else
                        result(UseCaseResult<Items>::ok(answers->stored));
                });
        }
    });
    // The store root is read on this thread, and the worker is given the finished path and the
    // list of items.
    watcher->setFuture(QtConcurrent::run(examMediaPool(), copyPreparedMedia,
                                         QDir(AppSettings::instance().cacheRootPath()).absolutePath(), items));
}

void ServiceExamUseCases::saveMeiboAnalysis(const QString& examId, const CommonExamListMediaItem& analysedItem,
                                            const MeiboResultImageFiles& resultFiles, int estimatedDropoutPercent,
                                            int dropoutGrade, ItemsCallback result)
{
    using Items = QList<ExamItemEntity>;
    if (!m_examSource) {
        result(failure<Items>(examSourceMissing()));
        return;
    }
    const QString resultImagePath = resultFiles.resultImagePath;
    // The cast limits the grade to 0 to 4, as in updateExamItemGrade. The estimated percentage is
    // stored as given, without a range check.
    if (examId.isEmpty() || analysedItem.itemId.isEmpty() || resultImagePath.isEmpty() || uint(dropoutGrade) > 4u
        || !QFileInfo(resultImagePath).isFile()) {
        result(failure<Items>(analysisSaveFailed()));
        return;
    }
    const QString device = m_examSource->findExam(examId).device();
    const QString root = QDir(AppSettings::instance().cacheRootPath()).absolutePath();
    QDateTime time = QDateTime::currentDateTime();
    QString name;
    QString relative;
    // Builds the name and the path together from the current value of `time`, so it has to run
    // again after each change of the time. Results lie directly in the exam's image folder,
    // without a UUID folder as for imports, which is why a free name has to be searched for.
    const auto buildName = [&] {
        name = buildCaptureFileName(device, analysedItem.oculus, analysedItem.eyelid, time, QStringLiteral("jpg"));
        relative = examId + QStringLiteral("/image/") + name;
    };
    // A taken name moves on by a millisecond until one is free.
    for (buildName(); QFileInfo::exists(root + QLatin1Char('/') + relative); buildName())
        time = time.addMSecs(1);

    NewExamItem item;
    item.sourcePath = resultImagePath;
    item.itemLocalPath = relative;
    item.name = name;
    item.itemType = MediaKindImage;
    // Taken after the search, so the date agrees with the name: if 10:15:30.120 was taken and .121
    // is free, both use .121.
    item.createdAt = time.toString(Qt::ISODateWithMs);
    // A picture without a capture kind still gives a result marked as a gland image.
    item.imageMode = analysedItem.captureKind.isEmpty() ? meiboCaptureKind() : analysedItem.captureKind;
    item.sourceType = analysedItem.sourceType;
    item.oculus = analysedItem.oculus;
    item.eyelid = analysedItem.eyelid;
    item.dropoutGrade = dropoutGrade;
    item.isMeiboResult = true;
    // Links the result to the picture it was computed from, whose eye side, eyelid and source type
    // it also takes over.
    item.parentItemId = analysedItem.itemId;
    item.estimatedDropoutPercent = estimatedDropoutPercent;
    item.resultRenderVersion = 2;

    auto* watcher = new CopyWatcher(this);
    connect(watcher, &CopyWatcher::finished, this, [this, watcher, examId, result] {
        const PreparedMediaCopyResult copied = watcher->result();
        watcher->deleteLater();
        // One item went in, so exactly one copy has to come out. The source is checked again
        // because it was last looked at before the copying began.
        if (!copied.ok || copied.copies.size() != 1 || !m_examSource) {
            result(failure<Items>(copied.errorText.isEmpty() ? analysisSaveFailed() : copied.errorText));
            return;
        }
        const QPointer<ServiceExamUseCases> self(this);
        const std::shared_ptr<MediaImportTransaction> transaction = copied.copies.first().transaction;
        m_examSource->addExamItem(examId, copied.copies.first().item,
                                  [self, transaction, result](const ExamItemEntity& stored) {
                                      // Committed ahead of the check of `self`, as in
                                      // storeImportedItems, so a stored result keeps its file.
                                      if (!stored.id().isEmpty())
                                          transaction->commit();
                                      if (!self)
                                          return;
                                      // The single result is delivered as a list of one, because
                                      // the callback type is shared with the imports.
                                      if (stored.id().isEmpty())
                                          result(failure<Items>(analysisSaveFailed()));
                                      else
                                          result(UseCaseResult<Items>::ok(Items{stored}));
                                  });
    });
    watcher->setFuture(QtConcurrent::run(examMediaPool(), copyPreparedMedia, root, QList<NewExamItem>{item}));
}

// Works from the item alone and needs neither data source. An existing local file is preferred;
// the item's url is used only when there is none.
void ServiceExamUseCases::exportExamMedia(const CommonExamListMediaItem& item, const QString& targetPath,
                                          bool watermark, const QString& hospitalName, VoidCallback result)
{
    const PerfTraceScope timing(QStringLiteral("ServiceExamUseCases::exportExamMedia"));
    if (item.itemId.isEmpty() || targetPath.isEmpty()) {
        result(failure<UseCaseVoid>(QObject::tr("Media export is invalid")));
        return;
    }
    const QString sourcePath = resolveMediaFilePath(item.localPath);
    if (!sourcePath.isEmpty() && QFileInfo::exists(sourcePath)) {
        using WriteWatcher = QFutureWatcher<UseCaseVoidResult>;
        auto* watcher = new WriteWatcher(this);
        // The outcome of writeExportFile is passed on unchanged. These use cases are the context
        // of the connection, so nothing is delivered once they are destroyed.
        connect(watcher, &WriteWatcher::finished, this, [watcher, result] {
            const UseCaseVoidResult written = watcher->result();
            watcher->deleteLater();
            result(written);
        });
        // The marks are painted in the examiner's language, read here on the
        // GUI thread where it is set.
        const ExportWatermarkMarks marks = exportWatermarkMarks(item.oculus, item.eyelid, hospitalName);
        watcher->setFuture(
            QtConcurrent::run(examMediaPool(), writeExportFile, item, sourcePath, targetPath, watermark, marks));
        return;
    }
    if (item.url.isEmpty()) {
        result(failure<UseCaseVoid>(QObject::tr("Media file is unavailable")));
        return;
    }

    // Keyed by the target too: a list fetching the same item into the cache
    // is another download, never taken for this one.
    const QString target = QFileInfo(targetPath).absoluteFilePath();
    const QString key = item.itemId + QStringLiteral("|export|") + target;
    // One downloader serves the whole program and its signals report every download, so both
    // handlers below first compare the id with this export's key.
    CommonExamListMediaDownloader& downloader = CommonExamListMediaDownloader::instance();
    // The handlers need their own connections to undo them, but those exist only after connect
    // returns. The shared pointers are captured empty and filled by the assignment. Whichever
    // handler fires for this key removes both, so the export is answered once.
    auto finished = std::make_shared<QMetaObject::Connection>();
    auto failed = std::make_shared<QMetaObject::Connection>();
    *finished = connect(&downloader, &CommonExamListMediaDownloader::downloadFinished, this,
                        [finished, failed, key, target, result](const QString& id, const QString& path) {
                            if (id != key)
                                return;
                            QObject::disconnect(*finished);
                            QObject::disconnect(*failed);
                            // A finished download counts only if the file is at the chosen target.
                            // The paths are compared as files, since the same file can be written
                            // in more than one way.
                            if (platform::isSameFilePath(path, target))
                                result(done());
                            else
                                result(failure<UseCaseVoid>(QObject::tr("Failed to download media file")));
                        });
    *failed = connect(&downloader, &CommonExamListMediaDownloader::downloadFailed, this,
                      [finished, failed, key, result](const QString& id, int, const QString& message) {
                          if (id != key)
                              return;
                          QObject::disconnect(*finished);
                          QObject::disconnect(*failed);
                          // The downloader's own message is preferred; the general text stands in
                          // when it gives none.
                          result(failure<UseCaseVoid>(message.isEmpty() ? QObject::tr("Failed to download media file")
                                                                        : message));
                      });
    // Started last, with both handlers in place, so that even an answer given inside this call is
    // received.
    downloader.downloadToChosenFile(key, item.url, target);
}
