#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asked once, before this PC's own server first starts on a database
// without any account: the password of the first administrator, chosen by
// the installing user (typed twice) or generated here and shown once to be
// copied. The password is handed only to the caller; it is never written
// anywhere by this dialog.
class FirstAdministratorDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMinimumLength = 8;

    explicit FirstAdministratorDialog(const QString& account, QWidget* parent = nullptr);
    ~FirstAdministratorDialog() override;

    // Opens the dialog (heap-allocated, modal) and answers the password, or
    // an empty text when the user cancelled or the dialog went away.
    static QString ask(const QString& account, QWidget* parent = nullptr);

    // The password the dialog ends with (valid after accept).
    QString password() const { return m_password; }

    QRadioButton* chooseOption() const { return m_choose; }
    QRadioButton* generateOption() const { return m_generate; }
    QLineEdit* passwordField() const { return m_first; }
    QLineEdit* repeatField() const { return m_second; }
    QLineEdit* generatedField() const { return m_generated; }
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* createButton() const { return m_create; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* onceNote() const { return m_note; }

private:
    void showMode();
    void fitToContents();
    void tryAccept();

    QRadioButton* m_choose = nullptr;
    QRadioButton* m_generate = nullptr;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_second = nullptr;
    QLineEdit* m_generated = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_create = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_note = nullptr;
    QString m_password;
};
