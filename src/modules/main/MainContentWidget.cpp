#include "modules/main/MainContentWidget.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

MainContentWidget::MainContentWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainContentWidget"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MainContentWidget { background: #F5F7FA; }"));
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(tr("Home"), this);
    m_label->setObjectName(QStringLiteral("labelHome"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("font-size: 20px; color: #555555;"));
    layout->addWidget(m_label);
}

void MainContentWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_label->setText(tr("Home"));
    QWidget::changeEvent(event);
}
