#pragma once

#include "app/EditConflictDialog.h"
#include "database/entities/TemplateEntity.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;

// The text conclusion popup of the exam and capture pages with the picker
// of the examiner's diagnosis templates. It stores nothing: it commits the
// text when hidden (if it changed since the last commit) and at once when a
// template is picked; the host stores what it commits, on the exam or
// capture that the host named when it filled the panel (the target, carried
// with every commit). A text stored elsewhere while the examiner was typing
// is not replaced without a word: the examiner's close asks (once the hide
// is over, never inside it) whether to keep theirs, the stored one or both;
// a close that the workspace makes keeps both at once.
class ExamDescription : public QWidget
{
    Q_OBJECT
public:
    explicit ExamDescription(QWidget* parent = nullptr);
    ~ExamDescription() override;

    // Fills the editor with the stored text of `target` (an opaque name the
    // host gives to an exam or a capture). While the panel is open on the
    // same target with unsaved typing, the typing is kept whatever has the
    // focus, and a text other than the one the typing started from is kept
    // for the close's question. Filled for another target, typing still
    // open is committed first (both texts kept where they differ).
    void setText(const QString& text, const QString& target = QString());
    void setEditable(bool editable);
    void setTemplates(const QList<TemplateEntity>& templates);
    // The host could not store the last commit: `storedText` is what is
    // stored. The editor keeps the typed text, and the next hide commits it
    // again instead of the fill dropping it.
    void restoreCommittedText(const QString& storedText);

    QString committedText() const { return m_committedText; }
    QString target() const { return m_target; }
    // The workspace closes the panel (a leave, a page switch, the session's
    // end): what is typed is committed now without a question, both texts
    // kept where another one was stored meanwhile; so is a question still
    // to come or open, which ends.
    void closeWithWorkspace();
    // A leave that asks its own question first (sign-out, exit) has the
    // examiner close the panel before it: `then` runs with true once what
    // is typed is committed, or once the question about another text has
    // been answered; with false where that question ended deciding nothing
    // (the panel opens again) or the workspace closed it meanwhile.
    void closeAsExaminer(std::function<void(bool settled)> then);
    QWidget* rootView() const { return m_rootView; }
    QWidget* titleWidget() const { return m_titleWidget; }
    QTextEdit* editor() const { return m_edit; }
    QComboBox* templatePicker() const { return m_typeCombo; }
    QToolButton* addButton() const { return m_addButton; }

signals:
    void descriptionCommitted(const QString& text, const QString& target);
    void addTemplateRequested(const QString& text);
    // A close request ended the question: nothing was decided, and the
    // panel wants to be open again with the typed text. Left closed, it
    // keeps both texts.
    void reopenRequested();

protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A close's question about a text stored elsewhere, asked once the hide
    // is over.
    struct Question
    {
        quint64 serial = 0;
        QString target;
        QString theirs;
        QString mine;
        bool asking = false;
    };

    void retranslateUi();
    void refreshAddButton();
    void applyEditorStyle();
    void onTemplatePicked(const QString& text);
    // The editor shows `text` as loaded (or committed) for the target.
    void fill(const QString& text);
    void commit(const QString& text, const QString& target);
    // Commits the typed text if it changed; with another text stored
    // meanwhile it asks (later) when `mayAsk`, else keeps both.
    void commitTyped(bool mayAsk);
    void askAboutStoredText();
    // A question still to come or open ends, both texts kept: the newest
    // stored one and the typing.
    void settleQuestion();
    // Tells a leave waiting for the question how it ended.
    void endWaitForQuestion(bool settled);
    bool hasUnsavedTyping() const;

    QWidget* m_rootView = nullptr;
    QWidget* m_titleWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QToolButton* m_addButton = nullptr;
    QTextEdit* m_edit = nullptr;
    // What the editor's text counts as unsaved against: the text last
    // loaded or committed for the target.
    QString m_committedText;
    QString m_target;
    // The stored text that arrived while the examiner typed, when it differs
    // from the one the typing started from.
    std::optional<QString> m_storedElsewhere;
    std::optional<Question> m_question;
    // What the open question was shown over.
    QPointer<QWidget> m_questionOwner;
    // A leave waiting until the question is answered.
    std::function<void(bool settled)> m_afterQuestion;
    quint64 m_questionSerial = 0;
    bool m_closingWithWorkspace = false;
    // The editor holds a text the host could not store: a fill for the same
    // target keeps it for another try.
    bool m_keptAfterRefusal = false;
    bool m_editable = true;
    // The picker starts with two sample types; from the first template list
    // on its first item is "Select Template".
    bool m_templatesListed = false;
    // By type; empty until the first template list arrives.
    QHash<QString, TemplateEntity> m_templates;
};
