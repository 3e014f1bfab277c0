#include "exam_views/CommonExamList.h"

CommonExamList::CommonExamList(QWidget* parent)
    : QWidget(parent)
{
}

void CommonExamList::setExamRecords(const QList<CommonExamListExamRecord>& records)
{
    m_records = records;
    emit selectionChanged();
}

QList<CommonExamListMediaItem> CommonExamList::checkedMediaItemsInListOrder() const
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

void CommonExamList::setCurrentMediaId(const QString& mediaId)
{
    m_currentMediaId = mediaId;
}
