/*
 * Builds and drives the report settings dialog, a form on the left and a sample report page on the
 * right. Loading copies the session's hospital information into m_settings and fills the fields
 * from it; a user edit writes back into that copy, marks it dirty and redraws the sample. Nothing
 * is handed out until the dialog closes, when done() emits the copy if it is dirty. The dirty flag
 * also shields the edits from a reload, and m_filling tells the program's own filling of the
 * fields from typing.
 */
#include "modules/report/ReportSettingView.h"

#include "app/AppSettings.h"
#include "app/CommonLineEdit.h"
#include "app/DialogTitleBar.h"
#include "app/FileChooser.h"
#include "app/GlobalConfig.h"
#include "app/ReportLogoStore.h"
#include "modules/report/PatientReportPainter.h"
#include "modules/report/PatientReportPreviewDialog.h"
#include "modules/report/PatientReportPreviewPage.h"
#include "modules/report/ReportSettingsSession.h"
#include "platform/PathContainment.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcReportSettingView, "tessara.report.settings")

constexpr int kFieldLimit = 100;
const QString kAddLogoIcon = QStringLiteral(":/images/icon_add_logo.png");

// Set on rootView and inherited by its children. The selectors starting with # match object names,
// such as previewButton or scrollArea from setUpForm, so renaming an object there silently drops
// its style.
const char* kStyle = R"(
QWidget { background: white; }
QLabel { color: black; font-size: 14px; background: transparent; }
QLineEdit { background: transparent; border: none; border-bottom: 1px solid #666666; padding: 8px; font-size: 12px; }
QLineEdit:focus { border-bottom: 1px solid #3185C7; }
#rootView { background: #F5F5F5; border: 1px solid #cccccc; border-radius: 10px; }
#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }
#titleLabel { color: white; font-size: 14px; font-weight: bold; }
#btnClose { background: transparent; border: none; border-top-right-radius: 10px; }
#btnClose:hover { background: rgba(0, 0, 0, 77); }
#main { border: 1px solid #cccccc; }
QComboBox { border: 1px solid #E6E6E6; border-radius: 4px; padding: 4px 8px; min-width: 100px; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 24px; border: none; }
QComboBox::down-arrow { image: url(:/images/icon_dropdown.png); width: 12px; height: 12px; }
#logoContainer, #logoButton { background: transparent; border: none; }
#deleteLogoButton { background: transparent; border: none; font-size: 16px; font-weight: bold; }
#previewButton { background: #3185C7; color: white; font-size: 18px; border: none; border-radius: 20px; padding: 8px 16px; }
#previewButton:hover { background: #2A6FA5; }
#previewButton:pressed { background: #1F4F7C; }
#scrollArea { border: none; background: white; }
)";

// The length limit cuts text set by the program as well as typed text, which is why loadSettings
// has to guard its filling of the fields.
CommonLineEdit* fieldEdit(QWidget* parent, const char* name)
{
    auto* edit = new CommonLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kFieldLimit);
    return edit;
}

}  // namespace

// The form has to be built before the connections, which use its widgets. The fields stay empty
// until loadSettings is called; the constructor does not read the session itself.
ReportSettingView::ReportSettingView(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("ReportSettingView"));
    resize(1280, 720);
    setWindowTitle(tr("Form"));
    setUpForm();
    setMovable(true);
    addWindowFlag(Qt::FramelessWindowHint);
    if (RoundedWindow::RoundedWindowAgent* agent = roundedWindowAgent()) {
        agent->setCornerStyle(1);
        agent->setCornerRadius(10);
        agent->setRoundedCorners(15);
        agent->setShadowMode(1);
        agent->setShadowSize(30);
        agent->setShadowColor(QColor(0, 0, 0, 100));
    }

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    // textChanged fires for setText as well as for typing, so these slots also run while
    // loadSettings fills the form; edit() filters those calls out.
    connect(m_nameLineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onInstituteNameChanged);
    connect(m_address1LineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onAddress1Changed);
    connect(m_address2LineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onAddress2Changed);
    connect(m_telLineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onTelChanged);
    connect(m_websiteLineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onWebsiteChanged);
    connect(m_emailLineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onEmailChanged);
    connect(m_headlineLineEdit, &QLineEdit::textChanged, this, &ReportSettingView::onHeadlineChanged);
    connect(m_previewButton, &QPushButton::clicked, this, &ReportSettingView::onPreviewButtonClicked);
    connect(m_logoButton, &QPushButton::clicked, this, &ReportSettingView::onAddLogo);
    connect(m_deleteLogoButton, &QPushButton::clicked, this, &ReportSettingView::onDeleteLogo);
    connect(m_paperSizeComboBox, &QComboBox::currentIndexChanged, this, &ReportSettingView::onPaperSizeChanged);
    // Settings that arrive while the dialog is open refill the form through this connection, as
    // long as the user has not edited anything yet.
    connect(&GlobalConfig::instance(), &GlobalConfig::hospitalInfoChanged, this, &ReportSettingView::loadSettings);
    // The viewport can change size without the dialog's own resizeEvent telling its final width,
    // so its resize events are watched directly.
    m_scrollArea->viewport()->installEventFilter(this);

    // The default chooser, replaceable through setOpenFileDialog. It passes an empty start folder
    // and returns an empty string when no file was picked.
    m_openFileDialog = [](QWidget* parentWidget, const QString& caption, const QString& filter) {
        return filechooser::openFile(parentWidget, caption, QString(), filter);
    };
}

ReportSettingView::~ReportSettingView() = default;

// Creates the widgets and hands them to parents or layouts, so the member pointers own nothing and
// stay valid as long as the dialog. The order in which row labels are made matters, because
// retranslate() assigns their texts by position.
void ReportSettingView::setUpForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    rootView->setAttribute(Qt::WA_StyledBackground);
    rootView->setStyleSheet(QString::fromLatin1(kStyle));
    outer->addWidget(rootView);
    auto* rootLayout = new QVBoxLayout(rootView);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    DialogTitleBarOptions titleOptions;
    titleOptions.logoName = QStringLiteral("logoLabel");
    titleOptions.logo = DialogTitleBarOptions::Logo::BorderImageLabel;
    titleOptions.height = DialogTitleBarOptions::Height::Minimum;
    const DialogTitleBar titleBar = createDialogTitleBar(rootView, QString(), titleOptions);
    m_titleLabel = titleBar.title;
    m_closeButton = titleBar.close;
    rootLayout->addWidget(titleBar.bar);

    auto* main = new QWidget(rootView);
    main->setObjectName(QStringLiteral("main"));
    auto* mainLayout = new QHBoxLayout(main);
    mainLayout->setSpacing(20);
    mainLayout->setContentsMargins(20, 20, 20, 20);
    auto* settingsWidget = new QWidget(main);
    settingsWidget->setObjectName(QStringLiteral("settingsWidget"));
    settingsWidget->setFixedWidth(400);
    auto* settingsLayout = new QVBoxLayout(settingsWidget);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->setSpacing(10);

    // Makes an empty label and records it in m_rowLabels; its text comes later from the entry at
    // the same index in retranslate(). A new row therefore needs a text inserted at the matching
    // place there.
    auto rowLabel = [this, settingsWidget]() {
        auto* label = new QLabel(settingsWidget);
        m_rowLabels.append(label);
        return label;
    };
    QLabel* heading = rowLabel();
    heading->setStyleSheet(QStringLiteral("font-size: 20px;"));
    settingsLayout->addWidget(heading);

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(20);
    form->setVerticalSpacing(10);
    m_nameLineEdit = fieldEdit(settingsWidget, "nameLineEdit");
    m_address1LineEdit = fieldEdit(settingsWidget, "address1LineEdit");
    m_address2LineEdit = fieldEdit(settingsWidget, "address2LineEdit");
    m_telLineEdit = fieldEdit(settingsWidget, "telLineEdit");
    m_websiteLineEdit = fieldEdit(settingsWidget, "websiteLineEdit");
    m_emailLineEdit = fieldEdit(settingsWidget, "emailLineEdit");
    for (CommonLineEdit* edit : {m_nameLineEdit, m_address1LineEdit, m_address2LineEdit, m_telLineEdit,
                                 m_websiteLineEdit, m_emailLineEdit})
        form->addRow(rowLabel(), edit);
    auto* logoRow = new QWidget(settingsWidget);
    logoRow->setMinimumHeight(60);
    auto* logoRowLayout = new QHBoxLayout(logoRow);
    logoRowLayout->setContentsMargins(0, 0, 0, 0);
    logoRowLayout->setSpacing(10);
    auto* logoContainer = new QWidget(logoRow);
    logoContainer->setObjectName(QStringLiteral("logoContainer"));
    logoContainer->setFixedSize(60, 60);
    m_logoButton = new QPushButton(logoContainer);
    m_logoButton->setObjectName(QStringLiteral("logoButton"));
    m_logoButton->setGeometry(0, 0, 60, 60);
    m_logoButton->setIcon(QIcon(kAddLogoIcon));
    m_logoButton->setIconSize(QSize(60, 60));
    // Created after the logo button in the same container, so it is stacked above it and gets the
    // clicks in its corner: x 40 plus width 20 reaches the right edge of the 60 pixel container.
    m_deleteLogoButton = new QPushButton(QStringLiteral("\u00d7"), logoContainer);
    m_deleteLogoButton->setObjectName(QStringLiteral("deleteLogoButton"));
    m_deleteLogoButton->setGeometry(40, 0, 20, 20);
    m_deleteLogoButton->hide();
    logoRowLayout->addWidget(logoContainer);
    logoRowLayout->addStretch(1);
    form->addRow(rowLabel(), logoRow);
    settingsLayout->addLayout(form);

    auto* secondForm = new QFormLayout;
    secondForm->setHorizontalSpacing(20);
    secondForm->setVerticalSpacing(10);
    m_headlineLineEdit = fieldEdit(settingsWidget, "headlineLineEdit");
    QLabel* headlineLabel = rowLabel();
    headlineLabel->setStyleSheet(QStringLiteral("font-size: 20px;"));
    secondForm->addRow(headlineLabel, m_headlineLineEdit);
    m_paperSizeComboBox = new QComboBox(settingsWidget);
    m_paperSizeComboBox->setObjectName(QStringLiteral("paperSizeComboBox"));
    m_paperSizeComboBox->addItems({tr("A4"), tr("A5"), tr("B5"), tr("US Letter")});
    m_paperSizeComboBox->setCurrentIndex(0);
    QLabel* paperLabel = rowLabel();
    paperLabel->setStyleSheet(QStringLiteral("font-size: 20px;"));
    secondForm->addRow(paperLabel, m_paperSizeComboBox);
    settingsLayout->addLayout(secondForm);
    settingsLayout->addStretch(1);

    auto* previewRow = new QWidget(settingsWidget);
    previewRow->setMinimumHeight(50);
    auto* previewRowLayout = new QHBoxLayout(previewRow);
    previewRowLayout->setContentsMargins(0, 0, 0, 0);
    m_previewButton = new QPushButton(previewRow);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    m_previewButton->setMinimumSize(240, 40);
    m_previewButton->setMaximumWidth(320);
    previewRowLayout->addStretch(1);
    previewRowLayout->addWidget(m_previewButton);
    previewRowLayout->addStretch(1);
    settingsLayout->addWidget(previewRow);

    m_scrollArea = new QScrollArea(main);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    // Made without a parent because setWidget() below passes its ownership to the scroll area.
    m_scrollAreaContent = new QWidget;
    m_scrollAreaContent->setObjectName(QStringLiteral("scrollAreaContent"));
    m_scrollAreaContent->setGeometry(0, 0, 820, 640);
    m_scrollAreaLayout = new QVBoxLayout(m_scrollAreaContent);
    m_scrollAreaLayout->setObjectName(QStringLiteral("scrollAreaLayout"));
    m_scrollAreaLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollAreaLayout->setSpacing(0);
    m_scrollArea->setWidget(m_scrollAreaContent);

    mainLayout->addWidget(settingsWidget);
    mainLayout->addWidget(m_scrollArea, 1);
    rootLayout->addWidget(main, 1);
    // Comes last, since it needs the title, the preview button and the full list of row labels.
    retranslate();
}

// Sets the visible texts by index: label 0 is the heading, 1 to 6 are the edit rows from name to
// email, 7 is the logo, 8 the headline and 9 the paper size. The double bound in the loop keeps a
// mismatch in length from reading past either list, though texts after an inserted row would still
// shift.
void ReportSettingView::retranslate()
{
    m_titleLabel->setText(tr("Report Setting"));
    const QStringList texts{tr("Institute information"), tr("Name"),    tr("Address 1"), tr("Address 2"),
                            tr("Tel."),                  tr("Website"), tr("Email"),     tr("Logo"),
                            tr("Headline"),              tr("Paper size")};
    m_previewButton->setText(tr("Print preview"));
    for (int i = 0; i < m_rowLabels.size() && i < texts.size(); ++i)
        m_rowLabels.at(i)->setText(texts.at(i));
}

void ReportSettingView::loadSettings()
{
    // Edits win over newer session data: once the user has changed something, a change signal
    // leaves both the form and m_settings as they are.
    if (m_dirty)
        return;
    m_settings = GlobalConfig::instance().hospitalInfo();
    // A stored text longer than a field holds is shown cut but kept whole
    // unless the user edits it: filling the form is no edit.
    m_filling = true;
    // With a stored name of 120 characters the field keeps 100 and reports that shorter text as a
    // change. Without m_filling, edit() would see a difference, store the cut name and mark the
    // form dirty.
    m_nameLineEdit->setText(m_settings.hospitalName());
    m_address1LineEdit->setText(m_settings.address1());
    m_address2LineEdit->setText(m_settings.address2());
    m_telLineEdit->setText(m_settings.tel());
    m_websiteLineEdit->setText(m_settings.website());
    m_emailLineEdit->setText(m_settings.email());
    m_headlineLineEdit->setText(m_settings.headline());
    m_filling = false;

    const AppSettings& settings = AppSettings::instance();
    // The stored logo path is resolved against the logo folder and the temporary folder; an empty
    // result means there is no logo file to show.
    const QString resolved =
        ReportLogoStore::resolveLogoPath(m_settings.logoPath(), settings.reportLogoFolder(), settings.tempPath());
    if (resolved.isEmpty()) {
        m_logoFile.clear();
        m_deleteLogoButton->hide();
    } else {
        showLogo(resolved);
    }
    // Delayed so that the sample is drawn after the current call, which may come before the dialog
    // is first shown. With this as context, the timer is dropped if the dialog is destroyed first.
    QTimer::singleShot(50, this, [this]() { refreshPreview(); });
}

// Only updates what is shown and which file is remembered for deletion; m_settings and the dirty
// flag are left to the caller. A 120 by 60 picture is scaled to 60 by 30, keeping its proportions.
void ReportSettingView::showLogo(const QString& file)
{
    m_logoFile = file;
    m_logoButton->setIcon(QIcon(QPixmap::fromImage(QImage(file)).scaled(60, 60, Qt::KeepAspectRatio,
                                                                          Qt::SmoothTransformation)));
    m_logoButton->setIconSize(QSize(60, 60));
    m_deleteLogoButton->show();
}

void ReportSettingView::onAddLogo()
{
    // The file dialog may run its own event loop, during which this dialog can be destroyed. The
    // guard is therefore tested before any member is used again.
    const QPointer<ReportSettingView> self(this);
    const QString chosen =
        m_openFileDialog ? m_openFileDialog(this, tr("Select Logo"), tr("Images (*.png *.jpg *.jpeg)")) : QString();
    if (!self || chosen.isEmpty())
        return;
    if (!persistSelectedReportLogo(chosen, AppSettings::instance().reportLogoFolder(), m_settings, m_logoFile,
                                   m_dirty))
        return;
    // Shows m_logoFile rather than the chosen path, because the file kept for the report may be a
    // copy in the logo folder.
    showLogo(m_logoFile);
    refreshPreview();
}

void ReportSettingView::onDeleteLogo()
{
    // m_logoFile is empty when no logo is shown, so there is nothing to remove and the form does
    // not become dirty.
    if (m_logoFile.isEmpty())
        return;
    // The shown logo may be the user's own picture (a configured absolute
    // path, or the found file when its copy failed); only the program's own
    // copy in the logo folder is deleted.
    const QString folder = AppSettings::instance().reportLogoFolder();
    if (platform::isInsideRoot(folder, m_logoFile))
        QFile::remove(m_logoFile);
    else
        qCInfo(lcReportSettingView) << "Report logo outside the logo folder is left on disk";
    m_logoFile.clear();
    m_logoButton->setIcon(QIcon(kAddLogoIcon));
    m_logoButton->setIconSize(QSize(60, 60));
    m_deleteLogoButton->hide();
    // The path and the logo value are cleared together, so the saved settings keep no reference to
    // the removed picture. The file itself is handled at once, while these cleared fields leave
    // with the other edits on close.
    m_settings.setLogoPath(QString());
    m_settings.setLogo(QString());
    m_dirty = true;
    refreshPreview();
}

void ReportSettingView::onPaperSizeChanged(int)
{
    // Reports are laid out on A4; the choice is not stored.
}

// Combines the edited settings with an invented patient and exam, so the preview shows unsaved
// edits. It reads m_settings and not the fields, which keeps over-long stored texts whole.
PatientReportData ReportSettingView::buildSampleReportData() const
{
    PatientEntity patient;
    patient.setFirstName(QStringLiteral("John"));
    patient.setLastName(QStringLiteral("Doe"));
    // Counted back from today, so the sample patient is 30 years old whenever the preview is
    // drawn.
    patient.setBirthDate(QDate::currentDate().addYears(-30).toString(QStringLiteral("yyyy-MM-dd")));
    patient.setGender(QStringLiteral("Male"));
    patient.setExternalId(QStringLiteral("1234567890"));

    const UserAccount user = GlobalConfig::instance().currentUserAccount();
    // Trimming drops the joining space when one name is missing. With both missing only the space
    // is left, the result is empty and the account name is used instead.
    QString doctor = (user.firstName + QLatin1Char(' ') + user.lastName).trimmed();
    if (doctor.isEmpty())
        doctor = user.account;

    const QDateTime now = QDateTime::currentDateTime();
    const QString reportDate = now.isValid() ? now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();

    const AppSettings& settings = AppSettings::instance();
    // Loaded from the settings' path on each build, so a logo just added or deleted shows without
    // a separate refresh.
    const QImage logo =
        ReportLogoStore::loadLogoImage(m_settings.logoPath(), settings.reportLogoFolder(), settings.tempPath());
    const QList<CommonExamListExamRecord> exams{buildSampleExamRecord(QStringLiteral("Pellix"), tr("No description"))};
    return buildPatientReportData(m_settings, patient, reportDate, doctor, exams, logo);
}

// Rebuilds the page from scratch on each call instead of updating it. Call it after m_settings has
// changed, as the sample is taken from there.
void ReportSettingView::refreshPreview()
{
    const PatientReportData sample = buildSampleReportData();
    const ReportPageLayout layout = PatientReportPainter::layoutReport(sample);
    // Deleting the old page also takes it out of the layout. On the first call the pointer is null
    // and the delete does nothing. The argument 0 below picks the first page of the layout.
    delete m_previewPage;
    m_previewPage = new PatientReportPreviewPage(sample, layout, 0, m_scrollAreaContent);
    m_scrollAreaLayout->addWidget(m_previewPage, 0, Qt::AlignHCenter | Qt::AlignTop);
    fitPreviewPage();
}

// Scales the page to the viewport's width less 8 pixels, so a viewport of 820 gives a page of 812.
// The lower bound of 1 keeps a tiny viewport from giving a zero or negative width. It does nothing
// before the first refreshPreview().
void ReportSettingView::fitPreviewPage()
{
    if (!m_previewPage || !m_scrollArea)
        return;
    // Held at that width: the content layout would otherwise stretch the
    // page over the whole viewport.
    const int width = std::max(m_scrollArea->viewport()->width() - 8, 1);
    m_previewPage->setFixedWidth(width);
    fitReportPageToWidth(m_previewPage, width);
}

bool ReportSettingView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scrollArea && watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        fitPreviewPage();
    // The event is only watched, never consumed: the base class decides, so the viewport still
    // handles its own resize.
    return CommonWidget<QDialog>::eventFilter(watched, event);
}

void ReportSettingView::resizeEvent(QResizeEvent* event)
{
    CommonWidget<QDialog>::resizeEvent(event);
    fitPreviewPage();
}

void ReportSettingView::onPreviewButtonClicked()
{
    // Built before closing, so that it carries the edits the close saves.
    const PatientReportData sample = buildSampleReportData();
    // Closing runs done(), which emits unsaved edits before the preview opens.
    close();
    // Run from the event loop once this dialog is gone from the screen; it
    // must not refer to this dialog, which may be destroyed by then.
    QTimer::singleShot(0, [sample]() {
        // The sample was captured by value and the timer has no context object, so the preview
        // opens even when the settings dialog is already gone.
        PatientReportPreviewDialog preview(sample);
        preview.exec();
    });
}

// Leaves m_dirty set after emitting, so calling it twice emits twice; done() has its own guard
// against that.
void ReportSettingView::saveSettings()
{
    if (m_dirty)
        emit signalSaveSettings(m_settings);
}

// Shared path of the text slots: the getter and setter pointers name the field to compare and
// write, so a new field needs only a slot that passes its own pair.
void ReportSettingView::edit(QString (HospitalInfoEntity::*getter)() const,
                             void (HospitalInfoEntity::*setter)(const QString&), const QString& text)
{
    // Text equal to the stored value is no edit. This keeps the form clean, and spares a redraw,
    // when a signal brings nothing new.
    if (m_filling || (m_settings.*getter)() == text)
        return;
    m_dirty = true;
    (m_settings.*setter)(text);
    // Runs after the setter, because the sample is built from m_settings; drawn earlier, it would
    // lag one keystroke behind.
    refreshPreview();
}

void ReportSettingView::onInstituteNameChanged(const QString& text)
{
    edit(&HospitalInfoEntity::hospitalName, &HospitalInfoEntity::setHospitalName, text);
}

void ReportSettingView::onAddress1Changed(const QString& text)
{
    edit(&HospitalInfoEntity::address1, &HospitalInfoEntity::setAddress1, text);
}

void ReportSettingView::onAddress2Changed(const QString& text)
{
    edit(&HospitalInfoEntity::address2, &HospitalInfoEntity::setAddress2, text);
}

void ReportSettingView::onTelChanged(const QString& text)
{
    edit(&HospitalInfoEntity::tel, &HospitalInfoEntity::setTel, text);
}

void ReportSettingView::onWebsiteChanged(const QString& text)
{
    edit(&HospitalInfoEntity::website, &HospitalInfoEntity::setWebsite, text);
}

void ReportSettingView::onEmailChanged(const QString& text)
{
    edit(&HospitalInfoEntity::email, &HospitalInfoEntity::setEmail, text);
}

void ReportSettingView::onHeadlineChanged(const QString& text)
{
    edit(&HospitalInfoEntity::headline, &HospitalInfoEntity::setHeadline, text);
}

void ReportSettingView::done(int result)
{
    // Every way of closing comes here: edits are saved on close, once.
    if (!m_closed) {
        // Set before saving, so that a nested or repeated close during the save finds it set and
        // does not emit again.
        m_closed = true;
        saveSettings();
    }
    // Called after the edits are emitted, so receivers connected directly have handled them before
    // exec() returns.
    QDialog::done(result);
}

// Only the first place is checked. The second path is returned whether or not the file exists, so
// a caller can get a path with nothing behind it.
QString sampleReportImagePath()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString beside = folder + QStringLiteral("/default_image.png");
    if (QFileInfo::exists(beside))
        return beside;
    return folder + QStringLiteral("/web/assets/default_image.png");
}

// Fills a record in memory only, with fixed sample ids. The description goes into the diagnosis
// field, and both pictures and the exam share one UTC time stamp.
CommonExamListExamRecord buildSampleExamRecord(const QString& device, const QString& description)
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    CommonExamListMediaItem right;
    right.itemId = QStringLiteral("sample-od");
    right.oculus = QStringLiteral("OD");
    right.localPath = sampleReportImagePath();
    right.createdAt = now;
    // Copied after the path and time are set, so both eyes use the same picture; just the id and
    // the eye are replaced.
    CommonExamListMediaItem left = right;
    left.itemId = QStringLiteral("sample-os");
    left.oculus = QStringLiteral("OS");

    CommonExamListExamRecord record;
    record.examId = QStringLiteral("sample-exam");
    record.createdAt = now;
    record.device = device;
    record.diagnosis = description;
    record.mediaItems = {right, left};
    return record;
}
