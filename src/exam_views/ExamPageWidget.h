#pragma once

#include "exam_views/CommonExamListRecords.h"

#include <QList>
#include <QWidget>

class ClinicMediaWorkspaceWidget;
class CommonExamList;
class ExamMediaViewer;

// The exam page of the clinic workspace: the media viewer in the frame's
// content area and the patient's exam list in its side panel. It only
// arranges them and forwards the records; the behaviour lives in the
// widgets, the media session and the exam UI binder.
class ExamPageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExamPageWidget(QWidget* parent = nullptr);

    void showExamRecords(const QList<CommonExamListExamRecord>& records);
    void setCurrentExamId(const QString& examId);

    ClinicMediaWorkspaceWidget* workspace() const { return m_workspace; }
    CommonExamList* examList() const { return m_examList; }
    ExamMediaViewer* mediaViewer() const { return m_mediaViewer; }
    // The media area, for the floating preview's anchor.
    QWidget* mediaViewerWidget() const;

private:
    ClinicMediaWorkspaceWidget* m_workspace = nullptr;
    CommonExamList* m_examList = nullptr;
    ExamMediaViewer* m_mediaViewer = nullptr;
};
