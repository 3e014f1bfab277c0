// A text conclusion typed while another workstation changed the same exam,
// when the workspace goes: the real composition root, main window and
// workspace over a real per-server cache on the stand-in server. The other
// workstation's save comes from the server, as its pull brings it. With the
// question open, or with the panel still open, the examiner's session ends
// by each way there is (a take-over by another device, the idle return
// home, sign-out, exit, the program's quit): nothing crashes, no question is
// left over the home page or the login window, and both texts are in the
// cache for the exam they were typed on, and then on the server.
#include "app/CommonMessageBox.h"
#include "app/EditConflictDialog.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "app/utils/UserLogManager.h"
#include "database/ExamDao.h"
#include "database/PatientDao.h"
#include "exam_views/ExamDescription.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ClinicView.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/login/LoginCoordinator.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/login/LoginWidget.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainTitleWidget.h"
#include "modules/main/MainTypes.h"
#include "modules/main/MainView.h"
#include "modules/education/EducationCatalogDialog.h"
#include "modules/patient/LayeredPatientProfileDialog.h"
#include "modules/patient/PatientModuleHost.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "services/PatientService.h"
#include "sync/QuorDBSyncManager.h"
#include "sync/SyncIdentityResolver.h"

#include "EducationStandIns.h"
#include "ProgramSession.h"

#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/ModalWatch.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUuid>

#include <memory>

using quordb::QuorDBSyncManager;
using tessara::test::MessageBoxScript;
using tessara::test::QuorServerProcess;
using tessara::test::whenModal;

namespace {

enum class Way {
    TakeOver,
    IdleHome,
    SignOut,
    ExitButton,
    QuitEvent,
};

const QString kStored = QStringLiteral("MGD grade 1");
const QString kTyped = QStringLiteral(" mine");
const QString kTheirs = QStringLiteral("MGD grade 2 from the other workstation");
const QString kNewer = kTheirs + QStringLiteral(", tear film break-up 4 s");

QString uniqueId(const char* prefix)
{
    return QString::fromLatin1(prefix) + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

template <typename T> T* child(QObject* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Every question about another workstation's text still shown.
int shownQuestions()
{
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<EditConflictDialog*>(widget) && widget->isVisible())
            ++shown;
    }
    return shown;
}

// The other workstation's text as a question shows it.
QString theirsShown(const EditConflictDialog* dialog)
{
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->property("side").toString() == QLatin1String("theirs"))
            return label->text();
    }
    return QString();
}

// Chooses one answer for every value the question asks about, and saves.
void answerWith(EditConflictDialog* dialog, const QString& choice)
{
    const QList<QRadioButton*> buttons = dialog->findChildren<QRadioButton*>(choice);
    for (QRadioButton* button : buttons)
        button->click();
    dialog->saveButton()->click();
}

}  // namespace

Q_DECLARE_METATYPE(Way)

class TestConclusionAtSessionEnd : public QObject
{
    Q_OBJECT

    QuorServerProcess m_server;
    tessara::test::CloudServerProcess m_cloud;
    std::unique_ptr<ModuleRoot> m_root;

    MainHostPort* main() const { return m_root->mainHostPort(); }
    LoginModuleHost* login() const { return dynamic_cast<LoginModuleHost*>(m_root->loginHostPort()); }

    PatientEntity storedPatient(const QString& notes = QString())
    {
        PatientEntity patient;
        patient.setExternalId(uniqueId("TXT"));
        patient.setFirstName(QStringLiteral("Tessa"));
        patient.setLastName(QStringLiteral("Conclusion"));
        patient.setGender(QStringLiteral("female"));
        patient.setBirthDate(QStringLiteral("1979-03-02"));
        patient.setNotes(notes);
        return tessara::test::storedPatient(patient);
    }

    bool signInAgain() { return tessara::test::signInAgain(m_server, *m_root); }

    // The exam on the server, as another workstation sees it.
    QString serverDiagnosis(qint64 remoteExamId)
    {
        return tessara::test::dataOf(tessara::test::call(RestApi::getExam(remoteExamId)))
            .value(QStringLiteral("diagnosis"))
            .toString();
    }

    // The patient's exam open on the exam page with its stored conclusion.
    struct Workspace
    {
        ExamEntity exam;
        qint64 remoteExamId = 0;
        QPointer<ClinicView> clinic;
        QPointer<ExamDescription> panel;
    };

    bool openExam(Workspace& workspace)
    {
        const PatientEntity person = storedPatient();
        if (person.id().isEmpty())
            return false;
        workspace.exam.setPatientId(person.id());
        workspace.exam.setDevice(QStringLiteral("Nimbrel"));
        workspace.exam.setExamDate(QStringLiteral("2026-05-01 10:00:00"));
        workspace.exam.setDiagnosis(kStored);
        if (!ExamDao::instance().createWithSync(workspace.exam))
            return false;
        const QString examId = workspace.exam.id();
        if (!QTest::qWaitFor(
                [&] {
                    workspace.remoteExamId =
                        quordb::SyncIdentityResolver::instance().remoteIdForLocalId(QStringLiteral("exams"), examId);
                    return workspace.remoteExamId > 0;
                },
                15000))
            return false;
        main()->openPatientInClinic(person, examId);
        workspace.clinic = main()->clinicView();
        if (!workspace.clinic)
            return false;
        const ClinicWorkspaceParts& parts = workspace.clinic->workspaceParts();
        workspace.panel = workspace.clinic->findChild<ExamDescription*>();
        return workspace.panel && QTest::qWaitFor(
                                      [&] {
                                          return parts.routeGuard->currentPage() == ClinicExamPage
                                                 && parts.examStore->currentExamId() == examId
                                                 && parts.examStore->currentExamDescription() == kStored;
                                      },
                                      10000);
    }

    // The examiner opens "Text diagnosis" and types at the end; then another
    // workstation saves its conclusion, which the pull brings into the cache
    // and the open panel while the examiner's typing stays.
    bool typeWhileChangedElsewhere(const Workspace& workspace)
    {
        QPushButton* button = workspace.clinic->form().btnNavTextDiagnosis;
        if (!QTest::qWaitFor([&] { return button->isEnabled(); }, 10000))
            return false;
        button->click();
        if (!QTest::qWaitFor([&] { return workspace.panel->isVisible(); }, 5000)
            || workspace.panel->editor()->toPlainText() != kStored)
            return false;
        // Typing, with the keyboard focus in the editor.
        workspace.panel->activateWindow();
        workspace.panel->editor()->setFocus();
        if (!QTest::qWaitFor([&] { return workspace.panel->editor()->hasFocus(); }, 5000))
            return false;
        workspace.panel->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(workspace.panel->editor(), kTyped);
        if (workspace.panel->editor()->toPlainText() != kStored + kTyped)
            return false;
        if (!savedElsewhere(workspace, kTheirs))
            return false;
        return workspace.panel->isVisible() && workspace.panel->editor()->toPlainText() == kStored + kTyped;
    }

    // Another workstation saves the exam's conclusion; the pull brings it
    // into this workstation's cache.
    bool savedElsewhere(const Workspace& workspace, const QString& text)
    {
        const ClinicWorkspaceParts& parts = workspace.clinic->workspaceParts();
        if (tessara::test::dataOf(tessara::test::call(RestApi::updateExam(workspace.remoteExamId, QStringLiteral("Nimbrel"),
                                                                          text, workspace.exam.examDate())))
                .isEmpty())
            return false;
        return QTest::qWaitFor([&] { return parts.examStore->currentExamDescription() == text; }, 30000);
    }

    // The other device signs in with the same account; the server answers
    // this client's next call with "session replaced".
    void takeOver()
    {
        const QString ownToken = RestBuilder::instance().token();
        QVERIFY(!tessara::test::signInAsAdmin(m_server).isEmpty());
        RestBuilder::instance().setToken(ownToken);
        login()->setSessionPollInterval(100);
    }

private slots:
    void initTestCase()
    {
        // The education catalogue of the cloud stand-in, one material.
        QVERIFY(tessara::test::CloudServerProcess::trustCertificate());
        m_cloud.addMaterial(QJsonObject{{QStringLiteral("materialId"), QStringLiteral("m1")},
                                        {QStringLiteral("name"), QStringLiteral("Dry Eye Basics")},
                                        {QStringLiteral("contentType"), QStringLiteral("pdf")},
                                        {QStringLiteral("createTime"), QStringLiteral("2026-01-02")},
                                        {QStringLiteral("updateTime"), QStringLiteral("2026-02-01")}},
                            QString(), QByteArray(), QStringLiteral("deck1.pdf"), QByteArrayLiteral("%PDF-1.4\n"));
        QVERIFY2(m_cloud.start(), qPrintable(m_cloud.errorString()));
        QVERIFY(tessara::test::setEducationCloudUrl(m_cloud.origin()));
        tessara::test::configureEducation(m_server, m_cloud);
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY(tessara::test::signInAndOpenCache(m_server));
        QVERIFY(utils::UserLogManager::instance().initialize(QDir::home().filePath(QStringLiteral("logs")), 512000, 7));
        m_root = std::make_unique<ModuleRoot>();
        m_root->initialize();
        QVERIFY(!tessara::test::signInAsAdmin(m_server).isEmpty());
        // Signed in as the login window does: the session is watched, so
        // that a take-over by another device reaches this client.
        QVERIFY(login());
        emit login()->coordinator()->sessionEstablished();
        QCoreApplication::processEvents();
        QVERIFY(main());
    }

    void cleanupTestCase()
    {
        m_root.reset();
        QuorDBSyncManager::instance().stop();
        m_server.stop();
        m_cloud.stop();
    }

    void cleanup()
    {
        tessara::test::dropModalWatches();
        if (main())
            main()->goHome();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void typedTextSurvivesTheWorkspaceGoing_data()
    {
        QTest::addColumn<bool>("questionOpen");
        QTest::addColumn<Way>("way");
        QTest::newRow("question open: take-over by another device") << true << Way::TakeOver;
        QTest::newRow("question open: idle return home") << true << Way::IdleHome;
        QTest::newRow("question open: quit event") << true << Way::QuitEvent;
        QTest::newRow("panel open: take-over by another device") << false << Way::TakeOver;
        QTest::newRow("panel open: idle return home") << false << Way::IdleHome;
        QTest::newRow("panel open: sign-out button, its question's Keep both, Yes") << false << Way::SignOut;
        QTest::newRow("panel open: exit button, its question's Keep both, Yes") << false << Way::ExitButton;
        QTest::newRow("panel open: quit event") << false << Way::QuitEvent;
    }

    void typedTextSurvivesTheWorkspaceGoing()
    {
        QFETCH(bool, questionOpen);
        QFETCH(Way, way);
        MessageBoxScript boxes;
        Workspace workspace;
        QVERIFY(openExam(workspace));
        QVERIFY(typeWhileChangedElsewhere(workspace));
        const QString examId = workspace.exam.id();
        const QString kept = EditConflictDialog::keptBoth(kTheirs, kStored + kTyped);
        QPointer<ClinicView> clinic = workspace.clinic;
        auto* view = qobject_cast<MainView*>(clinic->window());
        QVERIFY(view);
        // The cache as the end of the session found it: the program's quit
        // runs nothing later, and a sign-out closes the cache.
        QString cachedAtEnd;
        tessara::test::EventRecorder ends(QStringList{QStringLiteral("EVENT_QUIT_APP")});
        // A question that comes anyway (over the home page, the login
        // window) is ended, so that the row fails instead of waiting.
        bool askedAfter = false;
        const auto endLateQuestion = [&askedAfter](EditConflictDialog* dialog) {
            askedAfter = true;
            dialog->done(QDialog::Rejected);
        };
        // The sign-out and the exit button: the panel closes as the
        // examiner's close, and its question comes before their box.
        bool askedBeforeBox = false;
        const auto pressTitleButton = [&](const char* name) {
            whenModal<EditConflictDialog>([&](EditConflictDialog* dialog) {
                askedBeforeBox = boxes.boxes().isEmpty();
                answerWith(dialog, QStringLiteral("keepBoth"));
                whenModal<EditConflictDialog>(endLateQuestion);
            });
            boxes.answer(CommonMessageBox::AcceptButton);
            QTest::mouseClick(child<QPushButton>(view->titleBar(), name), Qt::LeftButton);
        };

        const auto leave = [&] {
            switch (way) {
            case Way::TakeOver:
                boxes.answer(CommonMessageBox::AcceptButton);
                takeOver();
                break;
            case Way::IdleHome:
                // What the idle time-out posts.
                EventManager::instance().postEvent(QStringLiteral("EVENT_BACKTO_MAIN"));
                break;
            case Way::SignOut:
                pressTitleButton("btnQuitLogin");
                break;
            case Way::ExitButton:
                view->setCloseAllowed(false);
                pressTitleButton("btnClose");
                break;
            case Way::QuitEvent:
                // What the program does on "EVENT_QUIT_APP" before it ends
                // its event loop.
                main()->allowMainViewClose();
                cachedAtEnd = ExamDao::instance().findById(examId).diagnosis();
                break;
            }
        };
        // A question still open well after the session ended is ended, so
        // that the row fails instead of waiting.
        bool leftOpen = false;
        if (questionOpen) {
            // The examiner closes the panel; while the question is open
            // the session ends.
            bool asked = false;
            whenModal<EditConflictDialog>([&](EditConflictDialog* dialog) {
                asked = true;
                leave();
                QTimer::singleShot(3000, dialog, [dialog, &leftOpen] {
                    leftOpen = true;
                    dialog->done(QDialog::Rejected);
                });
            });
            workspace.clinic->form().btnNavTextDiagnosis->click();
            QTRY_VERIFY_WITH_TIMEOUT(asked, 5000);
        } else {
            leave();
        }
        const bool asksFirst = way == Way::SignOut || way == Way::ExitButton;
        if (!questionOpen && !asksFirst)
            whenModal<EditConflictDialog>(endLateQuestion);

        switch (way) {
        case Way::TakeOver:
            QTRY_VERIFY_WITH_TIMEOUT(login()->loginWindow() && login()->loginWindow()->isVisible(), 15000);
            login()->setSessionPollInterval(60000);
            QTRY_VERIFY(!clinic);
            QTRY_COMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Signed out"));
            QCOMPARE(shownQuestions(), 0);
            QVERIFY(signInAgain());
            break;
        case Way::SignOut:
            QTRY_VERIFY(login()->loginWindow() && login()->loginWindow()->isVisible());
            QTRY_VERIFY(!clinic);
            QCOMPARE(shownQuestions(), 0);
            QVERIFY(signInAgain());
            break;
        case Way::IdleHome:
            QTRY_VERIFY(!clinic);
            QVERIFY(view->isVisible());
            QCOMPARE(view->currentPage(), int(MainShellPage::MainDashboard));
            break;
        case Way::ExitButton:
            QTRY_COMPARE(ends.count(), 1);
            cachedAtEnd = ExamDao::instance().findById(examId).diagnosis();
            break;
        case Way::QuitEvent:
            break;
        }
        if (way == Way::ExitButton || way == Way::QuitEvent)
            QCOMPARE(cachedAtEnd, kept);
        if (asksFirst)
            QVERIFY(askedBeforeBox);
        // Nothing is asked later either, over whatever shows now.
        QTest::qWait(300);
        QCOMPARE(shownQuestions(), 0);
        QVERIFY(!askedAfter);
        QVERIFY(!leftOpen);
        QCOMPARE(ExamDao::instance().findById(examId).diagnosis(), kept);
        QTRY_COMPARE_WITH_TIMEOUT(serverDiagnosis(workspace.remoteExamId), kept, 15000);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // While the question is open the other workstation saves again. An
    // answer about the text it showed is not applied over the newer one:
    // the question comes again with it, the typing kept; the workspace's
    // end keeps the newest and the typing.
    void answerIsNotAppliedOverATextStoredWhileAsked_data()
    {
        const QString mine = kStored + kTyped;
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("askedAgain");
        QTest::addColumn<QString>("expected");
        QTest::newRow("keep both: asked again, the newest and mine kept")
            << QStringLiteral("keepBoth") << true << EditConflictDialog::keptBoth(kNewer, mine);
        QTest::newRow("keep mine: asked again, mine kept") << QStringLiteral("keepMine") << true << mine;
        QTest::newRow("take theirs: the newest kept") << QStringLiteral("takeTheirs") << false << kNewer;
        QTest::newRow("unanswered at the idle return home: the newest and mine kept")
            << QString() << false << EditConflictDialog::keptBoth(kNewer, mine);
    }

    void answerIsNotAppliedOverATextStoredWhileAsked()
    {
        QFETCH(QString, choice);
        QFETCH(bool, askedAgain);
        QFETCH(QString, expected);
        MessageBoxScript boxes;
        Workspace workspace;
        QVERIFY(openExam(workspace));
        QVERIFY(typeWhileChangedElsewhere(workspace));
        const QString examId = workspace.exam.id();
        QPointer<ClinicView> clinic = workspace.clinic;
        auto* view = qobject_cast<MainView*>(clinic->window());
        QVERIFY(view);
        QStringList shown;
        bool storedWhileAsked = false;
        QString cachedWhenAskedAgain;
        std::function<void(EditConflictDialog*)> answer = [&](EditConflictDialog* dialog) {
            shown << theirsShown(dialog);
            if (shown.size() == 1) {
                storedWhileAsked = savedElsewhere(workspace, kNewer);
                if (choice.isEmpty()) {
                    // What the idle time-out posts.
                    EventManager::instance().postEvent(QStringLiteral("EVENT_BACKTO_MAIN"));
                    return;
                }
                whenModal<EditConflictDialog>(answer);
            } else {
                cachedWhenAskedAgain = ExamDao::instance().findById(examId).diagnosis();
            }
            answerWith(dialog, choice);
        };
        whenModal<EditConflictDialog>(answer);
        workspace.clinic->form().btnNavTextDiagnosis->click();
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
        QVERIFY(storedWhileAsked);
        QTRY_COMPARE_WITH_TIMEOUT(ExamDao::instance().findById(examId).diagnosis(), expected, 10000);
        QTest::qWait(300);
        QCOMPARE(shown.size(), askedAgain ? 2 : 1);
        QCOMPARE(shown.first(), kTheirs);
        if (askedAgain) {
            QCOMPARE(shown.at(1), kNewer);
            // Nothing was stored on the first answer.
            QCOMPARE(cachedWhenAskedAgain, kNewer);
        }
        QCOMPARE(shownQuestions(), 0);
        if (choice.isEmpty()) {
            QTRY_VERIFY(!clinic);
            QCOMPARE(view->currentPage(), int(MainShellPage::MainDashboard));
        } else {
            QVERIFY(!workspace.panel->isVisible());
        }
        QTRY_COMPARE_WITH_TIMEOUT(serverDiagnosis(workspace.remoteExamId), expected, 15000);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // The sign-out and the exit button, pressed with the mouse while the
    // panel is open over another workstation's text: the panel's own
    // question comes first, with nothing stored; its close request decides
    // nothing and ends the leave; its answer is stored before the box, and
    // the box's Cancel keeps the examiner on the exam.
    void titleButtonAsksAboutTheTextBeforeItsBox_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("choice");
        QTest::newRow("sign-out: keep mine, Cancel") << Way::SignOut << QStringLiteral("keepMine");
        QTest::newRow("exit: keep mine, Cancel") << Way::ExitButton << QStringLiteral("keepMine");
        QTest::newRow("sign-out: close request on the question") << Way::SignOut << QString();
        QTest::newRow("exit: close request on the question") << Way::ExitButton << QString();
    }

    void titleButtonAsksAboutTheTextBeforeItsBox()
    {
        QFETCH(Way, way);
        QFETCH(QString, choice);
        const QString mine = kStored + kTyped;
        MessageBoxScript boxes;
        Workspace workspace;
        QVERIFY(openExam(workspace));
        QVERIFY(typeWhileChangedElsewhere(workspace));
        const QString examId = workspace.exam.id();
        QPointer<ClinicView> clinic = workspace.clinic;
        auto* view = qobject_cast<MainView*>(clinic->window());
        QVERIFY(view);
        view->setCloseAllowed(false);
        tessara::test::EventRecorder ends(QStringList{QStringLiteral("EVENT_QUIT_APP")});
        int questions = 0;
        qsizetype boxesWhenAsked = -1;
        QString cachedWhenAsked;
        whenModal<EditConflictDialog>([&](EditConflictDialog* dialog) {
            ++questions;
            boxesWhenAsked = boxes.boxes().size();
            cachedWhenAsked = ExamDao::instance().findById(examId).diagnosis();
            if (choice.isEmpty())
                dialog->close();
            else
                answerWith(dialog, choice);
        });
        QString cachedAtBox;
        if (!choice.isEmpty()) {
            boxes.leaveOpen([&](CommonMessageBox* box) {
                cachedAtBox = ExamDao::instance().findById(examId).diagnosis();
                child<QPushButton>(box, "btnCancel")->click();
            });
        }
        QTest::mouseClick(child<QPushButton>(view->titleBar(), way == Way::SignOut ? "btnQuitLogin" : "btnClose"),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(questions, 1, 5000);
        QCOMPARE(boxesWhenAsked, 0);
        QCOMPARE(cachedWhenAsked, kTheirs);
        if (choice.isEmpty()) {
            // The panel is open again with the typing; no box came.
            QTRY_VERIFY(workspace.panel->isVisible());
            QCOMPARE(workspace.panel->editor()->toPlainText(), mine);
            QTest::qWait(300);
            QVERIFY(boxes.boxes().isEmpty());
            QCOMPARE(ExamDao::instance().findById(examId).diagnosis(), kTheirs);
        } else {
            QTRY_COMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().at(0).title,
                     way == Way::SignOut ? QStringLiteral("Logout") : QStringLiteral("Exit"));
            QCOMPARE(cachedAtBox, mine);
            QTest::qWait(300);
            QVERIFY(!workspace.panel->isVisible());
            QCOMPARE(ExamDao::instance().findById(examId).diagnosis(), mine);
            QTRY_COMPARE_WITH_TIMEOUT(serverDiagnosis(workspace.remoteExamId), mine, 15000);
        }
        // The examiner stays on the exam.
        QVERIFY(clinic);
        QVERIFY(view->isVisible());
        QCOMPARE(ends.count(), 0);
        QVERIFY(!login()->loginWindow() || !login()->loginWindow()->isVisible());
        QCOMPARE(questions, 1);
        QCOMPARE(shownQuestions(), 0);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // "Edit patient" open with a typed note while another workstation saved
    // the same patient's note; with the form's question open after Save, or
    // with Save not pressed, the session ends. The form and its question
    // are gone before the login window or the home page shows; a pressed
    // Save is completed with both notes and reaches the server, an unpressed
    // one stores nothing.
    void patientFormEndsWithTheSession_data()
    {
        QTest::addColumn<bool>("savePressed");
        QTest::addColumn<Way>("way");
        QTest::newRow("Save pressed, question open: take-over by another device") << true << Way::TakeOver;
        QTest::newRow("Save pressed, question open: idle return home") << true << Way::IdleHome;
        QTest::newRow("Save not pressed: take-over by another device") << false << Way::TakeOver;
        QTest::newRow("Save not pressed: idle return home") << false << Way::IdleHome;
    }

    void patientFormEndsWithTheSession()
    {
        QFETCH(bool, savePressed);
        QFETCH(Way, way);
        const QString kNote = QStringLiteral("Contact lenses since 2019");
        const QString kTheirNote = kNote + QStringLiteral(", stopped in March");
        const QString kMine = kNote + QStringLiteral(", punctal plugs");
        MessageBoxScript boxes;
        QSignalSpy userLog(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        auto* patients = dynamic_cast<PatientModuleHost*>(m_root->patientHostPort());
        QVERIFY(patients);
        const PatientEntity person = storedPatient(kNote);
        QVERIFY(!person.id().isEmpty());
        qint64 remoteId = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                remoteId = quordb::SyncIdentityResolver::instance().remoteIdForLocalId(QStringLiteral("patients"),
                                                                                      person.id());
                return remoteId > 0;
            },
            15000));
        const auto serverNote = [&] {
            return tessara::test::dataOf(tessara::test::call(RestApi::getPatient(remoteId)))
                .value(QStringLiteral("notes"))
                .toString();
        };
        const auto formsShown = [] {
            int shown = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                shown += qobject_cast<LayeredPatientProfileDialog*>(widget) && widget->isVisible() ? 1 : 0;
            return shown;
        };

        // Whether the form or a question was still shown when the login
        // window's "Signed out" came.
        int shownAtSignedOut = -1;
        if (way == Way::TakeOver) {
            boxes.leaveOpen([&](CommonMessageBox* box) {
                shownAtSignedOut = formsShown() + shownQuestions();
                child<QPushButton>(box, "btnOk")->click();
            });
        }
        const auto leave = [&] {
            if (way == Way::TakeOver)
                takeOver();
            else
                EventManager::instance().postEvent(QStringLiteral("EVENT_BACKTO_MAIN"));
        };
        bool formShown = false;
        bool storedElsewhere = false;
        bool asked = false;
        bool formLeftOpen = false;
        bool questionLeftOpen = false;
        whenModal<LayeredPatientProfileDialog>([&](LayeredPatientProfileDialog* form) {
            formShown = true;
            // A form still open well after the session ended is closed, so
            // that the row fails instead of waiting.
            QTimer::singleShot(20000, form, [form, &formLeftOpen] {
                formLeftOpen = true;
                form->closeDialog();
            });
            auto* note = form->findChild<QTextEdit*>(QStringLiteral("commentTextEdit"));
            note->setFocus();
            note->moveCursor(QTextCursor::End);
            QTest::keyClicks(note, QStringLiteral(", punctal plugs"));
            storedElsewhere =
                !tessara::test::dataOf(tessara::test::call(RestApi::updatePatient(
                                           remoteId, person.externalId(), person.firstName(), person.lastName(),
                                           person.gender(), person.birthDate(), kTheirNote, person.isShared())))
                     .isEmpty()
                && [&] {
                       // This cache's pull of it.
                       bool pulled = false;
                       PatientService::instance().searchRemote(0, 10, person.externalId(),
                                                               [&pulled](bool ok) { pulled = ok; });
                       return QTest::qWaitFor([&] { return pulled; }, 15000);
                   }()
                && PatientDao::instance().findById(person.id()).notes() == kTheirNote;
            if (!savePressed) {
                leave();
                return;
            }
            whenModal<EditConflictDialog>([&](EditConflictDialog* question) {
                asked = true;
                QTimer::singleShot(15000, question, [question, &questionLeftOpen] {
                    questionLeftOpen = true;
                    question->done(QDialog::Rejected);
                });
                leave();
            });
            form->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
        });
        patients->editPatient(person.id());
        QTRY_VERIFY_WITH_TIMEOUT(formShown, 10000);
        if (way == Way::TakeOver) {
            QTRY_VERIFY_WITH_TIMEOUT(login()->loginWindow() && login()->loginWindow()->isVisible(), 30000);
            login()->setSessionPollInterval(60000);
            QTRY_VERIFY(shownAtSignedOut >= 0);
            QCOMPARE(shownAtSignedOut, 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!patients->profileDialog(), 30000);
        QCOMPARE(formsShown(), 0);
        QCOMPARE(shownQuestions(), 0);
        QVERIFY(storedElsewhere);
        QCOMPARE(asked, savePressed);
        QVERIFY(!formLeftOpen);
        QVERIFY(!questionLeftOpen);
        if (way == Way::TakeOver)
            QVERIFY(signInAgain());
        else
            QCOMPARE(qobject_cast<MainView*>(main()->clinicView() ? main()->clinicView()->window() : nullptr), nullptr);
        const QString expected = savePressed ? EditConflictDialog::keptBoth(kTheirNote, kMine) : kTheirNote;
        QTRY_COMPARE_WITH_TIMEOUT(serverNote(), expected, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(PatientDao::instance().findById(person.id()).notes(), expected, 15000);
        QTest::qWait(300);
        QCOMPARE(formsShown(), 0);
        QCOMPARE(boxes.boxes().size(), way == Way::TakeOver ? 1 : 0);
        QCOMPARE(boxes.unexpected(), 0);
        QStringList updates;
        for (const QList<QVariant>& line : std::as_const(userLog)) {
            if (line.at(1).toString().contains(QStringLiteral("patient information")))
                updates << line.at(1).toString();
        }
        QCOMPARE(updates.size(), savePressed ? 1 : 0);
        if (savePressed)
            QVERIFY2(updates.first().endsWith(QStringLiteral("Updated patient information \u2014 Success")),
                     qPrintable(updates.first()));
    }

    // The exam is deleted on another workstation while its conclusion is
    // typed here: when the pull takes it from the workspace, the text has
    // nowhere to go. It is logged and the examiner is told over the
    // workspace, never over the home page or the login window where the
    // session ends before the notice.
    void textForADeletedExamIsToldNotDropped_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("told");
        QTest::newRow("the examiner stays on the exam") << Way::QuitEvent << true;
        QTest::newRow("the return home before the notice") << Way::IdleHome << false;
        QTest::newRow("a sign-out before the notice") << Way::SignOut << false;
    }

    void textForADeletedExamIsToldNotDropped()
    {
        QFETCH(Way, way);
        QFETCH(bool, told);
        MessageBoxScript boxes;
        QSignalSpy userLog(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        Workspace workspace;
        QVERIFY(openExam(workspace));
        const QString examId = workspace.exam.id();
        const ClinicWorkspaceParts& parts = workspace.clinic->workspaceParts();
        QPushButton* button = workspace.clinic->form().btnNavTextDiagnosis;
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);
        button->click();
        QTRY_VERIFY(workspace.panel->isVisible());
        workspace.panel->editor()->setFocus();
        workspace.panel->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(workspace.panel->editor(), kTyped);
        QVERIFY(!tessara::test::dataOf(tessara::test::call(RestApi::deleteExam(workspace.remoteExamId))).isEmpty());
        // Right after the text went to the exam, the session ends by the
        // row's way.
        bool committed = false;
        QObject::connect(workspace.panel, &ExamDescription::descriptionCommitted, workspace.panel,
                         [&](const QString&, const QString&) {
                             if (committed)
                                 return;
                             committed = true;
                             if (way == Way::IdleHome) {
                                 main()->goHome();
                             } else if (way == Way::SignOut) {
                                 main()->hideMainWindow();
                                 m_root->loginHostPort()->signOut();
                             }
                         });
        // What this workstation's pull of the deletion leaves in its cache,
        // and the workspace following it.
        QVERIFY(ExamDao::instance().remove(examId));
        parts.examCoordinator->reloadCurrentPatientFromRemote(GlobalConfig::instance().currentPatientInfo());
        QTRY_VERIFY_WITH_TIMEOUT(committed, 15000);
        if (told)
            boxes.answer(CommonMessageBox::AcceptButton);
        QTest::qWait(500);
        QStringList shown;
        for (const MessageBoxScript::Box& box : boxes.boxes())
            shown << box.lines.join(QLatin1Char(' '));
        QCOMPARE(shown,
                 told ? QStringList{QStringLiteral(
                            "This exam no longer exists. The text conclusion typed for it was not kept.")}
                      : QStringList());
        if (way == Way::SignOut) {
            QTRY_VERIFY(login()->loginWindow() && login()->loginWindow()->isVisible());
            QVERIFY(signInAgain());
        }
        QStringList failures;
        for (const QList<QVariant>& line : std::as_const(userLog)) {
            if (line.at(1).toString().contains(QStringLiteral("text conclusion")))
                failures << line.at(1).toString();
        }
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().endsWith(QStringLiteral("Failed to save text conclusion \u2014 Failed")),
                 qPrintable(failures.first()));
        QCOMPARE(boxes.unexpected(), 0);
    }

    // "Patient Education" opened from the patient header while the panel
    // is open: the click closes the panel as the examiner's close, inside
    // the catalogue's loop, and the question comes over the catalogue.
    void questionComesOverTheEducationWindow()
    {
        MessageBoxScript boxes;
        Workspace workspace;
        QVERIFY(openExam(workspace));
        QPushButton* education = workspace.clinic->form().btnEducation;
        QTRY_VERIFY(education->isVisible() && education->isEnabled());
        // Opened once before: the catalogue is at hand, and the next click
        // shows it at once.
        bool listed = false;
        whenModal<EducationCatalogDialog>([&](EducationCatalogDialog* catalog) {
            listed = true;
            catalog->reject();
        });
        QTest::mouseClick(education, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(listed, 15000);
        QTest::qWait(200);
        QVERIFY(typeWhileChangedElsewhere(workspace));

        bool asked = false;
        bool overCatalog = false;
        whenModal<EditConflictDialog>([&](EditConflictDialog* question) {
            asked = true;
            QPointer<EducationCatalogDialog> shown;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* catalog = qobject_cast<EducationCatalogDialog*>(widget); catalog && catalog->isVisible())
                    shown = catalog;
            }
            overCatalog = shown && question->parentWidget() == shown.data();
            answerWith(question, QStringLiteral("keepBoth"));
            if (shown)
                QTimer::singleShot(0, shown, [shown] { shown->reject(); });
        });
        QTest::mouseClick(education, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(asked, 15000);
        QVERIFY(overCatalog);
        QTRY_COMPARE(ExamDao::instance().findById(workspace.exam.id()).diagnosis(),
                     EditConflictDialog::keptBoth(kTheirs, kStored + kTyped));
        QTRY_COMPARE(shownQuestions(), 0);
        QCOMPARE(boxes.unexpected(), 0);
    }

    // A close request on the question (the window manager's close) decides
    // nothing: the panel is open again over the exam with the typed text,
    // nothing is stored, and closing it again asks again.
    void closeRequestOnTheQuestionOpensThePanelAgain()
    {
        MessageBoxScript boxes;
        Workspace workspace;
        QVERIFY(openExam(workspace));
        QVERIFY(typeWhileChangedElsewhere(workspace));
        const QString examId = workspace.exam.id();
        QPushButton* button = workspace.clinic->form().btnNavTextDiagnosis;
        int questions = 0;
        whenModal<EditConflictDialog>([&](EditConflictDialog* dialog) {
            ++questions;
            dialog->close();
        });
        button->click();
        QTRY_COMPARE(questions, 1);
        QTRY_VERIFY(workspace.panel->isVisible());
        QCOMPARE(shownQuestions(), 0);
        QCOMPARE(workspace.panel->editor()->toPlainText(), kStored + kTyped);
        QCOMPARE(ExamDao::instance().findById(examId).diagnosis(), kTheirs);
        QTRY_VERIFY(button->isChecked());

        whenModal<EditConflictDialog>([&](EditConflictDialog* dialog) {
            ++questions;
            dialog->findChild<QRadioButton*>(QStringLiteral("keepMine"))->click();
            dialog->saveButton()->click();
        });
        button->click();
        QTRY_COMPARE(questions, 2);
        QTRY_COMPARE(ExamDao::instance().findById(examId).diagnosis(), kStored + kTyped);
        QVERIFY(!workspace.panel->isVisible());
        QCOMPARE(boxes.unexpected(), 0);
    }
};

TESSARA_TEST_MAIN(TestConclusionAtSessionEnd)
#include "test_conclusion_at_session_end.moc"
