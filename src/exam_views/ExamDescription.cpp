#include "exam_views/ExamDescription.h"

#include "exam_views/ExamPopupForm.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextEdit>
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

void ExamDescription::setText(const QString& text)
{
    if (m_edit->hasFocus()) {
        // The examiner's typing wins over a fill from the store. A stored
        // text other than the one the examiner started from was saved
        // elsewhere meanwhile (another workstation): it is kept aside, so
        // that the commit asks before replacing it.
        if (m_edit->toPlainText() == text) {
            m_committedText = text;
            m_storedElsewhere.reset();
        } else if (text != m_committedText) {
            m_storedElsewhere = text;
        } else {
            m_storedElsewhere.reset();
        }
    } else {
        m_committedText = text;
        m_storedElsewhere.reset();
        const QSignalBlocker blocker(m_edit);
        m_edit->setPlainText(text);
    }
    refreshAddButton();
}

void ExamDescription::restoreCommittedText(const QString& storedText)
{
    m_committedText = storedText;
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
    if (text.isEmpty() || (m_templatesListed && m_typeCombo->currentIndex() == 0)) {
        setText(QString());
        emit descriptionCommitted(QString());
        return;
    }
    const auto it = m_templates.constFind(text);
    if (it == m_templates.cend())
        return;
    const QString description = it->description();
    setText(description);
    emit descriptionCommitted(description);
}

void ExamDescription::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    const QString text = m_edit->toPlainText();
    const std::optional<QString> storedElsewhere = std::exchange(m_storedElsewhere, std::nullopt);
    if (text == m_committedText)
        return;
    QString committed = text;
    if (storedElsewhere && *storedElsewhere != text) {
        // The examiner closed the panel: ask. When it goes with its window,
        // or the question ends unanswered, nobody decides, and both texts
        // are kept so that neither is lost.
        std::optional<EditConflictDialog::Choice> choice = EditConflictDialog::KeepBoth;
        if (isHidden() && (isWindow() || window()->isVisible()))
            choice = askAboutStoredText(*storedElsewhere, text);
        if (!choice)
            return;
        if (*choice == EditConflictDialog::TakeTheirs) {
            // Already stored: nothing to save.
            m_committedText = *storedElsewhere;
            const QSignalBlocker blocker(m_edit);
            m_edit->setPlainText(*storedElsewhere);
            refreshAddButton();
            return;
        }
        if (*choice == EditConflictDialog::KeepBoth)
            committed = EditConflictDialog::keptBoth(*storedElsewhere, text);
    }
    m_committedText = committed;
    if (committed != text) {
        const QSignalBlocker blocker(m_edit);
        m_edit->setPlainText(committed);
        refreshAddButton();
    }
    emit descriptionCommitted(committed);
}

std::optional<EditConflictDialog::Choice> ExamDescription::askAboutStoredText(const QString& theirs,
                                                                             const QString& mine)
{
    EditConflict conflict;
    conflict.key = QStringLiteral("description");
    conflict.label = tr("Description");
    conflict.theirs = theirs;
    conflict.mine = mine;
    conflict.canKeepBoth = true;
    // The panel may go while the question runs (the workspace closing under
    // it); the dialog goes with it and nothing of the panel is touched.
    const QPointer<ExamDescription> self(this);
    const std::optional<QList<EditConflictDialog::Choice>> answer = EditConflictDialog::ask(this, {conflict});
    if (!self)
        return std::nullopt;
    // Ended unanswered (the return home): nothing is lost.
    if (!answer || answer->isEmpty())
        return EditConflictDialog::KeepBoth;
    return answer->first();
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
