#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

class CommonLineEdit;
class QLabel;
class QPushButton;
class QTextEdit;

// The dialog in which one diagnosis template is typed or changed. It only
// collects text: Save emits the three texts as typed and the dialog stays
// open; whoever opened it decides what to do and closes it.
class DiagnosticTemplateEditor : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit DiagnosticTemplateEditor(QWidget* parent = nullptr);

    void setTemplate(const QString& type, const QString& code, const QString& description);
    void setDescription(const QString& text);

    CommonLineEdit* typeLineEdit() const { return m_typeLineEdit; }
    CommonLineEdit* codeLineEdit() const { return m_codeLineEdit; }
    QTextEdit* descriptionTextEdit() const { return m_descriptionTextEdit; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    void submit(QString type, QString code, QString description);

protected:
    void onLanguageChanged() override;

private:
    void retranslate();

    QLabel* m_titleLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_codeLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    CommonLineEdit* m_typeLineEdit = nullptr;
    CommonLineEdit* m_codeLineEdit = nullptr;
    QTextEdit* m_descriptionTextEdit = nullptr;
    QPushButton* m_saveButton = nullptr;
};
