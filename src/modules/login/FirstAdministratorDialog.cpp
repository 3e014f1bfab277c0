/*
 * Builds and runs the modal dialog that yields the first administrator's password. Two radio
 * buttons choose between typing a password twice and taking a generated one; showMode adapts the
 * widgets at each toggle, and tryAccept checks the typed case and stores the result before the
 * dialog closes. The static ask covers the whole run from creation to deletion.
 */
#include "modules/login/FirstAdministratorDialog.h"

#include "app/utils/RandomPassword.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FirstAdministratorDialog::FirstAdministratorDialog(const QString& account, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FirstAdministratorDialog"));
    setWindowTitle(tr("First administrator"));
    setModal(true);
    // Wrapped texts take their height from the width: without a width of
    // their own the dialog opened narrow and cut the introduction and the
    // note short.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);

    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("This PC's server has no administrator yet. Set the password of the administrator "
                                "account \"%1\": choose one, or let Tessara generate one.")
                                 .arg(account),
                             this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    m_choose = new QRadioButton(tr("Choose a password"), this);
    m_choose->setObjectName(QStringLiteral("chooseOption"));
    m_choose->setChecked(true);
    column->addWidget(m_choose);
    auto* form = new QFormLayout;
    m_first = new QLineEdit(this);
    m_first->setObjectName(QStringLiteral("passwordField"));
    m_first->setEchoMode(QLineEdit::Password);
    m_second = new QLineEdit(this);
    m_second->setObjectName(QStringLiteral("repeatField"));
    m_second->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Password"), m_first);
    form->addRow(tr("Repeat password"), m_second);
    column->addLayout(form);

    m_generate = new QRadioButton(tr("Generate a password"), this);
    m_generate->setObjectName(QStringLiteral("generateOption"));
    column->addWidget(m_generate);
    auto* generatedRow = new QHBoxLayout;
    m_generated = new QLineEdit(this);
    m_generated->setObjectName(QStringLiteral("generatedField"));
    m_generated->setReadOnly(true);
    generatedRow->addWidget(m_generated, 1);
    m_copy = new QPushButton(tr("Copy"), this);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    generatedRow->addWidget(m_copy);
    column->addLayout(generatedRow);
    m_note = new QLabel(tr("Copy this password or write it down now: it will not be shown again."), this);
    m_note->setObjectName(QStringLiteral("onceNote"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color:#C62828;font-weight:bold;"));
    column->addWidget(m_note);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color:#C62828;"));
    m_error->hide();
    column->addWidget(m_error);

    auto* buttons = new QDialogButtonBox(this);
    m_create = buttons->addButton(tr("Create administrator"), QDialogButtonBox::AcceptRole);
    m_create->setObjectName(QStringLiteral("createButton"));
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    column->addWidget(buttons);

    // Radio buttons of one parent exclude each other, so checking either one toggles m_choose and
    // a single connection covers both directions. Moving one button to another parent would break
    // this.
    connect(m_choose, &QRadioButton::toggled, this, &FirstAdministratorDialog::showMode);
    // The text is read at the click and not captured, because the field is still empty until the
    // generate option is first taken.
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (QClipboard* clipboard = QApplication::clipboard())
            clipboard->setText(m_generated->text());
    });
    // The accept role only makes the button box emit accepted. The dialog closes through
    // tryAccept, so a refused password leaves it open.
    connect(buttons, &QDialogButtonBox::accepted, this, &FirstAdministratorDialog::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The default option was checked before toggled was connected, so the first state has to be
    // set by a direct call.
    showMode();
}

FirstAdministratorDialog::~FirstAdministratorDialog() = default;

// Switching back and forth loses nothing: the typed fields are only disabled and keep their text,
// and the generated one is filled a single time.
void FirstAdministratorDialog::showMode()
{
    const bool choosing = m_choose->isChecked();
    m_first->setEnabled(choosing);
    m_second->setEnabled(choosing);
    // A generated password is made when that option is taken and stays
    // the same while the dialog is open; it is shown only here.
    if (!choosing && m_generated->text().isEmpty())
        m_generated->setText(utils::randomPassword(16));
    m_generated->setVisible(!choosing);
    m_copy->setVisible(!choosing);
    m_note->setVisible(!choosing);
    // An error shown earlier concerns the typed passwords and would be out of place after a
    // switch.
    m_error->hide();
    // Comes last, because the height needed depends on the rows that are now visible.
    fitToContents();
}

void FirstAdministratorDialog::fitToContents()
{
    // Rows shown or hidden, and a wrapped text's new height, would
    // otherwise squeeze the fields into the dialog's old height.
    if (!isVisible()) {
        // Before the dialog is shown there is no size of the user's to respect, so it may take its
        // preferred one.
        adjustSize();
        return;
    }
    // The layout keeps its computed sizes; without this pair the height asked for below could
    // still be that of the old rows.
    layout()->invalidate();
    layout()->activate();
    // The width stays and the height only grows: at 400 with a need of 460 it becomes 460, with a
    // need of 340 it stays 400.
    resize(width(), qMax(height(), layout()->totalHeightForWidth(width())));
}

void FirstAdministratorDialog::tryAccept()
{
    QString chosen;
    if (m_generate->isChecked()) {
        // Taken without a check: the field is read-only, so it still holds what showMode put
        // there.
        chosen = m_generated->text();
    } else {
        chosen = m_first->text();
        QString problem;
        // The length is tested first, so two short texts that also differ report the length.
        // "abcdefg" with 7 characters is refused, while 8 go on to the comparison. Nothing is
        // trimmed, so spaces count.
        if (chosen.size() < kMinimumLength)
            problem = tr("The password must have at least %1 characters.").arg(kMinimumLength);
        else if (chosen != m_second->text())
            problem = tr("The two passwords are not the same.");
        if (!problem.isEmpty()) {
            m_error->setText(problem);
            m_error->show();
            fitToContents();
            return;
        }
    }
    // Has to be set before accept, since ask reads it once exec returns. After a cancel it is
    // still empty.
    m_password = chosen;
    accept();
}

QString FirstAdministratorDialog::ask(const QString& account, QWidget* parent)
{
    // exec runs its own event loop, in which the parent can be destroyed and take the dialog with
    // it. The QPointer is then null, and neither the password nor the delete reaches for a dead
    // object.
    QPointer<FirstAdministratorDialog> dialog = new FirstAdministratorDialog(account, parent);
    const int result = dialog->exec();
    if (!dialog)
        return QString();
    // Copied out before the delete, because the dialog owns the text.
    const QString password = result == QDialog::Accepted ? dialog->password() : QString();
    delete dialog.data();
    return password;
}
