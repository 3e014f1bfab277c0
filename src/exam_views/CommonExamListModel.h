#pragma once

#include "exam_views/CommonExamListRecords.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class ExamListThumbnailSource;

enum class CommonExamListRowType
{
    ExamHeader = 0,
    Media = 1,
};

enum CommonExamListRole
{
    RowTypeRole = Qt::UserRole + 1,
    ExamIdRole,
    MediaIdRole,
    ExamTitleRole,
    ExamIsCurrentRole,
    ExamCreatedAtRole,
    ExamDeviceRole,
    MediaNameRole,
    MediaOculusRole,
    MediaEyelidRole,
    MediaIsVideoRole,
    MediaCheckedRole,
    MediaIsCurrentRole,
    MediaLocalPathRole,
    MediaThumbnailRole,
};

struct CommonExamListRow
{
    CommonExamListRowType type = CommonExamListRowType::ExamHeader;
    int examIndex = -1;
    int mediaIndex = -1;
};

// The rows of an exam list: one header per exam, each followed by its media
// (always expanded). Keeps the check marks and the order they were set in,
// the current exam and media row, and a 160 × 150 thumbnail per media row,
// asked of the thumbnail source at most 8 per pass; a missing file the
// server knows is downloaded once per reset, and a still written in the
// last 30 s gets a quick preview decoded off the GUI thread.
class CommonExamListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // `source` null takes the process-wide source (none: no thumbnails).
    explicit CommonExamListModel(QObject* parent = nullptr, ExamListThumbnailSource* source = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setExamRecords(const QList<CommonExamListExamRecord>& records);
    void clear();
    void setCurrentExamId(const QString& examId);
    void setCurrentMediaId(const QString& mediaId);
    QString currentExamId() const { return m_currentExamId; }
    QString currentMediaId() const { return m_currentMediaId; }
    void setAllChecked(bool checked);
    void toggleChecked(int row);
    QList<CommonExamListMediaItem> checkedMediaItems() const;
    QList<CommonExamListMediaItem> checkedMediaItemsInCheckOrder() const;
    bool areAllChecked() const;
    int rowType(int row) const;
    int findMediaRow(const QString& examId, const QString& itemId) const;
    QList<CommonExamListExamRecord> examRecords() const { return m_records; }

    static QString thumbnailKey(const CommonExamListMediaItem& item);

    static constexpr int thumbnailsPerPass = 8;
    static constexpr int thumbnailPassIntervalMs = 16;
    static constexpr qint64 quickPreviewMaxAgeMs = 30000;

signals:
    void selectionChanged();
    void thumbnailReady(const QString& itemId, bool success);

private:
    const CommonExamListMediaItem* itemAt(int row) const;
    const CommonExamListMediaItem* firstItemWithId(const QString& itemId) const;
    void rebuildRows();
    void updateCurrentExamFlags();
    void syncCheckOrder();
    void scheduleAllThumbnails();
    void processThumbnailQueue();
    void ensureThumbnail(int examIndex, int mediaIndex);
    void startQuickPreview(const CommonExamListMediaItem& item, const QString& filePath);
    void applyQuickPreview(const QString& itemId, const QString& key, const QImage& image);
    void notifyThumbnailChanged(const QString& itemId);
    void failThumbnail(const QString& itemId);

    void onThumbnailReady(const QString& mediaPath, const QString& thumbnailPath);
    void onThumbnailLoaded(const QString& thumbnailPath, const QImage& image);
    void onThumbnailFailed(const QString& mediaPath);
    void onDownloadFinished(const QString& itemId, const QString& savedPath);
    void onDownloadFailed(const QString& itemId);

    QPointer<ExamListThumbnailSource> m_source;
    QList<CommonExamListExamRecord> m_records;
    QStringList m_checkOrder;
    QList<CommonExamListRow> m_rows;
    QString m_currentExamId;
    QString m_currentMediaId;
    QHash<QString, QPixmap> m_thumbnails;
    QHash<QString, QString> m_thumbnailKeys;
    QHash<QString, QString> m_requestedThumbnailKeys;
    QSet<QString> m_pendingThumbnails;
    QSet<QString> m_downloadingItems;
    QSet<QString> m_downloadTriedItems;
    QList<QPair<int, int>> m_thumbnailQueue;
    QTimer m_thumbnailTimer;
};
