#include "modules/exam/ExamMediaFiles.h"

#include "app/utils/LastingThreadPool.h"
#include "app/utils/SaveFileCommit.h"
#include "modules/capture/MediaImageDecode.h"
#include "modules/exam/ExportWatermark.h"
#include "services/MediaImportTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QThreadPool>

namespace {

constexpr qint64 kChunkBytes = 1048576;

QString saveFailed()
{
    return QCoreApplication::translate("ServiceExamUseCases", "Failed to save media file");
}

bool isHeifPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("heic") || suffix == QLatin1String("heif");
}

bool copyInto(const QString& sourcePath, QSaveFile& target)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunkBytes);
        if (chunk.isEmpty())
            return source.error() == QFileDevice::NoError;
        if (target.write(chunk) != chunk.size())
            return false;
    }
    return source.error() == QFileDevice::NoError;
}

}  // namespace

QThreadPool* examMediaPool()
{
    static QThreadPool* pool = utils::makeLastingThreadPool(QStringLiteral("ExamMediaPool"), 2);
    return pool;
}

PreparedMediaCopyResult copyPreparedMedia(const QString& storeRoot, const QList<NewExamItem>& items)
{
    PreparedMediaCopyResult result;
    const QString root = QDir(storeRoot).absolutePath();
    for (const NewExamItem& item : items) {
        auto transaction = std::make_shared<MediaImportTransaction>(root);
        if (!transaction->importMediaFile(item.sourcePath, item.itemLocalPath)) {
            // Dropping the copies ends their transactions, which deletes
            // their files.
            result.copies.clear();
            result.errorText = QCoreApplication::translate("ServiceExamUseCases", "Failed to import media file");
            return result;
        }
        result.copies.append({item, std::move(transaction)});
    }
    result.ok = true;
    return result;
}

UseCaseVoidResult writeExportFile(const CommonExamListMediaItem& item, const QString& sourcePath,
                                  const QString& targetPath, bool watermark, const ExportWatermarkMarks& marks)
{
    const auto failed = [] { return UseCaseVoidResult::fail(saveFailed(), 0); };
    if (QFileInfo(targetPath).isDir())
        return failed();
    QSaveFile target(targetPath);
    target.setDirectWriteFallback(false);
    if (watermark && !item.isVideo) {
        const QImage image = loadOrientedImage(sourcePath, item.captureOrientation);
        if (!image.isNull()) {
            const QImage stamped = renderExportWatermark(image, marks);
            if (!target.open(QIODevice::WriteOnly))
                return failed();
            bool saved = false;
            if (isHeifPath(sourcePath)) {
                saved = stamped.save(&target, "JPEG", 95);
            } else {
                // The format the target's name asks for.
                const QByteArray format = QFileInfo(targetPath).suffix().toLower().toLatin1();
                saved = stamped.save(&target, format.isEmpty() ? nullptr : format.constData());
            }
            if (!saved || !commitSaveFile(target))
                return failed();
            return UseCaseVoidResult::ok(UseCaseVoid());
        }
    }
    if (!target.open(QIODevice::WriteOnly) || !copyInto(sourcePath, target) || !commitSaveFile(target))
        return failed();
    return UseCaseVoidResult::ok(UseCaseVoid());
}
