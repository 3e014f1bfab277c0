// Where the education presentation is laid: over the capture page's live
// panel on the capture page, over the exam page's media viewer otherwise.

#include "exam_views/ExamPageWidget.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/clinic/ClinicFloatingPreviewHost.h"

#include "support/TestMain.h"

#include <QTest>

class TestClinicFloatingPreviewHost : public QObject
{
    Q_OBJECT
private slots:
    void anchorFollowsThePage();
    void missingPagesGiveNoAnchor();
};

void TestClinicFloatingPreviewHost::anchorFollowsThePage()
{
    QWidget view;
    auto* capture = new CapturePageWidget(&view);
    auto* exam = new ExamPageWidget(&view);
    QVERIFY(capture->livePanelWidget());
    QVERIFY(exam->mediaViewerWidget());
    // If both widgets were the same one, the comparisons below could not tell the pages apart.
    QVERIFY(capture->livePanelWidget() != exam->mediaViewerWidget());
    ClinicFloatingPreviewHost host(&view);
    host.setPages(capture, exam);

    // Before any switch.
    QCOMPARE(host.currentPage(), ClinicCapturePage);
    QCOMPARE(host.presentationAnchorWidget(), capture->livePanelWidget());
    host.setCurrentPage(ClinicExamPage);
    QCOMPARE(host.presentationAnchorWidget(), exam->mediaViewerWidget());
    host.setCurrentPage(ClinicCapturePage);
    QCOMPARE(host.presentationAnchorWidget(), capture->livePanelWidget());
    // The alternate exam page shares the anchor of the exam page.
    host.setCurrentPage(ClinicExamPageAlternate);
    QCOMPARE(host.presentationAnchorWidget(), exam->mediaViewerWidget());
}

void TestClinicFloatingPreviewHost::missingPagesGiveNoAnchor()
{
    QWidget view;
    ClinicFloatingPreviewHost host(&view);
    // Without pages there is no anchor, and asking must give null rather than fail.
    QVERIFY(!host.presentationAnchorWidget());
    auto* exam = new ExamPageWidget(&view);
    auto* capture = new CapturePageWidget(&view);
    host.setPages(capture, exam);
    // The host is still on the capture page when that page is destroyed. It must notice this and
    // answer null instead of a dangling pointer. Deleting the page also takes it out of its
    // parent's children, so the view does not delete it again.
    delete capture;
    QVERIFY(!host.presentationAnchorWidget());
    host.setCurrentPage(ClinicExamPage);
    // Losing one page leaves the other's anchor usable.
    QCOMPARE(host.presentationAnchorWidget(), exam->mediaViewerWidget());
    delete exam;
    QVERIFY(!host.presentationAnchorWidget());
}

TESSARA_TEST_MAIN(TestClinicFloatingPreviewHost)

#include "test_clinic_floating_preview_host.moc"
