#include "modules/capture/CapturePageWidget.h"

#include <QVBoxLayout>

CapturePageWidget::CapturePageWidget(QWidget* parent)
    : QWidget(parent)
    , m_livePanel(new QWidget(this))
{
    m_livePanel->setObjectName(QStringLiteral("livePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_livePanel);
}

void CapturePageWidget::setCheckedMediaItems(const QList<CommonExamListMediaItem>& items)
{
    if (items == m_checked)
        return;
    m_checked = items;
    emit selectionChanged();
}

void CapturePageWidget::enterCompareMode(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode)
{
    m_compareItems = items;
    m_compareMode = true;
    m_focused = items.isEmpty() ? -1 : 0;
}

void CapturePageWidget::exitCompareMode()
{
    m_compareMode = false;
    m_compareItems.clear();
    m_focused = -1;
}

CommonExamListMediaItem CapturePageWidget::currentCompareItem() const
{
    if (!m_compareMode || m_focused < 0 || m_focused >= m_compareItems.size())
        return {};
    return m_compareItems.at(m_focused);
}

void CapturePageWidget::focusCompareItem(const QString& itemId)
{
    for (int i = 0; i < m_compareItems.size(); ++i) {
        if (m_compareItems.at(i).itemId == itemId) {
            m_focused = i;
            emit compareActiveMediaChanged(m_compareItems.at(i));
            return;
        }
    }
}

void CapturePageWidget::setCompareSyncViews(bool on)
{
    m_compareSync = on;
}

void CapturePageWidget::clearCaptureSelection()
{
    m_currentCaptureId.clear();
}

void CapturePageWidget::setDrawingTool(int tool)
{
    m_drawingTool = tool;
}
