/*
 * Declares the widget that puts one of four pages on screen and passes grade panel settings
 * through. The show methods choose the page; m_transitioning and m_covered together decide whether
 * decorations may be drawn. The accessors hand out the inner widgets without giving up ownership.
 */
#pragma once

#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareLayoutMode.h"

#include <QWidget>

#include <memory>

class EyelidGradePanel;
class ExamCompareViewer;
class ExamImageViewer;
class ExamMediaDecoration;
class ExamVideoViewer;
class QLabel;
class QStackedWidget;

// The media area of the exam page: nothing ("No images available"), one
// still, one video or the compare grid, on four fixed pages. Every switch
// clears the viewers that go out of sight and keeps the labels decoration
// and the floating grade panel in step with the visible page.
class ExamMediaViewer : public QWidget
{
    Q_OBJECT
public:
    // The values are the stack indexes and follow the order in which the constructor adds the
    // pages.
    enum Page { EmptyPage = 0, ImagePage = 1, VideoPage = 2, ComparePage = 3 };

    explicit ExamMediaViewer(QWidget* parent = nullptr);
    // Defined in the source file because unique_ptr needs the complete ExamMediaDecoration type to
    // delete it.
    ~ExamMediaViewer() override;

    void showMediaItem(const CommonExamListMediaItem& item);
    void showEmpty();
    void showCompare(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode mode);
    // Applies to the active cell while the compare page is shown.
    void setDecorationLabels(const QString& oculus, const QString& eyelid);
    void setCovered(bool covered);

    void setGrade(int grade);
    // Takes effect only on the image page.
    void setGradePanelVisible(bool visible);
    void setGradePanelEnabled(bool enabled);
    void setGradePanelReadOnly(bool readOnly);
    void setGradeCardsExpanded(bool expanded);
    void setGradeSaveAllowed(bool allowed);
    void setGradeStatusText(const QString& text);

    ExamImageViewer* imageViewer() const { return m_imageViewer; }
    ExamVideoViewer* videoViewer() const { return m_videoViewer; }
    ExamCompareViewer* compareViewer() const { return m_compareViewer; }
    EyelidGradePanel* gradePanel() const { return m_gradePanel; }
    QStackedWidget* stack() const { return m_stack; }
    QWidget* imagePage() const { return m_imagePage; }
    QLabel* emptyLabel() const { return m_emptyLabel; }
    ExamMediaDecoration* decoration() const { return m_decoration.get(); }
    int currentPage() const;

signals:
    // Sent for a pick in the panel, after the image viewer has taken the grade.
    void gradeSelected(int grade);
    void saveAnalysisRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <typename Switch>
    void transition(Switch&& change);
    void updateDecoration();
    void positionGradePanel();
    void placeGradePanel(const QRect& geometry);

    // True while a page switch runs; keeps the decorations off.
    bool m_transitioning = false;
    // Set by setCovered and kept across page switches.
    bool m_covered = false;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_emptyPage = nullptr;
    QWidget* m_imagePage = nullptr;
    QWidget* m_videoPage = nullptr;
    QWidget* m_comparePage = nullptr;
    QLabel* m_emptyLabel = nullptr;
    ExamImageViewer* m_imageViewer = nullptr;
    ExamCompareViewer* m_compareViewer = nullptr;
    ExamVideoViewer* m_videoViewer = nullptr;
    EyelidGradePanel* m_gradePanel = nullptr;
    // Owned here, unlike the raw pointers, whose widgets belong to the Qt parent tree.
    std::unique_ptr<ExamMediaDecoration> m_decoration;
};
