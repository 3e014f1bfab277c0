#pragma once

#include "app/AppDialog.h"
#include "app/EditConflictDialog.h"
#include "database/entities/PatientEntity.h"

class BirthDateEdit;
class CommonLineEdit;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

// The form in which a patient is added or changed: ID, names, birth date,
// gender and a note. It checks and stores nothing itself: Save hands the
// patient built from the form to the owner (submitRequested), which
// validates, writes, and closes the form once that succeeded. Save stays
// disabled from the click until the owner ends the submit
// (setSubmitPending(false)) after a refusal, so one click writes once.
class LayeredPatientProfileDialog : public AppDialog
{
    Q_OBJECT
public:
    explicit LayeredPatientProfileDialog(QWidget* parent = nullptr);
    ~LayeredPatientProfileDialog() override;

    void setPatient(const PatientEntity& patient);
    void setDialogTitle(const QString& title);
    // The kept patient with the form's values; properties the form does
    // not show pass through unchanged.
    PatientEntity collectPatient() const;
    // The patient the form was filled with.
    PatientEntity openedPatient() const { return m_patient; }
    // The form starts anew from `stored` (what the cache holds now) and
    // shows `shown`.
    void rebase(const PatientEntity& stored, const PatientEntity& shown);

    // The form's values that the stored patient changed since the form was
    // opened and that the edited patient would replace with another value,
    // as the form shows them. Values are compared as the form saves them.
    static QList<EditConflict> editConflicts(const PatientEntity& opened, const PatientEntity& stored,
                                             const PatientEntity& edited);
    // The patient to save: the stored one with the edited form's values,
    // except where a conflict's choice takes the stored value or keeps both.
    static PatientEntity resolveEdit(const PatientEntity& stored, const PatientEntity& edited,
                                     const QList<EditConflict>& conflicts,
                                     const QList<EditConflictDialog::Choice>& choices);

    // While a submit is pending, Save is disabled and ignored.
    void setSubmitPending(bool pending);
    bool isSubmitPending() const { return m_submitPending; }

signals:
    void submitRequested(const PatientEntity& patient);

public slots:
    void onSaveButtonClicked();

private:
    struct Ui
    {
        QWidget* rootView = nullptr;
        QWidget* titleWidget = nullptr;
        QLabel* titleLabel = nullptr;
        QPushButton* btnClose = nullptr;
        CommonLineEdit* idLineEdit = nullptr;
        CommonLineEdit* firstNameLineEdit = nullptr;
        CommonLineEdit* lastNameLineEdit = nullptr;
        BirthDateEdit* birthDateLineEdit = nullptr;
        QComboBox* genderComboBox = nullptr;
        QTextEdit* commentTextEdit = nullptr;
        QPushButton* saveButton = nullptr;
    };

    void buildUi();

    Ui* m_ui = nullptr;
    PatientEntity m_patient;
    bool m_submitPending = false;
};
