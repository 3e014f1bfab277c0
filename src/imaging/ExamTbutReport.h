#pragma once

#include "imaging/TbutReportPages.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// Writes the page images as an A4 portrait PDF, one image a page, each
// centred across and fitted to 95 % of the page. True only when painting
// began and ended cleanly and the file is there. Touches no widget: runs on
// the global thread pool.
bool writeReportPdf(const QString& path, const QList<QImage>& images);

// Stacks the TBUT report's pages and exports them as a PDF file: the pages
// are rendered on the GUI thread, the file is written on the pool.
class ExamTbutReportViewer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PageWidth = 944;
    static constexpr int PageHeight = 1334;
    static constexpr int PageGap = 10;
    static constexpr int FirstPageRows = 25;
    static constexpr int NextPageRows = 40;

    explicit ExamTbutReportViewer(QWidget* parent = nullptr);

    void setReportData(const QList<ExamItemEntity>& osItems, const QList<ExamItemEntity>& odItems,
                       const PatientEntity& patient);
    static QList<QList<ExamItemEntity>> splitIntoPages(const QList<ExamItemEntity>& items);
    void exportToPdf(const QString& path);
    QImage renderPageToImage(int index);

    QList<ExamTbutReportPage*> pages() const { return m_pages; }
    ExamTbutReportFirstPage* firstPage() const;

signals:
    void signalExportToPdf();
    void printFinished();

protected:
    // The pages are laid out from their texts: a change of language lays
    // them out afresh from the same data.
    void changeEvent(QEvent* event) override;

private:
    QVBoxLayout* m_layout = nullptr;
    QList<ExamTbutReportPage*> m_pages;
    QList<ExamItemEntity> m_osItems;
    QList<ExamItemEntity> m_odItems;
    PatientEntity m_patient;
};

// The popup panel around the viewer: a title bar with a close button and a
// scroll area.
class ExamTbutReport : public QWidget
{
    Q_OBJECT
public:
    using SaveFileDialog = std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;

    explicit ExamTbutReport(QWidget* parent = nullptr);

    void setReportData(const QList<ExamItemEntity>& osItems, const QList<ExamItemEntity>& odItems,
                       const PatientEntity& patient);
    void onExportToPdfRequested();
    // Replaces the file dialog that asks where the PDF goes.
    void setSaveFileDialog(SaveFileDialog dialog) { m_saveFileDialog = std::move(dialog); }

    ExamTbutReportViewer* viewer() const { return m_viewer; }
    // The panel's fixed size for an available screen area.
    static QSize panelSizeFor(const QSize& available);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_titleLabel = nullptr;
    PatientEntity m_patient;
    QWidget* m_scrollContent = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QPushButton* m_btnClose = nullptr;
    ExamTbutReportViewer* m_viewer = nullptr;
    SaveFileDialog m_saveFileDialog;
};
