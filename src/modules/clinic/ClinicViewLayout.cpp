// The widget tree of the clinic view, its texts and its two hand-made
// layout routines.
#include "modules/clinic/ClinicView.h"

#include "modules/clinic/ClinicPatientHeaderController.h"

#include "exam_views/CommonExamList.h"
#include "modules/clinic/ClinicEditableLabel.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/patient_screen/PatientScreenModuleHost.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Set on single labels without a selector, so each string is the whole style of that label. The
// value text drops border and background so that the grey of the header row shows behind it.
const char kValueStyle[] = "font-size: 18px;\ncolor: #333333;\nfont-weight: bold;\nborder: none;\nbackground: transparent;";
const char kTitleStyle[] = "font-size: 16px;\ncolor: #333333;";

// Builds a flat button of exactly w by h, so a border-image given in the style is stretched to
// that size. The parent may be temporary: makeSlot takes the header buttons over afterwards.
QPushButton* makeButton(QWidget* parent, const char* name, int w, int h, const QString& style)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(w, h);
    button->setStyleSheet(style);
    button->setCursor(Qt::PointingHandCursor);
    // A click on such a button leaves the keyboard focus where it was, for example in a text being
    // typed, and the Tab key passes the button by.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Wraps a button in a holder at least 53 by 30 px and makes the holder its parent. The button's
// size is fixed, so the layout centres it in the holder: alignHeaderActions can move the holder
// and the icon's centre follows. Without zeroMargins the layout keeps the style's default margins.
QWidget* makeSlot(QWidget* parent, const char* name, QPushButton* button, bool zeroMargins)
{
    auto* slot = new QWidget(parent);
    slot->setObjectName(QLatin1String(name));
    slot->setMinimumSize(53, 30);
    auto* layout = new QHBoxLayout(slot);
    layout->setObjectName(QLatin1String(name) + QStringLiteral("Layout"));
    layout->setSpacing(0);
    if (zeroMargins)
        layout->setContentsMargins(0, 0, 0, 0);
    button->setParent(slot);
    layout->addWidget(button);
    return slot;
}

// Creates a title and value pair side by side. The two labels are handed back through the
// reference parameters, which the caller binds to fields of ClinicViewUi; the texts come later,
// from retranslateUi or the patient header.
QWidget* makeField(QWidget* parent, const char* name, QLabel*& title, QLabel*& value, const char* titleName,
                   const char* valueName)
{
    auto* field = new QWidget(parent);
    field->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(field);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    title = new QLabel(field);
    title->setObjectName(QLatin1String(titleName));
    title->setStyleSheet(QLatin1String(kTitleStyle));
    value = new QLabel(field);
    value->setObjectName(QLatin1String(valueName));
    value->setStyleSheet(QLatin1String(kValueStyle));
    layout->addWidget(title);
    layout->addWidget(value);
    return field;
}

// Style of the three quick-capture buttons. The total height is content plus padding plus border:
// the primary one has 28 + 2 + 2 = 32 px, the others add a 1 px border above and below for 34.
// These are the minimum heights set in setupUi, so change both together.
QString quickButtonStyle(bool primary)
{
    if (primary)
        return QStringLiteral("QPushButton {\n  min-height: 28px;\n  padding: 2px 16px;\n  font-size: 14px;\n"
                              "  color: #FFFFFF;\n  background: #3185C7;\n  border: none;\n  border-radius: 4px;\n}\n"
                              "QPushButton:hover {\n  background: #2A75B0;\n}");
    return QStringLiteral("QPushButton {\n  min-height: 28px;\n  padding: 2px 16px;\n  font-size: 14px;\n"
                          "  color: #333333;\n  background: #DDDDDD;\n  border: 1px solid #666666;\n"
                          "  border-radius: 4px;\n}\nQPushButton:hover {\n  background: rgba(0, 0, 0, 0.06);\n}");
}

} // namespace

// Fills *ui, which must exist already, and stacks three rows from top to bottom: the 50 px patient
// header, the content row and the 50 px bottom bar. Every widget ends up below the view in the
// parent tree, so Qt deletes them with it and the pointers in ClinicViewUi own nothing. The object
// names matter, as style selectors and lookups by name depend on them. Run it once per view, since
// a widget takes only one layout.
void ClinicView::setupUi()
{
    ClinicViewUi& f = *ui;
    setObjectName(QStringLiteral("ClinicView"));
    resize(1203, 910);
    setStyleSheet(QStringLiteral("ClinicView{\n\tbackground : white;\n}"));
    f.verticalLayout = new QVBoxLayout(this);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    f.verticalLayout->setSpacing(0);

    f.patientInfoWidget = new QWidget(this);
    f.patientInfoWidget->setObjectName(QStringLiteral("patientInfoWidget"));
    f.patientInfoWidget->setFixedHeight(50);
    // The id selector keeps the grey on this widget; a bare background rule would be passed on to
    // the labels and buttons inside.
    f.patientInfoWidget->setStyleSheet(QStringLiteral("#patientInfoWidget{\n\tbackground : #DDDDDD;\n}"));
    auto* infoOuter = new QVBoxLayout(f.patientInfoWidget);
    infoOuter->setObjectName(QStringLiteral("patientInfoOuterLayout"));
    infoOuter->setSpacing(0);
    infoOuter->setContentsMargins(0, 0, 0, 0);
    // Two header pages share this row: the patient's data with the actions, and the quick-capture
    // bar for captures without a patient. The first page added becomes the current one, so the
    // patient page shows until the stack is switched.
    f.patientInfoStack = new QStackedWidget(f.patientInfoWidget);
    f.patientInfoStack->setObjectName(QStringLiteral("patientInfoStack"));
    infoOuter->addWidget(f.patientInfoStack);

    f.assignedPatientPage = new QWidget(f.patientInfoStack);
    f.assignedPatientPage->setObjectName(QStringLiteral("assignedPatientPage"));
    auto* headerLayout = new QHBoxLayout(f.assignedPatientPage);
    headerLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    headerLayout->setSpacing(0);
    // The 90 px on the left equal the fixed width of the navigation column. Top and bottom margins
    // leave 50 - 20 = 30 px, just the minimum height of the action slots.
    headerLayout->setContentsMargins(90, 10, 0, 10);
    f.nameWidget = new QWidget(f.assignedPatientPage);
    f.nameWidget->setObjectName(QStringLiteral("nameWidget"));
    auto* fields = new QHBoxLayout(f.nameWidget);
    fields->setObjectName(QStringLiteral("patientFieldsLayout"));
    // A long value ("Not Specified") fills its field; the gap keeps it off
    // the next field's title.
    fields->setSpacing(16);
    // The header row is 50 px high and its own margins take 20 of them; the
    // style's default margins here would leave the 18 px bold text about
    // 12 px and cut it at the bottom.
    fields->setContentsMargins(0, 0, 0, 0);
    auto* nameField = new QWidget(f.nameWidget);
    nameField->setObjectName(QStringLiteral("nameFieldWidget"));
    auto* nameLayout = new QHBoxLayout(nameField);
    nameLayout->setSpacing(0);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    f.labelName = new ClinicEditableLabel(nameField);
    f.labelName->setObjectName(QStringLiteral("labelName"));
    // The same font and colour for the QLabel and the QLineEdit, so the name keeps its look
    // whichever of the two shows it.
    f.labelName->setStyleSheet(QStringLiteral(
        "QLabel{\nfont-size: 18px;\ncolor: #333333;\nfont-weight: bold;\nborder: none;\nbackground: transparent;\n}\n\n"
        "QLineEdit{\nfont-size: 18px;\ncolor: #333333;\nfont-weight: bold;\nborder: none;\nbackground: transparent;\n}"));
    nameLayout->addWidget(f.labelName);
    // Stretch 1 on each of the four fields shares the spare width among them in equal parts.
    fields->addWidget(nameField, 1);
    fields->addWidget(makeField(f.nameWidget, "ageFieldWidget", f.ageTitle, f.labelAge, "ageTitle", "labelAge"), 1);
    fields->addWidget(
        makeField(f.nameWidget, "genderFieldWidget", f.genderTitle, f.labelGender, "genderTitle", "labelGender"), 1);
    fields->addWidget(makeField(f.nameWidget, "idFieldWidget", f.idTitle, f.labelId, "idTitle", "labelId"), 1);
    headerLayout->addWidget(f.nameWidget);

    f.patientActionsWidget = new QWidget(f.assignedPatientPage);
    f.patientActionsWidget->setObjectName(QStringLiteral("patientActionsWidget"));
    // Room for four slots of 53 px: 4 * 53 = 212. This holds only until alignHeaderActions sets a
    // fixed width.
    f.patientActionsWidget->setMinimumSize(212, 30);
    auto* actions = new QHBoxLayout(f.patientActionsWidget);
    f.btnEducation = makeButton(f.patientActionsWidget, "btnEducation", 53, 30,
                                QStringLiteral("QPushButton{\nborder-image: url(:/images/pe/icon_pe_entry.png);\n"
                                               "background: transparent;\npadding: 0;\n}"));
    f.btnPatientScreen = makeButton(
        f.patientActionsWidget, "btnPatientScreen", 27, 24,
        QStringLiteral("QPushButton{\nborder-image: url(:/images/patientscreen/icon_patient_screen.png);\n"
                       "background: transparent;\npadding: 0;\n}"));
    f.btnEditPatient = makeButton(f.patientActionsWidget, "btnEditPatient", 24, 24,
                                  QStringLiteral("QPushButton{\nborder-image: url(:/images/icon_patient_edit.png);\n"
                                                 "background: transparent;\n}"));
    f.btnShared = makeButton(f.patientActionsWidget, "btnShared", 24, 24,
                             QStringLiteral("QPushButton{\nborder-image: url(:/images/icon_share_to.png);\n}\n\n"
                                            "QPushButton::checked{\nborder-image: url(:/images/icon_share_to_checked.png);\n}\n\n"
                                            "QPushButton::disabled{\nborder-image: url(:/images/icon_share_from.png);\n}"));
    // Without this the button could never be checked and the ::checked image in its style would
    // not appear.
    f.btnShared->setCheckable(true);
    f.educationActionSlot = makeSlot(f.patientActionsWidget, "educationActionSlot", f.btnEducation, false);
    f.patientScreenActionSlot = makeSlot(f.patientActionsWidget, "patientScreenActionSlot", f.btnPatientScreen, false);
    f.editActionSlot = makeSlot(f.patientActionsWidget, "editActionSlot", f.btnEditPatient, true);
    f.shareActionSlot = makeSlot(f.patientActionsWidget, "shareActionSlot", f.btnShared, true);
    actions->addWidget(f.educationActionSlot);
    actions->addWidget(f.patientScreenActionSlot);
    actions->addWidget(f.editActionSlot);
    actions->addWidget(f.shareActionSlot);
    headerLayout->addWidget(f.patientActionsWidget);
    f.patientInfoStack->addWidget(f.assignedPatientPage);

    f.unassignedPatientPage = new QWidget(f.patientInfoStack);
    f.unassignedPatientPage->setObjectName(QStringLiteral("unassignedPatientPage"));
    auto* quickBar = new QHBoxLayout(f.unassignedPatientPage);
    quickBar->setObjectName(QStringLiteral("quickCaptureBarLayout"));
    quickBar->setSpacing(0);
    quickBar->setContentsMargins(90, 0, 224, 0);
    f.btnQuickSaveExisting = new QPushButton(f.unassignedPatientPage);
    f.btnQuickSaveExisting->setObjectName(QStringLiteral("btnQuickSaveExisting"));
    f.btnQuickSaveExisting->setMinimumHeight(32);
    f.btnQuickSaveExisting->setStyleSheet(quickButtonStyle(true));
    f.btnQuickSaveNew = new QPushButton(f.unassignedPatientPage);
    f.btnQuickSaveNew->setObjectName(QStringLiteral("btnQuickSaveNew"));
    f.btnQuickSaveNew->setMinimumHeight(34);
    f.btnQuickSaveNew->setStyleSheet(quickButtonStyle(false));
    f.btnQuickDiscard = new QPushButton(f.unassignedPatientPage);
    f.btnQuickDiscard->setObjectName(QStringLiteral("btnQuickDiscard"));
    f.btnQuickDiscard->setMinimumHeight(34);
    f.btnQuickDiscard->setStyleSheet(quickButtonStyle(false));
    quickBar->addWidget(f.btnQuickSaveExisting);
    // The two expanding spacers take equal shares of the free width, which puts the buttons at the
    // left, in the middle and at the right of the bar.
    quickBar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    quickBar->addWidget(f.btnQuickSaveNew);
    quickBar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    quickBar->addWidget(f.btnQuickDiscard);
    f.patientInfoStack->addWidget(f.unassignedPatientPage);
    f.verticalLayout->addWidget(f.patientInfoWidget);

    auto* contentRow = new QWidget(this);
    contentRow->setObjectName(QStringLiteral("clinicContentRow"));
    f.clinicContentRow = contentRow;
    auto* rowLayout = new QHBoxLayout(contentRow);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    rowLayout->setSpacing(0);
    f.nav = new QWidget(contentRow);
    f.nav->setObjectName(QStringLiteral("nav"));
    f.nav->setFixedWidth(90);
    f.nav->setStyleSheet(QStringLiteral("#nav{\n\tbackground: #F5F5F5;\n}"));
    f.verticalLayout_2 = new QVBoxLayout(f.nav);
    f.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    // Starting values only: updateNavSpacing replaces both the spacing and the margins once it
    // runs.
    f.verticalLayout_2->setSpacing(50);
    f.verticalLayout_2->setContentsMargins(0, 25, 0, 0);
    struct NavButton
    {
        // Address of the ClinicViewUi field that receives the button, so the loop can fill a
        // different field for each row.
        QPushButton** slot;
        const char* name;
        int w;
        int h;
        const char* icon;
    };
    // The order of the rows is the order of the buttons from top to bottom. The icon is a base
    // name for three image files; a new row needs all three among the resources.
    const NavButton navButtons[] = {
        {&f.btnNavRefresh, "btnNavRefresh", 40, 40, "icon_refresh"},
        {&f.btnNavNimbrel, "btnNavNimbrel", 59, 42, "icon_nimbrel"},
        {&f.btnNavAddExam, "btnNavAddExam", 40, 38, "icon_add_file"},
        {&f.btnNavExamList, "btnNavExamList", 40, 40, "icon_exam_list"},
        {&f.btnNavTextDiagnosis, "btnNavTextDiagnosis", 40, 40, "icon_text_diagnosis"},
        {&f.btnNavVoiceDiagnosis, "btnNavVoiceDiagnosis", 40, 40, "icon_voice_diagnosis"},
        {&f.btnNavTbut, "btnNavTbut", 34, 32, "icon_curve"},
        {&f.btnNavPrint, "btnNavPrint", 34, 33, "icon_print"},
        {&f.btnNavFavorite, "btnNavFavorite", 34, 30, "icon_favorite"},
    };
    for (const NavButton& entry : navButtons) {
        QPushButton* button =
            makeButton(f.nav, entry.name, entry.w, entry.h, QStringLiteral("QPushButton {\n\tborder: none;\n\tbackground: transparent;\n}"));
        // Needed for the On state of the icon: a button that cannot be checked would never show
        // its "_checked" picture.
        button->setCheckable(true);
        // For btnNavPrint this gives ":/images/clinic/icon_print", to which ".png", "_checked.png"
        // and "_disable.png" are added for the three states.
        const QString base = QStringLiteral(":/images/clinic/") + QLatin1String(entry.icon);
        QIcon icon;
        icon.addFile(base + QStringLiteral(".png"), QSize(), QIcon::Normal, QIcon::Off);
        icon.addFile(base + QStringLiteral("_checked.png"), QSize(), QIcon::Normal, QIcon::On);
        icon.addFile(base + QStringLiteral("_disable.png"), QSize(), QIcon::Disabled, QIcon::Off);
        button->setIcon(icon);
        button->setIconSize(QSize(entry.w, entry.h));
        // The buttons are between 34 and 59 px wide; centring each one keeps their middles on one
        // line in the column.
        f.verticalLayout_2->addWidget(button, 0, Qt::AlignHCenter);
        *entry.slot = button;
    }
    rowLayout->addWidget(f.nav);
    // Left empty here; it takes the width that the fixed navigation column leaves over.
    f.contentStackedWidget = new QStackedWidget(contentRow);
    f.contentStackedWidget->setObjectName(QStringLiteral("contentStackedWidget"));
    rowLayout->addWidget(f.contentStackedWidget);
    f.verticalLayout->addWidget(contentRow);

    f.bottomWidget = new QWidget(this);
    f.bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
    f.bottomWidget->setFixedHeight(50);
    f.bottomWidget->setStyleSheet(QStringLiteral("#bottomWidget{\n\tbackground : #DDDDDD;\n}"));
    f.horizontalLayout_3 = new QHBoxLayout(f.bottomWidget);
    f.horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    f.horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    f.educationHintLabel = new QLabel(f.bottomWidget);
    f.educationHintLabel->setObjectName(QStringLiteral("educationHintLabel"));
    f.educationHintLabel->setWordWrap(true);
    f.educationHintLabel->setAlignment(Qt::AlignCenter);
    f.educationHintLabel->setStyleSheet(QStringLiteral("color: #333333;\nfont-size: 14px;\nbackground: transparent;"));
    // An explicit hide() lasts when the view itself is shown, so the hint stays out of sight until
    // something shows it.
    f.educationHintLabel->hide();
    f.horizontalLayout_3->addWidget(f.educationHintLabel);
    f.verticalLayout->addWidget(f.bottomWidget);

    // Comes last because retranslateUi writes to widgets from all three rows and checks none of
    // them for null.
    retranslateUi();
}

// Sets the translated texts of the form. It only overwrites, so it can run again after each
// language change, but not before setupUi has created the widgets.
void ClinicView::retranslateUi()
{
    ClinicViewUi& f = *ui;
    setWindowTitle(tr("Form"));
    f.ageTitle->setText(tr("Age"));
    f.genderTitle->setText(tr("Gender"));
    f.idTitle->setText(tr("ID"));
    // The placeholders only until the header shows a patient; after that a
    // language change writes the patient's own values again.
    if (parts.patientHeader) {
        parts.patientHeader->retranslate();
    } else {
        f.labelAge->setText(tr("0"));
        f.labelGender->setText(tr("Male"));
        f.labelId->setText(tr("112456"));
    }
    f.btnEducation->setToolTip(tr("Patient education"));
    f.btnPatientScreen->setToolTip(tr("Patient screen"));
    f.btnEditPatient->setToolTip(tr("Edit patient"));
    f.btnQuickSaveExisting->setText(tr("Save to existing patient"));
    f.btnQuickSaveNew->setText(tr("Save to new patient"));
    f.btnQuickDiscard->setText(tr("Discard"));
    // The navigation buttons get an icon and no text, so the tool tip is where the user can read
    // what each one does.
    f.btnNavRefresh->setToolTip(tr("Refresh"));
    f.btnNavNimbrel->setToolTip(tr("Nimbrel"));
    f.btnNavAddExam->setToolTip(tr("New examination"));
    f.btnNavExamList->setToolTip(tr("Exam list"));
    f.btnNavTextDiagnosis->setToolTip(tr("Text diagnosis"));
    f.btnNavVoiceDiagnosis->setToolTip(tr("Voice diagnosis"));
    f.btnNavTbut->setToolTip(tr("TBUT progression"));
    f.btnNavPrint->setToolTip(tr("Print"));
    f.btnNavFavorite->setToolTip(tr("Favorite"));
    f.educationHintLabel->setText(
        tr("Use the arrow keys: ← or ↑ for the previous page, → or ↓ for the next page."));
    // The patient-screen state sets its own tool tip over the placeholder.
    if (parts.presentationCoordinator || patientScreenHost)
        updatePatientScreenButton();
}

// Spreads the navigation buttons that are not hidden evenly over the column's height. Its result
// depends on that height and on which buttons are hidden, so it has to run again when either
// changes.
void ClinicView::updateNavSpacing()
{
    int sum = 0;
    int count = 0;
    for (QPushButton* button : ui->navButtons()) {
        // isHidden() is true only for a button hidden itself. isVisible() would also be false for
        // every button while the view is off screen, and the count would come out as 0.
        if (button->isHidden())
            continue;
        sum += button->height();
        ++count;
    }
    const int h = ui->nav->contentsRect().height();
    // The top margin is 12 px from a height of 24 upwards and half the height below that, never
    // negative: a height of 10 gives 5.
    ui->verticalLayout_2->setContentsMargins(0, std::min(std::max(h / 2, 0), 12), 0, 12);
    ui->verticalLayout_2->setAlignment(Qt::AlignTop);
    // The 24 are the two 12 px margins. With all nine buttons (335 px together) and a height of
    // 800, the gap is (800 - 335 - 24) / 8 = 55, and the pixel left over stays at the bottom
    // through AlignTop. A column too short gives 0 instead of a negative gap, and fewer than two
    // buttons avoid a division by zero.
    const int spacing = count >= 2 ? std::max((h - sum - 24) / (count - 1), 0) : 0;
    ui->verticalLayout_2->setSpacing(spacing);
}

// Lines up the header's four action slots with the buttons of the exam strip on the current page:
// patient screen above select-all, share above delete, edit halfway between, and education one
// step further left. Whenever the strip or its buttons cannot be found it returns early and leaves
// the last positions as they are.
void ClinicView::alignHeaderActions()
{
    QWidget* host = currentPage() == ClinicExamPage ? parts.examStripHost.data() : parts.captureStripHost.data();
    if (!host)
        return;
    // The strip host may be the list itself or may contain it, so both are tried.
    CommonExamList* list = qobject_cast<CommonExamList*>(host);
    if (!list)
        list = host->findChild<CommonExamList*>();
    if (!list || list->width() <= 0)
        return;
    // Found by object name: if either button is renamed in the list, the alignment stops without
    // any message.
    QWidget* selectAll = list->findChild<QWidget*>(QStringLiteral("btnSelectAll"));
    QWidget* deleteButton = list->findChild<QWidget*>(QStringLiteral("btnDelete"));
    if (!selectAll || !deleteButton)
        return;
    // Centre of the button in the host's coordinates. mapTo needs the host to be an ancestor of
    // the button, which holds because the list is the host or lies inside it.
    const int left = selectAll->mapTo(host, QPoint(selectAll->width() / 2, 0)).x();
    const int right = deleteButton->mapTo(host, QPoint(deleteButton->width() / 2, 0)).x();
    const int half = (right - left) / 2;
    // Assumes that the header's actions and the host end at the same right edge. With host width
    // 300, left 100 and right 220, half is 60 and width 60 + 300 - 100 + 26 = 286, so the widget
    // starts at host x 14. The 26 is half a 53 px slot, rounded down, so the first slot begins at
    // the widget's edge.
    const int width = half + host->width() - left + 26;
    // Done before the slots are moved, since a resize makes the widget's layout place them anew.
    ui->patientActionsWidget->setFixedWidth(std::max(width, 0));
    QWidget* const actionSlots[] = {ui->educationActionSlot, ui->patientScreenActionSlot, ui->editActionSlot,
                              ui->shareActionSlot};
    for (int i = 0; i < 4; ++i) {
        // In the same example the centres are 26, 86, 146 and 206, which is 40, 100, 160 and 220
        // in the host: the second is on left, the fourth on right. An odd distance between the two
        // loses one pixel at the fourth.
        const int centre = 26 + i * half;
        // The slots also belong to a layout, which puts them back in its own places whenever it
        // runs; these positions therefore hold only until the next layout pass.
        actionSlots[i]->move(centre - actionSlots[i]->width() / 2, 0);
    }
    // The media tools get the same measures, in the host's coordinates, so that they follow the
    // same two buttons as the header.
    if (parts.mediaToolHost)
        parts.mediaToolHost->alignSharedActions(host->width(), left, right);
}
