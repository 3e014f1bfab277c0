#pragma once

// Doubles for the exam page's tests.

#include "modules/exam/ServiceExamUseCases.h"

#include <QStringList>

// A camera meibography still of the right upper lid, as the exam list
// shows it.
inline CommonExamListMediaItem examStill(const QString& id)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.displayName = id + QStringLiteral(".jpg");
    item.captureKind = QStringLiteral("meibo");
    item.sourceType = QStringLiteral("camera");
    item.device = QStringLiteral("Orvanta");
    item.oculus = QStringLiteral("OD");
    item.eyelid = QStringLiteral("U");
    return item;
}

// The real exam use cases without a data source; the operations the exam
// page's actions end in are counted and answered at once: deletions as
// done, exports as done (or failed when told to), imports as failed.
class CountingExamUseCases : public ServiceExamUseCases
{
public:
    CountingExamUseCases()
        : ServiceExamUseCases(nullptr, nullptr)
    {
    }
    void deleteExamItem(const QString& itemId, VoidCallback result) override
    {
        deleted << itemId;
        result(UseCaseVoidResult::ok(UseCaseVoid{}));
    }
    void exportExamMedia(const CommonExamListMediaItem&, const QString& targetPath, bool, const QString&,
                         VoidCallback result) override
    {
        exported << targetPath;
        result(exportFails ? UseCaseVoidResult::fail(QStringLiteral("The disk is full."))
                           : UseCaseVoidResult::ok(UseCaseVoid{}));
    }
    void importExamMedia(const QString&, const QStringList& paths, ItemsCallback result, const QString&) override
    {
        imported << paths;
        result(UseCaseResult<QList<ExamItemEntity>>::fail(QStringLiteral("not here")));
    }
    void importEditedImage(const QString&, const QString& filePath, const CommonExamListMediaItem& shownItem,
                           ItemsCallback result) override
    {
        imported << filePath;
        editedSources << shownItem;
        result(UseCaseResult<QList<ExamItemEntity>>::fail(QStringLiteral("not here")));
    }
    QStringList deleted;
    QStringList exported;
    QStringList imported;
    // The items that the annotated copies among `imported` were made from.
    QList<CommonExamListMediaItem> editedSources;
    bool exportFails = false;
};
