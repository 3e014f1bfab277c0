/*
 * Builds the preferences dialog in code and ties its controls to the application settings. The
 * constructor creates the widgets, then one set-up method per topic loads the stored values and
 * connects the change handlers, in that order, so that loading does not count as a user's change.
 * Later changes are written at once, without an OK button. The monitor list is rebuilt when
 * displays or the language change, and it takes its entries from the patient screen module if
 * there is one, or from Qt's screens.
 */
#include "modules/preferences/PreferencesWindow.h"

#include "app/AppSettings.h"
#include "app/FileChooser.h"
#include "app/LanguageManager.h"
#include "app/utils/UserLogManager.h"
#include "audio/AudioSettingWidget.h"
#include "audio/AudioWaveWidget.h"
#include "audio/CommonAudioManager.h"
#include "app/CommonMessageBox.h"
#include "app/ModuleRoot.h"
#include "modules/patient_screen/PatientScreenDisplayWatcher.h"
#include "modules/patient_screen/PatientScreenModuleHost.h"
#include "modules/preferences/PrefToggleSwitch.h"

#include <QPointer>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Holds a display key or the text "auto"; setUpMonitor writes it and refreshMonitorList reads it
// when there is no patient screen module.
const QString kMonitorKey = QStringLiteral("user_patient_screen_monitor");
const QString kRecordMinutesKey = QStringLiteral("user_nimbrel_max_record_minutes");
const QString kOsOdAutoKey = QStringLiteral("user_is_osod_auto");
const QString kExportFolderKey = QStringLiteral("user_export_folder");
// Has the opposite sense of the switch that shows it: true in the settings means the switch is
// off.
const QString kExportAlwaysAskKey = QStringLiteral("user_export_always_ask");
const QString kExportWatermarkKey = QStringLiteral("user_is_export_watermark");

// One picker for the whole process, created on first use. It stays empty until setFolderPicker
// fills it, and chooseExportFolder uses the ordinary folder dialog while it is empty.
PreferencesWindow::FolderPicker& folderPicker()
{
    static PreferencesWindow::FolderPicker picker;
    return picker;
}

// The selectors depend on the object names and the dynamic properties (pageTitle, rowLine,
// testButton) set in buildForm, so a name must be changed in both places. The hint labels are
// addressed as "#rootView QLabel#..." because the extra id outranks the general "#rootView QLabel"
// rule; with a weaker selector they would take its 15px black text.
const char* const kStyle = R"(
#rootView { background: white; border: 1px solid #cccccc; border-radius: 10px; }
#rootView QLabel { font-size: 15px; color: black; }
#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }
#titleWidget QLabel#titleLabel { color: white; font-size: 14px; }
#btnClose { border: none; background: transparent; }
#btnClose:hover { background: rgba(0, 0, 0, 77); border-top-right-radius: 10px; }
#navPanel { background: white; border-right: 1px solid #E0E0E0; border-bottom-left-radius: 10px; }
#navPanel QPushButton { min-height: 44px; text-align: left; padding-left: 16px; border: none;
    font-size: 15px; color: #333333; background: white; }
#navPanel QPushButton:hover { background: #F0F0F0; }
#navPanel QPushButton:checked { background: #E8E8E8; }
#rootView QLabel[pageTitle="true"] { font-size: 20px; font-weight: bold; color: black; }
QFrame[rowLine="true"] { background: #E0E0E0; border: none; min-height: 1px; max-height: 1px; }
QComboBox { border: 1px solid #999999; border-radius: 2px; padding: 5px; background: white;
    font-size: 14px; color: #333333; }
QComboBox::drop-down { width: 30px; border: none; }
QComboBox::down-arrow { image: url(:/images/icon_checkbox_down.png); }
QPushButton[testButton="true"] { border: 1px solid black; border-radius: 3px; padding: 0 20px;
    min-width: 90px; min-height: 30px; background: white; font-size: 14px; color: black; }
QPushButton[testButton="true"]:disabled { border-color: #BBBBBB; color: #AAAAAA; }
#rootView QLabel#labelMonitorHint { font-size: 13px; color: #888888; }
#exportFolderEdit { min-height: 32px; max-height: 32px; color: #888888; font-size: 14px;
    border: 1px solid #999999; border-radius: 2px; padding: 0 6px; }
#btnBrowseExportFolder { min-width: 36px; max-width: 36px; min-height: 32px; max-height: 32px;
    border: 1px solid #999999; border-radius: 2px; background: white; }
#rootView QLabel#labelWatermarkHint { font-size: 13px; color: #888888; }
)";

// The picture keeps its proportions inside the 24 x 24 square, so an icon that is not square comes
// out smaller in one direction. The fixed label size still keeps the texts of the rows in line.
QLabel* iconLabel(QWidget* parent, const QString& path)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(24, 24);
    label->setPixmap(QPixmap(path).scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

QFrame* rowLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    // Matches the QFrame[rowLine="true"] rule. It is set before the frame is first styled, since
    // Qt does not look at property selectors again when a property changes later.
    line->setProperty("rowLine", true);
    line->setFixedHeight(1);
    return line;
}

// Adds an empty horizontal row to the page and returns it for the caller to fill. The page's
// layout takes ownership, so the caller must not delete it. The spacing of 12 is part of the
// indents used further down.
QHBoxLayout* row(QVBoxLayout* page)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(12);
    layout->setContentsMargins(0, 10, 0, 10);
    page->addLayout(layout);
    return layout;
}
}  // namespace

// The dialog's widgets by name, filled in by buildForm and used by the other methods. The pointers
// do not own anything: the widgets belong to their Qt parents, and deleting the Form frees only
// this table.
struct PreferencesWindow::Form
{
    QWidget* rootView = nullptr;
    QWidget* titleWidget = nullptr;
    QLabel* logoLabel = nullptr;
    QLabel* titleLabel = nullptr;
    QPushButton* btnClose = nullptr;
    QWidget* navPanel = nullptr;
    QPushButton* btnNavGeneral = nullptr;
    QPushButton* btnNavAudio = nullptr;
    QPushButton* btnNavImaging = nullptr;
    QPushButton* btnNavExport = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* pageGeneral = nullptr;
    QWidget* pageAudio = nullptr;
    QWidget* pageImaging = nullptr;
    QWidget* pageExport = nullptr;
    QLabel* titleGeneral = nullptr;
    QLabel* titleAudio = nullptr;
    QLabel* titleImaging = nullptr;
    QLabel* titleExport = nullptr;
    // General
    QLabel* labelLanguage = nullptr;
    QComboBox* lanComboBox = nullptr;
    QLabel* labelResume = nullptr;
    QComboBox* resumeComboBox = nullptr;
    QLabel* labelResumeUnit = nullptr;
    QLabel* labelMonitor = nullptr;
    QComboBox* monitorComboBox = nullptr;
    QPushButton* btnMonitorTest = nullptr;
    QLabel* labelMonitorHint = nullptr;
    // Audio
    QLabel* labelSpeaker = nullptr;
    QComboBox* speakerCombox = nullptr;
    QPushButton* btnSpeakerTest = nullptr;
    QLabel* labelMicphone = nullptr;
    QComboBox* micphoneCombox = nullptr;
    QPushButton* btnMicphoneTest = nullptr;
    QWidget* waveWidget = nullptr;
    QHBoxLayout* waveLayout = nullptr;
    // Imaging
    QLabel* labelRecordDuration = nullptr;
    QComboBox* recordDurationCombo = nullptr;
    QLabel* labelRecordUnit = nullptr;
    QLabel* labelIdentify = nullptr;
    QComboBox* identifyCombox = nullptr;
    // Download
    QLabel* labelExportFolder = nullptr;
    QLineEdit* exportFolderEdit = nullptr;
    QPushButton* btnBrowseExportFolder = nullptr;
    QLabel* labelAlwaysAsk = nullptr;
    PrefToggleSwitch* alwaysAskExportCheck = nullptr;
    QLabel* labelWatermark = nullptr;
    QLabel* labelWatermarkHint = nullptr;
    PrefToggleSwitch* exportWatermarkCheck = nullptr;
};

PreferencesWindow::PreferencesWindow(QWidget* parent)
    : AppDialog(parent)
    , m_form(new Form)
{
    // Comes first because the steps below reach their widgets through m_form.
    buildForm();

    m_wave = new AudioWaveWidget(m_form->waveWidget);
    m_form->waveLayout->addWidget(m_wave, 0, Qt::AlignLeft | Qt::AlignVCenter);

    setMovable(true);
    addWindowFlag(Qt::FramelessWindowHint);
    // The agent may be null, in which case the dialog goes without these corner and shadow
    // settings. The radius of 10 equals the border-radius of #rootView in kStyle, and the two
    // should change together.
    if (RoundedWindow::RoundedWindowAgent* agent = roundedWindowAgent()) {
        agent->setCornerStyle(1);
        agent->setCornerRadius(10);
        agent->setRoundedCorners(15);
        agent->setShadowMode(1);
        agent->setShadowSize(30);
        agent->setShadowColor(QColor(0, 0, 0, 100));
    }

    setUpNavigation();
    setUpLanguage();
    setUpIdleTime();
    setUpMonitor();
    // Must exist before setUpAudioPage, which hands it to the audio controls. buildForm has
    // already run retranslate by now, which is why the test button texts there check the pointer
    // first.
    m_audioManager = new CommonAudioManager(this);
    setUpImagingPage();
    setUpDownloadPage();
    setUpAudioPage();
    connect(m_form->btnClose, &QPushButton::clicked, this, &QWidget::close);
}

// The audio manager is a child of the dialog and would be deleted by it anyway, but only after
// this body. Deleting it here lets it finish while the form and its buttons still exist.
PreferencesWindow::~PreferencesWindow()
{
    // The audio manager ends a running test as it goes.
    delete m_audioManager;
    m_audioManager = nullptr;
    // Frees the table of pointers; the widgets follow when the QWidget base deletes its children.
    delete m_form;
}

// Replaces the picker for windows already open as well as later ones, since they share it. Passing
// an empty picker brings the ordinary folder dialog back.
void PreferencesWindow::setFolderPicker(FolderPicker picker)
{
    folderPicker() = std::move(picker);
}

// The position in this list is the index in the language combo box: index 5 is de_DE here and
// "Deutsch" there. A language must be added at the same place in both lists, or a choice would set
// another language.
QStringList PreferencesWindow::languageCodes()
{
    return {QStringLiteral("en_US"), QStringLiteral("es_ES"), QStringLiteral("fr_FR"), QStringLiteral("pt_PT"),
            QStringLiteral("ru_RU"), QStringLiteral("de_DE"), QStringLiteral("zh_CN")};
}

// Accepts the four offered values and turns the rest into 5: " 15 " gives 15, while "7" and "abc"
// give 5. PreferencesIdleService::minutesFromText follows the same rule, so the two must stay in
// step, or the window would show a limit the service does not use.
int PreferencesWindow::normalizeRestoreMinutes(const QString& text)
{
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return 5;
    return (minutes == 5 || minutes == 10 || minutes == 15 || minutes == 30) ? minutes : 5;
}

// Creates the widgets and layouts without loading settings or connecting signals; the set-up
// methods do that afterwards. Most texts are left blank here and filled by the retranslate call at
// the end, so that the first display and a later language change share one path.
void PreferencesWindow::buildForm()
{
    Form& f = *m_form;
    setObjectName(QStringLiteral("PreferencesWindow"));
    resize(950, 400);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    f.rootView = new QWidget(this);
    f.rootView->setObjectName(QStringLiteral("rootView"));
    // Lets a plain QWidget paint the background and border from its style sheet rule.
    f.rootView->setAttribute(Qt::WA_StyledBackground);
    f.rootView->setMinimumSize(950, 400);
    f.rootView->setStyleSheet(QString::fromUtf8(kStyle));
    outer->addWidget(f.rootView);
    auto* rootLayout = new QVBoxLayout(f.rootView);
    // The margin of 1 leaves room for the border of #rootView, which the title bar and the pages
    // would otherwise cover.
    rootLayout->setContentsMargins(1, 1, 1, 1);
    rootLayout->setSpacing(0);

    f.titleWidget = new QWidget(f.rootView);
    f.titleWidget->setObjectName(QStringLiteral("titleWidget"));
    f.titleWidget->setAttribute(Qt::WA_StyledBackground);
    f.titleWidget->setFixedHeight(40);
    auto* titleLayout = new QHBoxLayout(f.titleWidget);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    titleLayout->setSpacing(8);
    f.logoLabel = new QLabel(f.titleWidget);
    f.logoLabel->setObjectName(QStringLiteral("logoLabel"));
    f.logoLabel->setFixedSize(24, 24);
    f.logoLabel->setPixmap(QPixmap(QStringLiteral(":/images/icon_main_logo.png"))
                               .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    f.titleLabel = new QLabel(f.titleWidget);
    f.titleLabel->setObjectName(QStringLiteral("titleLabel"));
    f.btnClose = new QPushButton(f.titleWidget);
    f.btnClose->setObjectName(QStringLiteral("btnClose"));
    f.btnClose->setFixedSize(40, 38);
    f.btnClose->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    f.btnClose->setIconSize(QSize(20, 20));
    f.btnClose->setCursor(Qt::PointingHandCursor);
    titleLayout->addWidget(f.logoLabel);
    titleLayout->addWidget(f.titleLabel);
    titleLayout->addStretch(1);
    titleLayout->addWidget(f.btnClose, 0, Qt::AlignTop);
    rootLayout->addWidget(f.titleWidget);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    rootLayout->addLayout(body, 1);

    f.navPanel = new QWidget(f.rootView);
    f.navPanel->setObjectName(QStringLiteral("navPanel"));
    f.navPanel->setAttribute(Qt::WA_StyledBackground);
    f.navPanel->setFixedWidth(180);
    auto* navLayout = new QVBoxLayout(f.navPanel);
    // The right margin of 1 keeps the buttons off the panel's border-right line.
    navLayout->setContentsMargins(0, 10, 1, 10);
    navLayout->setSpacing(2);
    // Makes one checkable navigation button. Exclusive selection comes later from the button group
    // in setUpNavigation; the order of the calls gives the order on screen.
    const auto navButton = [&](const char* name, const char* icon) {
        auto* button = new QPushButton(f.navPanel);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setIconSize(QSize(20, 20));
        button->setCursor(Qt::PointingHandCursor);
        navLayout->addWidget(button);
        return button;
    };
    f.btnNavGeneral = navButton("btnNavGeneral", ":/images/icon_pref_settings.png");
    f.btnNavAudio = navButton("btnNavAudio", ":/images/icon_pref_speaker.png");
    f.btnNavImaging = navButton("btnNavImaging", ":/images/icon_pref_image.png");
    f.btnNavExport = navButton("btnNavExport", ":/images/icon_pref_export.png");
    navLayout->addStretch(1);
    body->addWidget(f.navPanel);

    f.stackedWidget = new QStackedWidget(f.rootView);
    f.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    body->addWidget(f.stackedWidget, 1);
    // Adds a page to the stack, hands its title label back through the reference and returns the
    // layout to fill. The page index follows from the order of the calls, so General is 0, Audio
    // 1, Imaging 2 and Download 3. The widget(n) lookups below and the ids in setUpNavigation rely
    // on these numbers.
    const auto page = [&](const char* name, QLabel*& title) {
        auto* widget = new QWidget(f.stackedWidget);
        widget->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(30, 20, 30, 20);
        layout->setSpacing(0);
        title = new QLabel(widget);
        title->setProperty("pageTitle", true);
        layout->addWidget(title);
        layout->addSpacing(10);
        f.stackedWidget->addWidget(widget);
        return layout;
    };

    // The widgets of a settings row, each added to the row as it is made.
    const auto rowLabel = [](QHBoxLayout* r, QWidget* parent) {
        auto* label = new QLabel(parent);
        r->addWidget(label);
        return label;
    };
    const auto comboBox = [](QHBoxLayout* r, QWidget* parent, const char* name) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QString::fromLatin1(name));
        r->addWidget(combo);
        return combo;
    };
    const auto testButton = [](QHBoxLayout* r, QWidget* parent, const char* name) {
        auto* button = new QPushButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("testButton", true);
        r->addWidget(button);
        return button;
    };

    // General
    QVBoxLayout* general = page("pageGeneral", f.titleGeneral);
    f.pageGeneral = f.stackedWidget->widget(0);
    {
        QHBoxLayout* r = row(general);
        r->addWidget(iconLabel(f.pageGeneral, QStringLiteral(":/images/icon_pref_language.png")));
        f.labelLanguage = rowLabel(r, f.pageGeneral);
        f.lanComboBox = comboBox(r, f.pageGeneral, "lanComboBox");
        f.lanComboBox->setFixedSize(220, 32);
        // Each language is written in its own name and not passed through tr(), so users can find
        // theirs whatever language is active. The order is that of languageCodes().
        f.lanComboBox->addItems({QStringLiteral("English"), QStringLiteral("Español"), QStringLiteral("Français"),
                                 QStringLiteral("Português"), QStringLiteral("Русский"), QStringLiteral("Deutsch"),
                                 QStringLiteral("简体中文")});
        r->addStretch(1);
        general->addWidget(rowLine(f.pageGeneral));
    }
    {
        QHBoxLayout* r = row(general);
        r->addWidget(iconLabel(f.pageGeneral, QStringLiteral(":/images/icon_pref_home.png")));
        f.labelResume = rowLabel(r, f.pageGeneral);
        f.resumeComboBox = comboBox(r, f.pageGeneral, "resumeComboBox");
        f.resumeComboBox->setFixedSize(100, 32);
        // These texts are also the values that get stored, and setUpIdleTime looks the saved one
        // up by text. A new entry has to be accepted by both minute normalisers too, otherwise
        // choosing it would save 5.
        f.resumeComboBox->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30")});
        f.labelResumeUnit = rowLabel(r, f.pageGeneral);
        r->addStretch(1);
        general->addWidget(rowLine(f.pageGeneral));
    }
    {
        QHBoxLayout* r = row(general);
        r->addWidget(iconLabel(f.pageGeneral, QStringLiteral(":/images/icon_pref_monitors.png")));
        f.labelMonitor = rowLabel(r, f.pageGeneral);
        // Beside the list as wide as its longest name, the longer languages'
        // question takes two lines rather than being cut.
        f.labelMonitor->setWordWrap(true);
        f.monitorComboBox = comboBox(r, f.pageGeneral, "monitorComboBox");
        // At least 200 wide, and as wide as the longest display name or
        // "Auto" text of the language of the moment.
        f.monitorComboBox->setFixedHeight(32);
        f.monitorComboBox->setMinimumWidth(200);
        f.monitorComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        f.btnMonitorTest = testButton(r, f.pageGeneral, "btnMonitorTest");
        f.btnMonitorTest->setMinimumSize(90, 30);
        r->addStretch(1);
        f.labelMonitorHint = new QLabel(f.pageGeneral);
        f.labelMonitorHint->setObjectName(QStringLiteral("labelMonitorHint"));
        f.labelMonitorHint->setWordWrap(true);
        // The indent of 36 is the 24 px icon plus the row spacing of 12, which puts the hint under
        // the label's text.
        f.labelMonitorHint->setContentsMargins(36, 0, 0, 0);
        general->addWidget(f.labelMonitorHint);
    }
    general->addStretch(1);

    // Audio
    QVBoxLayout* audio = page("pageAudio", f.titleAudio);
    f.pageAudio = f.stackedWidget->widget(1);
    {
        QHBoxLayout* r = row(audio);
        r->addWidget(iconLabel(f.pageAudio, QStringLiteral(":/images/icon_pref_speaker.png")));
        f.labelSpeaker = rowLabel(r, f.pageAudio);
        // Both audio labels get the same minimum width so that their combo boxes line up; the
        // wave's left margin below counts on these 100 px.
        f.labelSpeaker->setMinimumWidth(100);
        f.speakerCombox = comboBox(r, f.pageAudio, "speakerCombox");
        f.speakerCombox->setFixedSize(320, 32);
        f.btnSpeakerTest = testButton(r, f.pageAudio, "btnSpeakerTest");
        r->addStretch(1);
        audio->addWidget(rowLine(f.pageAudio));
    }
    {
        QHBoxLayout* r = row(audio);
        r->addWidget(iconLabel(f.pageAudio, QStringLiteral(":/images/icon_pref_mic.png")));
        f.labelMicphone = rowLabel(r, f.pageAudio);
        f.labelMicphone->setMinimumWidth(100);
        f.micphoneCombox = comboBox(r, f.pageAudio, "micphoneCombox");
        f.micphoneCombox->setFixedSize(320, 32);
        f.btnMicphoneTest = testButton(r, f.pageAudio, "btnMicphoneTest");
        r->addStretch(1);
        f.waveWidget = new QWidget(f.pageAudio);
        f.waveWidget->setObjectName(QStringLiteral("waveWidget"));
        f.waveWidget->setMinimumSize(280, 30);
        f.waveLayout = new QHBoxLayout(f.waveWidget);
        f.waveLayout->setObjectName(QStringLiteral("waveLayout"));
        // Icon 24, spacing 12, label 100 and spacing 12 add up to 148, so the wave starts under
        // the left edge of the microphone list as long as the label needs no more than 100 px.
        f.waveLayout->setContentsMargins(148, 0, 0, 0);
        audio->addWidget(f.waveWidget);
    }
    audio->addStretch(1);

    // Imaging
    QVBoxLayout* imaging = page("pageImaging", f.titleImaging);
    f.pageImaging = f.stackedWidget->widget(2);
    {
        QHBoxLayout* r = row(imaging);
        r->addWidget(iconLabel(f.pageImaging, QStringLiteral(":/images/icon_pref_time.png")));
        f.labelRecordDuration = rowLabel(r, f.pageImaging);
        f.recordDurationCombo = comboBox(r, f.pageImaging, "recordDurationCombo");
        f.recordDurationCombo->setMinimumSize(100, 32);
        // Reserves three entries whose texts retranslate sets by index. The index carries the
        // meaning: 0 is 10 minutes, 1 is 30 and 2 is 60, as setUpImagingPage maps them.
        f.recordDurationCombo->addItems({QString(), QString(), QString()});
        f.labelRecordUnit = rowLabel(r, f.pageImaging);
        r->addStretch(1);
        imaging->addWidget(rowLine(f.pageImaging));
    }
    {
        QHBoxLayout* r = row(imaging);
        r->addWidget(iconLabel(f.pageImaging, QStringLiteral(":/images/icon_pref_eyes.png")));
        f.labelIdentify = rowLabel(r, f.pageImaging);
        f.identifyCombox = comboBox(r, f.pageImaging, "identifyCombox");
        f.identifyCombox->setMinimumSize(135, 32);
        // Index 0 stands for automatic and 1 for manual; the texts follow in retranslate.
        f.identifyCombox->addItems({QString(), QString()});
        r->addStretch(1);
    }
    imaging->addStretch(1);

    // Download
    QVBoxLayout* download = page("pageExport", f.titleExport);
    f.pageExport = f.stackedWidget->widget(3);
    {
        QHBoxLayout* r = row(download);
        r->addWidget(iconLabel(f.pageExport, QStringLiteral(":/images/icon_pref_folder.png")));
        f.labelExportFolder = rowLabel(r, f.pageExport);
        r->addStretch(1);
        auto* edit = new QHBoxLayout;
        edit->setContentsMargins(36, 0, 0, 10);
        edit->setSpacing(8);
        f.exportFolderEdit = new QLineEdit(f.pageExport);
        f.exportFolderEdit->setObjectName(QStringLiteral("exportFolderEdit"));
        // The folder cannot be typed in; the browse button next to it is the way to change it.
        f.exportFolderEdit->setReadOnly(true);
        f.btnBrowseExportFolder = new QPushButton(QStringLiteral("..."), f.pageExport);
        f.btnBrowseExportFolder->setObjectName(QStringLiteral("btnBrowseExportFolder"));
        f.btnBrowseExportFolder->setCursor(Qt::PointingHandCursor);
        edit->addWidget(f.exportFolderEdit, 1);
        edit->addWidget(f.btnBrowseExportFolder);
        download->addLayout(edit);
        auto* ask = new QHBoxLayout;
        ask->setContentsMargins(36, 0, 0, 10);
        f.labelAlwaysAsk = new QLabel(f.pageExport);
        // Two lines rather than under the switch in the longer languages.
        f.labelAlwaysAsk->setWordWrap(true);
        f.alwaysAskExportCheck = new PrefToggleSwitch(f.pageExport);
        f.alwaysAskExportCheck->setObjectName(QStringLiteral("alwaysAskExportCheck"));
        ask->addWidget(f.labelAlwaysAsk, 1);
        ask->addWidget(f.alwaysAskExportCheck);
        download->addLayout(ask);
        download->addWidget(rowLine(f.pageExport));
    }
    {
        QHBoxLayout* r = row(download);
        // Held at the top because the text column beside it is taller, with a hint that may wrap;
        // the switch at the end of the row does the same.
        r->addWidget(iconLabel(f.pageExport, QStringLiteral(":/images/icon_pref_image.png")), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        f.labelWatermark = new QLabel(f.pageExport);
        f.labelWatermarkHint = new QLabel(f.pageExport);
        f.labelWatermarkHint->setObjectName(QStringLiteral("labelWatermarkHint"));
        f.labelWatermarkHint->setWordWrap(true);
        texts->addWidget(f.labelWatermark);
        texts->addWidget(f.labelWatermarkHint);
        r->addLayout(texts, 1);
        f.exportWatermarkCheck = new PrefToggleSwitch(f.pageExport);
        f.exportWatermarkCheck->setObjectName(QStringLiteral("exportWatermarkCheck"));
        r->addWidget(f.exportWatermarkCheck, 0, Qt::AlignTop);
    }
    download->addStretch(1);

    // Has to stay last: it writes to the widgets of all four pages and to the existing combo box
    // entries.
    retranslate();
}

// Sets texts only and runs again on each language change. Renaming combo box entries in place
// keeps their selection, so no setting is written. The "Auto" entry and the hint of the monitor
// list are not handled here, because refreshMonitorList produces them.
void PreferencesWindow::retranslate()
{
    Form& f = *m_form;
    setWindowTitle(tr("Preferences"));
    f.titleLabel->setText(tr("Preferences"));
    f.btnNavGeneral->setText(tr("General"));
    f.btnNavAudio->setText(tr("Audio"));
    f.btnNavImaging->setText(tr("Imaging"));
    f.btnNavExport->setText(tr("Download"));
    f.titleGeneral->setText(tr("General"));
    f.titleAudio->setText(tr("Audio"));
    f.titleImaging->setText(tr("Imaging"));
    f.titleExport->setText(tr("Download"));
    f.labelLanguage->setText(tr("Language"));
    f.labelResume->setText(tr("Resume to home screen after"));
    f.labelResumeUnit->setText(tr("minutes"));
    f.labelMonitor->setText(tr("Default patient screen monitor"));
    f.btnMonitorTest->setText(tr("Test"));
    // The audio page's texts are those of the audio settings controls; a
    // running test keeps its "Stop Test".
    f.labelSpeaker->setText(QCoreApplication::translate("AudioSettingWidget", "Speaker"));
    // The null check covers the first call, made from buildForm before the manager is created.
    f.btnSpeakerTest->setText(m_audioManager && m_audioManager->isSpeakerTestPlaying()
                                  ? QCoreApplication::translate("AudioSettingWidget", "Stop Test")
                                  : QCoreApplication::translate("AudioSettingWidget", "Test"));
    f.labelMicphone->setText(QCoreApplication::translate("AudioSettingWidget", "Microphone"));
    f.btnMicphoneTest->setText(m_audioManager && m_audioManager->isMicrophoneTestRunning()
                                   ? QCoreApplication::translate("AudioSettingWidget", "Stop Test")
                                   : QCoreApplication::translate("AudioSettingWidget", "Test"));
    f.labelRecordDuration->setText(tr("Nimbrel maximum recording duration"));
    // The digits may be translated freely, since the stored duration is derived from the entry's
    // index and not from its text.
    f.recordDurationCombo->setItemText(0, tr("10"));
    f.recordDurationCombo->setItemText(1, tr("30"));
    f.recordDurationCombo->setItemText(2, tr("60"));
    f.labelRecordUnit->setText(tr("minutes"));
    f.labelIdentify->setText(tr("OS(L)/OD(R) identification"));
    f.identifyCombox->setItemText(0, tr("Auto"));
    f.identifyCombox->setItemText(1, tr("Manual"));
    f.labelExportFolder->setText(tr("Default photo and video download folder"));
    f.labelAlwaysAsk->setText(tr("Save downloaded photos and videos to the selected folder automatically"));
    f.labelWatermark->setText(tr("Download photos with annotations"));
    f.labelWatermarkHint->setText(
        tr("Include institution name, device name, examination date, eye laterality (OS/OD), upper/lower"));
}

void PreferencesWindow::setUpNavigation()
{
    Form& f = *m_form;
    m_navGroup = new QButtonGroup(this);
    m_navGroup->setExclusive(true);
    // The ids are the page indexes of the stacked widget, so the click handler can pass an id
    // straight on as the page to show.
    m_navGroup->addButton(f.btnNavGeneral, 0);
    m_navGroup->addButton(f.btnNavAudio, 1);
    m_navGroup->addButton(f.btnNavImaging, 2);
    m_navGroup->addButton(f.btnNavExport, 3);
    f.btnNavGeneral->setChecked(true);
    // Selected by hand because idClicked reports clicks, not a setChecked call from code.
    f.stackedWidget->setCurrentIndex(0);
    connect(m_navGroup, &QButtonGroup::idClicked, this, [this](int id) {
        if (id >= 0 && id < m_form->stackedWidget->count())
            m_form->stackedWidget->setCurrentIndex(id);
    });
}

// Shows the current language and applies a new choice at once. A stored code that is not in the
// list leaves the first entry showing, and nothing is saved until the user picks another one.
void PreferencesWindow::setUpLanguage()
{
    QComboBox* combo = m_form->lanComboBox;
    const QStringList codes = languageCodes();
    const qsizetype index = codes.indexOf(AppSettings::instance().language());
    if (index >= 0)
        combo->setCurrentIndex(int(index));
    // Connected after the initial selection, so opening the window does not set the language
    // again.
    connect(combo, &QComboBox::currentIndexChanged, this, [](int i) {
        const QStringList all = languageCodes();
        if (i >= 0 && i < all.size())
            LanguageManager::instance()->setLanguage(all.at(i));
    });
}

void PreferencesWindow::setUpIdleTime()
{
    QComboBox* combo = m_form->resumeComboBox;
    const int minutes = normalizeRestoreMinutes(AppSettings::instance().restoreScreenTime());
    {
        const QSignalBlocker blocker(combo);
        // A normalised value is one of the four entries, so the fallback to index 0 matters only
        // if the list and the normaliser drift apart.
        const int index = combo->findText(QString::number(minutes), Qt::MatchExactly | Qt::MatchCaseSensitive);
        combo->setCurrentIndex(index >= 0 ? index : 0);
    }
    // An invalid stored value becomes "5" as soon as the window opens.
    AppSettings::instance().setRestoreScreenTime(QString::number(minutes));
    connect(combo, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // The setting is stored before the signal goes out, so a receiver that reads the settings
        // already finds the new value. The signal carries the same normalised text.
        const QString value = QString::number(normalizeRestoreMinutes(text));
        AppSettings::instance().setRestoreScreenTime(value);
        emit onRestoreScreenTimeChanged(value);
    });
}

namespace {

// The patient screen module, when the composition root has one.
PatientScreenModuleHost* patientScreenHost()
{
    // Looked up on each use rather than kept, so no pointer to the module outlives it here. The
    // cast gives null if the port is null or is some other type, and callers treat both as having
    // no patient screen module.
    ModuleRoot* root = ModuleRoot::instance();
    return root ? dynamic_cast<PatientScreenModuleHost*>(root->patientScreenHostPort()) : nullptr;
}

}  // namespace

// Fills the list first and connects afterwards. A choice is stored and also passed to the running
// module. The list then follows both the module's own signal and Qt's screen signals; a refresh
// may run repeatedly, because it rebuilds everything from the current state.
void PreferencesWindow::setUpMonitor()
{
    refreshMonitorList();
    connect(m_form->monitorComboBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 means that nothing is selected, and there is no key to store.
        if (i < 0)
            return;
        const QString key = m_form->monitorComboBox->itemData(i, Qt::UserRole).toString();
        AppSettings::instance().setValue(kMonitorKey, key);
        if (PatientScreenModuleHost* host = patientScreenHost())
            host->setConfiguredMonitor(key);
    });
    // Without the patient screen module the test button does nothing.
    connect(m_form->btnMonitorTest, &QPushButton::clicked, this, [this] {
        PatientScreenModuleHost* host = patientScreenHost();
        if (!host)
            return;
        // Tests the display selected in the list at this moment. A refusal comes back as a result
        // with a message, which is shown to the user.
        const PatientScreenResult result =
            host->startTest(m_form->monitorComboBox->currentData(Qt::UserRole).toString());
        if (!result.ok)
            CommonMessageBox::warning(this, tr("Patient Screen Test"), result.message, tr("OK"));
    });
    if (PatientScreenModuleHost* host = patientScreenHost()) {
        connect(host, &PatientScreenModuleHost::monitorListChanged, this, [this] { refreshMonitorList(); });
        connect(host, &PatientScreenModuleHost::testStateChanged, this, [this](bool running) {
            // A running test blocks the button. When it ends, the button returns only if the list
            // is enabled, since refreshMonitorList keeps the availability of a second display in
            // that state.
            m_form->btnMonitorTest->setEnabled(!running && m_form->monitorComboBox->isEnabled());
        });
    }
    auto* app = qGuiApp;
    if (!app)
        return;
    // The window is the context object of these connections, so they end with it and cannot reach
    // a deleted window.
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen*) { refreshMonitorList(); });
    connect(app, &QGuiApplication::screenRemoved, this, [this](QScreen*) { refreshMonitorList(); });
    connect(app, &QGuiApplication::primaryScreenChanged, this, [this](QScreen*) { refreshMonitorList(); });
}

// Rebuilds the monitor list, then restores the selection from the stored key and adjusts the test
// button and the hint. It runs at start, when displays change and after a language change.
void PreferencesWindow::refreshMonitorList()
{
    Form& f = *m_form;
    QComboBox* combo = f.monitorComboBox;
    // Clearing and refilling moves the current index. Without the blocker the handler in
    // setUpMonitor would take that for a choice and overwrite the stored monitor with "auto".
    const QSignalBlocker blocker(combo);
    combo->clear();
    // Stays at index 0, which is the fallback of the search below.
    combo->addItem(tr("Auto (First Secondary)"), QStringLiteral("auto"));

    // The displays the patient screen module offers; without the module,
    // every screen but the primary one as Qt sees them.
    PatientScreenModuleHost* host = patientScreenHost();
    bool available = false;
    QString key;
    if (host) {
        available = host->isHardwareAvailable();
        for (const PatientScreenMonitor& monitor : host->availableMonitors())
            combo->addItem(monitor.label, monitor.key);
        key = host->configuredMonitor();
    } else {
        const QList<QScreen*> screens = QGuiApplication::screens();
        const QScreen* primary = QGuiApplication::primaryScreen();
        // One screen alone is the primary one, so at least two are needed to offer a patient
        // screen.
        available = screens.size() > 1;
        for (QScreen* screen : screens) {
            if (screen == primary)
                continue;
            // No device path is passed, so the key rests on the serial number or, without one, on
            // manufacturer, model and screen name. The label takes the screen's own name, for
            // example "DP-1 (1920x1080)".
            combo->addItem(displayLabel(screen, QString()),
                           displayKey(screen->manufacturer(), screen->model(), screen->serialNumber(), QString(),
                                      screen->name()));
        }
        key = AppSettings::instance().value(kMonitorKey, QStringLiteral("auto")).toString();
    }
    if (key.isEmpty())
        key = QStringLiteral("auto");
    // If the stored display is not connected, "Auto" is shown but the stored key stays as it is,
    // because signals are blocked. Once the display is back, the next refresh selects it again.
    int selected = 0;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i, Qt::UserRole).toString() == key) {
            selected = i;
            break;
        }
    }
    combo->setCurrentIndex(selected);
    combo->setEnabled(available);
    f.btnMonitorTest->setEnabled(available);
    f.labelMonitorHint->setText(available ? tr("Use this monitor as the default patient screen for displaying "
                                               "examination images, videos and educational content.")
                                          : tr("Connect a second display to enable the patient screen."));
}

// Loads the recording limit and the eye identification mode before connecting their handlers, so
// showing the values does not write them back.
void PreferencesWindow::setUpImagingPage()
{
    Form& f = *m_form;
    AppSettings& settings = AppSettings::instance();
    const int minutes = settings.value(kRecordMinutesKey, 10).toInt();
    // A value other than 30 or 60 shows as 10 minutes: a stored 45 selects index 0 and stays in
    // the settings until the user changes the entry.
    f.recordDurationCombo->setCurrentIndex(minutes == 30 ? 1 : (minutes == 60 ? 2 : 0));
    connect(f.recordDurationCombo, &QComboBox::currentIndexChanged, this, [](int i) {
        // The reverse of the mapping above; the two must agree with the order of the texts in
        // retranslate.
        AppSettings::instance().setValue(kRecordMinutesKey, i == 1 ? 30 : (i == 2 ? 60 : 10));
    });
    const bool automatic = settings.value(kOsOdAutoKey, false).toBool();
    // With nothing stored the mode is manual, index 1.
    f.identifyCombox->setCurrentIndex(automatic ? 0 : 1);
    connect(f.identifyCombox, &QComboBox::currentIndexChanged, this,
            [](int i) { AppSettings::instance().setValue(kOsOdAutoKey, i == 0); });
}

void PreferencesWindow::setUpDownloadPage()
{
    Form& f = *m_form;
    AppSettings& settings = AppSettings::instance();
    f.exportFolderEdit->setText(settings.value(kExportFolderKey).toString());
    // The switch reads "save automatically" while the setting says "always ask", hence the
    // negation here and again in the handler. With nothing stored, asking is on and the switch is
    // off.
    f.alwaysAskExportCheck->setChecked(!settings.value(kExportAlwaysAskKey, true).toBool());
    f.exportWatermarkCheck->setChecked(settings.value(kExportWatermarkKey, false).toBool());

    connect(f.btnBrowseExportFolder, &QPushButton::clicked, this, &PreferencesWindow::chooseExportFolder);
    // Outer spaces are removed in the field as well, so the text shown and the stored folder stay
    // equal.
    connect(f.exportFolderEdit, &QLineEdit::editingFinished, this, [this]() {
        const QString trimmed = m_form->exportFolderEdit->text().trimmed();
        m_form->exportFolderEdit->setText(trimmed);
        saveExportSetting(kExportFolderKey, trimmed);
    });
    connect(f.alwaysAskExportCheck, &QAbstractButton::toggled, this,
            [this](bool on) { saveExportSetting(kExportAlwaysAskKey, !on); });
    connect(f.exportWatermarkCheck, &QAbstractButton::toggled, this,
            [this](bool on) { saveExportSetting(kExportWatermarkKey, on); });
}

// Asks for a folder, starting from the present one, then shows and stores the answer. A cancelled
// dialog gives an empty text and changes nothing.
void PreferencesWindow::chooseExportFolder()
{
    const QString caption = tr("Choose Export Folder");
    const QString start = m_form->exportFolderEdit->text();
    // The dialog runs its own event loop, in which this window can be closed and deleted. The
    // guarded pointer turns null then, and the check after the dialog returns before a member is
    // touched.
    const QPointer<PreferencesWindow> self(this);
    const QString folder =
        folderPicker() ? folderPicker()(this, caption, start) : filechooser::existingFolder(this, caption, start);
    if (!self || folder.isEmpty())
        return;
    m_form->exportFolderEdit->setText(folder);
    // Saved explicitly, because setText does not emit editingFinished.
    saveExportSetting(kExportFolderKey, folder);
}

// Writes an export setting only if it differs from the stored one, then records success or failure
// in the user log. Skipping equal values keeps the log to real changes, for instance when the
// folder field merely loses focus.
void PreferencesWindow::saveExportSetting(const QString& key, const QVariant& value)
{
    AppSettings& settings = AppSettings::instance();
    // Read with an invalid default, so a key that was never stored counts as different and is
    // written even if the value equals the default shown on the page.
    const QVariant stored = settings.value(key, QVariant());
    // The settings file gives back text: compare in the value's own type.
    if (stored.isValid()) {
        // Works on a copy, as convert changes the variant in place. A stored text "true" becomes
        // the bool true and then equals a switch that is on; a failed conversion counts as a
        // change.
        QVariant converted = stored;
        if (converted.convert(value.metaType()) && converted == value)
            return;
    }
    const bool written = settings.setValue(key, value);
    utils::UserLogManager& log = utils::UserLogManager::instance();
    // Without a ready log the setting has still been written; just the log entry is left out.
    if (!log.isInitialized())
        return;
    if (written)
        log.writeLog(QStringLiteral("Changed export setting"), false, QString());
    else
        log.writeLog(QStringLiteral("Failed to change export setting"), true, QString());
}

// Needs the form, the wave widget and the audio manager, so the constructor calls it last of the
// set-up methods. The microphone controls come before the speaker's in the argument list, and
// swapping them would compile without a warning.
void PreferencesWindow::setUpAudioPage()
{
    Form& f = *m_form;
    connectAudioSettingWidget(m_audioManager, f.micphoneCombox, f.speakerCombox, f.btnMicphoneTest, f.btnSpeakerTest,
                              this);
    setUpAudioWaveWidget(m_wave, m_audioManager);
}

void PreferencesWindow::changeEvent(QEvent* event)
{
    // The monitor list is rebuilt along with the texts because its "Auto" entry and its hint are
    // translated there. The check of m_form skips the work while there is no form to write to.
    if (event->type() == QEvent::LanguageChange && m_form) {
        retranslate();
        refreshMonitorList();
    }
    // The base class gets the event in either case, so its own handling of language, style or
    // window state changes goes on.
    AppDialog::changeEvent(event);
}
