// With the translation of one shipped language installed (the locale in
// TESSARA_TEST_LOCALE, Chinese when unset; CTest runs this program once per
// language), the real windows show no text in the English source language:
// the login window and its server settings, the main window with its
// dashboard, title bar, menus and connection popup, the patient list and
// profile dialogs, the user administration dialogs, the preferences and tool
// windows and every message box these open; the workspace's media tool bar,
// the eyelid grade panel, the capture strip, the TBUT report, the patient
// report's preview and the text of its PDF; and Qt's own file and print
// dialogs and context menu. Each test lists every text still in English,
// with the widget that shows it. Product names, units and the data the test
// typed stay as they are.
#include "ShownTexts.h"
#include "TranslationFiles.h"

#include "LoginTestSupport.h"
#include "app/AppDialog.h"
#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "app/LanguageManager.h"
#include "app/ModuleRoot.h"
#include "app/ports/ToolTipsActionType.h"
#include "app/ports/ToolsHostPort.h"
#include "database/entities/CaptureEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"
#include "exam_views/CommonExamList.h"
#include "imaging/EyelidGradePanel.h"
#include "imaging/TbutReportPages.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/login/LoginWidget.h"
#include "modules/login/ServerSettingWidget.h"
#include "modules/main/MainContentWidget.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainTitleWidget.h"
#include "modules/main/MainView.h"
#include "modules/main/ServerConnectionPopup.h"
#include "modules/main/TitleMenu.h"
#include "modules/patient/BirthDateEdit.h"
#include "modules/patient/LayeredPatientListDialog.h"
#include "modules/patient/LayeredPatientProfileDialog.h"
#include "modules/patient/PatientModuleHost.h"
#include "modules/report/PatientReportPainter.h"
#include "modules/report/PatientReportPreviewDialog.h"
#include "modules/report/PatientReportPrintService.h"
#include "modules/user/AccountSettingWidget.h"
#include "modules/user/UserManagementWidget.h"
#include "modules/user/UserModuleHost.h"
#include "sync/QuorDBSyncManager.h"

#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QEnterEvent>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

using quordb::QuorDBSyncManager;
using namespace tessara::test;

namespace {

// Names that every language shows as they are: the products, and the
// languages of the language choice, each in its own language.
const QStringList kProductNames{QStringLiteral("Tessara"), QStringLiteral("QuorServer"), QStringLiteral("Nimbrel"),
                                QStringLiteral("Pellix"), QStringLiteral("PLX-100"), QStringLiteral("NMB-100")};
const QStringList kLanguageNames{QStringLiteral("English"), QStringLiteral("Español"), QStringLiteral("Français"),
                                 QStringLiteral("Português"), QStringLiteral("Deutsch"), QStringLiteral("简体中文")};
// Names and units the same in every language: the devices' modes and the
// tear film measure as examiners write them, seconds.
const QStringList kSameInEveryLanguage{QStringLiteral("TBUT"), QStringLiteral("OD"), QStringLiteral("Corbelle"),
                                       QStringLiteral("Orvanta"), QStringLiteral("PDF")};

QString testLocale()
{
    const QString locale = qEnvironmentVariable("TESSARA_TEST_LOCALE");
    return locale.isEmpty() ? QStringLiteral("zh_CN") : locale;
}

// The words a language's translations use: the program's own (its .ts file)
// and Qt's (its catalogs for the language, read back with lconvert).
bool readLanguageWords(const QString& locale, QSet<QString>* words, QString* error)
{
    const auto addFile = [words, error](const QString& path) {
        const QList<TranslationMessage> messages = readTranslationMessages(path, error);
        for (const TranslationMessage& message : messages) {
            // Accelerator marks split no word ("Cor&tar" is "Cortar").
            for (const QString& word : latinWords(QString(message.translation).remove(QLatin1Char('&'))))
                words->insert(word);
        }
        return error->isEmpty();
    };
    if (!addFile(QStringLiteral(TESSARA_SOURCE_DIR "/resources/lan/%1.ts").arg(locale)))
        return false;
    const QDir qtFolder(LanguageManager::qtTranslationsPath());
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    const QStringList catalogs = qtFolder.entryList({QStringLiteral("qt*_%1*.qm").arg(language)}, QDir::Files);
    if (catalogs.isEmpty()) {
        *error = QStringLiteral("no Qt translation for %1 in %2").arg(locale, qtFolder.path());
        return false;
    }
    QTemporaryDir work;
    for (const QString& catalog : catalogs) {
        const QString out = work.filePath(catalog + QStringLiteral(".ts"));
        QProcess convert;
        convert.setProcessChannelMode(QProcess::MergedChannels);
        convert.start(QStringLiteral(TESSARA_LCONVERT), {QStringLiteral("-i"), qtFolder.filePath(catalog),
                                                         QStringLiteral("-o"), out});
        if (!convert.waitForFinished(60000) || convert.exitCode() != 0) {
            *error = QStringLiteral("lconvert %1: %2").arg(catalog, QString::fromUtf8(convert.readAll()));
            return false;
        }
        if (!addFile(out))
            return false;
    }
    return true;
}

QString runTool(const QString& tool, const QStringList& args, QString* error)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = tool + QStringLiteral(": ") + process.errorString() + QString::fromUtf8(process.readAllStandardError());
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the test types and keeps on the server; unusual words, so that they
// never hide a word of the interface.
const QString kDoctorAccount = QStringLiteral("zhdoctorqi");
// The names createServerUser gives every account it makes.
const QStringList kDoctorNames{QStringLiteral("Ada"), QStringLiteral("Lovelace")};
const QString kPatientId = QStringLiteral("ZHQ-0001");
const QString kPatientFirst = QStringLiteral("Liuyanzhi");
const QString kPatientLast = QStringLiteral("Brevandt");

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

}  // namespace

class TestVisibleTranslations : public QObject
{
    Q_OBJECT

    QuorServerProcess m_server;
    std::unique_ptr<ModuleRoot> m_root;
    QString m_locale;
    SourceLanguageCheck m_language;
    QStringList m_kept;
    // "where: text" of every English text seen in the current test.
    QStringList m_english;
    // Titles of the message boxes and classes of the modal windows walked.
    QStringList m_boxes;
    QStringList m_modals;

    LoginModuleHost* login() { return dynamic_cast<LoginModuleHost*>(m_root->loginHostPort()); }
    MainModuleHost* main() { return dynamic_cast<MainModuleHost*>(m_root->mainHostPort()); }
    PatientModuleHost* patients() { return dynamic_cast<PatientModuleHost*>(m_root->patientHostPort()); }
    UserModuleHost* users() { return dynamic_cast<UserModuleHost*>(m_root->userHostPort()); }

    void check(const QString& where, const QString& text)
    {
        if (m_language.untranslated(text, m_kept))
            m_english << where + QStringLiteral(": \"") + text + QLatin1Char('"');
    }

    void walk(QWidget* window)
    {
        for (const ShownText& shown : shownTexts(window)) {
            check(shown.where, shown.text);
        }
    }

    // Runs what opens a modal window (exec) and walks the window; then runs
    // whileOpen on it and closes it, if it is still open. True once one was
    // walked.
    bool walkModal(const std::function<void()>& open, const std::function<void(QDialog*)>& whileOpen = {})
    {
        const qsizetype before = m_modals.size();
        QList<QPointer<QDialog>> seen;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&]() {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || qobject_cast<CommonMessageBox*>(dialog) || !dialog->isVisible() ||
                seen.contains(QPointer<QDialog>(dialog)))
                return;
            seen << dialog;
            walk(dialog);
            m_modals << QString::fromLatin1(dialog->metaObject()->className());
            const QPointer<QDialog> guard(dialog);
            if (whileOpen)
                whileOpen(dialog);
            if (guard && guard->isVisible())
                guard->reject();
        });
        watch.start();
        open();
        return QTest::qWaitFor([&]() { return m_modals.size() > before; }, 5000);
    }

    // Waits until one more message box was walked (the hook answers it).
    bool boxShown(qsizetype before) { return QTest::qWaitFor([&]() { return m_boxes.size() > before; }, 15000); }

    void verifyTranslated()
    {
        m_english.removeDuplicates();
        QVERIFY2(m_english.isEmpty(),
                 qPrintable(QStringLiteral("%1 texts are not translated:\n").arg(m_english.size()) +
                            m_english.join(QLatin1Char('\n'))));
    }

    static void closeDialogs()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<AppDialog*>(widget) && widget->isVisible())
                widget->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        // The built translations beside this program, loaded as Tessara
        // loads them (the program's and Qt's own).
        m_locale = testLocale();
        const QString built = binDir() + QStringLiteral("/lan/%1.qm").arg(m_locale);
        QVERIFY2(QFile::exists(built), qPrintable(m_locale + QStringLiteral(" translation is not built")));
        const QString target = LanguageManager::translationFile(m_locale);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QVERIFY(QFile::copy(built, target));
        LanguageManager::instance()->loadTranslation(m_locale);
        QVERIFY(QCoreApplication::translate("CommonMessageBox", "Cancel") != QStringLiteral("Cancel"));
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QStringLiteral("Cancel"));
        QString error;
        QVERIFY2(readLanguageWords(m_locale, &m_language.words, &error), qPrintable(error));
        m_language.chineseAllowed = m_locale.startsWith(QLatin1String("zh"));

        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY(!signInAsAdmin(m_server).isEmpty());
        QVERIFY(createServerUser(m_server, kDoctorAccount, QStringLiteral("doctor-pass")) > 0);
        m_kept = kProductNames + kLanguageNames + kSameInEveryLanguage;
        m_kept << m_server.adminAccount() << kDoctorAccount << kDoctorNames << kPatientId
               << kPatientFirst << kPatientLast << QStringLiteral("localhost");

        AppSettings::instance().setComputerRole(QStringLiteral("client"));
        AppSettings::instance().setServerAddressList({addressOf(m_server.baseUrl())});
        m_root = std::make_unique<ModuleRoot>();
        m_root->initialize();
        // The modules point the client at the configured server: sign in there.
        QVERIFY(!signInAsAdmin(m_server).isEmpty());
        GlobalConfig::instance().setCurrentUserAccount(
            signedInAccount(m_server.adminAccount(), QStringLiteral("admin"), 1));
        const ServerVersion version = serverVersion();
        QVERIFY(openServerCache(m_server.baseUrl(), version));
        QuorDBSyncManager::instance().setOnline(true);

        patients()->setModalRunner([](AppDialog* dialog) {
            dialog->show();
            return 0;
        });
        // Every box is read and then ended as with Escape.
        CommonMessageBox::setShownHook([this](CommonMessageBox* box) {
            walk(box);
            m_boxes << box->windowTitle();
            box->done(0);
        });
    }

    void cleanupTestCase()
    {
        CommonMessageBox::setShownHook({});
        closeDialogs();
        if (m_root && main())
            main()->prepareForQuit();
        m_root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QuorDBSyncManager::instance().stop();
        m_server.stop();
        LanguageManager::instance()->loadTranslation(QStringLiteral("none"));
    }

    void init() { m_english.clear(); }

    void cleanup() { closeDialogs(); }

    void loginWindowAndServerSettings()
    {
        login()->showLoginWindow();
        LoginWidget* window = login()->loginWindow();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        walk(window);

        // The checks of the form, the forgotten password and a failed
        // connection test each answer with a box.
        qsizetype boxes = m_boxes.size();
        window->form().accountEdit->clear();
        window->form().signInButton->click();
        QVERIFY2(boxShown(boxes), "signing in without an account showed no message");
        boxes = m_boxes.size();
        window->form().accountEdit->setText(kDoctorAccount);
        window->form().passwordEdit->setText(QStringLiteral("abc"));
        window->form().signInButton->click();
        QVERIFY2(boxShown(boxes), "signing in with a short password showed no message");
        boxes = m_boxes.size();
        window->onForgotPasswordClicked();
        QVERIFY2(boxShown(boxes), "the forgotten password link showed no notice");

        // The server settings, with a failed and then a successful connection test.
        bool failureTold = false;
        bool successTold = false;
        const auto testConnection = [&](QDialog* dialog) {
            auto* settings = qobject_cast<ServerSettingWidget*>(dialog);
            if (!settings)
                return;
            settings->form().comboComputerRole->setCurrentIndex(1);
            settings->form().lineServerAddress->setText(QStringLiteral("127.0.0.1"));
            settings->form().portLineEdit->setText(QString::number(closedPort()));
            qsizetype before = m_boxes.size();
            settings->form().btnConnect->click();
            failureTold = boxShown(before);
            settings->form().portLineEdit->setText(QString::number(m_server.port()));
            before = m_boxes.size();
            settings->form().btnConnect->click();
            successTold = boxShown(before);
        };
        QVERIFY2(walkModal([&]() { window->form().serverButton->click(); }, testConnection),
                 "the server button opened no server settings");
        QVERIFY2(failureTold, "a failed connection test showed no message");
        QVERIFY2(successTold, "a successful connection test showed no message");
        for (int role : {0, 1}) {
            ServerSettingWidget dialog;
            dialog.setServerSettings(role, {addressOf(m_server.baseUrl())});
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            walk(&dialog);
        }
        login()->hideLoginWindow();
        verifyTranslated();
    }

    void mainWindowDashboardTitleBarAndMenus()
    {
        main()->showMainWindow();
        MainView* view = main()->mainView();
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        walk(view);

        for (const char* name : {"btnPatient", "btnDevices", "btnSettings", "btnHelp"}) {
            auto* button = child<CustomButton>(view, name);
            QVERIFY2(button, name);
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_VERIFY2(button->popup() && button->popup()->isVisible(), name);
            walk(button->popup());
            QTest::keyClick(button->popup(), Qt::Key_Escape);
            QTRY_VERIFY2(!button->popup()->isVisible(), name);
        }

        auto* home = view->findChild<MainContentWidget*>();
        QVERIFY(home);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(child<QLabel>(home, "labelServerIcon"), &enter);
        QTRY_VERIFY(home->connectionPopup()->isVisible());
        walk(home->connectionPopup());
        QuorDBSyncManager::instance().setOnline(false);
        walk(home->connectionPopup());
        QuorDBSyncManager::instance().setOnline(true);

        // The exit and sign-out questions (both answered No).
        for (const char* name : {"btnClose", "btnQuitLogin"}) {
            const qsizetype boxes = m_boxes.size();
            auto* button = child<QPushButton>(view, name);
            QVERIFY2(button, name);
            button->click();
            QVERIFY2(boxShown(boxes), name);
        }
        QVERIFY(main()->mainView());
        verifyTranslated();
    }

    void patientListAndProfileDialogs()
    {
        patients()->showPatientList(QString());
        QPointer<LayeredPatientListDialog> list = patients()->listDialog();
        QVERIFY(list);
        QTRY_VERIFY(!list->isLoading());
        walk(list);

        // A new patient, typed in as a user would.
        child<QPushButton>(list, "addButton")->click();
        QTRY_VERIFY(patients()->profileDialog());
        LayeredPatientProfileDialog* form = patients()->profileDialog();
        walk(form);
        child<QLineEdit>(form, "idLineEdit")->setText(kPatientId);
        child<QLineEdit>(form, "firstNameLineEdit")->setText(kPatientFirst);
        child<QLineEdit>(form, "lastNameLineEdit")->setText(kPatientLast);
        QTest::keyClicks(child<BirthDateEdit>(form, "birthDateLineEdit"), QStringLiteral("19800214"));
        child<QPushButton>(form, "saveButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!patients()->profileDialog(), 15000);

        // The list with the patient in it, its edit form and the delete
        // question (a patient open in the workspace cannot be deleted).
        closeDialogs();
        GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
        patients()->showPatientList(kPatientId);
        list = patients()->listDialog();
        QVERIFY(list);
        QTRY_VERIFY(!list->isLoading());
        QTRY_COMPARE(list->model()->rowCount(), 1);
        walk(list);
        auto* table = child<QTableView>(list, "tableView");
        table->selectRow(0);
        QTRY_VERIFY(child<QPushButton>(list, "editButton")->isEnabled());
        child<QPushButton>(list, "editButton")->click();
        QTRY_VERIFY(patients()->profileDialog());
        walk(patients()->profileDialog());
        patients()->profileDialog()->close();
        QTRY_VERIFY(!patients()->profileDialog());

        const qsizetype boxes = m_boxes.size();
        table->selectRow(0);
        QTRY_VERIFY(child<QPushButton>(list, "deleteButton")->isEnabled());
        child<QPushButton>(list, "deleteButton")->click();
        QVERIFY2(boxShown(boxes), "deleting a patient asked nothing");

        // A second patient of the same name brings the duplicate question.
        const qsizetype beforeDuplicate = m_boxes.size();
        child<QPushButton>(list, "addButton")->click();
        QTRY_VERIFY(patients()->profileDialog());
        form = patients()->profileDialog();
        child<QLineEdit>(form, "idLineEdit")->setText(kPatientId + QStringLiteral("-2"));
        child<QLineEdit>(form, "firstNameLineEdit")->setText(kPatientFirst);
        child<QLineEdit>(form, "lastNameLineEdit")->setText(kPatientLast);
        QTest::keyClicks(child<BirthDateEdit>(form, "birthDateLineEdit"), QStringLiteral("19800214"));
        child<QPushButton>(form, "saveButton")->click();
        QVERIFY2(boxShown(beforeDuplicate), "a second patient of the same name asked nothing");
        verifyTranslated();
    }

    void userAdministrationDialogs()
    {
        users()->openUserManagement();
        QPointer<UserManagementWidget> list = users()->userManagementDialog();
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        QTRY_VERIFY(list->model()->rowCount() >= 2);
        walk(list);

        // The form for a new account.
        child<QPushButton>(list, "addButton")->click();
        QTRY_VERIFY(users()->profileDialog() && users()->profileDialog()->isVisible());
        walk(users()->profileDialog());
        users()->profileDialog()->close();
        QTRY_VERIFY(!users()->profileDialog());

        // The doctor's row: its edit form and the delete question.
        const auto doctorRow = [&]() {
            for (int row = 0; list && row < list->model()->rowCount(); ++row) {
                if (list->model()->index(row, 0).data().toString() == kDoctorAccount)
                    return row;
            }
            return -1;
        };
        users()->openUserManagement();
        list = users()->userManagementDialog();
        QVERIFY(list);
        QTRY_VERIFY(doctorRow() >= 0);
        auto* table = child<QTableView>(list, "tableView");
        table->selectRow(doctorRow());
        QTRY_VERIFY(child<QPushButton>(list, "editButton")->isEnabled());
        child<QPushButton>(list, "editButton")->click();
        QTRY_VERIFY(users()->profileDialog() && users()->profileDialog()->isVisible());
        walk(users()->profileDialog());
        users()->profileDialog()->close();
        QTRY_VERIFY(!users()->profileDialog());

        users()->openUserManagement();
        list = users()->userManagementDialog();
        QVERIFY(list);
        QTRY_VERIFY(doctorRow() >= 0);
        table = child<QTableView>(list, "tableView");
        table->selectRow(doctorRow());
        QTRY_VERIFY(child<QPushButton>(list, "deleteButton")->isEnabled());
        const qsizetype boxes = m_boxes.size();
        child<QPushButton>(list, "deleteButton")->click();
        QVERIFY2(boxShown(boxes), "deleting a user asked nothing");
        list->close();

        // The signed-in user's own account.
        users()->openAccountSettings();
        QTRY_VERIFY(users()->accountDialog() && users()->accountDialog()->isVisible());
        walk(users()->accountDialog());
        verifyTranslated();
    }

    void preferencesAndToolWindows_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("modal");  // a window of its own, or a message box
        QTest::newRow("preferences") << int(ToolTipsActionType::Preferences) << true;
        QTest::newRow("diagnostic templates") << int(ToolTipsActionType::DiagnosticTemplates) << true;
        QTest::newRow("report settings") << int(ToolTipsActionType::ReportSettings) << true;
        QTest::newRow("database management") << int(ToolTipsActionType::DatabaseManagement) << true;
        QTest::newRow("firmware upgrade") << int(ToolTipsActionType::FirmwareUpgrade) << true;
        QTest::newRow("data sync settings") << int(ToolTipsActionType::DataSyncSettings) << true;
        QTest::newRow("favorites") << int(ToolTipsActionType::Favorites) << true;
        QTest::newRow("instruction for use") << int(ToolTipsActionType::InstructionForUse) << true;
        QTest::newRow("check for update") << int(ToolTipsActionType::CheckForUpdate) << true;
        QTest::newRow("about") << int(ToolTipsActionType::About) << true;
        QTest::newRow("data sync guide") << int(ToolTipsActionType::DataSyncGuide) << true;
        QTest::newRow("install drivers") << int(ToolTipsActionType::InstallDrivers) << false;
        QTest::newRow("device binding") << int(ToolTipsActionType::DeviceBinding) << true;
    }

    void preferencesAndToolWindows()
    {
        QFETCH(int, action);
        QFETCH(bool, modal);
        ToolsHostPort* tools = m_root->toolsHostPort();
        QVERIFY(tools);
        const qsizetype boxes = m_boxes.size();
        // The Database Manager shows the database folder, a path of this
        // test's profile: data, not a text of the interface.
        const QStringList keptBefore = m_kept;
        const auto restoreKept = qScopeGuard([&] { m_kept = keptBefore; });
        if (action == int(ToolTipsActionType::DatabaseManagement))
            m_kept << AppSettings::instance().databasePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const auto open = [&]() { tools->openTool(static_cast<ToolTipsActionType>(action)); };
        if (modal)
            QVERIFY2(walkModal(open), "the tool opened no window");
        else {
            open();
            QVERIFY2(boxShown(boxes), "the tool showed no message");
        }
        verifyTranslated();
    }

    // The workspace's media tool bar (every page of it) and the eyelid grade
    // panel below the picture, with its cards, choice and buttons.
    void workspaceToolBarAndGradePanel()
    {
        ClinicMediaToolHost host;
        host.resize(1490, 60);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* pages = host.findChild<QStackedWidget*>(QStringLiteral("toolStackedWidget"));
        QVERIFY(pages);
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            walk(&host);
        }
        const QList<QComboBox*> combos = host.findChildren<QComboBox*>();
        QVERIFY2(combos.size() >= 3, "the tool bar has no eye, eyelid and mode choices");

        EyelidGradePanel panel;
        panel.resize(1490, 132);
        panel.setCardsExpanded(true);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        walk(&panel);
        verifyTranslated();
    }

    // The capture strip of a Nimbrel session: its heading and items.
    void captureStrip()
    {
        CaptureSessionMediaList strip;
        CaptureEntity capture;
        capture.setId(QStringLiteral("c1"));
        capture.setFilePath(QString());
        capture.setImageMode(QStringLiteral("ir"));
        capture.setOculus(QStringLiteral("OD"));
        capture.setEyelid(QStringLiteral("U"));
        strip.setSessionHeader(QStringLiteral("2026-03-01 10:30:00"), QString());
        strip.setCaptures({capture}, {});
        strip.resize(300, 600);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        walk(&strip);
        const QList<CommonExamListExamRecord> records = strip.list()->examRecords();
        QCOMPARE(records.size(), 1);
        QVERIFY2(records.at(0).title.contains(QStringLiteral("Nimbrel")), qPrintable(records.at(0).title));
        check(QStringLiteral("capture strip heading"), records.at(0).title);
        for (const CommonExamListMediaItem& item : records.at(0).mediaItems)
            check(QStringLiteral("capture strip item"), item.displayName);
        verifyTranslated();
    }

    // The TBUT progression report with measures of both eyes.
    void tbutReport()
    {
        ExamTbutReportFirstPage page;
        PatientEntity patient;
        patient.setFirstName(kPatientFirst);
        patient.setLastName(kPatientLast);
        patient.setExternalId(kPatientId);
        patient.setGender(QStringLiteral("Female"));
        patient.setBirthDate(QStringLiteral("1980-02-14"));
        page.setPatient(patient);
        QList<ExamItemEntity> items;
        for (int i = 0; i < 3; ++i) {
            ExamItemEntity item;
            item.setTbut(4 + i);
            item.setTbutCreatedAt(QStringLiteral("2026-01-0%1 09:00:00").arg(i + 1));
            items.append(item);
        }
        page.setOsItems(items);
        page.setOdItems(items);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        walk(&page);
        const QList<QTableView*> tables = page.findChildren<QTableView*>();
        QVERIFY2(!tables.isEmpty(), "the report has no table");
        for (QTableView* table : tables) {
            for (int column = 0; column < table->model()->columnCount(); ++column)
                check(QStringLiteral("TBUT table heading"),
                      table->model()->headerData(column, Qt::Horizontal).toString());
        }
        verifyTranslated();
    }

    // The patient report of a meibography exam of the upper eyelid with a
    // grade and no description: its preview window and the text of its PDF.
    void patientReportPreviewAndPdf()
    {
        PatientReportData data;
        data.patient.setFirstName(kPatientFirst);
        data.patient.setLastName(kPatientLast);
        data.patient.setExternalId(kPatientId);
        data.patient.setGender(QStringLiteral("Male"));
        data.patient.setBirthDate(QStringLiteral("1980-02-14"));
        ReportExamEntry exam;
        exam.examId = QStringLiteral("e1");
        exam.device = QStringLiteral("Nimbrel");
        exam.examTime = QDateTime(QDate(2026, 3, 1), QTime(10, 30));
        for (int eyelid : {int(Upper), int(Lower)}) {
            ReportMediaEntry media;
            media.mediaId = QStringLiteral("m%1").arg(eyelid);
            media.kind = MeibographyImage;
            media.eye = eyelid == Upper ? Right : Left;
            media.eyelid = eyelid;
            media.dropoutGrade = 2;
            media.image = QImage(640, 480, QImage::Format_RGB32);
            media.image.fill(Qt::darkCyan);
            exam.media.append(media);
        }
        data.exams.append(exam);
        data.reportDate = QStringLiteral("2026-03-02 08:00:00");
        data.doctorName = kDoctorNames.join(QLatin1Char(' '));

        PatientReportPreviewDialog preview(data);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        walk(&preview);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        PatientReportPrintService printer;
        QVERIFY(printer.exportPdf(path, data, PatientReportPainter::layoutReport(data)));
        QString error;
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")},
                                     &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(text.contains(kPatientLast), qPrintable(text));
        // The clinic's name when none is set up is a placeholder name.
        const QStringList keptBefore = m_kept;
        m_kept << QStringLiteral("AAA") << QStringLiteral("EYE") << QStringLiteral("CLINIC");
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            check(QStringLiteral("report PDF"), line.simplified());
        m_kept = keptBefore;
        verifyTranslated();
    }

    // The print dialog the program opens for a report, as it opens and with
    // its options shown: Qt's texts of the dialog and of the page set-up.
    void qtPrintDialog()
    {
        PatientReportData data;
        data.patient.setExternalId(kPatientId);
        data.patient.setLastName(kPatientLast);
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        QVERIFY(!layout.pages.isEmpty());
        // The printers offered are this machine's names, not texts of the
        // interface (the dialog's own "Print to File (PDF)" is).
        const QStringList keptBefore = m_kept;
        const auto restoreKept = qScopeGuard([&] { m_kept = keptBefore; });
        m_kept << QPrinterInfo::availablePrinterNames();
        bool expanded = false;
        const auto showOptions = [&](QDialog* dialog) {
            // The button box's one button that neither prints nor cancels.
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QAbstractButton* options = nullptr;
            for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>()) {
                const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
                if (role != QDialogButtonBox::AcceptRole && role != QDialogButtonBox::RejectRole)
                    options = button;
            }
            if (!options || !options->isVisible())
                return;
            options->click();
            QCoreApplication::processEvents();
            expanded = true;
            for (const ShownText& shown : shownTexts(dialog))
                check(shown.where + QStringLiteral(" (options shown)"), shown.text);
        };
        PatientReportPrintService service;
        QVERIFY2(walkModal([&]() { service.print(nullptr, data, layout); }, showOptions),
                 "printing a report opened no print dialog");
        QVERIFY2(expanded, "the print dialog shows no options button");
        verifyTranslated();
    }

    // Qt's own texts: the file dialog (as Qt draws it where the platform
    // has none) and a text field's context menu.
    void qtFileDialogAndContextMenu()
    {
        QFileDialog dialog(nullptr, QString(), QDir::tempPath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The folder shown is this machine's, not a text of the interface.
        const QStringList keptBefore = m_kept;
        m_kept << QDir::tempPath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        QVERIFY2(labels.join(QLatin1Char(' ')).contains(QCoreApplication::translate("QFileDialog", "Look in:")),
                 qPrintable(labels.join(QLatin1Char('|'))));
        for (const ShownText& shown : shownTexts(&dialog)) {
            // The files listed are this machine's; the labels, buttons and
            // column headings are Qt's texts.
            if (!shown.where.endsWith(QLatin1String(" cell")) && !shown.where.endsWith(QLatin1String(" cell tool tip")) &&
                !shown.where.endsWith(QLatin1String(" item")))
                check(shown.where, shown.text);
        }
        dialog.reject();
        m_kept = keptBefore;

        QLineEdit field;
        field.setText(kPatientFirst);
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QVERIFY(menu && !menu->actions().isEmpty());
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                check(QStringLiteral("line edit context menu"), action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
        }
        verifyTranslated();
    }
};

TESSARA_TEST_MAIN(TestVisibleTranslations)
#include "test_visible_translations.moc"
