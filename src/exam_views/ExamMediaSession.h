#pragma once

#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareLayoutMode.h"

#include <QList>
#include <QObject>

// The controller behind the exam page's media area. This form carries the
// compare part the workspace drives: the media shown side by side, the item
// in focus and whether the cells move together.
class ExamMediaSession : public QObject
{
    Q_OBJECT
public:
    explicit ExamMediaSession(QObject* parent = nullptr);

    void enterCompareMode(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode layout);
    void exitCompareMode();
    void setCompareSyncEnabled(bool enabled);

    bool isCompareMode() const { return m_compareMode; }
    bool isCompareSyncEnabled() const { return m_compareSync; }
    ExamCompareLayoutMode compareLayout() const { return m_layout; }
    QList<CommonExamListMediaItem> compareItems() const { return m_compareItems; }
    // The item in focus (in compare mode the focused cell's).
    CommonExamListMediaItem currentItem() const { return m_currentItem; }
    // A cell of the compare grid took the focus; ids not in the grid are ignored.
    void focusCompareItem(const QString& itemId);

signals:
    void compareActiveMediaChanged(const CommonExamListMediaItem& item);

private:
    QList<CommonExamListMediaItem> m_compareItems;
    CommonExamListMediaItem m_currentItem;
    ExamCompareLayoutMode m_layout = OneByOne;
    bool m_compareMode = false;
    bool m_compareSync = false;
};
