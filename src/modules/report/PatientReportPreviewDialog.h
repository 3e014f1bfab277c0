/*
 * Declares the preview window, which owns a copy of the report data, the layout made from it and
 * the service that outputs both. The accessors expose its widgets and pages without giving up
 * ownership, and the file chooser can be swapped for another function.
 */
#pragma once

#include "app/CommonWidget.h"
#include "modules/report/PatientReportPainter.h"

#include <QDialog>
#include <QList>

#include <functional>

class PatientReportPreviewPage;
class PatientReportPrintService;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The patient report page by page, each page as wide as the window, with
// "Print" (the system print dialog) and "Save as PDF".
class PatientReportPreviewDialog : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    // Asks for the PDF file name; an empty result means cancelled.
    using SaveFileDialog = std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;

    explicit PatientReportPreviewDialog(const PatientReportData& data, QWidget* parent = nullptr);
    ~PatientReportPreviewDialog() override;

    void fitPagesToViewport();
    // An empty function is accepted; Save as PDF then behaves as if the user had cancelled.
    void setSaveFileDialog(SaveFileDialog dialog) { m_saveFileDialog = std::move(dialog); }

    // A reference into the dialog, like the data and the page list below: copy it if it has to
    // outlive the window.
    const ReportPageLayout& layout() const { return m_layout; }
    const PatientReportData& reportData() const { return m_data; }
    const QList<PatientReportPreviewPage*>& pages() const { return m_pages; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QPushButton* printButton() const { return m_printButton; }
    QPushButton* savePdfButton() const { return m_savePdfButton; }
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    void printed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onSavePdf();
    void onPrint();

    // Must stay declared before m_layout. Members are initialised in declaration order, and the
    // constructor computes m_layout from m_data.
    PatientReportData m_data;
    ReportPageLayout m_layout;
    PatientReportPrintService* m_printService = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QVBoxLayout* m_pageColumn = nullptr;
    // In page order; not owned here but by the scroll area's content widget.
    QList<PatientReportPreviewPage*> m_pages;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_savePdfButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    SaveFileDialog m_saveFileDialog;
};
