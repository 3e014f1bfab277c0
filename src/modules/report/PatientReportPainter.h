/*
 * Declares the page model of a report and the static functions that build it and paint it.
 * layoutReport turns the report data into a ReportPageLayout, whose pages hold blocks and images
 * already placed as rectangles. paintPage then draws one of those pages into a target rectangle.
 * It gets no layout, only the page, so numbering and placement have to be complete in the
 * ReportPage. Header, patient details and footer take their content from the data instead, so the
 * data passed must be that which the layout was built from.
 */
#pragma once

#include "modules/report/PatientReportData.h"

#include <QCoreApplication>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

struct ReportPlacedImage
{
    ReportMediaEntry media;
    QRectF imageRect;
    QRectF captionRect;  // null: no grade legend
    QString eyeText;
    QString eyelidText;
    QString tbutText;
    QString gradeText;
};

struct ReportPlacedBlock
{
    int kind = 0;  // 1 meibography block, 0 general
    ReportExamEntry entry;
    QRectF blockRect;
    QRectF headerRect;
    QList<ReportPlacedImage> images;
    bool isContinuation = false;
};

// An exam block before it has a place: splitExamBlocks returns these, while a ReportPlacedBlock
// carries the same three fields plus the rectangles and images.
struct ReportExamBlock
{
    int kind = 0;
    ReportExamEntry entry;
    bool isContinuation = false;
};

struct ReportBlockGeometry
{
    QList<QRectF> imageRects;
    QList<QRectF> captionRects;
    double height = 0;
};

struct ReportPage
{
    // Number and total travel with each page because paintFooter sees only this page, not the list
    // it belongs to.
    int number = 1;
    int pageCount = 1;
    bool isFirstPage = false;
    QList<ReportPlacedBlock> blocks;
    QString descriptionText;
    double descriptionTop = 0;
};

struct ReportPageLayout
{
    QSizeF pageSize;
    QList<ReportPage> pages;
};

// Lays a patient report out on A4 pages (points, origin top left) and paints
// them on any paint device. No state; runs on the caller's thread.
class PatientReportPainter
{
    Q_DECLARE_TR_FUNCTIONS(PatientReportPainter)
public:
    // A4 in points, 72 to the inch: 210 mm / 25.4 * 72 = 595.28 and 297 mm / 25.4 * 72 = 841.89.
    static constexpr double PageWidth = 595.28;
    static constexpr double PageHeight = 841.89;

    static ReportPageLayout layoutReport(const PatientReportData& data);
    // pageSize is in layout points, target in the units of the painter's device. A preview widget
    // 800 wide therefore shows a 595.28 point page at about 1.34 times its size.
    static void paintPage(QPainter* painter, const PatientReportData& data, const QSizeF& pageSize,
                          const ReportPage& page, const QRectF& target);

    static QString institutionAddressText(const HospitalInfoEntity& info);
    static double headerExtraHeight(const HospitalInfoEntity& info);
    static QString descriptionText(const PatientReportData& data);
    static QList<ReportExamBlock> splitExamBlocks(const PatientReportData& data);
    static ReportBlockGeometry computeBlockGeometry(int kind, const QRectF& area,
                                                    const QList<ReportMediaEntry>& media, bool enlarged);
    static ReportPlacedBlock placeBlock(const ReportExamEntry& entry, int kind, const QRectF& area,
                                        bool continuation, bool enlarged);
    static bool isPortraitOrNull(const QImage& image);
    static double scaledImageHeight(const QImage& image, double width, double fallback);

    static QString patientNameText(const PatientEntity& patient);
    static QString patientGenderText(const PatientEntity& patient);
    static QString patientAgeText(const PatientEntity& patient, const QDate& today);
    // Height of the description text at pixel size 10 over the content width.
    static double descriptionHeight(const QString& text);

private:
    static void paintHeader(QPainter* p, const PatientReportData& data, const ReportPage& page, double extra);
    static void paintPatientInfo(QPainter* p, const PatientReportData& data, double extra);
    static void paintExamBlock(QPainter* p, const ReportPlacedBlock& block);
    static void paintBlockImage(QPainter* p, const ReportPlacedImage& image);
    static void drawFittedImage(QPainter* p, const QImage& image, const QRectF& rect);
    static void paintGradeLegend(QPainter* p, const QRectF& rect, const QList<ReportPlacedImage>& images);
    static void paintDescription(QPainter* p, const QString& text, double top);
    static void paintFooter(QPainter* p, const PatientReportData& data, const ReportPage& page);
    static double drawTextRun(QPainter* p, double x, double y, const QString& text, int pixelSize, bool bold,
                              double gap);
};
