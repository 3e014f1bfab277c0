#pragma once

#include "app/EditConflictDialog.h"
#include "database/entities/TemplateEntity.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;

// The text conclusion popup of the exam and capture pages with the picker
// of the examiner's diagnosis templates. It stores nothing: it commits the
// text when hidden (if it changed since the last commit) and at once when a
// template is picked; the host stores what it commits. A text stored
// elsewhere while the examiner was typing is not replaced without a word:
// the commit shows it and lets the examiner keep theirs, the stored one or
// both.
class ExamDescription : public QWidget
{
    Q_OBJECT
public:
    explicit ExamDescription(QWidget* parent = nullptr);

    // Fills the editor, unless the examiner is typing in it; then a text
    // other than the one the typing started from is kept for the commit's
    // question.
    void setText(const QString& text);
    void setEditable(bool editable);
    void setTemplates(const QList<TemplateEntity>& templates);
    // The host could not store the last commit: `storedText` is what is
    // stored. The editor keeps the typed text, and the next hide commits it
    // again instead of the fill dropping it.
    void restoreCommittedText(const QString& storedText);

    QString committedText() const { return m_committedText; }
    QWidget* rootView() const { return m_rootView; }
    QWidget* titleWidget() const { return m_titleWidget; }
    QTextEdit* editor() const { return m_edit; }
    QComboBox* templatePicker() const { return m_typeCombo; }
    QToolButton* addButton() const { return m_addButton; }

signals:
    void descriptionCommitted(const QString& text);
    void addTemplateRequested(const QString& text);

protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void refreshAddButton();
    void applyEditorStyle();
    void onTemplatePicked(const QString& text);
    // None when the panel went while asking; keeping both when the question
    // ended unanswered.
    std::optional<EditConflictDialog::Choice> askAboutStoredText(const QString& theirs, const QString& mine);

    QWidget* m_rootView = nullptr;
    QWidget* m_titleWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QToolButton* m_addButton = nullptr;
    QTextEdit* m_edit = nullptr;
    QString m_committedText;
    // The stored text that arrived while the examiner typed, when it differs
    // from the one the typing started from.
    std::optional<QString> m_storedElsewhere;
    bool m_editable = true;
    // The picker starts with two sample types; from the first template list
    // on its first item is "Select Template".
    bool m_templatesListed = false;
    // By type; empty until the first template list arrives.
    QHash<QString, TemplateEntity> m_templates;
};
