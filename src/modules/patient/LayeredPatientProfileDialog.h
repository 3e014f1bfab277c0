#pragma once

#include "app/AppDialog.h"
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
