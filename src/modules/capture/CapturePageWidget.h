#pragma once

#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareLayoutMode.h"

#include <QList>
#include <QWidget>

// The capture page of the clinic workspace. This form carries what the
// workspace's compare mode drives: the checked captures of the session list,
// the compare grid with its focused cell, the linked views, the current
// capture selection and the drawing tool of the shown image.
class CapturePageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CapturePageWidget(QWidget* parent = nullptr);

    // The checked captures of the session list, in list order.
    QList<CommonExamListMediaItem> checkedMediaItems() const { return m_checked; }
    // Emits selectionChanged when the checked captures differ.
    void setCheckedMediaItems(const QList<CommonExamListMediaItem>& items);
    // The live picture's panel, the page's media widget.
    QWidget* livePanelWidget() const { return m_livePanel; }

    void enterCompareMode(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode layout);
    void exitCompareMode();
    bool isCompareMode() const { return m_compareMode; }
    QList<CommonExamListMediaItem> compareItems() const { return m_compareItems; }
    // The focused cell's item; empty outside compare mode.
    CommonExamListMediaItem currentCompareItem() const;
    // A cell of the grid took the focus; ids not in the grid are ignored.
    void focusCompareItem(const QString& itemId);
    void setCompareSyncViews(bool on);
    bool compareSyncViews() const { return m_compareSync; }

    void clearCaptureSelection();
    QString currentCaptureId() const { return m_currentCaptureId; }
    void setCurrentCaptureId(const QString& id) { m_currentCaptureId = id; }
    void setDrawingTool(int tool);
    int drawingTool() const { return m_drawingTool; }

signals:
    void captureActivated(const QString& captureId);
    void compareActiveMediaChanged(const CommonExamListMediaItem& item);
    void selectionChanged();

private:
    QWidget* m_livePanel = nullptr;
    QList<CommonExamListMediaItem> m_checked;
    QList<CommonExamListMediaItem> m_compareItems;
    int m_focused = -1;
    bool m_compareMode = false;
    bool m_compareSync = false;
    QString m_currentCaptureId;
    int m_drawingTool = 0;
};
