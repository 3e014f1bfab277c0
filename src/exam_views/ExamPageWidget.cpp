#include "exam_views/ExamPageWidget.h"

#include "exam_views/CommonExamList.h"

#include <QVBoxLayout>

ExamPageWidget::ExamPageWidget(QWidget* parent)
    : QWidget(parent)
    , m_examList(new CommonExamList(this))
    , m_mediaViewer(new QWidget(this))
{
    m_examList->setObjectName(QStringLiteral("examList"));
    m_mediaViewer->setObjectName(QStringLiteral("mediaViewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mediaViewer, 1);
    layout->addWidget(m_examList);
}
