#include "exam_views/ExamPageWidget.h"

#include "exam_views/CommonExamList.h"

#include <QVBoxLayout>

ExamPageWidget::ExamPageWidget(QWidget* parent)
    : QWidget(parent)
    , m_examList(new CommonExamList(this))
{
    m_examList->setObjectName(QStringLiteral("examList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_examList);
}
