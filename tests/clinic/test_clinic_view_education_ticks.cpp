// The dry-eye deck of a capture session through the clinic workspace: the
// stills ticked in the capture strip are the deck's photos, page by page as
// the deck groups them, and follow the ticks while the deck is open. Against
// the local server and the cloud content stand-in.

#include "exam_views/CommonExamList.h"
#include "exam_views/CommonExamListModel.h"
#include "exam_views/ClinicMediaWorkspaceWidget.h"
#include "exam_views/ExamPageWidget.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicView.h"
#include "modules/clinic/ExamStore.h"
#include "modules/education/EducationCatalogDialog.h"
#include "modules/education/EducationCoordinator.h"
#include "modules/education/EducationPhoto.h"
#include "modules/education/EducationViewerWidget.h"

#include "EducationPhotoFixtures.h"
#include "EducationStandIns.h"
#include "support/FakeClinicWorkspace.h"
#include "support/MessageBoxScript.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace tessara::test;

namespace {

QJsonObject entry(const QString& id, const QString& name)
{
    return QJsonObject{{"materialId", id},
                       {"name", name},
                       {"contentType", "pdf"},
                       {"createTime", "2026-01-02"},
                       {"updateTime", "2026-02-01"}};
}

// A solid-colour image encoded as PNG in memory. The buffer writes straight into the returned byte
// array, so no file is needed.
QByteArray png(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The colours of the stills a photo page shows, along its middle row, from
// left to right; each still is one solid colour.
QList<QColor> stillsOn(const QImage& page, const QList<QColor>& colours)
{
    QList<QColor> found;
    for (int x = 0; x < page.width(); ++x) {
        // The match is exact, so background and blended edge pixels are skipped. A row of red,
        // then page background, then green gives {red, green}; a colour met again further right is
        // not added twice.
        const QColor pixel = page.pixelColor(x, page.height() / 2);
        if (colours.contains(pixel) && !found.contains(pixel))
            found << pixel;
    }
    return found;
}

}  // namespace

// One scenario run against two servers. The slots build a workspace whose capture and exam pages
// are real, the test ticks stills in the capture strip and opens a deck through the catalogue
// dialog, and photoPages() then pages through the viewer so that the images can be compared with
// the ticks.
class TestClinicViewEducationTicks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tickedStillsAreTheDecksPhotos();

private:
    // The images of the deck's photo pages, paged through from the start.
    QList<QImage> photoPages(EducationViewerWidget* viewer);

    CloudServerProcess m_cloud;
    QuorServerProcess m_local;
    // Holds the still files. It belongs to the test object, not to a single test, so the paths
    // stay valid for as long as a view may read them.
    QTemporaryDir m_dir;
    std::unique_ptr<ClinicView> m_view;
    std::unique_ptr<MessageBoxScript> m_boxes;
};

void TestClinicViewEducationTicks::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(CloudServerProcess::trustCertificate());
    // The material is added before the server starts, and the cloud is started before its origin
    // is handed to the education settings and to the local server.
    m_cloud.addMaterial(entry(QStringLiteral("m2"), QStringLiteral("Dry Eye Report")), QStringLiteral("cover2.png"),
                        png(QSize(100, 400), Qt::yellow), QStringLiteral("deck2.pdf"), makeDeck(11));
    QVERIFY2(m_cloud.start(), qPrintable(m_cloud.errorString()));
    QVERIFY(setEducationCloudUrl(m_cloud.origin()));
    configureEducation(m_local, m_cloud);
    QVERIFY2(m_local.start(), qPrintable(m_local.errorString()));
    QVERIFY(!signInAsAdmin(m_local).isEmpty());
}

void TestClinicViewEducationTicks::init()
{
    clearEducationFolder();
    // The fake has to be installed before the factory is read below; otherwise the wrapper would
    // wrap whatever factory was set before it.
    FakeClinicWorkspace::install();
    // The fake workspace with the real capture and exam pages.
    const ClinicWorkspaceFactory fake = clinicWorkspaceFactory();
    // The fake factory is captured by value because this function's local is gone by the time a
    // later call could run the wrapper.
    setClinicWorkspaceFactory([fake](ClinicViewUi& ui, QWidget* owner, const ClinicWorkspaceHooks& hooks) {
        ClinicWorkspaceParts parts = fake(ui, owner, hooks);
        parts.capturePage = new CapturePageWidget(owner);
        parts.examPage = new ExamPageWidget(owner);
        ui.contentStackedWidget->addWidget(parts.capturePage);
        ui.contentStackedWidget->addWidget(parts.examPage);
        // The strip hosts are pointed at the real pages as well. If they were left as the fake set
        // them, they would not belong to the pages just put into the stack.
        parts.captureStripHost = parts.capturePage->mediaList();
        parts.examStripHost = parts.examPage->workspace()->sidePanelWidget();
        return parts;
    });
    m_boxes = std::make_unique<MessageBoxScript>();
    // Built last, once the wrapped factory and the message box script are both in place.
    m_view = std::make_unique<ClinicView>();
    m_view->resize(1400, 900);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestClinicViewEducationTicks::cleanup()
{
    // The view goes first, while the script and the fake workspace it was built with still stand.
    m_view.reset();
    m_boxes.reset();
    FakeClinicWorkspace::uninstall();
    // Background education work has to end before the next step, so that no job outlives the test
    // that started it.
    QVERIFY(educationThreadPool()->waitForDone(10000));
    // Objects handed to deleteLater() are not deleted by plain event processing outside an event
    // loop, so their deletion is forced here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Rewinds with the Left key to page 0, then steps forward with Right and keeps the image announced
// on each photo page. A wait that times out ends the loop it is in, so the list comes back short
// and the caller's size check fails.
QList<QImage> TestClinicViewEducationTicks::photoPages(EducationViewerWidget* viewer)
{
    QList<QImage> photos;
    const EducationPageSequence pages = viewer->pageSequence();
    QImage shown;
    const QMetaObject::Connection seen =
        connect(viewer, &EducationViewerWidget::pageChanged, this, [&shown](const QImage& image) { shown = image; });
    while (viewer->currentPageIndex() > 0) {
        // Cleared before the key press, so that the image of the page being left cannot satisfy
        // the wait.
        shown = QImage();
        QTest::keyClick(viewer, Qt::Key_Left);
        if (!QTest::qWaitFor([&] { return !shown.isNull(); }, 10000))
            break;
    }
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            shown = QImage();
            QTest::keyClick(viewer, Qt::Key_Right);
            // An image alone is not enough: one for another page may still arrive, so the index
            // has to match too.
            if (!QTest::qWaitFor([&] { return !shown.isNull() && viewer->currentPageIndex() == i; }, 10000))
                break;
        }
        if (pages.at(i).isPhotoPage()) {
            if (!QTest::qWaitFor([&] { return !shown.isNull(); }, 10000))
                break;
            photos << shown;
        }
    }
    // The connected lambda writes to a local variable by reference, so the connection must not
    // outlive this call.
    disconnect(seen);
    return photos;
}

void TestClinicViewEducationTicks::tickedStillsAreTheDecksPhotos()
{
    // A patient's capture session with three plain stills in its strip.
    const ClinicWorkspaceParts& parts = m_view->workspaceParts();
    PatientEntity patient;
    patient.setId(QStringLiteral("patient-1"));
    patient.setFirstName(QStringLiteral("Ann"));
    patient.setLastName(QStringLiteral("Lee"));
    CaptureLaunchContext context;
    context.kind = 2;
    context.patient = patient;
    ExamEntity exam;
    exam.setId(QStringLiteral("e-1"));
    exam.setDevice(QStringLiteral("Nimbrel"));
    exam.setExamDate(QStringLiteral("2026-03-04T10:00:00"));
    context.exam = exam;
    parts.examStore->setCurrentPatientId(patient.id());
    parts.captureStore->startSession(context, QStringLiteral("s-1"));
    parts.captureStore->setTargetExam(exam);
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    QList<CaptureEntity> captures;
    // Each still gets its own file and one solid colour, which is how it is recognised on a deck
    // page later: c-0 is red, c-1 green, c-2 blue.
    for (int i = 0; i < colours.size(); ++i) {
        const QString path = m_dir.filePath(QStringLiteral("still%1.png").arg(i));
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(colours.at(i));
        QVERIFY(image.save(path, "PNG"));
        CaptureEntity capture;
        capture.setId(QStringLiteral("c-%1").arg(i));
        capture.setFilePath(path);
        captures << capture;
    }
    CaptureSessionMediaList* strip = parts.capturePage->mediaList();
    strip->setCaptures(captures, {});
    CommonExamListModel* model = strip->list()->model();
    const QString session = CaptureSessionMediaList::sessionExamId;
    for (int i = 0; i < captures.size(); ++i) {
        const int row = model->findMediaRow(session, captures.at(i).id());
        // A negative row means the still is not in the list; toggling it would make the later
        // counts meaningless.
        QVERIFY(row >= 0);
        model->toggleChecked(row);
    }
    // toggleChecked() flips the state, so three ticks here also show that the stills started
    // unticked.
    QCOMPARE(strip->checkedMediaItems().size(), 3);

    // The deck opened from the workspace for the session's patient.
    EducationCoordinator* education = m_view->education();
    QVERIFY(education);
    bool picked = false;
    QTimer watch;
    watch.setInterval(10);
    // The timer runs before openCatalog() is called, so the card can be clicked even if that call
    // runs an event loop of its own.
    connect(&watch, &QTimer::timeout, this, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<EducationCatalogDialog*>(window);
            if (!picked && dialog && dialog->isVisible() && dialog->card(QStringLiteral("m2"))) {
                // Set before the click, because the click may process events and let the timer
                // fire again.
                picked = true;
                dialog->card(QStringLiteral("m2"))->click();
                return;
            }
        }
    });
    watch.start();
    education->openCatalog(patient);
    QTRY_VERIFY_WITH_TIMEOUT(picked, 15000);
    watch.stop();
    QTRY_VERIFY_WITH_TIMEOUT(education->currentViewer() && education->currentViewer()->isVisible(), 15000);
    EducationViewerWidget* viewer = education->currentViewer();
    // Paging starts once the deck is loaded; an empty page sequence would give no photo pages at
    // all.
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isBusy() && !viewer->pageSequence().isEmpty(), 15000);

    // Plain stills go two to a page, in the strip's order.
    QList<QImage> pages = photoPages(viewer);
    // Three stills at two to a page make two pages: red and green, then blue alone.
    QCOMPARE(pages.size(), 2);
    QCOMPARE(stillsOn(pages.at(0), colours), (QList<QColor>{Qt::red, Qt::green}));
    QCOMPARE(stillsOn(pages.at(1), colours), (QList<QColor>{Qt::blue}));

    // The green still's tick removed in the strip: the open deck follows.
    model->toggleChecked(model->findMediaRow(session, QStringLiteral("c-1")));
    QCOMPARE(strip->checkedMediaItems().size(), 2);
    // Checked without waiting: the rebuild has to begin with the tick itself. Without this line
    // the next wait could pass at once on the old deck.
    QVERIFY(viewer->isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isBusy(), 15000);
    pages = photoPages(viewer);
    // Two stills are left, so blue moves up beside red and the second photo page is gone.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(stillsOn(pages.at(0), colours), (QList<QColor>{Qt::red, Qt::blue}));
    education->closePresentation();
}

TESSARA_TEST_MAIN(TestClinicViewEducationTicks)
#include "test_clinic_view_education_ticks.moc"
