/*
 * Flattens a list of exam records into header and media rows, and fills in thumbnails for them in
 * the background. New records replace the old ones inside a model reset, after which media
 * positions are queued and worked off in timed passes. Each pass hands requests to the thumbnail
 * source, whose signals are matched back to items by file path, with a key check before a loaded
 * image is stored. A failed thumbnail can lead to a download, and a finished download leads to a
 * new thumbnail request. Rows hold indexes into the records, so the two must change together.
 */
#include "exam_views/CommonExamListModel.h"

#include "app/utils/PerfTraceScope.h"
#include "exam_views/CommonExamListMediaDownloader.h"
#include "exam_views/ExamListThumbnailSource.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// Given to both the source's loader and the preview decoder, so a quick preview and the thumbnail
// that follows it ask for the same size.
const QSize kThumbnailSize(160, 150);

int mediaKind(const CommonExamListMediaItem& item)
{
    return item.isVideo ? 1 : 0;
}

}  // namespace

// `source` null falls back to the default source, which may itself be null; the uses of m_source
// further down test it for that reason, and because the QPointer clears itself when the source is
// destroyed.
CommonExamListModel::CommonExamListModel(QObject* parent, ExamListThumbnailSource* source)
    : QAbstractListModel(parent), m_source(source ? source : ExamListThumbnailSource::defaultSource())
{
    m_thumbnailTimer.setSingleShot(true);
    // This value is replaced as soon as processThumbnailQueue calls start() with its own interval.
    m_thumbnailTimer.setInterval(0);
    connect(&m_thumbnailTimer, &QTimer::timeout, this, &CommonExamListModel::processThumbnailQueue);
    if (m_source) {
        connect(m_source, &ExamListThumbnailSource::thumbnailReady, this, &CommonExamListModel::onThumbnailReady);
        connect(m_source, &ExamListThumbnailSource::thumbnailLoaded, this, &CommonExamListModel::onThumbnailLoaded);
        connect(m_source, &ExamListThumbnailSource::thumbnailFailed, this, &CommonExamListModel::onThumbnailFailed);
    }
    // The downloader is one instance shared by all models, so both handlers below have to look the
    // item id up in their own records.
    CommonExamListMediaDownloader& downloader = CommonExamListMediaDownloader::instance();
    connect(&downloader, &CommonExamListMediaDownloader::downloadFinished, this,
            &CommonExamListModel::onDownloadFinished);
    connect(&downloader, &CommonExamListMediaDownloader::downloadFailed, this,
            [this](const QString& itemId, int, const QString&) { onDownloadFailed(itemId); });
}

// Identifies the content a thumbnail was made from, not just the item. For an existing file the
// key holds size and modification time, as in "7|/data/a.jpg|2048|1700000000000|unknown", so
// rewriting the file under the same path normally gives a new key and outdates the stored pixmap.
QString CommonExamListModel::thumbnailKey(const CommonExamListMediaItem& item)
{
    const QString sep = QStringLiteral("|");
    const QString resolved = resolveMediaFilePath(item.localPath);
    const QFileInfo info(resolved);
    if (!resolved.isEmpty() && info.exists()) {
        return item.itemId + sep + info.absoluteFilePath() + sep + QString::number(info.size()) + sep
               + QString::number(info.lastModified().toMSecsSinceEpoch()) + sep + item.captureOrientation;
    }
    // Without a file there is no size or time to add. The key therefore changes once a download
    // puts the file in place, which is why onThumbnailReady computes it anew.
    return item.itemId + sep + item.localPath + sep + item.captureOrientation;
}

int CommonExamListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent must report 0 rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

Qt::ItemFlags CommonExamListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? (Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags;
}

// Returns null for headers and for rows or indexes out of range, so callers can use it as the test
// for a media row. The pointer leads into m_records and must not be kept across a change of the
// records.
const CommonExamListMediaItem* CommonExamListModel::itemAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    const CommonExamListRow& r = m_rows.at(row);
    if (r.type != CommonExamListRowType::Media || r.examIndex < 0 || r.examIndex >= m_records.size())
        return nullptr;
    const CommonExamListExamRecord& record = m_records.at(r.examIndex);
    if (r.mediaIndex < 0 || r.mediaIndex >= record.mediaItems.size())
        return nullptr;
    return &record.mediaItems.at(r.mediaIndex);
}

// Searches the records in list order and returns the first match when an id occurs twice. As with
// itemAt, the pointer lasts only until the records change.
const CommonExamListMediaItem* CommonExamListModel::firstItemWithId(const QString& itemId) const
{
    for (const CommonExamListExamRecord& record : m_records) {
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (item.itemId == itemId)
                return &item;
        }
    }
    return nullptr;
}

QVariant CommonExamListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const CommonExamListRow& r = m_rows.at(index.row());
    if (r.examIndex < 0 || r.examIndex >= m_records.size())
        return {};
    const CommonExamListExamRecord& record = m_records.at(r.examIndex);
    // The row type and exam id are answered before the split by row type, so they work on headers
    // and media rows alike.
    if (role == RowTypeRole)
        return int(r.type);
    if (role == ExamIdRole)
        return record.examId;
    if (r.type == CommonExamListRowType::ExamHeader) {
        switch (role) {
        case ExamTitleRole: return record.title;
        case ExamIsCurrentRole: return record.isCurrent;
        case ExamCreatedAtRole: return record.createdAt;
        case ExamDeviceRole: return record.device;
        default: return {};
        }
    }
    const CommonExamListMediaItem* item = itemAt(index.row());
    if (!item)
        return {};
    switch (role) {
    case MediaIdRole: return item->itemId;
    case MediaNameRole: return item->displayName;
    // The stored value is withheld where the item's capabilities say that the label does not
    // apply, so views need no check of their own.
    case MediaOculusRole: return mediaItemCapabilities(*item).eyeSideApplies ? item->oculus : QString();
    case MediaEyelidRole: return mediaItemCapabilities(*item).eyelidApplies ? item->eyelid : QString();
    case MediaIsVideoRole: return item->isVideo;
    case MediaCheckedRole: return item->checked;
    case MediaIsCurrentRole: return !m_currentMediaId.isEmpty() && m_currentMediaId == item->itemId;
    case MediaLocalPathRole: return item->localPath;
    // Gives a null pixmap as long as no thumbnail is stored for the item.
    case MediaThumbnailRole: return m_thumbnails.value(item->itemId);
    default: return {};
    }
}

// Accepts the check mark of a media row and refuses every other role. The itemAt test also proves
// both indexes in range, which the unchecked element access below relies on.
bool CommonExamListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != MediaCheckedRole || !index.isValid() || !itemAt(index.row()))
        return false;
    const CommonExamListRow& r = m_rows.at(index.row());
    CommonExamListMediaItem& item = m_records[r.examIndex].mediaItems[r.mediaIndex];
    const bool checked = value.toBool();
    // An unchanged value counts as success but sends no signals, so views and selection listeners
    // are not woken for nothing.
    if (item.checked == checked)
        return true;
    item.checked = checked;
    emit dataChanged(index, index, {MediaCheckedRole});
    // Must come before selectionChanged, so that a listener calling checkedMediaItemsInCheckOrder
    // sees the new order.
    syncCheckOrder();
    emit selectionChanged();
    return true;
}

// Replaces the records while carrying over, by item id, the check marks and those thumbnails whose
// key still matches. The carry-over can add a check mark but does not remove one that the incoming
// record already has.
void CommonExamListModel::setExamRecords(const QList<CommonExamListExamRecord>& records)
{
    PerfTraceScope perf(QStringLiteral("CommonExamListModel::setExamRecords"));
    // The hashes are cleared below, so the old contents are held here for comparison. Qt
    // containers share their data, which keeps these copies cheap.
    const QHash<QString, QPixmap> oldThumbnails = m_thumbnails;
    const QHash<QString, QString> oldKeys = m_thumbnailKeys;
    QSet<QString> checkedIds;
    for (const CommonExamListExamRecord& record : std::as_const(m_records)) {
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (item.checked && !item.itemId.isEmpty())
                checkedIds.insert(item.itemId);
        }
    }

    beginResetModel();
    m_records = records;
    m_thumbnails.clear();
    m_thumbnailKeys.clear();
    for (CommonExamListExamRecord& record : m_records) {
        for (CommonExamListMediaItem& item : record.mediaItems) {
            if (checkedIds.contains(item.itemId))
                item.checked = true;
            const auto pixmap = oldThumbnails.constFind(item.itemId);
            if (pixmap == oldThumbnails.constEnd())
                continue;
            const QString key = thumbnailKey(item);
            // A different key means that the file or its orientation changed, so the old pixmap is
            // dropped and the item is requested again.
            if (oldKeys.value(item.itemId) == key) {
                m_thumbnails.insert(item.itemId, pixmap.value());
                m_thumbnailKeys.insert(item.itemId, key);
            }
        }
    }
    // With the requested keys gone, onThumbnailLoaded skips late answers to requests made before
    // the reset, unless the item is asked for again. Emptying the tried set allows one more
    // download per item.
    m_pendingThumbnails.clear();
    m_requestedThumbnailKeys.clear();
    m_downloadingItems.clear();
    m_downloadTriedItems.clear();
    m_thumbnailQueue.clear();
    // Overwrites the isCurrent flags of the incoming records; m_currentExamId alone decides.
    updateCurrentExamFlags();
    rebuildRows();
    // Has to follow rebuildRows, because findMediaRow walks m_rows. The current exam id, in
    // contrast, is kept even if no record has it.
    if (!m_currentMediaId.isEmpty() && findMediaRow(QString(), m_currentMediaId) < 0)
        m_currentMediaId.clear();
    endResetModel();

    // Runs after the reset has ended, because the first pass starts at once and may emit
    // thumbnailReady, and listeners should then find the new rows.
    scheduleAllThumbnails();
    syncCheckOrder();
    emit selectionChanged();
}

// An already empty model just forgets its current media id, without a reset or selectionChanged.
// The current exam id survives in either case and applies to the next records.
void CommonExamListModel::clear()
{
    if (m_records.isEmpty()) {
        m_currentMediaId.clear();
        return;
    }
    beginResetModel();
    m_records.clear();
    m_rows.clear();
    m_currentMediaId.clear();
    m_thumbnails.clear();
    m_thumbnailKeys.clear();
    m_pendingThumbnails.clear();
    m_requestedThumbnailKeys.clear();
    m_downloadingItems.clear();
    m_downloadTriedItems.clear();
    // A timer tick still due finds the queue empty and does nothing.
    m_thumbnailQueue.clear();
    endResetModel();
    syncCheckOrder();
    emit selectionChanged();
}

// Reports the change on every header row, which covers both the exam that lost the mark and the
// one that gained it.
void CommonExamListModel::setCurrentExamId(const QString& examId)
{
    if (examId == m_currentExamId)
        return;
    m_currentExamId = examId;
    updateCurrentExamFlags();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).type == CommonExamListRowType::ExamHeader)
            emit dataChanged(index(row), index(row), {ExamIsCurrentRole});
    }
}

// The id is stored even if no row has it; then just the row that lost the mark is reported. An
// empty id removes the mark.
void CommonExamListModel::setCurrentMediaId(const QString& mediaId)
{
    if (mediaId == m_currentMediaId)
        return;
    const int oldRow = m_currentMediaId.isEmpty() ? -1 : findMediaRow(QString(), m_currentMediaId);
    m_currentMediaId = mediaId;
    const int newRow = mediaId.isEmpty() ? -1 : findMediaRow(QString(), mediaId);
    if (oldRow >= 0)
        emit dataChanged(index(oldRow), index(oldRow), {MediaIsCurrentRole});
    if (newRow >= 0 && newRow != oldRow)
        emit dataChanged(index(newRow), index(newRow), {MediaIsCurrentRole});
}

void CommonExamListModel::setAllChecked(bool checked)
{
    bool changed = false;
    for (CommonExamListExamRecord& record : m_records) {
        for (CommonExamListMediaItem& item : record.mediaItems) {
            if (item.checked != checked) {
                item.checked = checked;
                changed = true;
            }
        }
    }
    if (!changed)
        return;
    // One range covers the whole list, headers included. A change proves that there is at least
    // one media row, so both end indexes are valid.
    emit dataChanged(index(0), index(int(m_rows.size()) - 1), {MediaCheckedRole});
    syncCheckOrder();
    emit selectionChanged();
}

// Goes through setData, so the check order and the signals are handled in one place; header rows
// and rows out of range are ignored.
void CommonExamListModel::toggleChecked(int row)
{
    const CommonExamListMediaItem* item = itemAt(row);
    if (item)
        setData(index(row), !item->checked, MediaCheckedRole);
}

// Returns copies in list order, whatever order the marks were set in.
QList<CommonExamListMediaItem> CommonExamListModel::checkedMediaItems() const
{
    QList<CommonExamListMediaItem> checked;
    for (const CommonExamListExamRecord& record : m_records) {
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (item.checked)
                checked.append(item);
        }
    }
    return checked;
}

// Follows m_checkOrder instead of the list: with rows A, B, C, checking C and then A gives C, A
// here but A, C from checkedMediaItems. Items sharing an id yield one entry, the first checked
// one.
QList<CommonExamListMediaItem> CommonExamListModel::checkedMediaItemsInCheckOrder() const
{
    QList<CommonExamListMediaItem> ordered;
    for (const QString& id : m_checkOrder) {
        for (const CommonExamListExamRecord& record : m_records) {
            bool found = false;
            for (const CommonExamListMediaItem& item : record.mediaItems) {
                if (item.checked && item.itemId == id) {
                    ordered.append(item);
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
    }
    return ordered;
}

// False for a list without media, so an empty list does not count as fully checked.
bool CommonExamListModel::areAllChecked() const
{
    bool any = false;
    for (const CommonExamListExamRecord& record : m_records) {
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (!item.checked)
                return false;
            any = true;
        }
    }
    return any;
}

// A row out of range gives 0, which is also the value of ExamHeader.
int CommonExamListModel::rowType(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return 0;
    return int(m_rows.at(row).type);
}

// A non-empty `itemId` decides alone and `examId` is then ignored. With `itemId` empty, the first
// media row of the given exam is returned. The result is -1 if nothing matches or both are empty.
int CommonExamListModel::findMediaRow(const QString& examId, const QString& itemId) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const CommonExamListRow& r = m_rows.at(row);
        const CommonExamListMediaItem* item = itemAt(row);
        if (!item)
            continue;
        if (!itemId.isEmpty()) {
            if (item->itemId == itemId)
                return row;
        } else if (!examId.isEmpty() && m_records.at(r.examIndex).examId == examId) {
            return row;
        }
    }
    return -1;
}

// Two exams with 2 and 0 media give four rows: header 0, media (0,0), media (0,1), header 1. No
// signals are sent from here, so the caller must wrap it in a model reset.
void CommonExamListModel::rebuildRows()
{
    m_rows.clear();
    for (int e = 0; e < m_records.size(); ++e) {
        m_rows.append({CommonExamListRowType::ExamHeader, e, -1});
        for (int m = 0; m < m_records.at(e).mediaItems.size(); ++m)
            m_rows.append({CommonExamListRowType::Media, e, m});
    }
}

// An empty current id marks no exam, not even a record whose own id is empty.
void CommonExamListModel::updateCurrentExamFlags()
{
    for (CommonExamListExamRecord& record : m_records)
        record.isCurrent = !m_currentExamId.isEmpty() && record.examId == m_currentExamId;
}

// Keeps ids that are still checked in their old order and appends newly checked ones in list
// order. If the order was C, A and now A, B and D are checked, the result is A, B, D.
void CommonExamListModel::syncCheckOrder()
{
    QStringList listOrder;
    QSet<QString> remaining;
    for (const CommonExamListExamRecord& record : std::as_const(m_records)) {
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (item.checked) {
                listOrder.append(item.itemId);
                remaining.insert(item.itemId);
            }
        }
    }
    QStringList order;
    for (const QString& id : std::as_const(m_checkOrder)) {
        // remove() succeeds once per id, so an id enters the order a single time even if several
        // items share it.
        if (remaining.remove(id))
            order.append(id);
    }
    for (const QString& id : std::as_const(listOrder)) {
        if (remaining.remove(id))
            order.append(id);
    }
    m_checkOrder = order;
}

// Queues positions, not ids, so entries are good for the present m_records alone; setExamRecords
// and clear both empty the queue.
void CommonExamListModel::scheduleAllThumbnails()
{
    m_thumbnailQueue.clear();
    for (int e = 0; e < m_records.size(); ++e) {
        for (int m = 0; m < m_records.at(e).mediaItems.size(); ++m)
            m_thumbnailQueue.append({e, m});
    }
    // The first pass runs directly, without waiting for the timer. If a tick is already due, that
    // tick picks up the new queue instead.
    if (!m_thumbnailQueue.isEmpty() && !m_thumbnailTimer.isActive())
        processThumbnailQueue();
}

// Spreads the file checks and requests over several event loop turns so that a long list does not
// block the GUI. With 20 queued media, 8 are handled at once, 8 after 16 ms and the last 4 after
// another 16 ms. Entries that need no request count towards the 8 as well.
void CommonExamListModel::processThumbnailQueue()
{
    int handled = 0;
    while (!m_thumbnailQueue.isEmpty()) {
        if (handled == thumbnailsPerPass) {
            m_thumbnailTimer.start(thumbnailPassIntervalMs);
            return;
        }
        const QPair<int, int> next = m_thumbnailQueue.takeFirst();
        ensureThumbnail(next.first, next.second);
        ++handled;
    }
}

// Picks the cheapest way to a thumbnail: keep the stored pixmap, load an existing thumbnail file,
// or have the source make one.
void CommonExamListModel::ensureThumbnail(int examIndex, int mediaIndex)
{
    if (examIndex < 0 || examIndex >= m_records.size())
        return;
    const CommonExamListExamRecord& record = m_records.at(examIndex);
    if (mediaIndex < 0 || mediaIndex >= record.mediaItems.size())
        return;
    const CommonExamListMediaItem item = record.mediaItems.at(mediaIndex);
    // The pending mark prevents a second request while the first is unanswered.
    if (item.localPath.isEmpty() || m_pendingThumbnails.contains(item.itemId))
        return;
    const QString key = thumbnailKey(item);
    if (m_thumbnails.contains(item.itemId) && m_thumbnailKeys.value(item.itemId) == key)
        return;
    const QString filePath = resolveMediaFilePath(item.localPath);
    const QString thumbPath = mediaThumbnailPath(item.localPath);
    // With neither a file nor a URL there is nothing to make a thumbnail from, so failure is
    // reported at once. With a URL the request goes on despite the missing file, and a failure
    // reported by the source then starts the download.
    if (!QFileInfo::exists(filePath) && item.url.isEmpty()) {
        emit thumbnailReady(item.itemId, false);
        return;
    }
    if (!m_source)
        return;
    if (QFileInfo::exists(thumbPath)) {
        // Both marks are set before the source is called, so an answer emitted during the call
        // already finds them.
        m_pendingThumbnails.insert(item.itemId);
        m_requestedThumbnailKeys.insert(item.itemId, key);
        m_source->loadThumbnail(thumbPath, kThumbnailSize, item.captureOrientation);
        return;
    }
    startQuickPreview(item, filePath);
    m_pendingThumbnails.insert(item.itemId);
    m_requestedThumbnailKeys.insert(item.itemId, key);
    m_source->requestThumbnail(filePath, mediaKind(item), item.captureOrientation);
}

// Shows a fresh still early, while the source prepares the real thumbnail. A file written 12 s ago
// has an age of 12000 ms and is decoded; at 45 s it exceeds 30000 and is left to the source. A
// modification time in the future gives a negative age and passes.
void CommonExamListModel::startQuickPreview(const CommonExamListMediaItem& item, const QString& filePath)
{
    if (item.isVideo || item.itemId.isEmpty() || !m_source)
        return;
    const ExamListThumbnailSource::PreviewDecoder decode = m_source->previewDecoder();
    if (!decode)
        return;
    const QFileInfo info(filePath);
    if (!info.exists())
        return;
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    if (age > quickPreviewMaxAgeMs)
        return;
    // The model may be destroyed while the decode runs. The worker carries the guard along without
    // using it, and it is tested in the queued call on the application object's thread.
    QPointer<CommonExamListModel> guard(this);
    const QString itemId = item.itemId;
    const QString key = thumbnailKey(item);
    const QString orientation = item.captureOrientation;
    (void)QtConcurrent::run([guard, decode, itemId, key, filePath, orientation]() {
        // Decodes to a QImage, since a QPixmap belongs to the GUI thread; the conversion happens
        // in applyQuickPreview.
        const QImage image = decode(filePath, orientation, kThumbnailSize);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, itemId, key, image]() {
                if (guard)
                    guard->applyQuickPreview(itemId, key, image);
            },
            Qt::QueuedConnection);
    });
}

// Drops the result if the item has gone or its key has changed since the decode began. The pending
// mark is left alone, so the source's own answer is still accepted and replaces the preview.
void CommonExamListModel::applyQuickPreview(const QString& itemId, const QString& key, const QImage& image)
{
    const CommonExamListMediaItem* item = firstItemWithId(itemId);
    if (!item || thumbnailKey(*item) != key)
        return;
    if (image.isNull()) {
        emit thumbnailReady(itemId, false);
        return;
    }
    m_thumbnails.insert(itemId, QPixmap::fromImage(image));
    m_thumbnailKeys.insert(itemId, key);
    emit thumbnailReady(itemId, true);
    notifyThumbnailChanged(itemId);
}

void CommonExamListModel::notifyThumbnailChanged(const QString& itemId)
{
    const int row = findMediaRow(QString(), itemId);
    if (row >= 0)
        emit dataChanged(index(row), index(row), {MediaThumbnailRole});
}

// Clearing both marks lets a later ensureThumbnail ask again. A pixmap already stored, such as a
// quick preview, stays in place.
void CommonExamListModel::failThumbnail(const QString& itemId)
{
    m_pendingThumbnails.remove(itemId);
    m_requestedThumbnailKeys.remove(itemId);
    emit thumbnailReady(itemId, false);
    notifyThumbnailChanged(itemId);
}

// The thumbnail file now exists, so the next step is to load it; onThumbnailLoaded finishes the
// job.
void CommonExamListModel::onThumbnailReady(const QString& mediaPath, const QString& thumbnailPath)
{
    Q_UNUSED(mediaPath);
    for (const CommonExamListExamRecord& record : std::as_const(m_records)) {
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (mediaThumbnailPath(item.localPath) != thumbnailPath)
                continue;
            // The key is taken anew because the media file may have arrived by download since the
            // request, which adds size and time to it. With the old key, onThumbnailLoaded would
            // reject the image.
            m_requestedThumbnailKeys.insert(item.itemId, thumbnailKey(item));
            if (m_source)
                m_source->loadThumbnail(thumbnailPath, kThumbnailSize, item.captureOrientation);
            return;
        }
    }
}

void CommonExamListModel::onThumbnailLoaded(const QString& thumbnailPath, const QImage& image)
{
    if (image.isNull())
        return;
    QPixmap pixmap;
    for (const CommonExamListExamRecord& record : std::as_const(m_records)) {
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (mediaThumbnailPath(item.localPath) != thumbnailPath)
                continue;
            const auto requested = m_requestedThumbnailKeys.constFind(item.itemId);
            // The search goes on instead of ending here, because another item with the same
            // thumbnail path may be the one with an open request.
            if (requested == m_requestedThumbnailKeys.constEnd())
                continue;
            const QString key = thumbnailKey(item);
            // The media file changed after the request, so this image no longer stands for it.
            if (requested.value() != key)
                continue;
            if (pixmap.isNull())
                pixmap = QPixmap::fromImage(image);
            // Copied before the signals: a slot that replaces the records would leave `item`
            // dangling, while the id is still needed for the second notification.
            const QString itemId = item.itemId;
            m_thumbnails.insert(itemId, pixmap);
            m_thumbnailKeys.insert(itemId, key);
            m_pendingThumbnails.remove(itemId);
            m_requestedThumbnailKeys.remove(itemId);
            emit thumbnailReady(itemId, true);
            notifyThumbnailChanged(itemId);
            return;
        }
    }
}

// Falls back to a download when the item needs one and none was tried since the last reset. The
// pending mark stays set meanwhile, so ensureThumbnail does not ask again.
void CommonExamListModel::onThumbnailFailed(const QString& mediaPath)
{
    for (const CommonExamListExamRecord& record : std::as_const(m_records)) {
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (resolveMediaFilePath(item.localPath) != mediaPath)
                continue;
            const QString itemId = item.itemId;
            if (!mediaItemNeedsDownload(item) || m_downloadingItems.contains(itemId)
                || m_downloadTriedItems.contains(itemId)) {
                failThumbnail(itemId);
                return;
            }
            // The tried mark outlives the download: if the thumbnail fails again afterwards, the
            // test above ends in failThumbnail instead of a download loop. Both marks precede the
            // call so that an immediate failure can clear the first.
            m_downloadingItems.insert(itemId);
            m_downloadTriedItems.insert(itemId);
            const QString url = item.url;
            CommonExamListMediaDownloader::instance().download(itemId, url, mediaPath);
            return;
        }
    }
}

// Starts the thumbnail request over with the saved file; the answer takes the usual way through
// onThumbnailReady. It does not matter which list began the download, as long as the item is in
// this one.
void CommonExamListModel::onDownloadFinished(const QString& itemId, const QString& savedPath)
{
    m_downloadingItems.remove(itemId);
    const CommonExamListMediaItem* item = firstItemWithId(itemId);
    if (item && m_source)
        m_source->requestThumbnail(savedPath, mediaKind(*item), item->captureOrientation);
}

void CommonExamListModel::onDownloadFailed(const QString& itemId)
{
    m_downloadingItems.remove(itemId);
    // Downloads started by other lists reach every model; only an item of
    // this one is answered.
    if (!firstItemWithId(itemId))
        return;
    failThumbnail(itemId);
}
