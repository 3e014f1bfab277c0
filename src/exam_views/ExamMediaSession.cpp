#include "exam_views/ExamMediaSession.h"

ExamMediaSession::ExamMediaSession(QObject* parent)
    : QObject(parent)
{
}

void ExamMediaSession::enterCompareMode(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode layout)
{
    m_compareItems = items;
    m_layout = layout;
    m_compareMode = true;
    m_currentItem = items.isEmpty() ? CommonExamListMediaItem{} : items.first();
}

void ExamMediaSession::exitCompareMode()
{
    if (!m_compareMode)
        return;
    m_compareMode = false;
    m_compareItems.clear();
}

void ExamMediaSession::setCompareSyncEnabled(bool enabled)
{
    m_compareSync = enabled;
}

void ExamMediaSession::focusCompareItem(const QString& itemId)
{
    if (!m_compareMode)
        return;
    for (const CommonExamListMediaItem& item : std::as_const(m_compareItems)) {
        if (item.itemId == itemId) {
            m_currentItem = item;
            emit compareActiveMediaChanged(item);
            return;
        }
    }
}
