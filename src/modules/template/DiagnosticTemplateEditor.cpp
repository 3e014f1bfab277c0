/*
 * Builds a frameless dialog with type, code and description fields under a custom title bar, and
 * passes their text on when Save is clicked. The constructor creates the widgets first, then fills
 * in the captions through retranslate() and connects the buttons last. setTemplate() and
 * setDescription() write into the same fields that the Save handler later reads, so the widgets
 * themselves are the only store for the text. A language change runs retranslate() again and
 * leaves the typed text alone.
 */
#include "modules/template/DiagnosticTemplateEditor.h"

#include "app/CommonLineEdit.h"
#include "app/DialogTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Set on rootView, so it also applies to the widgets below it. Rules match by class or by object
// name, which makes the names given in the constructor part of the styling. A rule with an object
// name beats a plain class rule: labels are 14px in general, but those inside fieldsWidget come
// out at 16px bold, and closeButton loses the blue fill, rounding and padding of the other
// buttons.
const char* kStyle = R"(
#rootView { background: #F5F5F5; border: 1px solid #cccccc; border-top-left-radius: 10px; border-top-right-radius: 10px; }
QWidget { background: white; }
QLabel { color: #333333; font-size: 14px; background: transparent; }
QLineEdit { background: transparent; border: none; border-bottom: 1px solid #666666; padding: 8px; font-size: 12px; }
QLineEdit:focus { border-bottom: 1px solid #3185C7; }
QTextEdit { border: 1px solid #E6E6E6; border-radius: 4px; padding: 8px; font-size: 12px; }
QTextEdit:focus { border: 1px solid #3185C7; }
QPushButton { background: #3185C7; color: white; font-weight: bold; font-size: 14px; border-radius: 15px; padding: 8px 16px; }
QPushButton:hover { background: #2A6FA5; }
QPushButton:pressed { background: #1F4F7C; }
#titleWidget { background: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }
#titleLabel { color: white; font-size: 14px; font-weight: bold; }
#closeButton { background: transparent; border: none; border-radius: 0; padding: 0; }
#closeButton:hover { background: rgba(0,0,0,0.3); }
#fieldsWidget QLabel { font-size: 16px; font-weight: bold; }
)";

}  // namespace

DiagnosticTemplateEditor::DiagnosticTemplateEditor(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("DiagnosticTemplateEditor"));
    resize(800, 258);
    // The window's own title stays empty; the visible caption is the title label filled in
    // retranslate().
    setWindowTitle(QString());

    auto* outer = new QVBoxLayout(this);
    // Without margins rootView covers the whole dialog, so its border and rounded top corners form
    // the visible edge.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    rootView->setMinimumHeight(120);
    rootView->setStyleSheet(QString::fromLatin1(kStyle));
    outer->addWidget(rootView);
    auto* rootLayout = new QVBoxLayout(rootView);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    // The window's style sheet colours the bar; its contents set its height.
    DialogTitleBarOptions titleOptions;
    titleOptions.logoName = QStringLiteral("logoLabel");
    titleOptions.closeName = QStringLiteral("closeButton");
    titleOptions.logo = DialogTitleBarOptions::Logo::BorderImageLabel;
    titleOptions.height = DialogTitleBarOptions::Height::Free;
    titleOptions.styledBackground = false;
    const DialogTitleBar titleBar = createDialogTitleBar(rootView, QString(), titleOptions);
    // Both pointers are used unchecked later, in retranslate() and in the connections, so the
    // title bar has to supply a title label and a close button.
    m_titleLabel = titleBar.title;
    m_closeButton = titleBar.close;
    rootLayout->addWidget(titleBar.bar);

    auto* contentWidget = new QWidget(rootView);
    contentWidget->setObjectName(QStringLiteral("contentWidget"));
    auto* contentLayout = new QVBoxLayout(contentWidget);
    contentLayout->setSpacing(10);
    contentLayout->setContentsMargins(28, 5, 28, 10);
    auto* fieldsWidget = new QWidget(contentWidget);
    fieldsWidget->setObjectName(QStringLiteral("fieldsWidget"));
    auto* fieldsLayout = new QVBoxLayout(fieldsWidget);
    fieldsLayout->setSpacing(10);

    auto* firstRow = new QWidget(fieldsWidget);
    firstRow->setObjectName(QStringLiteral("horizontalWidget"));
    auto* firstLayout = new QHBoxLayout(firstRow);
    firstLayout->setSpacing(40);
    m_typeLabel = new QLabel(firstRow);
    m_typeLabel->setObjectName(QStringLiteral("label"));
    m_typeLineEdit = new CommonLineEdit(firstRow);
    m_typeLineEdit->setObjectName(QStringLiteral("typeLineEdit"));
    m_typeLineEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* codeBox = new QWidget(firstRow);
    codeBox->setObjectName(QStringLiteral("horizontalWidget_3"));
    codeBox->setMinimumWidth(120);
    codeBox->setMaximumWidth(300);
    auto* codeLayout = new QHBoxLayout(codeBox);
    m_codeLabel = new QLabel(codeBox);
    m_codeLabel->setObjectName(QStringLiteral("label_3"));
    m_codeLineEdit = new CommonLineEdit(codeBox);
    m_codeLineEdit->setObjectName(QStringLiteral("codeLineEdit"));
    m_codeLineEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    codeLayout->addWidget(m_codeLabel);
    codeLayout->addWidget(m_codeLineEdit);
    // The stretch absorbs spare width inside the box, so the code field stays next to its label.
    codeLayout->addStretch(1);
    firstLayout->addWidget(m_typeLabel);
    firstLayout->addWidget(m_typeLineEdit);
    firstLayout->addWidget(codeBox);
    fieldsLayout->addWidget(firstRow);

    auto* secondRow = new QWidget(fieldsWidget);
    secondRow->setObjectName(QStringLiteral("horizontalWidget_4"));
    auto* secondLayout = new QHBoxLayout(secondRow);
    m_descriptionLabel = new QLabel(secondRow);
    m_descriptionLabel->setObjectName(QStringLiteral("label_2"));
    m_descriptionLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_descriptionTextEdit = new QTextEdit(secondRow);
    m_descriptionTextEdit->setObjectName(QStringLiteral("descriptionTextEdit"));
    // Pasted text loses its formatting here, so the field shows the same plain text that
    // toPlainText() hands to submit.
    m_descriptionTextEdit->setAcceptRichText(false);
    // Aligned to the top so that the caption stays beside the first line when the text box grows
    // in height.
    secondLayout->addWidget(m_descriptionLabel, 0, Qt::AlignTop | Qt::AlignLeft);
    secondLayout->addWidget(m_descriptionTextEdit);
    fieldsLayout->addWidget(secondRow);
    contentLayout->addWidget(fieldsWidget);

    // Created without a parent; addLayout() below hands it to contentLayout, which then owns it.
    // The leading stretch pushes Save to the right edge.
    auto* buttonLayout = new QHBoxLayout();
    buttonLayout->setObjectName(QStringLiteral("buttonLayout"));
    buttonLayout->setSpacing(10);
    buttonLayout->addStretch(1);
    m_saveButton = new QPushButton(contentWidget);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setMinimumSize(120, 30);
    m_saveButton->setMaximumHeight(35);
    buttonLayout->addWidget(m_saveButton);
    contentLayout->addLayout(buttonLayout);
    rootLayout->addWidget(contentWidget);

    // Dereferences the labels and buttons directly, so it can run only after they have been
    // created.
    retranslate();

    // Changing window flags hides a window that is already visible, so this belongs in the
    // constructor, before the dialog is shown.
    addWindowFlag(Qt::FramelessWindowHint);
    // The agent may be null; the corner and shadow settings are then skipped and the setup goes
    // on.
    if (RoundedWindow::RoundedWindowAgent* agent = roundedWindowAgent()) {
        agent->setCornerStyle(1);
        agent->setCornerRadius(10);
        agent->setRoundedCorners(15);
        agent->setShadowMode(1);
        agent->setShadowSize(30);
        agent->setShadowColor(QColor(0, 0, 0, 100));
    }

    // Ends the dialog with the Rejected result and emits no submit.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The fields are read at the moment of the click, so a second Save after further typing sends
    // the newer text. Empty fields go out as empty strings, which leaves it to the receiver to
    // decide whether they are acceptable.
    connect(m_saveButton, &QPushButton::clicked, this, [this]() {
        emit submit(m_typeLineEdit->text(), m_codeLineEdit->text(), m_descriptionTextEdit->toPlainText());
    });
}

// Replaces the content of all three fields, including anything the user has typed. Empty strings
// clear them, which suits starting a new template.
void DiagnosticTemplateEditor::setTemplate(const QString& type, const QString& code, const QString& description)
{
    m_typeLineEdit->setText(type);
    m_codeLineEdit->setText(code);
    // setPlainText() shows markup characters literally instead of interpreting them, and it
    // discards the field's undo history.
    m_descriptionTextEdit->setPlainText(description);
}

// Leaves type and code as they are, for callers that replace the description alone.
void DiagnosticTemplateEditor::setDescription(const QString& text)
{
    m_descriptionTextEdit->setPlainText(text);
}

void DiagnosticTemplateEditor::onLanguageChanged()
{
    retranslate();
}

void DiagnosticTemplateEditor::retranslate()
{
    m_titleLabel->setText(tr("Diagnostic Template"));
    m_closeButton->setToolTip(tr("Close"));
    m_typeLabel->setText(tr("Diagnostic type"));
    m_codeLabel->setText(tr("Code"));
    m_descriptionLabel->setText(tr("Description"));
    m_saveButton->setText(tr("Save"));
}
