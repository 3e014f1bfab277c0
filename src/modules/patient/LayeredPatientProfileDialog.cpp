/*
 * Builds the patient form and moves one patient through it: setPatient keeps a copy and fills the
 * fields, collectPatient lays the fields' values over that copy, and Save hands the result out
 * through submitRequested. The helpers for gender and birth date serve both directions, so what is
 * compared for a conflict is what the form would save. When the stored patient changed meanwhile,
 * editConflicts finds the disputed fields, resolveEdit merges them by the choices made, and rebase
 * puts a new base patient under the form. The two merge functions walk the same field table, whose
 * keys tie a conflict to its field.
 */
#include "modules/patient/LayeredPatientProfileDialog.h"

#include "app/CommonLineEdit.h"
#include "app/DialogTitleBar.h"
#include "app/utils/Clock.h"
#include "modules/patient/BirthDateEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Used both to read and to write a birth date, so a date the form accepts comes back as the same
// text.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The selectors match the object names given while the form is built; renaming a widget there
// without changing its rule here drops its styling.
const char kStyleSheet[] = R"(
#rootView { background: #F5F5F5; border: 1px solid #cccccc; border-radius: 10px; }
#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }
#titleLabel { color: white; font-weight: bold; font-size: 14px; padding-top: 10px; }
#btnClose { background: transparent; border: none; }
#btnClose:hover { background: rgba(0, 0, 0, 0.3); }
#rootView QLabel#fieldLabel, #commentLabel { color: #333333; font-size: 13px; font-family: "Source Han Sans CN"; }
#idLineEdit, #firstNameLineEdit, #lastNameLineEdit {
    padding: 8px; background: transparent; border: none; border-bottom: 1px solid black; }
#idLineEdit:focus, #firstNameLineEdit:focus, #lastNameLineEdit:focus { border-bottom: 1px solid #3185C7; }
#genderComboBox { border: 1px solid black; border-radius: 4px; background: white; padding-left: 8px;
    selection-background-color: #3185C7; selection-color: white; }
#genderComboBox::drop-down { width: 20px; border: none; }
#commentTextEdit { border: 1px solid black; border-radius: 4px; background: white; padding: 8px; }
#saveButton { background: #3498db; color: white; font-weight: bold; font-size: 16px; border-radius: 15px;
    padding: 8px 20px; }
#saveButton:hover { background: #2980b9; }
#saveButton:disabled { background: #9ccbea; }
)";

// Accepts 1900-01-01 up to and including today; 1899-12-31 and tomorrow are refused. An invalid
// date fails first, before its year is looked at.
bool inRange(const QDate& date)
{
    return date.isValid() && date.year() >= 1900 && date <= utils::Clock::today();
}

// The gender box's entry for a stored gender, and the gender each entry saves.
int genderIndex(const QString& gender)
{
    // Case does not matter: "Female" and "FEMALE" both give 1. Empty or unknown text falls through
    // to 0, the "Not Specified" entry.
    const QString lower = gender.toLower();
    if (lower == QLatin1String("female"))
        return 1;
    if (lower == QLatin1String("male"))
        return 2;
    return 0;
}

// The reverse of genderIndex for 1 and 2. Everything else saves "other", including -1, which a
// combo box reports when nothing is selected. An empty stored gender therefore becomes index 0 and
// is saved as "other".
QString genderOfIndex(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("female");
    case 2:
        return QStringLiteral("male");
    default:
        return QStringLiteral("other");
    }
}

// The birth date as the form shows it and saves it unchanged: empty when it
// is no date the form takes.
QString formBirthDate(const QString& birthDate)
{
    // Text that is no real date, such as "2024-02-30", parses to an invalid date and ends as an
    // empty string, just like a date out of range.
    const QDate born = QDate::fromString(birthDate, kDateFormat);
    return inRange(born) ? born.toString(kDateFormat) : QString();
}

// One field of the form: its value as the form would save it, and how a
// value is put into a patient.
struct FormField
{
    // Identifies the field in an EditConflict; resolveEdit finds the user's choice by it, so each
    // key must be unique in the table.
    const char* key;
    QString label;
    QString (*value)(const PatientEntity&);
    void (*set)(PatientEntity&, const QString&);
    // Free text can hold two versions one after the other, so this decides whether a conflict
    // offers to keep both.
    bool freeText;
};

// Built on each call rather than once, so the labels are translated in the language active at that
// moment. A field added to the form needs an entry here, or a change to it is neither detected as
// a conflict nor carried over by resolveEdit.
QList<FormField> formFields()
{
    return {
        {"externalId", LayeredPatientProfileDialog::tr("Patient ID"),
         [](const PatientEntity& p) { return p.externalId(); },
         [](PatientEntity& p, const QString& v) { p.setExternalId(v); }, false},
        {"firstName", LayeredPatientProfileDialog::tr("First name"),
         [](const PatientEntity& p) { return p.firstName(); },
         [](PatientEntity& p, const QString& v) { p.setFirstName(v); }, false},
        {"lastName", LayeredPatientProfileDialog::tr("Last name"), [](const PatientEntity& p) { return p.lastName(); },
         [](PatientEntity& p, const QString& v) { p.setLastName(v); }, false},
        {"birthDate", LayeredPatientProfileDialog::tr("Birth date"),
         [](const PatientEntity& p) { return formBirthDate(p.birthDate()); },
         [](PatientEntity& p, const QString& v) { p.setBirthDate(v); }, false},
        {"gender", LayeredPatientProfileDialog::tr("Gender"),
         [](const PatientEntity& p) { return genderOfIndex(genderIndex(p.gender())); },
         [](PatientEntity& p, const QString& v) { p.setGender(v); }, false},
        {"notes", LayeredPatientProfileDialog::tr("Note"), [](const PatientEntity& p) { return p.notes(); },
         [](PatientEntity& p, const QString& v) { p.setNotes(v); }, true},
    };
}

// Goes through genderIndex, so a conflict shows the same text that the gender box shows for that
// stored value.
QString shownGender(const QString& gender)
{
    switch (genderIndex(gender)) {
    case 1:
        return LayeredPatientProfileDialog::tr("Female");
    case 2:
        return LayeredPatientProfileDialog::tr("Male");
    default:
        return LayeredPatientProfileDialog::tr("Not Specified");
    }
}

// An exact label stays 180 pixels wide; the other kind may grow for a longer translation. With the
// row's margin of 22 and spacing of 5, an input after an exact label starts at 22 + 180 + 5 = 207
// pixels.
QLabel* fieldLabel(const QString& text, QWidget* parent, bool exact)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("fieldLabel"));
    if (exact)
        label->setFixedWidth(180);
    else
        label->setMinimumWidth(180);
    return label;
}

// The name becomes the object name by which the style sheet finds the field.
CommonLineEdit* textField(const char* name, int maxLength, const QString& placeholder, QWidget* parent)
{
    auto* field = new CommonLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(maxLength);
    field->setPlaceholderText(placeholder);
    field->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return field;
}

// Puts label and field into a container of their own, which then owns both. With stretch set,
// empty space at the end takes the spare width and the field keeps its own size; without it the
// field itself widens.
QWidget* fieldRow(const char* name, QLabel* label, QWidget* field, bool stretch, QWidget* parent)
{
    auto* container = new QWidget(parent);
    container->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(22, 0, 22, 0);
    row->setSpacing(5);
    label->setParent(container);
    field->setParent(container);
    row->addWidget(label);
    row->addWidget(field, stretch ? 0 : 1);
    if (stretch)
        row->addStretch(1);
    return container;
}

}  // namespace

// buildUi has to run first, because the lines after it use the widgets it creates. The form starts
// without a birth date until setPatient supplies one.
LayeredPatientProfileDialog::LayeredPatientProfileDialog(QWidget* parent)
    : AppDialog(parent)
    , m_ui(new Ui)
{
    buildUi();
    setMovable(true);
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 100));
    m_ui->birthDateLineEdit->clearDate();
    m_ui->commentTextEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    // Pasted formatting is dropped, which fits the notes being loaded and saved as plain text.
    m_ui->commentTextEdit->setAcceptRichText(false);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &LayeredPatientProfileDialog::onSaveButtonClicked);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QWidget::close);
}

// Frees only the struct of pointers; the widgets belong to their Qt parents and go with the
// dialog.
LayeredPatientProfileDialog::~LayeredPatientProfileDialog()
{
    delete m_ui;
}

// Creates the widgets from top to bottom and stores those needed later in m_ui. Their values are
// filled in elsewhere.
void LayeredPatientProfileDialog::buildUi()
{
    setWindowTitle(tr("Patient Profile"));
    resize(500, 457);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_ui->rootView = new QWidget(this);
    m_ui->rootView->setObjectName(QStringLiteral("rootView"));
    // Lets a plain QWidget paint the background, border and rounded corners that the style sheet
    // gives it.
    m_ui->rootView->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(m_ui->rootView);
    auto* root = new QVBoxLayout(m_ui->rootView);
    root->setContentsMargins(0, 0, 0, 10);
    root->setSpacing(10);

    DialogTitleBarOptions titleOptions;
    titleOptions.height = DialogTitleBarOptions::Height::Free;
    titleOptions.margins = QMargins(10, 0, 0, 0);
    titleOptions.spacing = -1;  // the style's spacing
    titleOptions.titleTakesWidth = true;
    const DialogTitleBar titleBar = createDialogTitleBar(m_ui->rootView, tr("Patient Profile"), titleOptions);
    m_ui->titleWidget = titleBar.bar;
    m_ui->titleLabel = titleBar.title;
    m_ui->btnClose = titleBar.close;
    m_ui->btnClose->setFocusPolicy(Qt::NoFocus);
    root->addWidget(m_ui->titleWidget);

    QWidget* parent = m_ui->rootView;
    m_ui->idLineEdit = textField("idLineEdit", 30, tr("Enter patient ID"), parent);
    m_ui->idLineEdit->setCursor(Qt::IBeamCursor);
    m_ui->firstNameLineEdit = textField("firstNameLineEdit", 100, tr("Enter first name"), parent);
    m_ui->lastNameLineEdit = textField("lastNameLineEdit", 100, tr("Enter last name"), parent);
    m_ui->birthDateLineEdit = new BirthDateEdit(parent);
    m_ui->birthDateLineEdit->setObjectName(QStringLiteral("birthDateLineEdit"));
    m_ui->birthDateLineEdit->setMinimumSize(160, 22);
    m_ui->genderComboBox = new QComboBox(parent);
    m_ui->genderComboBox->setObjectName(QStringLiteral("genderComboBox"));
    // The order is a contract with genderIndex and genderOfIndex: 0 not specified, 1 female, 2
    // male. Reordering the entries would save the wrong gender.
    m_ui->genderComboBox->addItems({tr("Not Specified"), tr("Female"), tr("Male")});
    m_ui->genderComboBox->setMinimumSize(160, 22);
    m_ui->genderComboBox->setCursor(Qt::PointingHandCursor);

    root->addWidget(fieldRow("idContainer", fieldLabel(tr("*ID"), parent, false), m_ui->idLineEdit, false, parent));
    root->addWidget(fieldRow("firstNameContainer", fieldLabel(tr("First name"), parent, false),
                             m_ui->firstNameLineEdit, false, parent));
    root->addWidget(fieldRow("lastNameContainer", fieldLabel(tr("Last name"), parent, false),
                             m_ui->lastNameLineEdit, false, parent));
    root->addWidget(fieldRow("birthDateContainer", fieldLabel(tr("Birth date"), parent, true),
                             m_ui->birthDateLineEdit, true, parent));
    root->addWidget(fieldRow("genderContainer", fieldLabel(tr("Gender"), parent, true), m_ui->genderComboBox, true,
                             parent));

    auto* commentContainer = new QWidget(parent);
    commentContainer->setObjectName(QStringLiteral("commentContainer"));
    auto* commentColumn = new QVBoxLayout(commentContainer);
    commentColumn->setContentsMargins(22, 0, 22, 0);
    commentColumn->setSpacing(10);
    auto* commentLabel = new QLabel(tr("Note"), commentContainer);
    commentLabel->setObjectName(QStringLiteral("commentLabel"));
    m_ui->commentTextEdit = new QTextEdit(commentContainer);
    m_ui->commentTextEdit->setObjectName(QStringLiteral("commentTextEdit"));
    m_ui->commentTextEdit->setPlaceholderText(tr("Enter additional information"));
    m_ui->commentTextEdit->setMinimumHeight(60);
    commentColumn->addWidget(commentLabel);
    commentColumn->addWidget(m_ui->commentTextEdit, 1);
    // The only row with a stretch factor, so extra dialog height goes to the note.
    root->addWidget(commentContainer, 1);

    auto* saveRow = new QHBoxLayout;
    saveRow->setContentsMargins(0, 0, 22, 0);
    saveRow->addStretch(1);
    m_ui->saveButton = new QPushButton(tr("Save"), parent);
    m_ui->saveButton->setObjectName(QStringLiteral("saveButton"));
    m_ui->saveButton->setMinimumSize(100, 30);
    m_ui->saveButton->setCursor(Qt::PointingHandCursor);
    // Clicking Save leaves the keyboard focus in the field being edited, and Tab skips the button.
    m_ui->saveButton->setFocusPolicy(Qt::NoFocus);
    saveRow->addWidget(m_ui->saveButton);
    root->addLayout(saveRow);

    setStyleSheet(QString::fromLatin1(kStyleSheet));
}

// Keeps the whole patient, not just the shown fields, as the base for collectPatient. A birth date
// the form does not take clears the date field, so nothing is left over from a patient shown
// before.
void LayeredPatientProfileDialog::setPatient(const PatientEntity& patient)
{
    m_patient = patient;
    m_ui->firstNameLineEdit->setText(patient.firstName());
    m_ui->lastNameLineEdit->setText(patient.lastName());
    m_ui->idLineEdit->setText(patient.externalId());
    m_ui->genderComboBox->setCurrentIndex(genderIndex(patient.gender()));
    const QString born = formBirthDate(patient.birthDate());
    if (!born.isEmpty())
        m_ui->birthDateLineEdit->setDate(QDate::fromString(born, kDateFormat));
    else
        m_ui->birthDateLineEdit->clearDate();
    m_ui->commentTextEdit->setPlainText(patient.notes());
}

void LayeredPatientProfileDialog::setDialogTitle(const QString& title)
{
    m_ui->titleLabel->setText(title);
    setWindowTitle(title);
}

// Starts from the kept patient so that its id and the other properties without a field survive.
// Texts are taken as typed; no trimming or validation happens here.
PatientEntity LayeredPatientProfileDialog::collectPatient() const
{
    PatientEntity patient = m_patient;
    patient.setFirstName(m_ui->firstNameLineEdit->text());
    patient.setLastName(m_ui->lastNameLineEdit->text());
    patient.setExternalId(m_ui->idLineEdit->text());
    const QDate born = m_ui->birthDateLineEdit->date();
    // Applies the same range as loading does, so a missing or out-of-range date is saved as empty
    // text.
    patient.setBirthDate(inRange(born) ? born.toString(kDateFormat) : QString());
    patient.setGender(genderOfIndex(m_ui->genderComboBox->currentIndex()));
    patient.setNotes(m_ui->commentTextEdit->toPlainText());
    return patient;
}

// The order matters: setPatient also makes `shown` the base, and the second line replaces that
// with `stored`. The next comparison then starts from what is stored, while the fields keep
// showing the user's values.
void LayeredPatientProfileDialog::rebase(const PatientEntity& stored, const PatientEntity& shown)
{
    setPatient(shown);
    m_patient = stored;
}

QList<EditConflict> LayeredPatientProfileDialog::editConflicts(const PatientEntity& opened,
                                                               const PatientEntity& stored,
                                                               const PatientEntity& edited)
{
    QList<EditConflict> conflicts;
    for (const FormField& field : formFields()) {
        const QString theirs = field.value(stored);
        const QString mine = field.value(edited);
        // No conflict if the stored value is unchanged since opening, or if both sides ended up
        // the same. With "Ann" opened and "Anna" stored, an edited "Anne" is a conflict, and so is
        // an untouched "Ann", since saving it would undo the stored change.
        if (theirs == field.value(opened) || theirs == mine)
            continue;
        EditConflict conflict;
        conflict.key = QLatin1String(field.key);
        conflict.label = field.label;
        // Gender is compared by its saved code and translated only for display.
        const bool gender = conflict.key == QLatin1String("gender");
        conflict.theirs = gender ? shownGender(theirs) : theirs;
        conflict.mine = gender ? shownGender(mine) : mine;
        conflict.canKeepBoth = field.freeText;
        conflicts.append(conflict);
    }
    return conflicts;
}

PatientEntity LayeredPatientProfileDialog::resolveEdit(const PatientEntity& stored, const PatientEntity& edited,
                                                       const QList<EditConflict>& conflicts,
                                                       const QList<EditConflictDialog::Choice>& choices)
{
    PatientEntity resolved = stored;
    for (const FormField& field : formFields()) {
        const QString key = QLatin1String(field.key);
        // The default for a field without a conflict and for a conflict that has no matching
        // choice, as when `choices` is the shorter list.
        EditConflictDialog::Choice choice = EditConflictDialog::KeepMine;
        for (qsizetype i = 0; i < conflicts.size() && i < choices.size(); ++i) {
            if (conflicts.at(i).key == key)
                choice = choices.at(i);
        }
        // `resolved` began as a copy of the stored patient, so taking the stored value means
        // leaving the field alone.
        if (choice == EditConflictDialog::TakeTheirs)
            continue;
        const QString mine = field.value(edited);
        field.set(resolved, choice == EditConflictDialog::KeepBoth
                                ? EditConflictDialog::keptBoth(field.value(stored), mine)
                                : mine);
    }
    return resolved;
}

// Sets the flag and the button together, so the two cannot disagree.
void LayeredPatientProfileDialog::setSubmitPending(bool pending)
{
    m_submitPending = pending;
    m_ui->saveButton->setEnabled(!pending);
}

void LayeredPatientProfileDialog::onSaveButtonClicked()
{
    // The slot is public and can be called without the button, so disabling the button alone would
    // not stop a second submit.
    if (m_submitPending)
        return;
    // Pending before the request goes out: an owner that refuses at once
    // ends it again inside the emit.
    setSubmitPending(true);
    emit submitRequested(collectPatient());
}
