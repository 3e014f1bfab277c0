// The workspace deleted while one of its own dialogs runs its event loop, as
// the return home after idle time or a session taken over does: the print
// dialog, the file and folder choosers, the questions and notices of the
// exam and capture pages, the save choice of a quick capture, a list click
// that asks about an unsaved analysis, and the text conclusion's question
// after another workstation's save. Each entry point runs the real dialog;
// a watch deletes the workspace from inside it. The code that ran the
// dialog must not touch the workspace afterwards: the sources of these
// entry points are built into this test with AddressSanitizer, which ends
// the test on any access to freed memory, and freed memory is overwritten,
// so that a use of it in a library's code crashes.
#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EditConflictDialog.h"
#include "app/GlobalConfig.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/CommonExamListModel.h"
#include "exam_views/ExamDescription.h"
#include "exam_views/ExamMediaSession.h"
#include "exam_views/ExamPageWidget.h"
#include "imaging/ExamTbutReport.h"
#include "imaging/MeiboAnalysisBridges.h"
#include "modules/backup/DatabaseManagerWidget.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CaptureSaveChoiceDialog.h"
#include "modules/capture/CaptureServiceDataSource.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "modules/capture/CaptureUiBinder.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicExamToolBarAdapter.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicQuickCaptureFlow.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/exam/ExamUiBinder.h"
#include "modules/report/PatientReportData.h"
#include "modules/report/PatientReportPreviewDialog.h"
#include "modules/report/ReportSettingView.h"

#include "exam/CountingExamUseCases.h"
#include "support/ModalWatch.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QListView>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>

#include <memory>

using namespace clinicalfixture;
using tessara::test::dropModalWatches;
using tessara::test::whenModal;

namespace {

// A confidence above zero gives the still a grade of 2, and zero gives -1. So still("a-1", 2)
// carries confidence 2 and grade 2, while still("a-2") carries 0 and -1. The rows that click in
// the exam list rely on this difference to have one analysed still beside one without an analysis.
CommonExamListMediaItem still(const QString& id, int analysisConfidence = 0)
{
    CommonExamListMediaItem item = examStill(id);
    item.analysisConfidence = analysisConfidence;
    item.dropoutGrade = analysisConfidence > 0 ? 2 : -1;
    return item;
}

CommonExamListExamRecord record(const QString& examId, const QList<CommonExamListMediaItem>& items)
{
    CommonExamListExamRecord r;
    r.examId = examId;
    r.device = QStringLiteral("Orvanta");
    r.mediaItems = items;
    return r;
}

// The centre of a row of an exam list, found by a role's value.
QPoint rowCentre(CommonExamList* list, int role, const QString& value)
{
    QAbstractItemModel* model = list->listView()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // For ExamIdRole a match counts only on a header row, so another row that answers with the
        // same exam id is passed over. The other roles match on the value alone, and the first
        // match wins.
        if (index.data(role).toString() == value && (role != ExamIdRole || index.data(RowTypeRole).toInt() == int(CommonExamListRowType::ExamHeader)))
            return list->listView()->visualRect(index).center();
    }
    // This point lies outside every viewport rectangle, so a caller's contains() check fails and
    // can be retried until the row exists.
    return QPoint(-1, -1);
}

}  // namespace

// Each data row builds its part of the workspace, arms a watch for the dialog it expects, then
// calls the entry point. The call runs the dialog's loop, the watch deletes the workspace there,
// and control returns through the entry point's own code to the checks at the end.
class TestWorkspaceClosedUnderDialog : public QObject
{
    Q_OBJECT

    enum Entry {
        // The values travel as int through the data column and are cast back in the switch. A
        // value with a row but no case opens no dialog and fails the final check.
        ReportPrint,
        ReportSavePdf,
        TbutReportPdf,
        ExamImport,
        ExamExportFolder,
        ExamExportNotice,
        ExamDelete,
        ExamHeaderClick,
        ExamMediaClick,
        CaptureStripClick,
        CaptureDelete,
        SaveChoiceOk,
        DatabaseManagerFolder,
        ConclusionQuestion,
    };

    QTemporaryDir m_cacheDir;
    // Resetting this pointer is the deletion under test. It is null from then on, so code after an
    // entry point must not go through it.
    std::unique_ptr<QWidget> m_workspace;
    // A member of the test and not a child of the workspace, so its lists of deleted and exported
    // items can still be read once the workspace is gone.
    CountingExamUseCases m_examUseCases;
    // The source and the use cases built on it serve all rows. They too live outside the
    // workspace, and the source must outlive the use cases that were given its pointer.
    std::unique_ptr<CaptureServiceDataSource> m_captureSource;
    std::unique_ptr<ServiceCaptureUseCases> m_captureUseCases;
    // The raw pointers from here on are borrowed from the workspace. They are valid from the build
    // function until the dialog closes the workspace, and they dangle afterwards because nothing
    // sets them back to null.
    ExamUiBinder* m_examBinder = nullptr;
    ExamPageWidget* m_examPage = nullptr;
    ExamMediaSession* m_examSession = nullptr;
    CaptureUiBinder* m_captureBinder = nullptr;
    CapturePageWidget* m_capturePage = nullptr;
    CaptureStore* m_captureStore = nullptr;
    CaptureCoordinator* m_captureCoordinator = nullptr;

    // What the workspace holds lives as its children: deleting it ends
    // them all, as the workspace's own deletion does.
    template <typename T>
    T* own(T* object)
    {
        // The object must be parented before the dialog runs: left without a parent, it would
        // survive the deletion and the row would no longer exercise its destruction.
        object->setParent(m_workspace.get());
        return object;
    }

    // Builds two exams: e-1 is current and holds the analysed a-1 and the plain a-2, and e-2 holds
    // b-1. The store is filled before bind(), so the binder meets a complete state when it
    // connects.
    void buildExamPage()
    {
        auto* store = own(new ExamStore);
        auto* coordinator = own(new ExamCoordinator(store, &m_examUseCases));
        m_examPage = new ExamPageWidget(m_workspace.get());
        m_examPage->resize(m_workspace->size());
        m_examPage->show();
        auto* description = new ExamDescription(m_workspace.get());
        m_examSession = own(new ExamMediaSession(m_examPage->mediaViewer(), nullptr));
        own(new ClinicExamToolBarAdapter(new ClinicMediaToolHost(m_workspace.get()), m_examSession));
        m_examBinder = new ExamUiBinder(m_examPage, description, store, coordinator, m_examSession, m_workspace.get());
        store->setCurrentPatientId(QStringLiteral("p1"));
        // The same value goes into the list of e-1 and becomes the current item, so the item shown
        // and its row in the list agree on id, confidence and grade.
        const CommonExamListMediaItem analysed = still(QStringLiteral("a-1"), 2);
        store->setExamRecords({record(QStringLiteral("e-1"), {analysed, still(QStringLiteral("a-2"))}),
                               record(QStringLiteral("e-2"), {still(QStringLiteral("b-1"))})});
        store->setCurrentExamId(QStringLiteral("e-1"));
        store->setExamChecked(QStringLiteral("e-2"), true);
        store->setCurrentMediaItem(analysed);
        m_examBinder->bind();
    }

    // A quick capture with two stills, the first with an analysis that is
    // graded and not saved, shown on the page.
    bool buildCapturePage()
    {
        // The function reports failure through its return value because QVERIFY leaves only the
        // function it stands in, and with a plain return. The callers wrap the call in QVERIFY, so
        // a timeout here ends the row.
        m_captureStore = own(new CaptureStore);
        auto* examStore = own(new ExamStore);
        m_captureCoordinator = own(new CaptureCoordinator(m_captureStore, m_captureUseCases.get()));
        m_capturePage = new CapturePageWidget(m_workspace.get());
        m_capturePage->resize(m_workspace->size());
        m_capturePage->show();
        auto* tools = new ClinicMediaToolHost(m_workspace.get());
        auto* bridge = own(new CaptureMeiboAnalysisBridge(m_captureCoordinator, m_capturePage));
        m_captureBinder = new CaptureUiBinder(m_capturePage, tools, m_captureStore, examStore, m_captureCoordinator,
                                              nullptr, nullptr, bridge);
        own(m_captureBinder);
        m_captureBinder->bind();
        // The session starts only after bind(), and its id reaches the live panel some time later.
        // The wait is needed because the folder read from the panel below is where the images are
        // written.
        m_captureCoordinator->startQuickCapture();
        if (!QTest::qWaitFor([this] { return !m_capturePage->livePanel()->sessionId().isEmpty(); }))
            return false;
        for (const QString& name : {QStringLiteral("other.jpg"), QStringLiteral("graded.jpg")}) {
            const QString image = QDir(m_capturePage->livePanel()->sessionFolder()).filePath("images/" + name);
            QImage picture(320, 240, QImage::Format_RGB32);
            picture.fill(Qt::darkGray);
            // QImage::save does not create folders, so the session's images folder has to exist by
            // now; otherwise the function gives up here.
            if (!picture.save(image))
                return false;
            // The size is taken before the image is added, and the loop waits for one more: 0 to 1
            // for other.jpg, then 1 to 2 for graded.jpg. Adding them one at a time keeps their
            // order in the store definite.
            const qsizetype before = m_captureStore->pendingCaptures().size();
            m_captureCoordinator->addCapturedImage(image, QStringLiteral("OD"), QStringLiteral("U"),
                                                   QStringLiteral("meibo"));
            if (!QTest::qWaitFor([&] { return m_captureStore->pendingCaptures().size() == before + 1; }))
                return false;
        }
        // Index 0 has to be graded.jpg, the image added last. otherCaptureId() looks for
        // other.jpg, and the strip click asks its question only when it leads away from the still
        // with the unsaved analysis.
        const CaptureEntity graded = m_captureStore->pendingCaptures().at(0);
        m_capturePage->applyAnalysisResult(graded, 35, 2, QString());
        m_captureStore->setCurrentCapture(graded);
        // The grade chosen below is meant for the active capture, so the binder must have taken
        // over the new current capture before the signal is emitted.
        if (!QTest::qWaitFor([&] { return m_captureBinder->activeCapture().id() == graded.id(); }))
            return false;
        emit m_capturePage->gradeSelected(2);
        // Confirms the premise of the capture rows: without an unsaved analysis a click in the
        // strip would have nothing to ask about.
        return m_captureBinder->hasUnsavedMeiboAnalysis();
    }

    // Finds the still by the end of its file path, since its id is not chosen by the test. The
    // result is empty when no such capture is pending.
    QString otherCaptureId() const
    {
        for (const CaptureEntity& capture : m_captureStore->pendingCaptures()) {
            if (capture.filePath().endsWith(QLatin1String("other.jpg")))
                return capture.id();
        }
        return QString();
    }

private slots:
    // The cache is opened before the capture source and the use cases are made, and
    // cleanupTestCase() takes them down in the reverse order. The patient p1 matches the patient
    // id that buildExamPage() puts in the store.
    void initTestCase()
    {
        QVERIFY(m_cacheDir.isValid());
        QVERIFY(openOwnedCache(m_cacheDir.path()));
        m_captureSource = std::make_unique<CaptureServiceDataSource>();
        m_captureUseCases = std::make_unique<ServiceCaptureUseCases>(m_captureSource.get());
        PatientEntity patient;
        patient.setId(QStringLiteral("p1"));
        patient.setCreatedById(kOwner);
        GlobalConfig::instance().setCurrentPatientInfo(patient);
    }

    void init()
    {
        // A row leaves the workspace deleted, so each one starts with a new widget. The use cases
        // are shared between rows and have to be emptied, or the counts of an earlier row would
        // show up in a later one.
        m_workspace = std::make_unique<QWidget>();
        // The pages are resized to this size, and the rows to be clicked must fall inside the
        // list's viewport.
        m_workspace->resize(1200, 1600);
        m_examUseCases.deleted.clear();
        m_examUseCases.exported.clear();
        m_examUseCases.exportFails = false;
    }

    void cleanup()
    {
        // Qt Test runs this after a failed check as well. A watch still armed then holds
        // references to locals of a test function that has returned, so the watches go before
        // anything else is torn down.
        dropModalWatches();
        m_workspace.reset();
        // The settings object is shared by all rows. A value left behind by the failed export row
        // would let a later export skip its folder chooser.
        AppSettings::instance().removeValue(QStringLiteral("user_export_always_ask"));
        AppSettings::instance().removeValue(QStringLiteral("user_export_folder"));
    }

    void cleanupTestCase()
    {
        m_captureUseCases.reset();
        m_captureSource.reset();
        closeOwnedCache();
    }

    void theWorkspaceClosedUnderADialog_data()
    {
        // Every row gets its own init() and cleanup(), so a failed check in one does not keep the
        // next from running.
        QTest::addColumn<int>("entry");
        QTest::newRow("report preview: print dialog") << int(ReportPrint);
        QTest::newRow("report preview: save as PDF") << int(ReportSavePdf);
        QTest::newRow("TBUT report: PDF file") << int(TbutReportPdf);
        QTest::newRow("exam page: import chooser") << int(ExamImport);
        QTest::newRow("exam page: export folder chooser") << int(ExamExportFolder);
        QTest::newRow("exam page: notice of a failed export") << int(ExamExportNotice);
        QTest::newRow("exam page: delete question") << int(ExamDelete);
        QTest::newRow("exam list: header click, unsaved analysis") << int(ExamHeaderClick);
        QTest::newRow("exam list: still click, unsaved analysis") << int(ExamMediaClick);
        QTest::newRow("capture strip: still click, unsaved analysis") << int(CaptureStripClick);
        QTest::newRow("capture page: delete question") << int(CaptureDelete);
        QTest::newRow("quick capture: save choice OK, then its notice") << int(SaveChoiceOk);
        QTest::newRow("database manager: folder chooser") << int(DatabaseManagerFolder);
        QTest::newRow("text conclusion: question about another workstation's text") << int(ConclusionQuestion);
    }

    void theWorkspaceClosedUnderADialog()
    {
        QFETCH(int, entry);
        // Becomes null when the widget is destroyed, which lets the end of the test confirm the
        // deletion without touching the widget.
        const QPointer<QWidget> workspace(m_workspace.get());
        QTemporaryDir files;
        // Set once the deletion has finished. The rows that click with the mouse wait on it.
        bool closedUnderTheDialog = false;
        // A take-over leaves a message box open (it has no parent): the
        // examiner may still confirm it once the workspace has gone.
        int boxAnswer = 0;
        // Deletes the workspace from inside the dialog's loop; a message box
        // is answered afterwards.
        auto closeWorkspace = [&](QWidget* dialog) {
            // A dialog parented to the workspace dies in the reset, and the guard is then null, so
            // the cast yields null and nothing is called on it. A box without a parent survives
            // and needs done(), or its loop would go on and the entry point would never return.
            const QPointer<QWidget> guard(dialog);
            m_workspace.reset();
            closedUnderTheDialog = true;
            if (auto* box = qobject_cast<CommonMessageBox*>(guard.data()))
                box->done(boxAnswer);
        };
        // Both helpers only arm a watch, so they must be called before the entry point that opens
        // the dialog.
        auto underAFileDialog = [&] { whenModal<QFileDialog>([&](QFileDialog* d) { closeWorkspace(d); }); };
        auto underABox = [&] { whenModal<CommonMessageBox>([&](CommonMessageBox* d) { closeWorkspace(d); }); };

        switch (Entry(entry)) {
        case ReportPrint:
        case ReportSavePdf: {
            const PatientReportData data = buildPatientReportData(
                HospitalInfoEntity(), PatientEntity(), QStringLiteral("2026-03-02 10:00:00"), QStringLiteral("Dr Wu"),
                {buildSampleExamRecord(QStringLiteral("Pellix"), QStringLiteral("Findings"))}, QImage());
            // The preview is a child of the workspace, so it is destroyed while the click handler
            // of its own button is still on the stack.
            auto* preview = new PatientReportPreviewDialog(data, m_workspace.get());
            preview->show();
            if (entry == ReportPrint) {
                whenModal<QPrintDialog>([&](QPrintDialog* d) { closeWorkspace(d); });
                // click() runs the handler directly and returns after the dialog's loop has ended,
                // so no wait is needed before the final checks.
                preview->printButton()->click();
            } else {
                underAFileDialog();
                preview->savePdfButton()->click();
            }
            break;
        }
        case TbutReportPdf: {
            auto* report = new ExamTbutReport(m_workspace.get());
            report->show();
            underAFileDialog();
            emit report->viewer()->signalExportToPdf();
            break;
        }
        case ExamImport:
            buildExamPage();
            underAFileDialog();
            // The binder is a child of the workspace and is destroyed inside this very call.
            m_examBinder->showImportMediaDialog();
            break;
        case ExamExportFolder:
            buildExamPage();
            underAFileDialog();
            // The list is a temporary of this statement, so it lives until the emit returns and
            // outlasts the workspace.
            emit m_examSession->downloadRequested({still(QStringLiteral("a-1")), still(QStringLiteral("a-2"))});
            break;
        case ExamExportNotice:
            buildExamPage();
            // With asking turned off and a folder set, the export goes to the use cases without a
            // chooser. The first of the two stills then fails and raises the notice, so exactly
            // one export is recorded; a second would mean that the loop went on after the
            // workspace had gone.
            AppSettings::instance().setValue(QStringLiteral("user_export_always_ask"), false);
            AppSettings::instance().setValue(QStringLiteral("user_export_folder"), files.path());
            m_examUseCases.exportFails = true;
            underABox();
            emit m_examSession->downloadRequested({still(QStringLiteral("a-1")), still(QStringLiteral("a-2"))});
            // The export that failed is the last one: nothing is exported
            // for a workspace that is gone.
            QCOMPARE(m_examUseCases.exported.size(), 1);
            break;
        case ExamDelete:
            buildExamPage();
            // The examiner says yes after the workspace is gone. The acceptance must not lead to a
            // deletion, which the check after the emit confirms.
            boxAnswer = CommonMessageBox::AcceptButton;
            underABox();
            emit m_examPage->examList()->deleteRequested({still(QStringLiteral("a-1"))});
            QVERIFY(m_examUseCases.deleted.isEmpty());
            break;
        case ExamHeaderClick:
        case ExamMediaClick: {
            buildExamPage();
            m_workspace->show();
            // A mouse click needs real geometry, so the window has to be exposed and the list laid
            // out first.
            QVERIFY(QTest::qWaitForWindowExposed(m_workspace.get()));
            QTRY_VERIFY(m_examBinder->hasUnsavedMeiboAnalysis());
            CommonExamList* list = m_examPage->examList();
            QPoint target;
            // The target is assigned inside the condition so that every retry computes it afresh.
            // Until the row is laid out, rowCentre() gives -1,-1 or a point outside the viewport.
            QTRY_VERIFY(list->listView()->viewport()->rect().contains(
                target = entry == ExamHeaderClick ? rowCentre(list, ExamIdRole, QStringLiteral("e-2"))
                                                  : rowCentre(list, MediaIdRole, QStringLiteral("a-2"))));
            underABox();
            // The click leads away from a-1, the still with the unsaved analysis: either to the
            // header of e-2 or to a-2 in the same exam.
            QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {}, target);
            // The question may come up after mouseClick() has returned, so the flag is waited for.
            QTRY_VERIFY(closedUnderTheDialog);
            break;
        }
        case CaptureStripClick: {
            m_workspace->show();
            QVERIFY(buildCapturePage());
            CommonExamList* strip = m_capturePage->mediaList()->list();
            QPoint target;
            // The message tells two failures apart: a target of -1,-1 means that no row had the
            // id, while other coordinates beyond the printed size mean a row outside the viewport.
            QTRY_VERIFY2(strip->listView()->viewport()->rect().contains(
                             target = rowCentre(strip, MediaIdRole, otherCaptureId())),
                         qPrintable(QStringLiteral("%1,%2 in %3x%4, %5 rows")
                                        .arg(target.x())
                                        .arg(target.y())
                                        .arg(strip->listView()->viewport()->width())
                                        .arg(strip->listView()->viewport()->height())
                                        .arg(strip->listView()->model()->rowCount())));
            underABox();
            QTest::mouseClick(strip->listView()->viewport(), Qt::LeftButton, {}, target);
            QTRY_VERIFY(closedUnderTheDialog);
            break;
        }
        case CaptureDelete:
            QVERIFY(buildCapturePage());
            boxAnswer = CommonMessageBox::AcceptButton;
            underABox();
            // The signal is emitted directly, so this row needs no visible window and no click
            // position.
            emit m_capturePage->capturesDeleteRequested({otherCaptureId()});
            break;
        case SaveChoiceOk: {
            // A quick capture with nothing captured: saving to a new patient
            // tells the examiner so, inside the save choice's OK.
            auto* store = own(new CaptureStore);
            ClinicQuickCaptureFlow::Parts parts;
            parts.parentWidget = m_workspace.get();
            parts.captureStore = store;
            auto* flow = own(new ClinicQuickCaptureFlow(parts));
            // Two loops are nested here. The watch for the notice is armed inside the save choice,
            // before OK is clicked, because that click returns only when the notice has closed.
            // The workspace is deleted in the inner loop, and control then unwinds through the OK
            // handler, the save choice and showSaveChoice().
            whenModal<CaptureSaveChoiceDialog>([&](CaptureSaveChoiceDialog* dialog) {
                const QList<QRadioButton*> choices = dialog->findChildren<QRadioButton*>();
                if (!choices.isEmpty())
                    choices.first()->click();
                underABox();
                if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btnOk")))
                    ok->click();
            });
            flow->showSaveChoice();
            break;
        }
        case ConclusionQuestion: {
            // The panel as the workspace shows it, a tool window of its own;
            // the examiner closes it after another workstation's save.
            auto* panel = new ExamDescription(m_workspace.get());
            // Changing window flags hides a widget, so this comes before show(). The panel remains
            // a child of the workspace and is deleted with it.
            panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
            m_workspace->show();
            // The key exam:e-1 is the same in both setText() calls. The editor goes from "stored"
            // to typed text with " mine", and "theirs" then arrives for the same exam, which makes
            // the conflict.
            panel->setText(QStringLiteral("stored"), QStringLiteral("exam:e-1"));
            panel->show();
            QVERIFY(QTest::qWaitForWindowExposed(panel));
            panel->activateWindow();
            panel->editor()->setFocus();
            // Typed keys count as the examiner's edit only if they reach the editor, so its focus
            // is awaited first.
            QTRY_VERIFY(panel->editor()->hasFocus());
            QTest::keyClicks(panel->editor(), QStringLiteral(" mine"));
            panel->setText(QStringLiteral("theirs"), QStringLiteral("exam:e-1"));
            whenModal<EditConflictDialog>([&](EditConflictDialog* d) { closeWorkspace(d); });
            // Hiding the panel brings up the question, so the watch has to be armed before this
            // line.
            panel->hide();
            QTRY_VERIFY(closedUnderTheDialog);
            break;
        }
        case DatabaseManagerFolder: {
            // The manager is a window of its own: here it is the window that
            // goes while its chooser runs.
            AppSettings::instance().setComputerRole(QStringLiteral("server"));
            auto* manager = new DatabaseManagerWidget(m_workspace.get());
            // As a window it stands on its own on screen, yet its parent is still the workspace,
            // so the reset in the watch destroys it too.
            manager->setWindowFlag(Qt::Window);
            manager->show();
            auto* button = manager->findChild<QPushButton*>(QStringLiteral("btnChoseDatabaseDir"));
            QVERIFY(button);
            underAFileDialog();
            button->click();
            break;
        }
        }
        // Fails a row whose entry point returned without opening the expected dialog, which would
        // otherwise have tested nothing.
        QVERIFY(closedUnderTheDialog);
        QVERIFY(workspace.isNull());
        // Whatever the entry point left queued runs on nothing of the
        // workspace.
        QTest::qWait(50);
        // A modal widget still open here would be a dialog raised after the workspace had gone, or
        // one that was never closed.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// below it.
TESSARA_TEST_MAIN(TestWorkspaceClosedUnderDialog)
#include "test_workspace_closed_under_dialog.moc"
