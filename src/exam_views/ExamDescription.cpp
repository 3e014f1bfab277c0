#include "exam_views/ExamDescription.h"

#include "exam_views/ExamPopupForm.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

ExamDescription::ExamDescription(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ExamDescription"));
    const ExamPopupForm form = buildExamPopupForm(this, QStringLiteral("#F5F5F5"), QString());
    m_rootView = form.rootView;
    m_titleWidget = form.titleWidget;
    m_titleLabel = form.titleLabel;

    auto* typeRow = new QHBoxLayout;
    typeRow->setObjectName(QStringLiteral("horizontalLayout_typeRow"));
    typeRow->setSpacing(8);
    typeRow->setContentsMargins(18, 12, 16, 0);
    m_typeLabel = new QLabel(m_rootView);
    m_typeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_typeLabel->setStyleSheet(QStringLiteral("font-weight:bold;color:#333333;"));
    typeRow->addWidget(m_typeLabel);
    m_typeCombo = new QComboBox(m_rootView);
    m_typeCombo->setObjectName(QStringLiteral("typeCombo"));
    m_typeCombo->setMinimumWidth(240);
    m_typeCombo->setMaximumWidth(280);
    m_typeCombo->addItem(QString());
    m_typeCombo->addItem(QString());
    typeRow->addWidget(m_typeCombo);
    typeRow->addStretch(1);
    m_addButton = new QToolButton(m_rootView);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setEnabled(false);
    m_addButton->setAutoRaise(true);
    m_addButton->setIcon(QIcon(QStringLiteral(":/images/icon_exam_descadd.png")));
    m_addButton->setIconSize(QSize(24, 24));
    typeRow->addWidget(m_addButton);
    form.rootLayout->addLayout(typeRow);

    auto* content = new QVBoxLayout;
    content->setObjectName(QStringLiteral("verticalLayout_3"));
    content->setSpacing(4);
    content->setContentsMargins(18, 0, 16, 18);
    m_edit = new QTextEdit(m_rootView);
    m_edit->setObjectName(QStringLiteral("descriptionEdit"));
    m_edit->setAcceptRichText(false);
    content->addWidget(m_edit);
    form.rootLayout->addLayout(content);
    applyEditorStyle();
    retranslateUi();

    resize(750, 300);
    setFixedSize(cappedExamPopupSize(QSize(750, 300)));

    connect(m_typeCombo, &QComboBox::currentTextChanged, this, &ExamDescription::onTemplatePicked);
    connect(m_edit, &QTextEdit::textChanged, this, &ExamDescription::refreshAddButton);
    connect(m_addButton, &QToolButton::clicked, this, [this] {
        const QString text = m_edit->toPlainText();
        if (!text.isEmpty())
            emit addTemplateRequested(text);
    });
}

ExamDescription::~ExamDescription()
{
    // A question shown over another window does not outlive the panel.
    if (m_questionOwner && m_questionOwner != this) {
        for (EditConflictDialog* dialog : m_questionOwner->findChildren<EditConflictDialog*>(Qt::FindDirectChildrenOnly))
            dialog->done(QDialog::Rejected);
    }
}

void ExamDescription::retranslateUi()
{
    setWindowTitle(tr("Form"));
    if (m_titleLabel)
        m_titleLabel->setText(tr("Description"));
    m_typeLabel->setText(tr("Type"));
    m_addButton->setToolTip(tr("Save current description as a diagnostic template"));
    const QSignalBlocker blocker(m_typeCombo);
    if (m_templatesListed) {
        m_typeCombo->setItemText(0, tr("Select Template"));
    } else {
        m_typeCombo->setItemText(0, tr("Diabetes mellitus"));
        m_typeCombo->setItemText(1, tr("Degeneration of macula and posterior pole"));
    }
}

void ExamDescription::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

bool ExamDescription::hasUnsavedTyping() const
{
    return m_edit->toPlainText() != m_committedText;
}

void ExamDescription::fill(const QString& text)
{
    m_committedText = text;
    m_storedElsewhere.reset();
    m_keptAfterRefusal = false;
    const QSignalBlocker blocker(m_edit);
    m_edit->setPlainText(text);
    refreshAddButton();
}

void ExamDescription::setText(const QString& text, const QString& target)
{
    // Typing goes on while the panel is open and while its close asks; a
    // text the store refused waits in the closed panel for another try.
    const bool open = isVisible() || m_question;
    const bool typing = (open || m_keptAfterRefusal) && hasUnsavedTyping();
    if (target != m_target) {
        // Filled for another exam or capture: what was typed for the one
        // before goes there, as a close by the workspace would.
        if (m_question)
            settleQuestion();
        else if (open && typing)
            commitTyped(false);
        m_target = target;
        fill(text);
        return;
    }
    if (!typing) {
        fill(text);
        return;
    }
    // The examiner's typing wins over a fill from the store. A stored text
    // other than the one the examiner started from was saved elsewhere
    // meanwhile (another workstation): it is kept aside, so that the close
    // asks before replacing it.
    if (m_edit->toPlainText() == text) {
        m_committedText = text;
        m_storedElsewhere.reset();
    } else if (text != m_committedText) {
        m_storedElsewhere = text;
    } else {
        m_storedElsewhere.reset();
    }
    refreshAddButton();
}

void ExamDescription::restoreCommittedText(const QString& storedText)
{
    m_committedText = storedText;
    m_keptAfterRefusal = hasUnsavedTyping();
}

void ExamDescription::setEditable(bool editable)
{
    m_editable = editable;
    m_typeCombo->setEnabled(editable);
    m_edit->setReadOnly(!editable);
    refreshAddButton();
    applyEditorStyle();
}

void ExamDescription::setTemplates(const QList<TemplateEntity>& templates)
{
    m_templates.clear();
    for (const TemplateEntity& entry : templates)
        if (!entry.type().isEmpty())
            m_templates.insert(entry.type(), entry);
    const QSignalBlocker blocker(m_typeCombo);
    m_typeCombo->clear();
    m_templatesListed = true;
    m_typeCombo->addItem(tr("Select Template"));
    for (auto it = m_templates.cbegin(); it != m_templates.cend(); ++it)
        m_typeCombo->addItem(it.key());
}

void ExamDescription::onTemplatePicked(const QString& text)
{
    // A picked template replaces the whole conclusion, typed or not.
    if (text.isEmpty() || (m_templatesListed && m_typeCombo->currentIndex() == 0)) {
        fill(QString());
        emit descriptionCommitted(QString(), m_target);
        return;
    }
    const auto it = m_templates.constFind(text);
    if (it == m_templates.cend())
        return;
    const QString description = it->description();
    fill(description);
    emit descriptionCommitted(description, m_target);
}

void ExamDescription::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The examiner closed the panel: a question may come. When it goes with
    // its window, or the workspace closes it, nobody is asked.
    const bool examinerClosed = isHidden() && (isWindow() || window()->isVisible());
    commitTyped(examinerClosed && !m_closingWithWorkspace);
}

void ExamDescription::closeWithWorkspace()
{
    m_closingWithWorkspace = true;
    hide();
    m_closingWithWorkspace = false;
    settleQuestion();
}

void ExamDescription::commit(const QString& text, const QString& target)
{
    if (target == m_target) {
        m_committedText = text;
        m_keptAfterRefusal = false;
        if (m_edit->toPlainText() != text) {
            const QSignalBlocker blocker(m_edit);
            m_edit->setPlainText(text);
            refreshAddButton();
        }
    }
    emit descriptionCommitted(text, target);
}

void ExamDescription::commitTyped(bool mayAsk)
{
    const QString text = m_edit->toPlainText();
    const std::optional<QString> storedElsewhere = std::exchange(m_storedElsewhere, std::nullopt);
    if (text == m_committedText)
        return;
    if (!storedElsewhere || *storedElsewhere == text) {
        commit(text, m_target);
        return;
    }
    if (!mayAsk) {
        // Neither text is lost.
        commit(EditConflictDialog::keptBoth(*storedElsewhere, text), m_target);
        return;
    }
    // Asked once the hide is over: a question's event loop inside the hide
    // would run while the workspace may close, and the hide would go on
    // over a deleted panel.
    m_question = Question{++m_questionSerial, m_target, *storedElsewhere, text, false};
    QTimer::singleShot(0, this, &ExamDescription::askAboutStoredText);
}

void ExamDescription::askAboutStoredText()
{
    if (!m_question || m_question->asking)
        return;
    m_question->asking = true;
    const Question question = *m_question;
    EditConflict conflict;
    conflict.key = QStringLiteral("description");
    conflict.label = tr("Description");
    conflict.theirs = question.theirs;
    conflict.mine = question.mine;
    conflict.canKeepBoth = true;
    // The panel may go while the question runs (the workspace closing under
    // it); the dialog goes with it (or is ended when the panel goes) and
    // nothing of the panel is touched.
    const QPointer<ExamDescription> self(this);
    // Asked over a window that runs modally meanwhile (the education
    // catalogue opened by the click that closed the panel), or it would
    // come partly under it; else over the panel.
    QWidget* over = QApplication::activeModalWidget();
    if (!over || over == this || isAncestorOf(over))
        over = this;
    m_questionOwner = over;
    EditConflictDialog::Ending ending = EditConflictDialog::NobodyLeft;
    const std::optional<QList<EditConflictDialog::Choice>> answer = EditConflictDialog::ask(over, {conflict}, &ending);
    if (self)
        m_questionOwner.clear();
    // Settled meanwhile (the workspace closed the panel): both are kept.
    if (!self || !m_question || m_question->serial != question.serial)
        return;
    m_question.reset();
    // A text stored while the question ran is the newest: an answer given
    // about the one shown is not applied over it unseen.
    const QString theirs = std::exchange(m_storedElsewhere, std::nullopt).value_or(question.theirs);
    const bool storedMeanwhile = theirs != question.theirs;
    if (!answer || answer->isEmpty()) {
        if (ending == EditConflictDialog::CloseRequested && question.target == m_target) {
            // The examiner's close request decides nothing: the panel opens
            // again with the typed text, and the next close asks again.
            m_storedElsewhere = theirs;
            endWaitForQuestion(false);
            if (!self)
                return;
            emit reopenRequested();
            if (!self || isVisible())
                return;
            m_storedElsewhere.reset();
        } else {
            endWaitForQuestion(false);
            if (!self)
                return;
        }
        // Nobody is left to answer (the return home), or nobody opened the
        // panel again: nothing is lost.
        commit(EditConflictDialog::keptBoth(theirs, question.mine), question.target);
        return;
    }
    const EditConflictDialog::Choice choice = answer->first();
    if (storedMeanwhile && choice != EditConflictDialog::TakeTheirs) {
        // Asked again with the newest text, the typing kept.
        m_question = Question{++m_questionSerial, question.target, theirs, question.mine, false};
        QTimer::singleShot(0, this, &ExamDescription::askAboutStoredText);
        return;
    }
    switch (choice) {
    case EditConflictDialog::TakeTheirs:
        // Already stored: nothing to save.
        if (question.target == m_target)
            fill(theirs);
        break;
    case EditConflictDialog::KeepBoth:
        commit(EditConflictDialog::keptBoth(question.theirs, question.mine), question.target);
        break;
    case EditConflictDialog::KeepMine:
        commit(question.mine, question.target);
        break;
    }
    if (self)
        endWaitForQuestion(true);
}

void ExamDescription::settleQuestion()
{
    if (!m_question)
        return;
    const Question question = *std::exchange(m_question, std::nullopt);
    const QString theirs = std::exchange(m_storedElsewhere, std::nullopt).value_or(question.theirs);
    // A question that runs ends with nobody to answer; its ask() returns
    // once this dispatch is over and finds nothing left to do.
    if (QWidget* owner = m_questionOwner ? m_questionOwner.data() : this) {
        for (EditConflictDialog* dialog : owner->findChildren<EditConflictDialog*>(Qt::FindDirectChildrenOnly))
            dialog->done(QDialog::Rejected);
    }
    commit(EditConflictDialog::keptBoth(theirs, question.mine), question.target);
    // The workspace closed the panel: a leave that waited goes no further.
    m_afterQuestion = nullptr;
}

void ExamDescription::closeAsExaminer(std::function<void(bool settled)> then)
{
    // A leave that waited before is over: this one takes its place.
    endWaitForQuestion(false);
    const QPointer<ExamDescription> self(this);
    if (isVisible())
        hide();
    if (!self)
        return;
    if (!m_question) {
        if (then)
            then(true);
        return;
    }
    m_afterQuestion = std::move(then);
}

void ExamDescription::endWaitForQuestion(bool settled)
{
    if (const std::function<void(bool)> then = std::exchange(m_afterQuestion, nullptr))
        then(settled);
}

void ExamDescription::refreshAddButton()
{
    m_addButton->setEnabled(m_editable && !m_edit->toPlainText().isEmpty());
}

void ExamDescription::applyEditorStyle()
{
    m_edit->setStyleSheet(
        QStringLiteral("QTextEdit{background: %1;border: 1px solid #CCCCCC;color: #333333;font-size: 14px;}")
            .arg(m_editable ? QStringLiteral("#FFFFFF") : QStringLiteral("#E5E5E5")));
}
