#pragma once

#include "app/UseCaseResult.h"
#include "exam_views/CommonExamListRecords.h"
#include "modules/exam/ExportWatermark.h"
#include "modules/exam/NewExamItem.h"

#include <QList>
#include <QString>

#include <memory>

class MediaImportTransaction;
class QThreadPool;

// One file copied into the media store for an item not recorded yet. While
// any holder of the transaction lives and it is not committed, the file
// exists; the last holder of an uncommitted one deletes it.
struct PreparedMediaCopy
{
    NewExamItem item;
    std::shared_ptr<MediaImportTransaction> transaction;
};

struct PreparedMediaCopyResult
{
    bool ok = false;
    QString errorText;
    QList<PreparedMediaCopy> copies;
};

// The worker pool of the exam media import, analysis save and export: at
// most two threads, apart from Qt's global pool. Created on first use.
QThreadPool* examMediaPool();

// Copies each item's sourcePath to its itemLocalPath below `storeRoot`, one
// transaction per file, in order. The first failed copy undoes the copies
// before it and ends the call: not ok, "Failed to import media file", no
// copies. Runs on the media pool; touches only files.
PreparedMediaCopyResult copyPreparedMedia(const QString& storeRoot, const QList<NewExamItem>& items);

// Writes the media item's file to the target: a still that decodes is
// stamped with the watermark when asked (never a video) and encoded by the
// target's suffix, or as JPEG of quality 95 for a HEIC or HEIF source;
// anything else is copied byte for byte. The file is written under a
// temporary name in the target's folder and replaces the target in one
// rename, so an existing target stays intact until the new file is complete.
// The watermark draws `marks` as given (exportWatermarkMarks, made on the
// GUI thread). Failure: "Failed to save media file". Runs on the media pool.
UseCaseVoidResult writeExportFile(const CommonExamListMediaItem& item, const QString& sourcePath,
                                  const QString& targetPath, bool watermark, const ExportWatermarkMarks& marks);
