#include "exam_views/ClinicMediaWorkspaceWidget.h"

#include "app/ScreenMetrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int CompactSidePanelWidth = 180;
constexpr int SidePanelWidth = 224;

}  // namespace

int ClinicMediaWorkspaceWidget::sidePanelWidth()
{
    return isCompactScreen() ? CompactSidePanelWidth : SidePanelWidth;
}

ClinicMediaWorkspaceWidget::ClinicMediaWorkspaceWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentWidget"));
    m_content->setStyleSheet(QStringLiteral("#contentWidget{background:#666666;}"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    m_sidePanel = new QWidget(this);
    m_sidePanel->setObjectName(QStringLiteral("sidePanelWidget"));
    m_sidePanel->setStyleSheet(QStringLiteral("#sidePanelWidget{background:#000000;}"));
    const int width = sidePanelWidth();
    m_sidePanel->setMinimumWidth(width);
    m_sidePanel->setMaximumWidth(width);
    m_sidePanelLayout = new QVBoxLayout(m_sidePanel);
    m_sidePanelLayout->setContentsMargins(2, 2, 2, 2);
    m_sidePanelLayout->setSpacing(0);

    root->addWidget(m_content, 1);
    root->addWidget(m_sidePanel, 0);
}
