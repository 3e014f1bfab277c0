#pragma once

#include <QWidget>

class CommonExamList;

// The exam page of the clinic workspace. This form holds the exam strip that
// the workspace reads; the media area comes with the exam page itself.
class ExamPageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExamPageWidget(QWidget* parent = nullptr);

    CommonExamList* examList() const { return m_examList; }
    // The media area beside the strip.
    QWidget* mediaViewerWidget() const { return m_mediaViewer; }

private:
    CommonExamList* m_examList = nullptr;
    QWidget* m_mediaViewer = nullptr;
};
