// The education coordinator in a stand-in clinic view, against the local
// server and the cloud content stand-in: catalog, covers and contents come
// from them; messages are answered by MessageBoxScript; photos are real
// files checked in a real exam list.

#include "modules/education/EducationCoordinator.h"

#include "app/CommonMessageBox.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/CommonExamListModel.h"
#include "modules/clinic/ExamStore.h"
#include "modules/education/EducationCatalogDialog.h"
#include "modules/education/EducationContinueBar.h"
#include "modules/education/EducationCoverPage.h"
#include "modules/education/EducationFloatingPreviewHost.h"
#include "modules/education/EducationPdfDocument.h"
#include "modules/education/EducationViewerWidget.h"

#include "EducationPhotoFixtures.h"
#include "media/TestClips.h"
#include "EducationStandIns.h"
#include "support/MessageBoxScript.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QMediaPlayer>
#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace tessara::test;

// The receiver of the coordinator's pages as the clinic view wires it: a
// lower id is stale; a true signal for an id already ended is ignored;
// everything else is stored and goes to the patient screen on a zero-delay
// timer. Stands in here until the clinic view's own one lands.
class ClinicPresentationCoordinator : public QObject
{
public:
    // The order of updates matters here. The guard reads lastEndedId before the call can change
    // it, so ending id 1 sets it to 1; a later true for id 1 is dropped because 1 <= 1, while a
    // true for id 2 passes.
    void onPresentationChanged(quint64 id, bool isActive, const QImage& image)
    {
        // The second half looks at true signals alone, so a repeated end for the latest id still
        // gets through and stores its image again. An id below lastId is dropped whether it starts
        // or ends something.
        if (id < lastId || (isActive && id <= lastEndedId))
            return;
        if (!isActive)
            lastEndedId = id;
        lastId = id;
        active = isActive;
        current = image;
        if (!image.isNull())
            received << image;
        // The lambda reads active and current when the timer fires, not when the signal arrived.
        // Two images sent in one turn therefore append the later one twice, and an end that comes
        // before the timer fires leaves the patient screen list untouched. Passing this as context
        // cancels the call if the receiver is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (active && !current.isNull())
                shownOnPatientScreen << current;
        });
    }

    quint64 lastId = 0;
    quint64 lastEndedId = 0;
    bool active = false;
    QImage current;
    // Holds non-null images in arrival order, repeats included; a test that counts pages has to
    // collapse neighbouring duplicates first.
    QList<QImage> received;
    QList<QImage> shownOnPatientScreen;
};

namespace {

// Gives the coordinator a media area chosen by the test and logs the suppression calls in order,
// so a test can compare the whole history, such as true followed by false, and not just the final
// state.
class FixedPreviewHost : public EducationFloatingPreviewHost
{
public:
    QWidget* currentMediaArea() const override { return area; }
    void setSuppressed(bool value) override { suppressed << value; }
    QWidget* area = nullptr;
    QList<bool> suppressed;
};

// The creation day is taken from the last character of the id, so "m3" becomes "2026-01-03". Ids
// need to end in a digit from 1 to 9 for that to be a date, and different digits give different
// dates.
QJsonObject entry(const QString& id, const QString& name, const QString& type)
{
    return QJsonObject{{"materialId", id},          {"name", name},
                       {"contentType", type},       {"createTime", "2026-01-0" + id.right(1)},
                       {"updateTime", "2026-02-01"}};
}

// Encodes a plain one-colour picture in memory. The buffer writes straight into bytes, which is
// declared first and so outlives it.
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

// One recorded presentationChanged signal. The image is reduced to whether there was one, which is
// enough for checking the order of signals.
struct Change
{
    quint64 id;
    bool active;
    bool hasImage;
};

// Runs `action` on each catalog dialog as soon as it is open.
class DialogHandler
{
public:
    // Polls the top-level windows every 5 ms. The timer also fires inside a dialog's own event
    // loop, so the action runs while openCatalog may still be waiting on that dialog. A handler
    // must exist before the catalog is opened, and it has to stay in scope until the dialog has
    // been dealt with.
    explicit DialogHandler(std::function<void(EducationCatalogDialog*)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<EducationCatalogDialog*>(window);
                if (dialog && dialog->isVisible() && !m_seen.contains(dialog)) {
                    // The dialog is marked and counted before the action runs, because the action
                    // may delete it and the pointer would then be of no use.
                    m_seen << dialog;
                    ++count;
                    // The action may delete windows of the list.
                    m_action(dialog);
                    // Leaving at once keeps the loop from stepping on through a window list that
                    // may now hold deleted widgets. Another open dialog is picked up on the next
                    // tick.
                    return;
                }
            }
        });
        m_timer.start();
    }
    int count = 0;

private:
    std::function<void(EducationCatalogDialog*)> m_action;
    // Guarded pointers turn null when a dialog is deleted, so a later dialog that happens to get
    // the same address is not mistaken for one already handled.
    QList<QPointer<EducationCatalogDialog>> m_seen;
    QTimer m_timer;
};

// Picks a material by its card. If there is no such card the dialog is rejected, so its event loop
// ends and the test fails on its own checks instead of hanging.
void clickCard(EducationCatalogDialog* dialog, const QString& id)
{
    QToolButton* card = dialog->card(id);
    if (card)
        card->click();
    else
        dialog->reject();
}

}  // namespace

// Qt Test runs initTestCase once, then init and cleanup around every test and every data row. The
// two servers, the temporary folder and the patient are shared by all tests; the window, store,
// coordinator and recorded signals are rebuilt each time.
class TestEducationCoordinator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void twoPressesBeforeTheLoadShowOneDialog();
    void patientChangeWhileTheDialogIsOpenStartsNoDownload();
    void teardownDuringTheDialogIsSafe_data();
    void teardownDuringTheDialogIsSafe();
    void failingDownloadEndsTheRunningPresentationFirst();
    void secondPresentationReplacesTheFirst();
    void patientScreenSignalsOfOnePresentation();
    void documentReadyAfterTheViewerClosedIsNotShown();
    void checkedPhotosOnlyRepreparedForAReportDeck();
    void stillsTickedInACaptureSessionFeedTheDeck();
    void pageKeyHintOnlyForSeveralPages_data();
    void pageKeyHintOnlyForSeveralPages();
    void dryEyeReportEndToEnd();
    void videoPlaysFromTheContentContainer();

private:
    void buildWorkspace();
    void present(const QString& materialId);
    void addPhotoExam();

    CloudServerProcess m_cloud;
    QuorServerProcess m_local;
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_window;
    QWidget* m_host = nullptr;
    QWidget* m_mediaArea = nullptr;
    CommonExamList* m_examList = nullptr;
    std::unique_ptr<ExamStore> m_examStore;
    FixedPreviewHost m_previewHost;
    // The coordinator is not deleted along with the window: the teardown test expects it to be
    // alive after the window is gone. This pointer turns null when a test deletes the coordinator,
    // which makes the delete in cleanup harmless in that case.
    QPointer<EducationCoordinator> m_coordinator;
    PatientEntity m_patient;
    QList<Change> m_changes;
    // These count presentationActiveChanged by its value, apart from m_changes, because a replaced
    // presentation changes the id without changing the active state.
    int m_activeTrue = 0;
    int m_activeFalse = 0;
    int m_resyncs = 0;
};

void TestEducationCoordinator::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(CloudServerProcess::trustCertificate());
    m_cloud.addMaterial(entry(QStringLiteral("m1"), QStringLiteral("Blinking basics"), QStringLiteral("pdf")),
                        QStringLiteral("cover1.png"), png(QSize(400, 100), Qt::blue), QStringLiteral("deck1.pdf"),
                        makeDeck(3));
    // The name and type make this the report deck that takes patient photos. Its eleven source
    // pages lead to the nine-page sequence that the tests expect.
    m_cloud.addMaterial(entry(QStringLiteral("m2"), QStringLiteral("Dry Eye Report"), QStringLiteral("pdf")),
                        QStringLiteral("cover2.png"), png(QSize(100, 400), Qt::green), QStringLiteral("deck2.pdf"),
                        makeDeck(11));
    // The type has spaces and a capital on purpose, and the cover bytes are not a picture. The
    // material must still be listed and open as an image.
    m_cloud.addMaterial(entry(QStringLiteral("m3"), QStringLiteral("Lid hygiene"), QStringLiteral(" Image ")),
                        QStringLiteral("cover3.png"), QByteArray("no picture"), QStringLiteral("lid.png"),
                        png(QSize(320, 180), Qt::magenta));
    // Listed, but its content is nowhere to be had.
    m_cloud.addMaterial(entry(QStringLiteral("m4"), QStringLiteral("Missing deck"), QStringLiteral("pdf")),
                        QString(), QByteArray(), QString(), QByteArray());
    // The clip is written to disk and then read back as the bytes to serve. Its length comes from
    // the default ClipFormat and has to be 2000 ms for the video test.
    const QString clip = m_dir.filePath(QStringLiteral("clip.mp4"));
    QString clipError;
    QVERIFY2(mediatest::writeClip(clip, mediatest::ClipFormat(), &clipError), qPrintable(clipError));
    QFile clipFile(clip);
    QVERIFY(clipFile.open(QIODevice::ReadOnly));
    m_cloud.addMaterial(entry(QStringLiteral("m5"), QStringLiteral("Warm compress"), QStringLiteral("Video ")),
                        QStringLiteral("cover5.png"), png(QSize(160, 90), Qt::yellow), QStringLiteral("compress.mp4"),
                        clipFile.readAll());
    QVERIFY2(m_cloud.start(), qPrintable(m_cloud.errorString()));
    QVERIFY(setEducationCloudUrl(m_cloud.origin()));
    configureEducation(m_local, m_cloud);
    QVERIFY2(m_local.start(), qPrintable(m_local.errorString()));
    QVERIFY(!signInAsAdmin(m_local).isEmpty());
    // The id is the one buildWorkspace sets as current in the store, and the two names form the
    // "Ann Lee" that is expected on the report cover.
    m_patient.setId(QStringLiteral("patient-1"));
    m_patient.setFirstName(QStringLiteral("Ann"));
    m_patient.setLastName(QStringLiteral("Lee"));
}

void TestEducationCoordinator::init()
{
    clearEducationFolder();
    buildWorkspace();
}

// The coordinator goes first, while the exam list and store it was given still exist. Pool jobs
// are then allowed ten seconds to finish before objects waiting for deleteLater are destroyed; no
// event loop runs at this point, so those deletions have to be delivered by hand.
void TestEducationCoordinator::cleanup()
{
    delete m_coordinator;
    m_window.reset();
    m_examStore.reset();
    QVERIFY(educationThreadPool()->waitForDone(10000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestEducationCoordinator::buildWorkspace()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_host = new QWidget(m_window.get());
    // The offsets add up in window coordinates: the host at (100, 50) plus the media area at (20,
    // 30) gives (120, 80), which is where the replacement test expects the 800 by 450 viewer.
    m_host->setGeometry(100, 50, 1000, 700);
    m_mediaArea = new QWidget(m_host);
    m_mediaArea->setGeometry(20, 30, 800, 450);
    m_examList = new CommonExamList(m_window.get());
    m_examList->setGeometry(1100, 0, 100, 800);
    m_examStore = std::make_unique<ExamStore>();
    // The store has to agree with m_patient before a catalog is opened, since a pick made after
    // the current patient has changed starts no download.
    m_examStore->setCurrentPatientId(m_patient.id());
    // Assigning a fresh host drops the suppression history of the previous test. The coordinator
    // gets a pointer to this member, so it is reset in place and not reallocated.
    m_previewHost = FixedPreviewHost();
    m_previewHost.area = m_mediaArea;
    m_coordinator = new EducationCoordinator(m_host, m_examList, m_examStore.get());
    m_coordinator->setFloatingPreviewHost(&m_previewHost);
    m_changes.clear();
    m_activeTrue = m_activeFalse = m_resyncs = 0;
    // Connected before any catalog opens, so the first signal of a presentation is recorded too.
    // The connections end with the coordinator, and a new one starts with a single set.
    connect(m_coordinator, &EducationCoordinator::presentationChanged, this,
            [this](quint64 id, bool active, const QImage& image) { m_changes.append({id, active, !image.isNull()}); });
    connect(m_coordinator, &EducationCoordinator::presentationActiveChanged, this,
            [this](bool active) { ++(active ? m_activeTrue : m_activeFalse); });
    connect(m_coordinator, &EducationCoordinator::requestPatientScreenResync, this, [this] { ++m_resyncs; });
    // The viewer counts as visible only inside a shown window, and present waits for exactly that.
    m_window->show();
}

// Opens the catalog, picks the material, and waits for its viewer.
void TestEducationCoordinator::present(const QString& materialId)
{
    DialogHandler handler([materialId](EducationCatalogDialog* dialog) { clickCard(dialog, materialId); });
    // With a presentation already running, currentViewer is non-null from the start. Comparing
    // with the earlier viewer makes the wait end on the new one; if the old viewer is deleted
    // meanwhile, this pointer turns null and the comparison still holds.
    const QPointer<EducationViewerWidget> before = m_coordinator->currentViewer();
    m_coordinator->openCatalog(m_patient);
    QTRY_COMPARE_WITH_TIMEOUT(handler.count, 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_coordinator->currentViewer() && m_coordinator->currentViewer() != before
                                 && m_coordinator->currentViewer()->isVisible(),
                             15000);
}

// Builds one exam with photo0 as a red OD picture and photo1 as a green OS picture. The colours
// let a test find each eye on a rendered page, and the files stay in m_dir, where the capture
// session test uses them again.
void TestEducationCoordinator::addPhotoExam()
{
    QList<CommonExamListMediaItem> media;
    const QList<QPair<QString, QColor>> photos{{QStringLiteral("OD"), Qt::red}, {QStringLiteral("OS"), Qt::green}};
    for (int i = 0; i < photos.size(); ++i) {
        const QString path = m_dir.filePath(QStringLiteral("photo%1.png").arg(i));
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(photos.at(i).second);
        QVERIFY(image.save(path, "PNG"));
        media << photoItem(QStringLiteral("photo%1").arg(i), path, photos.at(i).first);
    }
    CommonExamListExamRecord record;
    record.examId = QStringLiteral("exam-1");
    // The date part is what the report cover is expected to show, as 2026-03-01.
    record.createdAt = QStringLiteral("2026-03-01 09:30:00");
    record.mediaItems = media;
    // The store and the visible list both get the record: the store holds the current exam, while
    // the ticks are made in the list's model.
    m_examStore->setExamRecords({record});
    m_examStore->setCurrentExamId(record.examId);
    m_examList->setExamRecords({record});
}

void TestEducationCoordinator::twoPressesBeforeTheLoadShowOneDialog()
{
    QList<int> cardCounts;
    DialogHandler handler([&](EducationCatalogDialog* dialog) {
        cardCounts << int(dialog->findChildren<QToolButton*>().size());
        dialog->reject();
    });
    m_coordinator->openCatalog(m_patient);
    // The second press follows with no wait in between, so it meets the first one's load still
    // under way.
    m_coordinator->openCatalog(m_patient);
    QTRY_COMPARE_WITH_TIMEOUT(handler.count, 1, 15000);
    // A second dialog would open late, so the count is checked again after a pause. The five
    // buttons are the five materials, including the one with a broken cover and the one with no
    // content.
    QTest::qWait(300);
    QCOMPARE(handler.count, 1);
    QCOMPARE(cardCounts, QList<int>{5});
}

void TestEducationCoordinator::patientChangeWhileTheDialogIsOpenStartsNoDownload()
{
    // The server counters have been running since the earlier tests, so they are set to zero
    // before the request count is compared with 0.
    QVERIFY(!m_cloud.control({{"resetCounters", true}}).isEmpty());
    DialogHandler handler([&](EducationCatalogDialog* dialog) {
        m_examStore->setCurrentPatientId(QStringLiteral("patient-2"));
        // The change of patient does not close the dialog by itself. The card can still be
        // clicked, and it is that click which must come to nothing.
        QVERIFY(dialog->isVisible());
        clickCard(dialog, QStringLiteral("m1"));
    });
    m_coordinator->openCatalog(m_patient);
    QTRY_COMPARE_WITH_TIMEOUT(handler.count, 1, 15000);
    QTest::qWait(300);
    QVERIFY(!m_coordinator->currentViewer());
    QCOMPARE(m_cloud.control().value("materialRequests").toInt(), 0);
}

void TestEducationCoordinator::teardownDuringTheDialogIsSafe_data()
{
    QTest::addColumn<bool>("deleteView");
    QTest::newRow("the clinic view goes away") << true;
    QTest::newRow("the coordinator goes away") << false;
}

void TestEducationCoordinator::teardownDuringTheDialogIsSafe()
{
    QFETCH(bool, deleteView);
    QPointer<EducationCatalogDialog> shown;
    DialogHandler handler([&](EducationCatalogDialog* dialog) {
        // Remembered so that the end of the test can prove the dialog was really destroyed and not
        // just hidden.
        shown = dialog;
        // Inside the dialog's own loop, as a sign-out would.
        if (deleteView) {
            m_window.reset();
        } else {
            delete m_coordinator;
            // Ends the dialog's loop on its next turn, after this callback has returned. With the
            // dialog as context, the call is dropped if the dialog has already been deleted.
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
    });
    m_coordinator->openCatalog(m_patient);
    QTRY_COMPARE_WITH_TIMEOUT(handler.count, 1, 15000);
    // Deleting the view leaves the coordinator alive, while the other row deleted it directly, so
    // the pointer is null exactly when deleteView is false.
    QCOMPARE(m_coordinator.isNull(), !deleteView);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!shown);
}

void TestEducationCoordinator::failingDownloadEndsTheRunningPresentationFirst()
{
    present(QStringLiteral("m1"));
    QVERIFY(m_coordinator->isActive());
    bool endedBeforeTheMessage = false;
    MessageBoxScript messages;
    // The state is sampled while the message is still open; checking after it closed could not
    // tell which came first. Calling done then lets the box's loop return.
    messages.leaveOpen([&](CommonMessageBox* box) {
        endedBeforeTheMessage = !m_coordinator->isActive() && !m_coordinator->currentViewer() && m_activeFalse == 1;
        box->done(CommonMessageBox::AcceptButton);
    });
    // This does not go through present, which waits for a viewer that a failed download does not
    // produce.
    DialogHandler handler([](EducationCatalogDialog* dialog) { clickCard(dialog, QStringLiteral("m4")); });
    m_coordinator->openCatalog(m_patient);
    QTRY_COMPARE_WITH_TIMEOUT(messages.boxes().size(), 1, 15000);
    QCOMPARE(messages.boxes().at(0).title, QStringLiteral("Patient Education"));
    QVERIFY(messages.boxes().at(0).lines.contains(QStringLiteral("File temporarily unavailable")));
    QVERIFY(endedBeforeTheMessage);
}

void TestEducationCoordinator::secondPresentationReplacesTheFirst()
{
    present(QStringLiteral("m1"));
    QPointer<EducationViewerWidget> first = m_coordinator->currentViewer();
    present(QStringLiteral("m3"));
    QVERIFY(m_coordinator->currentViewer() != first);
    // Replacing keeps the active state on throughout: one true, no false, while the id moves from
    // 1 to 2. The preview host is likewise suppressed once and not released in between.
    QCOMPARE(m_activeTrue, 1);
    QCOMPARE(m_activeFalse, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(m_changes.last().id, quint64(2));
    // The viewer covers the media area.
    QCOMPARE(m_coordinator->currentViewer()->geometry(), QRect(120, 80, 800, 450));
    QCOMPARE(m_previewHost.suppressed, QList<bool>{true});
}

void TestEducationCoordinator::patientScreenSignalsOfOnePresentation()
{
    present(QStringLiteral("m3"));
    QTRY_VERIFY(!m_changes.isEmpty() && m_changes.last().hasImage);
    // A single picture gives four signals: three active ones without an image, then the one that
    // carries the picture.
    QCOMPARE(m_changes.size(), 4);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_changes.at(i).id, quint64(1));
        QVERIFY(m_changes.at(i).active);
        QVERIFY(!m_changes.at(i).hasImage);
    }
    QCOMPARE(m_activeTrue, 1);
    m_changes.clear();
    m_coordinator->closePresentation();
    // Closing is synchronous, so both signals are there without waiting: first the image is
    // cleared while the presentation is still active, then the same id is reported as ended.
    QCOMPARE(m_changes.size(), 2);
    QVERIFY(m_changes.at(0).active && !m_changes.at(0).hasImage);
    QVERIFY(!m_changes.at(1).active && !m_changes.at(1).hasImage);
    QCOMPARE(m_changes.at(1).id, quint64(1));
    QCOMPARE(m_activeFalse, 1);
    QCOMPARE(m_resyncs, 1);
    QCOMPARE(m_previewHost.suppressed, (QList<bool>{true, false}));
}

void TestEducationCoordinator::documentReadyAfterTheViewerClosedIsNotShown()
{
    QPointer<EducationViewerWidget> viewer;
    {
        // Holding the pool keeps the document from finishing, so the viewer can be closed while it
        // is certainly still busy. Opening the gate then lets the result arrive late, for a viewer
        // that has gone.
        PoolGate gate;
        QVERIFY(gate.waitUntilHeld());
        present(QStringLiteral("m1"));
        viewer = m_coordinator->currentViewer();
        QVERIFY(viewer->isBusy());
        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(!m_coordinator->currentViewer());
        gate.open();
    }
    // Gives the late result time to be delivered before the test checks that it brought no viewer
    // back.
    QTest::qWait(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!viewer);
    QVERIFY(!m_coordinator->currentViewer());
    QCOMPARE(m_activeFalse, 1);
}

void TestEducationCoordinator::checkedPhotosOnlyRepreparedForAReportDeck()
{
    addPhotoExam();
    present(QStringLiteral("m1"));
    EducationViewerWidget* viewer = m_coordinator->currentViewer();
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isBusy() && !m_changes.isEmpty() && m_changes.last().hasImage, 10000);
    // The count is taken once the first page has arrived. For an ordinary deck, ticking a photo
    // must add no signal and must not make the viewer busy.
    const qsizetype before = m_changes.size();
    CommonExamListModel* model = m_examList->model();
    model->toggleChecked(model->findMediaRow(QStringLiteral("exam-1"), QStringLiteral("photo0")));
    QTest::qWait(100);
    QCOMPARE(m_changes.size(), before);
    QVERIFY(!viewer->isBusy());

    present(QStringLiteral("m2"));
    viewer = m_coordinator->currentViewer();
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isBusy() && viewer->pageSequence().size() == 9, 10000);
    model->toggleChecked(model->findMediaRow(QStringLiteral("exam-1"), QStringLiteral("photo1")));
    // Checked without waiting because the new preparation has to start within the toggle itself.
    // Nine pages are expected both before and after: photo0 was already ticked for m1 and had its
    // page, and photo1 joins it there.
    QVERIFY(viewer->isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isBusy(), 10000);
    // Two photos of different eyes: one general page of two.
    QCOMPARE(viewer->pageSequence().size(), 9);
}

void TestEducationCoordinator::dryEyeReportEndToEnd()
{
    addPhotoExam();
    CommonExamListModel* model = m_examList->model();
    // The left eye is ticked before the right one, so the order found on the photo page cannot
    // simply be the order of ticking.
    model->toggleChecked(model->findMediaRow(QStringLiteral("exam-1"), QStringLiteral("photo1")));
    model->toggleChecked(model->findMediaRow(QStringLiteral("exam-1"), QStringLiteral("photo0")));
    ClinicPresentationCoordinator clinic;
    connect(m_coordinator, &EducationCoordinator::presentationChanged, &clinic,
            &ClinicPresentationCoordinator::onPresentationChanged);
    present(QStringLiteral("m2"));
    EducationViewerWidget* viewer = m_coordinator->currentViewer();
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isBusy() && m_changes.last().hasImage, 15000);
    const EducationPageSequence pages = viewer->pageSequence();
    QCOMPARE(pages.size(), 9);
    QVERIFY(pages.at(5).isPhotoPage());

    QList<QImage> shown;
    // Connected after the cover is up, so shown starts with the second page: shown.at(0) is page
    // index 1, and the photo page at index 5 is shown.at(4).
    connect(viewer, &EducationViewerWidget::pageChanged, this, [&](const QImage& image) {
        if (!image.isNull())
            shown << image;
    });
    // The cover as the viewer drew it: the deck's first page with the
    // patient's name and the exam date.
    QTRY_VERIFY(!clinic.current.isNull());
    const QImage cover = clinic.current;
    QByteArray deck = makeDeck(11);
    EducationPdfDocument pdf;
    QVERIFY(pdf.load(deck));
    // The expected cover is built here from a newly made deck at the viewer's own render size,
    // then compared pixel by pixel. Both sides are converted to RGB32 so that a different storage
    // format alone does not count as a difference.
    const QImage expected = EducationCoverPage::compose(pdf.renderPage(0, viewer->currentRenderSize()), QImage(),
                                                        QStringLiteral("Ann Lee"), QStringLiteral("2026-03-01"));
    QCOMPARE(cover.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));

    for (int i = 1; i < pages.size(); ++i) {
        QTest::keyClick(viewer, Qt::Key_Right);
        // Waiting for one more page after each key press keeps the presses from overtaking the
        // rendering and ties each image to its page index.
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), i, 10000);
        QTRY_COMPARE(clinic.current, shown.last());
    }
    // The photo page shows both photos, the right eye first.
    const QImage photoPage = shown.at(4);
    // Scans the middle row from the left for the first pure red pixel and gives -1 if there is
    // none. The same scan for green must end further right.
    const int redX = [&] {
        for (int x = 0; x < photoPage.width(); ++x)
            if (photoPage.pixelColor(x, photoPage.height() / 2) == QColor(Qt::red))
                return x;
        return -1;
    }();
    const int greenX = [&] {
        for (int x = 0; x < photoPage.width(); ++x)
            if (photoPage.pixelColor(x, photoPage.height() / 2) == QColor(Qt::green))
                return x;
        return -1;
    }();
    QVERIFY(redX >= 0 && greenX > redX);
    // Every page the viewer displayed reached the clinic side, in order.
    QList<QImage> pagesReceived;
    for (const QImage& image : std::as_const(clinic.received)) {
        // A page may be signalled more than once, so equal neighbours count as one. Nine different
        // images remain, and without the cover they must match the eight in shown.
        if (pagesReceived.isEmpty() || pagesReceived.last() != image)
            pagesReceived << image;
    }
    QCOMPARE(pagesReceived.size(), int(pages.size()));
    QCOMPARE(pagesReceived.mid(1), shown);
    QTRY_VERIFY(!clinic.shownOnPatientScreen.isEmpty() && clinic.shownOnPatientScreen.last() == shown.last());
    QCOMPARE(clinic.lastId, quint64(1));
}

void TestEducationCoordinator::videoPlaysFromTheContentContainer()
{
    present(QStringLiteral("m5"));
    EducationViewerWidget* viewer = m_coordinator->currentViewer();
    QVERIFY(viewer->isShowingVideo());
    QMediaPlayer* player = viewer->mediaPlayer();
    QVERIFY(player);
    // The source holds just the file name and no folder, so a known duration shows that the player
    // got its data from the content it was handed.
    QCOMPARE(player->source(), QUrl(QStringLiteral("file:compress.mp4")));
    // Waiting for a duration or an error ends the wait early when playback fails, and the next
    // check then reports the error.
    QTRY_VERIFY_WITH_TIMEOUT(player->duration() > 0 || player->error() != QMediaPlayer::NoError, 15000);
    QCOMPARE(player->error(), QMediaPlayer::NoError);
    QCOMPARE(player->duration(), qint64(2000));
    for (const Change& change : std::as_const(m_changes))
        QVERIFY(!change.hasImage);
    // Arrows do nothing during a video; Escape ends it.
    QTest::keyClick(viewer, Qt::Key_Right);
    QVERIFY(m_coordinator->isActive());
    QTest::keyClick(viewer, Qt::Key_Escape);
    QVERIFY(!m_coordinator->isActive());
    QCOMPARE(m_activeFalse, 1);
}

TESSARA_TEST_MAIN(TestEducationCoordinator)
void TestEducationCoordinator::stillsTickedInACaptureSessionFeedTheDeck()
{
    // Nothing ticked on the exam page; two stills ticked in the session.
    addPhotoExam();
    QList<CommonExamListMediaItem> ticked;
    for (int i = 0; i < 2; ++i) {
        // The ids differ from those in the exam, while the files are the ones addPhotoExam wrote.
        // With nothing ticked in the list, any photo page must come from the session source.
        CommonExamListMediaItem still = photoItem(QStringLiteral("capture-%1").arg(i),
                                                  m_dir.filePath(QStringLiteral("photo%1.png").arg(i)),
                                                  i == 0 ? QStringLiteral("OD") : QStringLiteral("OS"));
        ticked << still;
    }
    // The source captures this list by reference, so changing it and calling sessionPhotosChanged
    // is enough for the next preparation to see the new ticks.
    QList<CommonExamListMediaItem> tickedNow = ticked;
    m_coordinator->setSessionPhotoSource([&](EducationCoordinator::SessionPhotos& photos) {
        photos.patientId = m_patient.id();
        photos.examDate = QDate(2026, 3, 4);
        photos.ticked = tickedNow;
        return true;
    });
    auto photoPages = [](const EducationPageSequence& pages) {
        int count = 0;
        for (int i = 0; i < pages.size(); ++i)
            count += pages.at(i).isPhotoPage() ? 1 : 0;
        return count;
    };
    present(QStringLiteral("m2"));
    EducationViewerWidget* viewer = m_coordinator->currentViewer();
    QTRY_VERIFY_WITH_TIMEOUT(viewer && !viewer->isBusy() && !viewer->pageSequence().isEmpty(), 15000);
    QVERIFY(photoPages(viewer->pageSequence()) > 0);

    // The ticks change: the deck follows them.
    tickedNow.clear();
    m_coordinator->sessionPhotosChanged();
    QVERIFY(viewer->isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isBusy(), 10000);
    QCOMPARE(photoPages(viewer->pageSequence()), 0);
    tickedNow = ticked;
    m_coordinator->sessionPhotosChanged();
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isBusy(), 10000);
    QVERIFY(photoPages(viewer->pageSequence()) > 0);
    // The source refers to local variables of this test, so it is removed before they go out of
    // scope; the coordinator itself lives on until cleanup.
    m_coordinator->setSessionPhotoSource({});
}

void TestEducationCoordinator::pageKeyHintOnlyForSeveralPages_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<bool>("hint");
    QTest::newRow("deck of three pages") << "m1" << true;
    QTest::newRow("picture") << "m3" << false;
    QTest::newRow("video") << "m5" << false;
}

void TestEducationCoordinator::pageKeyHintOnlyForSeveralPages()
{
    QFETCH(QString, material);
    QFETCH(bool, hint);
    // The label belongs to the window and goes away with it in cleanup.
    auto* label = new QLabel(QStringLiteral("Use the arrow keys to turn the page"), m_window.get());
    m_coordinator->setHintLabel(label);
    present(material);
    EducationViewerWidget* viewer = m_coordinator->currentViewer();
    // A video plays on without a prepared document.
    if (material != QLatin1String("m5"))
        QTRY_VERIFY_WITH_TIMEOUT(!viewer->isBusy(), 15000);
    QTest::qWait(100);
    // isHidden reads the label's own state and does not depend on whether its parents are visible.
    // The pause before it gives a late change time to appear.
    QCOMPARE(!label->isHidden(), hint);
    m_coordinator->closePresentation();
    QVERIFY(label->isHidden());
}

#include "test_education_coordinator.moc"
