// The workspace's patient-screen button on the offscreen platform with a
// second display: toggling the mirroring while the patient screen runs,
// and the settings dialog while it does not.
#include "app/ModuleRoot.h"
#include "modules/clinic/ClinicView.h"
#include "modules/patient_screen/PatientScreenModuleHost.h"
#include "support/OffscreenScreens.h"
#include "support/FakeClinicWorkspace.h"
#include "support/MessageBoxScript.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using tessara::test::FakeClinicWorkspace;
using tessara::test::FakePresentation;

namespace {

// Runs a real ClinicView on an initialized ModuleRoot, with a fake workspace in place of the
// clinic parts, and checks that the button state, the sync flag and the patient-screen host agree.
// init() makes root, fake and view in that order, and cleanup() undoes them in reverse. The tests
// reach the host through the root and the sync flag through the fake's presentation.
PatientScreenModuleHost* patientScreen()
{
    // The cast gives null when the port is missing or of another class; init() fails on that
    // before a test can use the pointer.
    return dynamic_cast<PatientScreenModuleHost*>(ModuleRoot::instance()->patientScreenHostPort());
}

} // namespace

class TestClinicViewPatientScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ModuleRoot> root;
    // Declared after the root, so the view is also destroyed first when no cleanup() has run.
    std::unique_ptr<ClinicView> view;

private slots:
    void init()
    {
        root = std::make_unique<ModuleRoot>();
        root->initialize();
        QVERIFY(patientScreen());
        FakeClinicWorkspace::install();
        view = std::make_unique<ClinicView>();
    }

    void cleanup()
    {
        view.reset();
        FakeClinicWorkspace::uninstall();
        root.reset();
    }

    // First: a started patient screen stays enabled for the rest of the run.
    void settingsDialogStartsTheScreenAndTurnsSyncOn()
    {
        PatientScreenModuleHost* host = patientScreen();
        QVERIFY(!host->isRunning());
        bool dialogSeen = false;
        // The click below returns only when the dialog has closed, so this look for the dialog is
        // queued beforehand and runs inside the dialog's event loop.
        QTimer::singleShot(0, this, [&dialogSeen]() {
            QWidget* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("patientScreenSettingsDialog") && w->isVisible())
                    dialog = w;
            }
            if (!dialog)
                return;
            dialogSeen = true;
            if (auto* start = dialog->findChild<QPushButton*>(QStringLiteral("btnPatientScreenAction")))
                start->click();
        });
        view->form().btnPatientScreen->click();
        QVERIFY(dialogSeen);
        QVERIFY(host->isRunning());
        QVERIFY(FakeClinicWorkspace(view.get()).presentation->isSyncEnabled());
        QCOMPARE(view->patientScreenButtonState(), 2);

        // The patient screen stopping turns sync off.
        QVERIFY(QMetaObject::invokeMethod(host, "runningChanged", Q_ARG(bool, false)));
        // Nothing is waited for here, so the view must have turned sync off before the emit
        // returned.
        QVERIFY(!FakeClinicWorkspace(view.get()).presentation->isSyncEnabled());
        QCOMPARE(view->patientScreenButtonState(), 1);
    }

    void clicksToggleSyncWhileThePatientScreenRuns()
    {
        PatientScreenModuleHost* host = patientScreen();
        QVERIFY(host->isHardwareAvailable());
        QCOMPARE(view->patientScreenButtonState(), 1);
        // Started on the host itself, without sync, so the clicks meet a running screen: state 1
        // becomes 2, then 1, then 2.
        QVERIFY(host->start(QStringLiteral("auto"), false).ok);
        QVERIFY(host->isEnabled() && host->isRunning());
        QPushButton* button = view->form().btnPatientScreen;
        button->click();
        QCOMPARE(view->patientScreenButtonState(), 2);
        QCOMPARE(button->toolTip(), QStringLiteral("Patient screen: syncing"));
        button->click();
        QCOMPARE(view->patientScreenButtonState(), 1);
        QCOMPARE(button->toolTip(), QStringLiteral("Patient screen: available, sync off"));
        button->click();
        QCOMPARE(view->patientScreenButtonState(), 2);
    }
};

// The patient display starts at x 1920, the main display's width, so the two lie side by side.
TESSARA_TEST_MAIN_ON_SCREENS(TestClinicViewPatientScreen,
                             QJsonArray{tessara::test::offscreenScreen(QStringLiteral("main"), 0, 1920, 1080),
                                        tessara::test::offscreenScreen(QStringLiteral("patient"), 1920, 1280, 1024)})

#include "test_clinic_view_patient_screen.moc"
