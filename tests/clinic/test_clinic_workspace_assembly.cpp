// The clinic workspace as its assembly builds it: the real capture and exam
// modules, stores and controllers over a real cache, with the view's hooks
// logged on their way back into the view.
#include "database/CacheFixture.h"
#include "database/ClinicalFixture.h"

#include "exam_views/CommonExamList.h"
#include "exam_views/ExamPageWidget.h"
#include "imaging/MeiboAnalysisBridges.h"
#include "exam_views/ExamMediaSession.h"
#include "modules/capture/CaptureCoordinator.h"
#include "app/CommonMessageBox.h"
#include "app/LanguageManager.h"
#include "imaging/EyelidGradePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureUiBinder.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicCompareController.h"
#include "modules/clinic/ClinicFloatingPreviewHost.h"
#include "modules/clinic/ClinicVoiceBridge.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicNavPresenter.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "modules/clinic/ClinicPopupController.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ClinicSessionBridge.h"
#include "modules/clinic/ClinicView.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/exam/ExamUiBinder.h"
#include "modules/exam/ExamFileDialogs.h"
#include "support/ManualClock.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <QTranslator>

#include <memory>

using tessara::test::MessageBoxScript;

namespace {

// Builds a ClinicView for each test over a newly migrated cache, using a factory that wraps the
// view's hooks so that calls are logged on their way through. The tests raise signals on the parts
// or change the stores, then read the result from the log, from the parts' own state or from
// signal spies. Because the wrapped hooks write to one shared list, the order of calls across
// different hooks can be checked too. Parts of the workspace answer through queued calls or a
// debounced sync, which is why many checks wait for their value.
PatientEntity patient(const QString& id)
{
    PatientEntity p;
    p.setId(id);
    p.setFirstName(QStringLiteral("Ann"));
    return p;
}

// The entity exists only in memory; a test that needs an exam in the cache creates it through the
// DAO or the clinical fixture.
ExamEntity exam(const QString& id, const QString& device)
{
    ExamEntity e;
    e.setId(id);
    e.setDevice(device);
    return e;
}

// The view's hooks with a log line for each call that matters here; without
// sync the view supplies no requestWorkspaceSync.
ClinicWorkspaceHooks logged(const ClinicWorkspaceHooks& hooks, const std::shared_ptr<QStringList>& log, bool withSync)
{
    // Hooks not replaced below stay as they were. The wrappers take their next call from the
    // original set, not from this copy, or they would call themselves.
    ClinicWorkspaceHooks h = hooks;
    if (!withSync)
        h.requestWorkspaceSync = nullptr;
    // The line is written before the call goes on, so whatever the real hook causes appears below
    // it in the log.
    h.switchToPage = [log, next = hooks.switchToPage](ClinicPage page) {
        *log << QStringLiteral("page %1").arg(int(page));
        next(page);
    };
    h.setHeaderPatient = [log, next = hooks.setHeaderPatient](const PatientEntity& p) {
        *log << QStringLiteral("header %1").arg(p.id());
        next(p);
    };
    h.runPendingNavigation = [log, next = hooks.runPendingNavigation]() {
        *log << QStringLiteral("resume");
        next();
    };
    // Unlike the other wrappers, this one does not call the real hook; the log line is the only
    // trace of going home.
    h.returnHomeAfterQuickCapture = [log]() { *log << QStringLiteral("home"); };
    // A bool passes through arg() as a number, so clearing the mark is logged as "mark 0".
    h.setNimbrelExamPending = [log, next = hooks.setNimbrelExamPending](bool pending) {
        *log << QStringLiteral("mark %1").arg(pending);
        next(pending);
    };
    h.openCreatedExam = [log, next = hooks.openCreatedExam](const ExamEntity& e) {
        *log << QStringLiteral("created %1").arg(e.id());
        next(e);
    };
    // Logged even if no popup is open, so a test can count the calls without opening one.
    h.closePopups = [log, next = hooks.closePopups]() {
        *log << QStringLiteral("closePopups");
        next();
    };
    return h;
}

// A few header words in Chinese, for a language switch without the built
// translation files.
class HeaderWordsInChinese : public QTranslator
{
public:
    QString translate(const char*, const char* source, const char* = nullptr, int = -1) const override
    {
        static const QHash<QString, QString> words{{QStringLiteral("Age"), QStringLiteral("年龄")},
                                                   {QStringLiteral("Gender"), QStringLiteral("性别")},
                                                   {QStringLiteral("Female"), QStringLiteral("女")},
                                                   {QStringLiteral("Male"), QStringLiteral("男")}};
        // A word that is not in the table gives a null string, and Qt then falls back to the next
        // translator and finally to the source text.
        return words.value(QString::fromUtf8(source));
    }
    // With no file loaded the base class reports itself empty, and installTranslator() refuses an
    // empty translator and announces no language change.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestClinicWorkspaceAssembly : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> cacheDir;
    std::unique_ptr<MessageBoxScript> boxes;
    std::unique_ptr<ClinicView> view;
    // Shared rather than owned by the fixture alone: the wrapped hooks hold their own reference,
    // so a call made late in a view's teardown still has a list to write to.
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();

    void build(bool withSync)
    {
        // The old view goes before the log is cleared, so lines from its teardown do not land in
        // the new test's log, and two workspaces do not exist side by side.
        view.reset();
        log->clear();
        // A local copy of the pointer lets the factory keep the list without capturing the
        // fixture.
        const std::shared_ptr<QStringList> shared = log;
        setClinicWorkspaceFactory([shared, withSync](ClinicViewUi& ui, QWidget* owner, const ClinicWorkspaceHooks& h) {
            return ClinicView::assembleWorkspace(ui, owner, logged(h, shared, withSync));
        });
        view = std::make_unique<ClinicView>();
        // The factory is needed only while the constructor runs; clearing it keeps the logging
        // hooks out of views made elsewhere.
        setClinicWorkspaceFactory({});
        // Drops what the building itself logged, so tests can compare the log from its first line.
        log->clear();
    }
    // Reads through the current view, so it must not be called once the view has been reset.
    const ClinicWorkspaceParts& parts() const { return view->workspaceParts(); }
    // Searches the view's children at every depth and gives null when there is none of that type.
    template<typename T>
    T* child() const
    {
        return view->findChild<T*>();
    }
    // Two ticked media of one exam on the exam page, then compare mode.
    void enterCompareOnTheExamPage()
    {
        view->switchToPage(ClinicExamPage);
        CommonExamListExamRecord record;
        record.examId = QStringLiteral("e1");
        for (const char* id : {"m1", "m2"}) {
            CommonExamListMediaItem item;
            item.itemId = QString::fromLatin1(id);
            item.checked = true;
            record.mediaItems.append(item);
        }
        parts().examPage->examList()->setExamRecords({record});
        // Called by name, and the result of the call is not looked at; if the name stopped
        // matching, this would still compile and only the next check would notice.
        QMetaObject::invokeMethod(parts().compareController, "enterCompareMode", Q_ARG(ExamCompareLayoutMode, OneByOne));
        // A failing QVERIFY leaves this helper, not the test that called it; the test is marked as
        // failed but runs on.
        QVERIFY(parts().compareController->isActive());
    }

private slots:
    void init()
    {
        cacheDir = std::make_unique<QTemporaryDir>();
        QVERIFY(cachefixture::openMigratedCache(cacheDir->path()));
        clinicalfixture::setContext();
        // The cache and the box script are in place before the view is built, and cleanup()
        // removes the view before the script, so boxes raised during building or teardown are
        // caught as well.
        boxes = std::make_unique<MessageBoxScript>();
        build(true);
    }

    void cleanup()
    {
        view.reset();
        boxes.reset();
    }

    void everyPartIsPlacedAndBound_data()
    {
        QTest::addColumn<bool>("withSync");
        QTest::newRow("all hooks") << true;
        QTest::newRow("no workspace sync") << false;
    }

    void everyPartIsPlacedAndBound()
    {
        QFETCH(bool, withSync);
        // init() has already built a view with every hook; it is replaced here so that the second
        // row gets one without the sync hook.
        build(withSync);
        const ClinicViewUi& ui = view->form();
        QCOMPARE(ui.contentStackedWidget->count(), 2);
        QCOMPARE(ui.contentStackedWidget->widget(0), parts().capturePage.data());
        // The position in the stack is not the ClinicPage value: the exam page is widget 1 here,
        // yet switching to it is logged as "page 3".
        QCOMPARE(ui.contentStackedWidget->widget(1), parts().examPage.data());
        QVERIFY(ui.horizontalLayout_3->indexOf(parts().mediaToolHost) >= 0);
        QCOMPARE(ui.horizontalLayout_3->stretch(ui.horizontalLayout_3->indexOf(parts().mediaToolHost)), 1);
        QVERIFY(child<CaptureUiBinder>()->isBound());
        QVERIFY(child<ExamUiBinder>()->isBound());
        for (QPushButton* button : ui.navButtons())
            QVERIFY(button->isCheckable());
        const ClinicWorkspaceParts& p = parts();
        const QList<QObject*> all{p.routeGuard.data(), p.capturePage.data(), p.captureStore.data(),
                                  p.mediaToolHost.data(), p.captureCoordinator.data(), p.voiceBridge.data(),
                                  p.captureUiBinder.data(), p.examPage.data(), p.examStore.data(),
                                  p.examCoordinator.data(), p.mediaSession.data(), p.examUiBinder.data(),
                                  p.navPresenter.data(), p.floatingPreviewHost.data(), p.sessionBridge.data(),
                                  p.patientHeader.data(), p.quickCaptureFlow.data(), p.compareController.data(),
                                  p.presentationCoordinator.data()};
        for (QObject* part : all) {
            QVERIFY(part);
            // Plain objects must be direct children of the view, while widgets may sit deeper,
            // inside layouts or the page stack. Either way the part is deleted together with the
            // view.
            QVERIFY(part->parent() == view.get() || view->isAncestorOf(qobject_cast<QWidget*>(part)));
        }
        auto* captureAnalysis = view->findChild<CaptureMeiboAnalysisBridge*>();
        QVERIFY(captureAnalysis);
        QCOMPARE(captureAnalysis->parent(), static_cast<QObject*>(view.get()));
        // The exam analysis bridge goes with the media session.
        auto* examAnalysis = view->findChild<ExamMeiboAnalysisBridge*>();
        QVERIFY(examAnalysis);
        QCOMPARE(examAnalysis->parent(), static_cast<QObject*>(p.mediaSession.data()));
        // The three sync sources reach the view's debounced sync only when
        // the view asked for it.
        QSignalSpy synced(view.get(), &ClinicView::workspaceSynced);
        QTRY_COMPARE(synced.count(), 1);  // the view's own first sync
        // Lets a sync that is still waiting run out, so the counting below starts from zero.
        QTest::qWait(30);
        synced.clear();
        emit parts().patientHeader->workspaceSyncRequested();
        // A fixed wait instead of QTRY_COMPARE, because one row expects 0, and an absence can only
        // be checked after the time has passed. It also lets an unwanted second sync show up.
        QTest::qWait(40);
        QCOMPARE(synced.count(), withSync ? 1 : 0);
        synced.clear();
        emit parts().navPresenter->syncRequested();
        QTest::qWait(40);
        QCOMPARE(synced.count(), withSync ? 1 : 0);
        synced.clear();
        // Compare mode was not entered here, and leaving it is still expected to ask for a sync.
        QMetaObject::invokeMethod(parts().compareController, "exitCompareMode");
        QTest::qWait(40);
        QCOMPARE(synced.count(), withSync ? 1 : 0);
        // Everything else is wired either way.
        emit parts().mediaToolHost->drawingToolSelected(DrawingTool::Pencil);
        // Exactly one line, so a connection made twice would fail here. The check holds for the
        // row without the sync hook as well.
        QCOMPARE(log->count(QStringLiteral("closePopups")), 1);
    }

    void choosingADrawingToolClosesTheOpenPopup()
    {
        view->resize(1203, 910);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->openPatient(patient(QStringLiteral("p-1")), QString(), 0);
        auto* popups = child<ClinicPopupController>();
        QVERIFY(popups);
        // The button has to be enabled first, since click() does nothing on a disabled button.
        QTRY_VERIFY(view->form().btnNavExamList->isEnabled());
        view->form().btnNavExamList->click();
        QCOMPARE(popups->currentPopup(), ExamListPopup);
        emit parts().mediaToolHost->drawingToolSelected(DrawingTool::Arrow);
        QCOMPARE(popups->currentPopup(), NoPopup);
    }

    // The exam media session takes the shared tool bar's actions only while
    // the exam page is on screen.
    void examSessionTakesTheToolBarOnlyOnTheExamPage()
    {
        view->activateWorkspace();
        view->switchToPage(ClinicExamPage);
        QVERIFY(parts().mediaSession->isPageShown());
        view->switchToPage(ClinicCapturePage);
        QVERIFY(!parts().mediaSession->isPageShown());
        // Going back a second time shows that leaving the exam page did not drop the session for
        // good.
        view->switchToPage(ClinicExamPage);
        QVERIFY(parts().mediaSession->isPageShown());
    }

    // On the capture page the tool bar's download exports the opened
    // capture, and its import goes into the session's exam while the exam
    // page shows another exam of the patient; a capture without an exam has
    // nowhere to import.
    void capturePageTransfersActOnTheSession()
    {
        clinicalfixture::signInOwner();
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const QString personId = clinicalfixture::createPatient(QStringLiteral("P-TR"));
        QVERIFY(!personId.isEmpty());
        const PatientEntity person = PatientDao::instance().findById(personId);
        ExamEntity sessionExam;
        sessionExam.setPatientId(personId);
        sessionExam.setDevice(QStringLiteral("Nimbrel"));
        // No id was set on the entity, yet sessionExam.id() is used from here on, so creating the
        // exam has to fill it in.
        QVERIFY(ExamDao::instance().createWithSync(sessionExam));
        // A second exam of the same patient. The import must end up in the session's exam and
        // leave this one empty, although this is the one being shown.
        const QString shownExam = clinicalfixture::createExam(personId);
        QVERIFY(!shownExam.isEmpty());
        const QString stillPath = files.filePath(QStringLiteral("still.png"));
        const QString importPath = files.filePath(QStringLiteral("imported.png"));
        for (const QString& path : {stillPath, importPath}) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(path == stillPath ? Qt::green : Qt::blue);
            QVERIFY(image.save(path));
        }
        const QString folder = files.filePath(QStringLiteral("downloads"));
        QVERIFY(QDir().mkpath(folder));
        QStringList asked;
        // Stands in for the folder dialog, so nothing waits for a user; the captions are collected
        // to show which dialog was asked for, and in what order.
        examdialogs::setFolderChooser([&](QWidget*, const QString& caption, const QString&) {
            asked << caption;
            return folder;
        });
        examdialogs::setFilesChooser([&](QWidget*, const QString& caption, const QString&, const QString&) {
            asked << caption;
            return QStringList{importPath};
        });
        // The choosers refer to local variables, so they are removed on every way out of the test,
        // including an early return from a failed check.
        const auto restore = qScopeGuard([] {
            examdialogs::setFolderChooser({});
            examdialogs::setFilesChooser({});
        });

        view->resize(1203, 910);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->openPatient(person, shownExam, 0);
        QTRY_COMPARE(parts().examStore->currentExamId(), shownExam);
        // The workspace routes to the capture page and the exam page steps
        // back; the capture page's live picture is not opened (there is no
        // camera here).
        parts().routeGuard->setCurrentPage(ClinicCapturePage);
        parts().examUiBinder->setActive(false);
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::ExistingExam;
        context.patient = person;
        context.exam = sessionExam;
        parts().captureStore->startSession(context, QStringLiteral("s-tr"));
        // The session opened its exam on the exam page; the examiner then
        // shows the other one there.
        QTRY_COMPARE(parts().examStore->currentExamId(), sessionExam.id());
        // Moves the exam page away from the session's exam. If both were the same, an import into
        // the wrong one could not be told apart.
        parts().examCoordinator->openExam(shownExam);
        QTRY_COMPARE(parts().examStore->currentExamId(), shownExam);
        view->workspaceHooks().requestWorkspaceSync();
        CaptureEntity still;
        still.setId(QStringLiteral("c-tr"));
        // The same id as given to startSession(), which ties the still to the running session; it
        // is changed along with the session further down.
        still.setCaptureId(QStringLiteral("s-tr"));
        still.setFilePath(stillPath);
        still.setExamId(sessionExam.id());
        parts().captureStore->addPendingCapture(still);
        parts().captureStore->setCurrentCapture(still);
        // The tool bar takes up the opened capture through a workspace sync, which is requested
        // here and not awaited; the checks on the buttons wait for it.
        view->workspaceHooks().requestWorkspaceSync();
        ClinicMediaToolHost* bar = parts().mediaToolHost;
        auto* download = bar->findChild<QPushButton*>(QStringLiteral("downloadButton"));
        auto* upload = bar->findChild<QPushButton*>(QStringLiteral("uploadButton"));
        QVERIFY(download && upload);
        QTRY_VERIFY(download->isEnabled() && download->isVisible());
        QVERIFY(upload->isEnabled());

        download->click();
        // The chooser runs inside click(), so its caption is there at once, while the copying is
        // waited for separately.
        QCOMPARE(asked, QStringList{QStringLiteral("Choose Download Folder")});
        const QString exported = QDir(folder).filePath(QStringLiteral("still.png"));
        // Waits for the full size, not just for the file to exist, because a copy still being
        // written would have fewer bytes.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(exported).size() == QFileInfo(stillPath).size(), 10000);
        QFile copy(exported);
        QFile original(stillPath);
        QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());

        QTRY_VERIFY(upload->isEnabled());
        upload->click();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.last(), QStringLiteral("Import Media"));
        QList<ExamItemEntity> imported;
        // The query is run again on each poll, so the wait ends once the imported item is stored
        // in the cache under the session's exam.
        QTRY_VERIFY_WITH_TIMEOUT(ExamItemDao::instance().findByExam(sessionExam.id(), imported) && imported.size() == 1,
                                 10000);
        QCOMPARE(imported.first().name(), QStringLiteral("imported.png"));
        QList<ExamItemEntity> others;
        QVERIFY(ExamItemDao::instance().findByExam(shownExam, others));
        QVERIFY(others.isEmpty());
        // The import must not switch the exam page to the session's exam.
        QCOMPARE(parts().examStore->currentExamId(), shownExam);
        QCOMPARE(boxes->unexpected(), 0);

        // A capture without patient: the still can be downloaded, nothing
        // can be imported.
        CaptureLaunchContext quick;
        quick.kind = CaptureLaunchKind::QuickCapture;
        parts().captureStore->startSession(quick, QStringLiteral("s-quick"));
        still.setCaptureId(QStringLiteral("s-quick"));
        // The same still is used again, now without an exam, so the import has no target while the
        // file for the download is still there.
        still.setExamId(QString());
        parts().captureStore->addPendingCapture(still);
        parts().captureStore->setCurrentCapture(still);
        view->workspaceHooks().requestWorkspaceSync();
        QTRY_VERIFY(!upload->isEnabled());
        QTRY_VERIFY(download->isEnabled());
        upload->click();
        // Still the two captions from before: the click on the disabled button opened no third
        // dialog.
        QCOMPARE(asked.size(), 2);
    }

    // A language switch writes the patient's own values again, the gender
    // in the new language, not the layout's placeholders.
    void languageSwitchKeepsThePatientInTheHeader()
    {
        // The fixed date makes the age predictable. From 20 August 1967 to 4 March 2026 the years
        // differ by 59, but the birthday is still to come, so the header shows 58.
        tessara::test::ManualClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        PatientEntity p = patient(QStringLiteral("p-1001"));
        p.setExternalId(QStringLiteral("P-1001"));
        p.setGender(QStringLiteral("female"));
        p.setBirthDate(QStringLiteral("1967-08-20"));
        view->openPatient(p, QString(), 0);
        QTRY_COMPARE(view->form().labelId->text(), QStringLiteral("P-1001"));
        QCOMPARE(view->form().labelAge->text(), QStringLiteral("58"));

        HeaderWordsInChinese chinese;
        QVERIFY(QCoreApplication::installTranslator(&chinese));
        // Qt posts the language change to the windows, so a round of events has to run before the
        // labels carry the new texts.
        QCoreApplication::processEvents();
        // The texts are copied while Chinese is active, because removing the translator writes the
        // labels again before the comparisons run.
        const QString age = view->form().labelAge->text();
        const QString gender = view->form().labelGender->text();
        const QString id = view->form().labelId->text();
        const QString ageTitle = view->form().ageTitle->text();
        QCoreApplication::removeTranslator(&chinese);
        QCoreApplication::processEvents();
        QCOMPARE(ageTitle, QStringLiteral("年龄"));
        QCOMPARE(age, QStringLiteral("58"));
        QCOMPARE(gender, QStringLiteral("女"));
        QCOMPARE(id, QStringLiteral("P-1001"));
        // And back in English.
        QCOMPARE(view->form().labelGender->text(), QStringLiteral("Female"));
        QCOMPARE(view->form().labelAge->text(), QStringLiteral("58"));
    }

    // A change of language in the preferences while the workspace is open:
    // the tool bar's choices and tips and the grade panels take the new
    // language's texts (the built translation files, as the program loads
    // them), and what was chosen stays chosen.
    void languageChangeRetranslatesToolBarAndGradePanels()
    {
        const QString source = tessara::test::binDir() + QStringLiteral("/lan");
        // The files are copied into a "lan" folder beside the test program, where the language
        // manager is expected to find them.
        const QString target = QCoreApplication::applicationDirPath() + QStringLiteral("/lan");
        QDir().mkpath(target);
        for (const char* locale : {"zh_CN", "de_DE"}) {
            const QString name = QString::fromLatin1(locale) + QStringLiteral(".qm");
            // QFile::copy() does not overwrite, so a file left from an earlier run would make the
            // copy fail.
            QFile::remove(target + QLatin1Char('/') + name);
            QVERIFY2(QFile::copy(source + QLatin1Char('/') + name, target + QLatin1Char('/') + name), qPrintable(name));
        }
        const auto restore = qScopeGuard([] { LanguageManager::instance()->loadTranslation(QStringLiteral("none")); });
        view->resize(1203, 910);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        ClinicMediaToolHost* bar = parts().mediaToolHost;
        QVERIFY(bar);
        const auto combo = [bar](const char* name) { return bar->findChild<QComboBox*>(QLatin1String(name)); };
        QVERIFY(combo("diffusionModeCombo") && combo("eyelidCombobox") && combo("imageEyelidCombobox"));
        // Index 2 rather than 0: refilling a combo box can set it back to its first entry, and a
        // choice of 0 would hide that.
        combo("diffusionModeCombo")->setCurrentIndex(2);
        // One call for all three eyelid boxes; the loop below expects index 1 in the live, image
        // and video box alike.
        bar->setEyelidIndex(1);
        const QList<EyelidGradePanel*> panels = view->findChildren<EyelidGradePanel*>();
        // With no panel, the loops over the panels would pass without checking anything.
        QVERIFY2(!panels.isEmpty(), "the workspace has no grade panel");
        for (EyelidGradePanel* panel : panels)
            panel->setSelectedGrade(3);

        struct Expected
        {
            const char* locale;
            QString slit, upper, move, gradeZero, confirm, select, save;
        };
        // The German grade text has a no-break space before the percent sign, and an ordinary
        // blank would not compare equal.
        const QList<Expected> languages{
            {"zh_CN", QStringLiteral("裂隙"), QStringLiteral("上睑"), QStringLiteral("移动"), QStringLiteral("0级 ≈0%"),
             QStringLiteral("确认分级"), QStringLiteral("选择分级"), QStringLiteral("保存分析")},
            {"de_DE", QStringLiteral("Spalt"), QStringLiteral("Oberlid"), QStringLiteral("Verschieben"),
             QStringLiteral("Grad 0 ≈0\u00a0%"), QStringLiteral("Grad bestätigen"), QStringLiteral("Grad auswählen"),
             QStringLiteral("Analyse speichern")},
        };
        // The second round goes straight from Chinese to German, so it also shows that texts
        // already translated once are replaced.
        for (const Expected& language : languages) {
            LanguageManager::instance()->setLanguage(QString::fromLatin1(language.locale));
            // Only this text is waited for; the others are expected to have changed by the time it
            // has.
            QTRY_COMPARE(combo("diffusionModeCombo")->itemText(0), language.slit);
            for (const char* name : {"eyelidCombobox", "imageEyelidCombobox", "videoEyelidCombobox"}) {
                QCOMPARE(combo(name)->itemText(1), language.upper);
                QCOMPARE(combo(name)->currentIndex(), 1);
            }
            QCOMPARE(combo("diffusionModeCombo")->currentIndex(), 2);
            QCOMPARE(bar->findChild<QToolButton*>(QStringLiteral("btnMove"))->toolTip(), language.move);
            for (EyelidGradePanel* panel : panels) {
                QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("labelGrade0Title"))->text(), language.gradeZero);
                QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("labelConfirmTitle"))->text(), language.confirm);
                QCOMPARE(panel->findChild<QPushButton*>(QStringLiteral("btnSaveAnalysis"))->text(), language.save);
                auto* grades = panel->findChild<QComboBox*>(QStringLiteral("confirmCombo"));
                QCOMPARE(grades->itemText(0), language.select);
                // Entry 0 is the prompt to select a grade, so the grade is read from the entry's
                // data and not from its position.
                QCOMPARE(grades->currentData().toInt(), 3);
                QCOMPARE(panel->selectedGrade(), 3);
            }
        }
    }

    void activatingMediaLeavesCompareModeOnlyWhenActive()
    {
        QSignalSpy exited(parts().compareController, &ClinicCompareController::compareModeExited);
        enterCompareOnTheExamPage();
        emit parts().capturePage->captureActivated(QStringLiteral("c-1"));
        QVERIFY(!parts().compareController->isActive());
        QCOMPARE(exited.count(), 1);
        // The first activation ended compare mode, so it is entered again for the second source.
        // The count of exits goes to 1, then to 2, and stays at 2.
        enterCompareOnTheExamPage();
        emit parts().examPage->examList()->mediaItemActivated(QStringLiteral("e1"), QStringLiteral("m1"));
        QVERIFY(!parts().compareController->isActive());
        QCOMPARE(exited.count(), 2);
        // Not in compare mode: nothing happens.
        emit parts().capturePage->captureActivated(QStringLiteral("c-1"));
        emit parts().examPage->examList()->mediaItemActivated(QStringLiteral("e1"), QStringLiteral("m1"));
        QCOMPARE(exited.count(), 2);
    }

    void savedCaptureOpensItsExamThenResumes()
    {
        // The two connections below write the store's signals into the same log as the hooks, so
        // their order relative to each other can be compared.
        ExamStore* exams = parts().examStore;
        connect(exams, &ExamStore::currentPatientIdChanged, this,
                [this, exams]() { *log << QStringLiteral("exams %1").arg(exams->currentPatientId()); });
        connect(exams, &ExamStore::currentExamIdChanged, this, [this, exams]() {
            // A change to an empty exam id is left out, so the log names only exams that were
            // really opened.
            if (!exams->currentExamId().isEmpty())
                *log << QStringLiteral("exam %1").arg(exams->currentExamId());
        });
        emit static_cast<ClinicSessionBridge*>(parts().sessionBridge.data())
            ->captureSavedToExam(patient(QStringLiteral("p-1")), exam(QStringLiteral("e-1"), QStringLiteral("Nimbrel")));
        // The order matters: the exam store gets its patient before the exam is opened in it, and
        // the pending navigation resumes last, when the exam page is complete.
        QCOMPARE(*log, (QStringList{QStringLiteral("page 3"), QStringLiteral("header p-1"), QStringLiteral("exams p-1"),
                                    QStringLiteral("exam e-1"), QStringLiteral("resume")}));
        QCOMPARE(parts().routeGuard->currentPage(), ClinicExamPage);
        QCOMPARE(parts().patientHeader->currentPatient().id(), QStringLiteral("p-1"));
    }

    void discardedCaptureGoesHomeOrToThePatientsExams()
    {
        auto* bridge = static_cast<ClinicSessionBridge*>(parts().sessionBridge.data());
        // No patient has been set in the header yet, so there are no exams to return to and the
        // way leads home.
        emit bridge->captureDiscarded();
        QVERIFY(log->contains(QStringLiteral("home")));
        QVERIFY(!log->contains(QStringLiteral("page 3")));
        QCOMPARE(log->last(), QStringLiteral("home"));

        log->clear();
        parts().patientHeader->setPatient(patient(QStringLiteral("p-2")));
        emit bridge->captureDiscarded();
        QVERIFY(!log->contains(QStringLiteral("home")));
        // Whatever was logged before "resume" is cut off. From there on, the navigation must
        // resume first and the exam page follow, with nothing in between or after.
        QCOMPARE(log->mid(log->indexOf(QStringLiteral("resume"))),
                 (QStringList{QStringLiteral("resume"), QStringLiteral("page 3")}));
        QCOMPARE(parts().routeGuard->currentPage(), ClinicExamPage);
        QCOMPARE(parts().examStore->currentPatientId(), QStringLiteral("p-2"));
    }

    void addedExamGoesOnOnlyWithTheNimbrelMark()
    {
        const ClinicWorkspaceHooks& hooks = view->workspaceHooks();
        emit parts().examCoordinator->examAdded(exam(QStringLiteral("e-5"), QStringLiteral("Orvanta")));
        // Without the mark, an exam added by other means must not be opened by the workspace.
        QVERIFY(log->isEmpty());
        hooks.setNimbrelExamPending(true);
        emit parts().examCoordinator->examAdded(exam(QStringLiteral("e-5"), QStringLiteral("Orvanta")));
        // The mark is cleared before the exam is opened, so one mark serves one exam. Setting it
        // above left no line, because the test calls the view's own hook and not the logged copy.
        QCOMPARE(*log, (QStringList{QStringLiteral("mark 0"), QStringLiteral("created e-5")}));
        QVERIFY(!hooks.isNimbrelExamPending());
    }

    void failedExamsLoadClearsTheMark()
    {
        const ClinicWorkspaceHooks& hooks = view->workspaceHooks();
        hooks.setNimbrelExamPending(true);
        // The first value means loading is under way and the second that it ended with an error.
        // Only the error clears the mark; the start of a load must leave it set.
        parts().examStore->setExamsState({true, QString()});
        QVERIFY(hooks.isNimbrelExamPending());
        parts().examStore->setExamsState({false, QStringLiteral("Failed to load exams")});
        QVERIFY(!hooks.isNimbrelExamPending());
    }

    void failedPreviewIsToldOnceItsReporterHasReturned()
    {
        // The live panel reports the failure from inside the opening of a
        // session. The notice runs its own event loop, and the workspace may
        // close under it; the objects that reported it must not be in use.
        QPointer<CapturePageWidget> page = parts().capturePage;
        QVERIFY(page);
        bool closedUnderTheNotice = false;
        boxes->leaveOpen([&](CommonMessageBox* box) {
            // The timer fires in the notice's own event loop, so the view is closed while the
            // notice is still open. With the box as context, the callback is dropped if the box
            // goes first.
            QTimer::singleShot(0, box, [&, box] {
                view.reset();
                closedUnderTheNotice = true;
                // The box is used after the view has gone, so it must not be one of the view's
                // children.
                box->reject();
            });
        });
        emit page->previewOpenFailed();
        // No box may be open yet when the emit returns; the notice has to wait for the event loop,
        // when the reporting object is no longer on the call stack.
        QCOMPARE(boxes->boxes().size(), 0);
        QTRY_COMPARE(boxes->boxes().size(), 1);
        QCOMPARE(boxes->boxes().at(0).title, QStringLiteral("Device connection failed"));
        QTRY_VERIFY(closedUnderTheNotice);
        // The guarded pointer has become null, so the page really was deleted while the notice was
        // open.
        QVERIFY(!page);
    }

    void deletingTheViewMidSessionTearsDownFirst()
    {
        CaptureStore* store = parts().captureStore;
        CaptureLaunchContext context;
        context.kind = CaptureLaunchKind::ExistingExam;
        context.patient = patient(QStringLiteral("p-1"));
        context.exam = exam(QStringLiteral("e-1"), QStringLiteral("Nimbrel"));
        // A running session with an open capture gives the teardown something to take apart; an
        // idle workspace would not touch these paths.
        store->startSession(context, QStringLiteral("s-1"));
        CaptureEntity capture;
        capture.setId(QStringLiteral("c-1"));
        capture.setFilePath(QStringLiteral("/tmp/c-1.jpg"));
        store->addPendingCapture(capture);
        store->setCurrentCapture(capture);
        // Store signals still on their way when the view goes.
        for (int i = 0; i < 3; ++i) {
            // The store is the context of these queued calls, so Qt drops those still waiting once
            // the store is destroyed.
            QMetaObject::invokeMethod(
                store, [store]() { emit store->pendingCapturesChanged(); }, Qt::QueuedConnection);
            QMetaObject::invokeMethod(
                store, [store]() { emit store->captureStateChanged(); }, Qt::QueuedConnection);
        }
        // Guarded pointers, because these objects disappear during the test and are asked about
        // both during and after the teardown.
        const QPointer<CaptureUiBinder> captureBinder = child<CaptureUiBinder>();
        const QPointer<ExamUiBinder> examBinder = child<ExamUiBinder>();
        const QPointer<ClinicSessionBridge> bridge = static_cast<ClinicSessionBridge*>(parts().sessionBridge.data());
        QVERIFY(captureBinder && examBinder && bridge);
        QStringList stillBound;
        // The store goes among the first children; the binders and the
        // bridge after it. By then the teardown has unbound them.
        connect(store, &QObject::destroyed, this, [&]() {
            // Runs in the middle of the view's destruction. An object already gone is fine; only
            // one that still exists and is still bound is noted, as it could react to a store that
            // is being destroyed.
            if (captureBinder && captureBinder->isBound())
                stillBound << QStringLiteral("capture binder");
            if (examBinder && examBinder->isBound())
                stillBound << QStringLiteral("exam binder");
            if (bridge && bridge->isBound())
                stillBound << QStringLiteral("session bridge");
        });
        view.reset();
        QTest::qWait(50);
        // Carries out any deletion that was only scheduled with deleteLater(), so the null checks
        // below do not depend on timing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(stillBound.isEmpty(), qPrintable(stillBound.join(QStringLiteral(", "))));
        QVERIFY(!captureBinder && !examBinder && !bridge);
    }
};

TESSARA_TEST_MAIN(TestClinicWorkspaceAssembly)
#include "test_clinic_workspace_assembly.moc"
