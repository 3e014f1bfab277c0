// The patient form on its own: how a stored patient fills it, what Save
// hands over (properties the form does not show pass through, typed text is
// not trimmed), the field limits, and that one click submits once until the
// owner ends the submit. "Today" is fixed at 15 June 2024.
#include "modules/patient/LayeredPatientProfileDialog.h"

#include "modules/patient/BirthDateEdit.h"
#include "support/ManualClock.h"
#include "support/RenderedContrast.h"
#include "support/TestMain.h"

#include "DialogParts.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

using tessara::test::ManualClock;

namespace {

// The baseline record most tests start from. First name, last name, external ID, gender, birth
// date and notes have a widget in the form; the record ID, creator, creator ID, sharing flag and
// last activity do not, and editKeepsWhatTheFormDoesNotShow checks that those come through a save.
// Other tests compare against these literals (42, "doctor", "dry eye", "female" for row 1), so a
// change here has to be followed there.
PatientEntity storedPatient()
{
    PatientEntity patient;
    patient.setId(QStringLiteral("local-1"));
    patient.setExternalId(QStringLiteral("P-100"));
    patient.setFirstName(QStringLiteral("Ada"));
    patient.setLastName(QStringLiteral("Lovelace"));
    patient.setGender(QStringLiteral("female"));
    patient.setBirthDate(QStringLiteral("1985-07-14"));
    patient.setNotes(QStringLiteral("dry eye"));
    patient.setCreatedBy(QStringLiteral("doctor"));
    patient.setCreatedById(42);
    patient.setIsShared(true);
    patient.setLastActivityAt(QStringLiteral("2024-06-01 09:00:00"));
    return patient;
}

}  // namespace

// Qt Test runs init before and cleanup after each test slot, and for a data-driven slot once per
// row, so a row never sees the dialog of the row before it. A slot ending in _data only supplies
// the rows for the slot of the same name.
class TestPatientProfileDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // A guarded pointer because the dialog can delete itself, as titleAndClose shows. It then
    // turns null, and the delete in cleanup does nothing instead of freeing the form twice.
    QPointer<LayeredPatientProfileDialog> m_dialog;

    // The form gets no parent, so m_dialog is what keeps hold of it until cleanup. Call this once
    // per test: a second call overwrites the pointer and the first form is no longer deleted.
    LayeredPatientProfileDialog* dialog()
    {
        m_dialog = new LayeredPatientProfileDialog;
        return m_dialog;
    }

private slots:
    // Runs before the test body creates a form, so the form works with 2024-06-15 as today. The
    // "today" and "tomorrow" rows of the birth date test depend on exactly this date.
    void init() { m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2024, 6, 15), QTime(10, 0))); }

    void cleanup()
    {
        // The form goes first, so it never outlives the clock it was created under.
        delete m_dialog;
        m_clock.reset();
    }

    // Save is clicked without a setPatient call and without typing. The form does no checking of
    // its own here: an empty patient is still submitted, with empty names, ID, date and notes. The
    // one value that is not empty is the gender, because row 0, "Not Specified", is saved as
    // "other".
    void newPatientSavedUntouched()
    {
        LayeredPatientProfileDialog* form = dialog();
        QCOMPARE(form->windowTitle(), QString("Patient Profile"));
        QCOMPARE(part<QComboBox>(form, "genderComboBox")->count(), 3);
        QCOMPARE(part<QComboBox>(form, "genderComboBox")->itemText(0), QString("Not Specified"));
        // The spy has to be connected before the click, since it records only signals emitted
        // after it exists.
        QSignalSpy submitted(form, &LayeredPatientProfileDialog::submitRequested);
        part<QPushButton>(form, "saveButton")->click();
        QCOMPARE(submitted.count(), 1);
        // The signal carries the patient as its first argument, and the spy stores it as a
        // QVariant.
        const PatientEntity patient = submitted.last().at(0).value<PatientEntity>();
        QVERIFY(patient.id().isEmpty());
        QVERIFY(patient.externalId().isEmpty());
        QVERIFY(patient.firstName().isEmpty());
        QVERIFY(patient.lastName().isEmpty());
        QVERIFY(patient.birthDate().isEmpty());
        QCOMPARE(patient.gender(), QString("other"));
        QVERIFY(patient.notes().isEmpty());
    }

    // Checks the direction from record to widgets. Gender is compared by row because the box shows
    // a label and not the stored word: "female" is row 1.
    void storedPatientFillsTheForm()
    {
        LayeredPatientProfileDialog* form = dialog();
        form->setPatient(storedPatient());
        QCOMPARE(part<QLineEdit>(form, "idLineEdit")->text(), QString("P-100"));
        QCOMPARE(part<QLineEdit>(form, "firstNameLineEdit")->text(), QString("Ada"));
        QCOMPARE(part<QLineEdit>(form, "lastNameLineEdit")->text(), QString("Lovelace"));
        QCOMPARE(part<BirthDateEdit>(form, "birthDateLineEdit")->text(), QString("1985-07-14"));
        QCOMPARE(part<QComboBox>(form, "genderComboBox")->currentIndex(), 1);
        QCOMPARE(part<QTextEdit>(form, "commentTextEdit")->toPlainText(), QString("dry eye"));
    }

    // The gender is matched without regard to case and written back in lower case: "MALE" selects
    // row 2 and is saved as "male". A value the box does not know, such as "F" or an empty string,
    // selects row 0, so saving replaces it with "other" even if nobody touched the box.
    void genderRoundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("saved");
        QTest::newRow("Male") << "Male" << 2 << "male";
        QTest::newRow("MALE") << "MALE" << 2 << "male";
        QTest::newRow("female") << "female" << 1 << "female";
        QTest::newRow("other") << "other" << 0 << "other";
        QTest::newRow("empty") << "" << 0 << "other";
        QTest::newRow("old letter code") << "F" << 0 << "other";
    }

    // Covers both mappings in one pass: setPatient turns the stored word into a row, and
    // collectPatient turns the row back into a word without needing a click on Save.
    void genderRoundTrip()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        QFETCH(QString, saved);
        PatientEntity patient = storedPatient();
        patient.setGender(stored);
        LayeredPatientProfileDialog* form = dialog();
        form->setPatient(patient);
        QCOMPARE(part<QComboBox>(form, "genderComboBox")->currentIndex(), index);
        QCOMPARE(form->collectPatient().gender(), saved);
    }

    // The stored patient is female, so row 1 is the box's current row and rows 0 and 2 are not.
    // That covers a highlighted row which is also the selected one and highlighted rows which are
    // not.
    void openedGenderBoxShowsItsHighlightedRowReadably_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("Other") << 0;
        QTest::newRow("Female") << 1;
        QTest::newRow("Male") << 2;
    }

    void openedGenderBoxShowsItsHighlightedRowReadably()
    {
        QFETCH(int, row);
        LayeredPatientProfileDialog* form = dialog();
        form->setPatient(storedPatient());
        // The form is shown first, so the contrast is measured on a box that belongs to a visible
        // window.
        form->show();
        auto* box = part<QComboBox>(form, "genderComboBox");
        const double contrast = tessara::test::highlightedRowContrast(box, row);
        // The contrast must be above 3.0, so exactly 3.0 fails. The measured value is printed on
        // failure, as a bare "false" would not tell how far off it is.
        QVERIFY2(contrast > 3.0, qPrintable(QString::number(contrast)));
    }

    // Today itself is allowed and the day after is not; 1899-12-31 is refused as before 1900. A
    // date in another notation, such as "14.07.1985", is treated as no date and is not converted.
    void birthDateOutsideTheRangeIsEmpty_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("saved");
        QTest::newRow("inside") << "1985-07-14" << "1985-07-14";
        QTest::newRow("today") << "2024-06-15" << "2024-06-15";
        QTest::newRow("before 1900") << "1899-12-31" << "";
        QTest::newRow("tomorrow") << "2024-06-16" << "";
        QTest::newRow("unreadable") << "14.07.1985" << "";
        QTest::newRow("empty") << "" << "";
    }

    // The field text and the collected value are held to the same expectation. A stored date the
    // field cannot show is therefore also saved as empty: the old text does not survive behind the
    // blank field.
    void birthDateOutsideTheRangeIsEmpty()
    {
        QFETCH(QString, stored);
        QFETCH(QString, saved);
        PatientEntity patient = storedPatient();
        patient.setBirthDate(stored);
        LayeredPatientProfileDialog* form = dialog();
        form->setPatient(patient);
        QCOMPARE(part<BirthDateEdit>(form, "birthDateLineEdit")->text(), saved);
        QCOMPARE(form->collectPatient().birthDate(), saved);
    }

    // collectPatient has to start from the patient given to setPatient and overwrite only what has
    // a widget. If it built a new record instead, the ID, creator, sharing flag and last activity
    // would be lost on each edit.
    void editKeepsWhatTheFormDoesNotShow()
    {
        LayeredPatientProfileDialog* form = dialog();
        const PatientEntity original = storedPatient();
        form->setPatient(original);
        // The outer blanks are deliberate: they must still be there in the collected value, as
        // must the line break in the notes.
        part<QLineEdit>(form, "firstNameLineEdit")->setText("  Ada Maria ");
        part<QLineEdit>(form, "idLineEdit")->setText(" P-101 ");
        part<QTextEdit>(form, "commentTextEdit")->setPlainText("line one\nline two");
        const PatientEntity saved = form->collectPatient();
        QCOMPARE(saved.id(), original.id());
        QCOMPARE(saved.createdById(), qint64(42));
        QCOMPARE(saved.createdBy(), QString("doctor"));
        QVERIFY(saved.isShared());
        QCOMPARE(saved.lastActivityAt(), original.lastActivityAt());
        QCOMPARE(saved.firstName(), QString("  Ada Maria "));
        QCOMPARE(saved.externalId(), QString(" P-101 "));
        QCOMPARE(saved.notes(), QString("line one\nline two"));
    }

    // The typed ID is cut at 30 characters: of the 31 sevens sent as key presses the last one is
    // ignored. For the first name the limit is read from the widget instead of being typed out.
    void fieldLimits()
    {
        LayeredPatientProfileDialog* form = dialog();
        auto* id = part<QLineEdit>(form, "idLineEdit");
        QTest::keyClicks(id, QString(31, QLatin1Char('7')));
        QCOMPARE(id->text(), QString(30, QLatin1Char('7')));
        QCOMPARE(part<QLineEdit>(form, "firstNameLineEdit")->maxLength(), 100);

        auto* first = part<QLineEdit>(form, "firstNameLineEdit");
        // A single-line field cannot hold line breaks, so pasting turns them into blanks. "\r\n"
        // counts as one break: "Ada\r\nMaria\nJane" becomes "Ada Maria Jane" with one blank at
        // both places.
        QGuiApplication::clipboard()->setText("Ada\r\nMaria\nJane");
        QTest::keySequence(first, QKeySequence::Paste);
        QCOMPARE(first->text(), QString("Ada Maria Jane"));
        QVERIFY(!part<QTextEdit>(form, "commentTextEdit")->acceptRichText());
    }

    // Three attempts to save give one signal. The first click disables the button, so the second
    // click has no effect. The direct call of onSaveButtonClicked does not go through the button
    // at all, so the handler itself must also refuse while a submit is pending.
    void oneClickSubmitsOnce()
    {
        LayeredPatientProfileDialog* form = dialog();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QSignalSpy submitted(form, &LayeredPatientProfileDialog::submitRequested);
        auto* save = part<QPushButton>(form, "saveButton");
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        form->onSaveButtonClicked();
        QCOMPARE(submitted.count(), 1);
        QVERIFY(!save->isEnabled());
        // Submitting does not close the form. It stays open until its owner has decided, so
        // refused input can still be corrected.
        QVERIFY(form->isVisible());

        // The owner refused the patient: the examiner corrects and saves again.
        form->setSubmitPending(false);
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(submitted.count(), 2);
    }

    // In a QDialog, Return or Enter normally presses the default button, even when the focus is in
    // a line edit. Here neither key may submit or close the form, whether it is sent to the ID
    // field or to the dialog itself. Save also takes no focus, so it cannot be reached with Tab
    // and then pressed from the keyboard.
    void returnDoesNotSave()
    {
        LayeredPatientProfileDialog* form = dialog();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QSignalSpy submitted(form, &LayeredPatientProfileDialog::submitRequested);
        QTest::keyClick(part<QLineEdit>(form, "idLineEdit"), Qt::Key_Return);
        QTest::keyClick(form, Qt::Key_Enter);
        QCOMPARE(submitted.count(), 0);
        QVERIFY(form->isVisible());
        QCOMPARE(part<QPushButton>(form, "saveButton")->focusPolicy(), Qt::NoFocus);
    }

    // A save from another workstation that reached the cache while the form
    // was open: which values the form's save would replace, compared as the
    // form saves them, and how they are shown.
    void valuesChangedElsewhere_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QStringList>("conflict");  // key, theirs, mine, keep both; empty for none
        // All three values differ, so there is a conflict. Theirs is the stored note, mine the
        // edited one, and this is the only row where both may be kept.
        QTest::newRow("note changed on both") << "notes" << "dry eye" << "dry eye\nlenses" << "dry eye\ndrops"
                                              << QStringList{"notes", "dry eye\nlenses", "dry eye\ndrops", "both"};
        // Leaving a field alone does not avoid a conflict. The form saves what it was filled with,
        // so "Lovelace" would silently replace the newer "King".
        QTest::newRow("changed elsewhere, untouched here")
            << "lastName" << "Lovelace" << "King" << "Lovelace" << QStringList{"lastName", "King", "Lovelace", ""};
        // Stored and edited value agree, so the save replaces nothing, although both differ from
        // the opened one.
        QTest::newRow("the same change on both") << "firstName" << "Ada" << "Augusta" << "Augusta" << QStringList{};
        QTest::newRow("changed here only") << "firstName" << "Ada" << "Ada" << "Ava" << QStringList{};
        // The conflict shows the labels of the gender box, "Male" and "Female", and not the stored
        // lower-case words.
        QTest::newRow("gender changed elsewhere, shown as the box shows it")
            << "gender" << "female" << "male" << "female" << QStringList{"gender", "Male", "Female", ""};
        QTest::newRow("old gender code, as the form saves it") << "gender" << "F" << "F" << "other" << QStringList{};
        // "F" and "x" both count as "other" once they are brought to the form's own values.
        // Compared as raw text they would look like a change made elsewhere.
        QTest::newRow("gender code the box shows alike") << "gender" << "F" << "x" << "other" << QStringList{};
        // One date lies before 1900 and the other cannot be read, so both count as empty and equal
        // the empty edited value.
        QTest::newRow("birth dates the form cannot show") << "birthDate" << "1800-01-01" << "garbage" << ""
                                                          << QStringList{};
        QTest::newRow("birth date changed elsewhere")
            << "birthDate" << "1985-07-14" << "1985-07-15" << "1985-07-14"
            << QStringList{"birthDate", "1985-07-15", "1985-07-14", ""};
        QTest::newRow("patient ID changed elsewhere")
            << "externalId" << "P-100" << "P-101" << "P-100" << QStringList{"externalId", "P-101", "P-100", ""};
    }

    void valuesChangedElsewhere()
    {
        QFETCH(QString, field);
        QFETCH(QString, opened);
        QFETCH(QString, stored);
        QFETCH(QString, edited);
        QFETCH(QStringList, conflict);
        // Builds the stored patient with just the field under test replaced, so the opened, stored
        // and edited records can differ in that field alone.
        const auto with = [&field](const QString& value) {
            PatientEntity patient = storedPatient();
            // The setters refer to the local patient, so the table is built anew on each call and
            // must not outlive it. A field name without an entry yields an empty std::function,
            // and calling that throws; a new row for another field needs its setter here.
            const QHash<QString, std::function<void(const QString&)>> setters{
                {"externalId", [&patient](const QString& v) { patient.setExternalId(v); }},
                {"firstName", [&patient](const QString& v) { patient.setFirstName(v); }},
                {"lastName", [&patient](const QString& v) { patient.setLastName(v); }},
                {"birthDate", [&patient](const QString& v) { patient.setBirthDate(v); }},
                {"gender", [&patient](const QString& v) { patient.setGender(v); }},
                {"notes", [&patient](const QString& v) { patient.setNotes(v); }}};
            setters.value(field)(value);
            return patient;
        };
        const QList<EditConflict> found = LayeredPatientProfileDialog::editConflicts(with(opened), with(stored), with(edited));
        // An empty list in the row means that no conflict is expected. The return is needed
        // because the checks below read entries 0 to 3 of that list.
        if (conflict.isEmpty()) {
            QCOMPARE(found.size(), 0);
            return;
        }
        // The count is checked first. QCOMPARE leaves the function on failure, so first() below is
        // never called on an empty list.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().key, conflict.at(0));
        QCOMPARE(found.first().theirs, conflict.at(1));
        QCOMPARE(found.first().mine, conflict.at(2));
        QCOMPARE(found.first().canKeepBoth, conflict.at(3) == "both");
        QVERIFY(!found.first().label.isEmpty());
    }

    // The saved patient: the stored copy (also for what the form does not
    // show), the form's values, and for each conflict the value chosen.
    void resolvedEditFollowsTheChoices()
    {
        // The other workstation changed the sharing flag, last name, notes and birth date; the
        // form changed the first name and the notes.
        const PatientEntity opened = storedPatient();
        PatientEntity stored = opened;
        stored.setIsShared(false);
        stored.setLastName(QStringLiteral("King"));
        stored.setNotes(QStringLiteral("dry eye\nlenses"));
        stored.setBirthDate(QStringLiteral("1985-07-15"));
        PatientEntity edited = opened;
        edited.setFirstName(QStringLiteral("Ava"));
        edited.setNotes(QStringLiteral("dry eye\ndrops"));
        const QList<EditConflict> conflicts = LayeredPatientProfileDialog::editConflicts(opened, stored, edited);
        QStringList keys;
        for (const EditConflict& conflict : conflicts)
            keys << conflict.key;
        // Three conflicts in a fixed order. The first name is missing because it was changed here
        // only, and the sharing flag because the form does not show it. The order matters: the
        // choices below are matched to the conflicts by position.
        QCOMPARE(keys, (QStringList{"lastName", "birthDate", "notes"}));
        const PatientEntity resolved = LayeredPatientProfileDialog::resolveEdit(
            stored, edited, conflicts,
            {EditConflictDialog::TakeTheirs, EditConflictDialog::KeepMine, EditConflictDialog::KeepBoth});
        QCOMPARE(resolved.id(), opened.id());
        QCOMPARE(resolved.firstName(), QString("Ava"));
        QCOMPARE(resolved.lastName(), QString("King"));
        QCOMPARE(resolved.birthDate(), QString("1985-07-14"));
        // KeepBoth puts the stored note first, then a line break, then the edited note. Both are
        // kept whole, so the shared first line "dry eye" appears twice.
        QCOMPARE(resolved.notes(), QString("dry eye\nlenses\ndry eye\ndrops"));
        // The edited record still holds true. The stored false wins, because the form has no say
        // over a field it does not show.
        QCOMPARE(resolved.isShared(), false);
        QCOMPARE(resolved.gender(), QString("female"));
    }

    // The title is set in two places by one call: the label inside the form and the window title.
    void titleAndClose()
    {
        LayeredPatientProfileDialog* form = dialog();
        form->setDialogTitle("Edit patient");
        QCOMPARE(part<QLabel>(form, "titleLabel")->text(), QString("Edit patient"));
        QCOMPARE(form->windowTitle(), QString("Edit patient"));
        form->show();
        part<QPushButton>(form, "btnClose")->click();
        // Closing deletes the form, and this may need the event loop, so the check is repeated
        // until the guarded pointer is null. The raw pointer must not be used after this.
        QTRY_VERIFY(m_dialog.isNull());
    }
};

TESSARA_TEST_MAIN(TestPatientProfileDialog)
#include "test_patient_profile_dialog.moc"
