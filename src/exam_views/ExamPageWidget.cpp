/*
 * Builds the exam page by placing the media viewer and the exam list into the two layouts of the
 * workspace widget, then passes records and the current exam id straight to the list. It keeps no
 * exam data of its own.
 */
#include "exam_views/ExamPageWidget.h"

#include "exam_views/ClinicMediaWorkspaceWidget.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/ExamMediaViewer.h"

#include <QVBoxLayout>

ExamPageWidget::ExamPageWidget(QWidget* parent)
    : QWidget(parent)
    , m_workspace(new ClinicMediaWorkspaceWidget(this))
{
    // The Qt parent tree owns these widgets, so the page needs no destructor.
    m_examList = new CommonExamList(m_workspace);
    m_mediaViewer = new ExamMediaViewer(m_workspace);
    m_examList->setObjectName(QStringLiteral("examList"));
    m_mediaViewer->setObjectName(QStringLiteral("mediaViewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_workspace);
    m_workspace->contentLayout()->addWidget(m_mediaViewer);
    m_workspace->sidePanelLayout()->addWidget(m_examList);
}

void ExamPageWidget::showExamRecords(const QList<CommonExamListExamRecord>& records)
{
    m_examList->setExamRecords(records);
}

void ExamPageWidget::setCurrentExamId(const QString& examId)
{
    m_examList->setCurrentExamId(examId);
}

QWidget* ExamPageWidget::mediaViewerWidget() const
{
    return m_mediaViewer;
}
