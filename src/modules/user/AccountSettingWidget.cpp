/*
 * Builds the account form once and then reshapes it by mode: setMode stores the mode, and
 * applyMode changes captions, visibility and what can be edited. The form is filled by
 * showOwnAccount, which sets its own mode, or by loadUser, which relies on the mode being set
 * beforehand. Saving sends nothing from here: onSaveClicked marks the submit as pending and emits
 * onSubmit, and the accessors expose the field texts as typed. The one request made here reads the
 * profile email, for the Admin account only.
 */
#include "modules/user/AccountSettingWidget.h"

#include "app/DialogTitleBar.h"

#include "app/CommonLineEdit.h"
#include "app/GlobalConfig.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A labelled field row with the rule beneath it; returns the row's widget.
QWidget* fieldRow(QWidget* parent, QLabel* label, QWidget* field, QPushButton* eye = nullptr)
{
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    label->setFixedWidth(220);
    line->addWidget(label);
    line->addWidget(field, 1);
    if (eye)
        line->addWidget(eye);
    // Joining the column, which is installed on row, moves the label, field and eye button under
    // row. Hiding the returned widget therefore hides the whole line together with its rule.
    column->addLayout(line);
    auto* rule = new QFrame(row);
    rule->setFixedHeight(2);
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);
    return row;
}

CommonLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength, bool password)
{
    auto* edit = new CommonLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaximumHeight(38);
    edit->setMaxLength(maxLength);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

// Each click flips the echo mode of the given field. The field starts hidden and the button
// unchecked, so checked goes with readable text. The field is the connection's context, so the
// handler cannot outlive it.
QPushButton* eyeButton(QWidget* parent, const char* name, QLineEdit* edit)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setCheckable(true);
    button->setFlat(true);
    button->setFixedSize(18, 35);
    button->setCursor(Qt::PointingHandCursor);
    // Keeps the keyboard focus in the password field while its text is shown or hidden.
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QPushButton::clicked, edit, [edit]() {
        edit->setEchoMode(edit->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
    });
    return button;
}

// Every password field takes the same length, so that any new password can
// also be confirmed.
constexpr int kPasswordMaxLength = 30;

}  // namespace

AccountSettingWidget::AccountSettingWidget(QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_ui(new Ui)
{
    setMovable(true);
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 100));
    resize(540, 440);
    buildUi();
    // Connected after buildUi because the handler writes to the fields. A change of the signed-in
    // account refills the form only in the own-account mode; in the other modes it would overwrite
    // the account being added or edited.
    connect(&GlobalConfig::instance(), &GlobalConfig::currentUserAccountChanged, this,
            [this](const UserAccount& account) {
                if (m_mode == OwnAccount)
                    showOwnAccount(account);
            });
}

AccountSettingWidget::~AccountSettingWidget()
{
    // Frees only the struct of pointers. The widgets belong to the Qt parent tree and are
    // destroyed with the dialog.
    delete m_ui;
}

// Creates the rows for all modes at once, top to bottom, so that a mode change never has to
// rebuild the layout. The email and confirmation rows start hidden, and the password captions set
// here are replaced by applyMode for the known modes.
void AccountSettingWidget::buildUi()
{
    DialogTitleBarOptions titleOptions = blueDialogTitleBarOptions();
    titleOptions.closeName = QStringLiteral("closeButton");
    const TitledWindowLayout frame = layOutTitledWindow(this, tr("Account Setting"), titleOptions);
    m_ui->titleLabel = frame.titleBar.title;
    m_ui->closeButton = frame.titleBar.close;
    QVBoxLayout* layout = frame.body;

    m_ui->accountNameLabel = label(this, "accountNameLabel", tr("Account name"));
    m_ui->accountNameEdit = lineEdit(this, "accountNameEdit", 30, false);
    layout->addWidget(fieldRow(this, m_ui->accountNameLabel, m_ui->accountNameEdit));

    m_ui->emailLabel = label(this, "emailLabel", tr("Email"));
    // 32767 is QLineEdit's default maximum, so the field sets no tighter limit of its own on the
    // address, which is only displayed.
    m_ui->emailEdit = lineEdit(this, "emailEdit", 32767, false);
    m_ui->emailEdit->setReadOnly(true);
    m_ui->emailWidget = fieldRow(this, m_ui->emailLabel, m_ui->emailEdit);
    m_ui->emailWidget->setObjectName(QStringLiteral("emailWidget"));
    m_ui->emailWidget->hide();
    layout->addWidget(m_ui->emailWidget);

    m_ui->firstNameLabel = label(this, "firstNameLabel", tr("First name"));
    m_ui->firstNameEdit = lineEdit(this, "firstNameEdit", 100, false);
    layout->addWidget(fieldRow(this, m_ui->firstNameLabel, m_ui->firstNameEdit));
    m_ui->lastNameLabel = label(this, "lastNameLabel", tr("Last name"));
    m_ui->lastNameEdit = lineEdit(this, "lastNameEdit", 100, false);
    layout->addWidget(fieldRow(this, m_ui->lastNameLabel, m_ui->lastNameEdit));

    m_ui->oldPasswordLabel = label(this, "oldPasswordLabel", tr("Password"));
    m_ui->oldPasswordEdit = lineEdit(this, "oldPasswordEdit", kPasswordMaxLength, true);
    m_ui->oldPasswordButton = eyeButton(this, "oldPasswordButton", m_ui->oldPasswordEdit);
    layout->addWidget(fieldRow(this, m_ui->oldPasswordLabel, m_ui->oldPasswordEdit, m_ui->oldPasswordButton));

    // This field has two roles: the new password in the own-account mode, and the repeat of the
    // password when adding or editing. That is why its object name and its first caption differ.
    m_ui->newPasswordLabel = label(this, "newPasswordLabel", tr("Confirm password"));
    m_ui->newPasswordEdit = lineEdit(this, "newPasswordEdit", kPasswordMaxLength, true);
    m_ui->newPasswordButton = eyeButton(this, "newPasswordButton", m_ui->newPasswordEdit);
    layout->addWidget(fieldRow(this, m_ui->newPasswordLabel, m_ui->newPasswordEdit, m_ui->newPasswordButton));

    m_ui->confirmPasswordLabel = label(this, "confirmPasswordLabel", tr("Confirm password"));
    m_ui->confirmPasswordEdit = lineEdit(this, "confirmPasswordEdit", kPasswordMaxLength, true);
    m_ui->confirmPasswordButton = eyeButton(this, "confirmPasswordButton", m_ui->confirmPasswordEdit);
    m_ui->confirmPasswordWidget =
        fieldRow(this, m_ui->confirmPasswordLabel, m_ui->confirmPasswordEdit, m_ui->confirmPasswordButton);
    m_ui->confirmPasswordWidget->setObjectName(QStringLiteral("confirmPasswordWidget"));
    m_ui->confirmPasswordWidget->hide();
    layout->addWidget(m_ui->confirmPasswordWidget);

    auto* permissionRow = new QHBoxLayout;
    auto* permissionLabel = label(this, "label_2", tr("Permission"));
    // The same width as the labels in fieldRow, so that the check box lines up with the fields
    // above.
    permissionLabel->setFixedWidth(220);
    m_ui->isAdministratorCheckBox = new QCheckBox(tr("Access all patients"), this);
    m_ui->isAdministratorCheckBox->setObjectName(QStringLiteral("isAdministratorCheckBox"));
    permissionRow->addWidget(permissionLabel);
    permissionRow->addWidget(m_ui->isAdministratorCheckBox, 1);
    layout->addLayout(permissionRow);
    layout->addWidget(label(this, "label_3", tr("Users with this permission can view and manage all patients.")));

    m_ui->saveButton = new QPushButton(tr("Save"), this);
    m_ui->saveButton->setObjectName(QStringLiteral("saveButton"));
    layout->addWidget(m_ui->saveButton, 0, Qt::AlignHCenter);

    connect(m_ui->closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &AccountSettingWidget::onSaveClicked);
}

// Changes the flag and the button together, so the guard in onSaveClicked and what the user sees
// cannot disagree.
void AccountSettingWidget::setSubmitPending(bool pending)
{
    m_submitPending = pending;
    m_ui->saveButton->setEnabled(!pending);
}

void AccountSettingWidget::onSaveClicked()
{
    if (m_submitPending)
        return;
    // Pending before the request goes out: an owner that refuses at once
    // ends it again inside the emit. The form may be gone once the emit
    // returns (an error box runs its own event loop), so nothing follows it.
    setSubmitPending(true);
    emit onSubmit();
}

void AccountSettingWidget::setMode(int mode)
{
    m_mode = mode;
    applyMode();
}

// Sets read-only and enabled together. loadUser later changes only the read-only part for the
// account name, so a locked name in the edit mode still looks enabled.
void AccountSettingWidget::setNamesEditable(bool editable)
{
    for (CommonLineEdit* edit : {m_ui->accountNameEdit, m_ui->firstNameEdit, m_ui->lastNameEdit}) {
        edit->setReadOnly(!editable);
        edit->setEnabled(editable);
    }
}

// Safe to repeat, since it derives the form from m_mode alone and leaves the field texts
// untouched. It does reset the editing locks, including those loadUser sets for the Admin account.
void AccountSettingWidget::applyMode()
{
    m_ui->confirmPasswordWidget->setVisible(m_mode == OwnAccount);
    switch (m_mode) {
    // The email row is left alone here, because showOwnAccount decides on it from the account name
    // right after setting the mode.
    case OwnAccount:
        m_ui->titleLabel->setText(tr("My Account"));
        m_ui->oldPasswordLabel->setText(tr("Old password"));
        m_ui->newPasswordLabel->setText(tr("New password"));
        setNamesEditable(false);
        m_ui->isAdministratorCheckBox->setEnabled(false);
        break;
    case AddAccount:
    case EditAccount:
        m_ui->titleLabel->setText(m_mode == AddAccount ? tr("Add Account") : tr("Account Setting"));
        m_ui->oldPasswordLabel->setText(tr("Password"));
        m_ui->newPasswordLabel->setText(tr("Confirm password"));
        setNamesEditable(true);
        m_ui->emailWidget->hide();
        m_ui->isAdministratorCheckBox->setEnabled(true);
        break;
    // Without a known mode, captions and locks stay as they were; only the email and confirmation
    // rows are hidden.
    default:
        m_ui->emailWidget->hide();
        break;
    }
}

// For example, " admin " matches, while "Administrator" does not, because the whole trimmed name
// is compared.
bool AccountSettingWidget::isAdminAccountName(const QString& account)
{
    return account.trimmed().compare(QLatin1String("Admin"), Qt::CaseInsensitive) == 0;
}

// Fills the form from the given account at once. For the Admin account it also shows the email row
// and asks the server for the profile, whose address replaces the first one when the reply
// arrives.
void AccountSettingWidget::showOwnAccount(const UserAccount& account)
{
    setMode(OwnAccount);
    m_ui->accountNameEdit->setText(account.account);
    m_ui->firstNameEdit->setText(account.firstName);
    m_ui->lastNameEdit->setText(account.lastName);
    m_ui->isAdministratorCheckBox->setChecked(account.isAdmin);
    // Other accounts return here, before any request is made.
    if (!isAdminAccountName(account.account)) {
        m_ui->emailWidget->hide();
        return;
    }
    m_ui->emailWidget->show();
    if (!account.email.isEmpty())
        m_ui->emailEdit->setText(account.email);
    RestRequest* request = RestApi::getUserProfile();
    if (!request)
        return;
    // The handlers use the request as their context, so they still run and release it after the
    // form is closed. The guarded pointer tells them whether the field still exists.
    QPointer<CommonLineEdit> emailEdit(m_ui->emailEdit);
    connect(request, &RestRequest::success, request, [request, emailEdit](const QJsonDocument& document) {
        const QJsonObject reply = document.object();
        const QString email =
            reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("email")).toString();
        // A missing "data" or "email" reads as an empty text, so an incomplete or refused reply
        // leaves the shown address as it is.
        if (emailEdit && isApiSuccess(reply) && !email.isEmpty())
            emailEdit->setText(email);
        request->deleteLater();
    });
    connect(request, &RestRequest::failed, request, [request](int, const QString&) { request->deleteLater(); });
}

// Call it after setMode: applyMode makes the names and the permission box editable again, which
// would undo the locks set below for the Admin account.
void AccountSettingWidget::loadUser(const UserListItem& item)
{
    // The whole item is kept because the form has no fields for the id and status that userId and
    // userStatus return.
    m_user = item;
    m_ui->accountNameEdit->setText(item.account);
    m_ui->firstNameEdit->setText(item.firstName);
    m_ui->lastNameEdit->setText(item.lastName);
    m_ui->isAdministratorCheckBox->setChecked(item.admin);
    // The Admin account can be neither renamed nor have its permission changed; its first and last
    // name follow the mode.
    if (isAdminAccountName(item.account)) {
        m_ui->accountNameEdit->setReadOnly(true);
        m_ui->isAdministratorCheckBox->setEnabled(false);
    } else {
        m_ui->accountNameEdit->setReadOnly(false);
    }
}

QString AccountSettingWidget::accountName() const { return m_ui->accountNameEdit->text(); }
QString AccountSettingWidget::firstName() const { return m_ui->firstNameEdit->text(); }
QString AccountSettingWidget::lastName() const { return m_ui->lastNameEdit->text(); }
// The meaning follows the mode: the old password for the own account, the password itself when
// adding or editing.
QString AccountSettingWidget::password() const { return m_ui->oldPasswordEdit->text(); }
QString AccountSettingWidget::newPassword() const { return m_ui->newPasswordEdit->text(); }
bool AccountSettingWidget::admin() const { return m_ui->isAdministratorCheckBox->isChecked(); }

// In the own-account mode, fields holding "a", "b", "b" give password "a", new password "b" and
// confirmation "b". When adding or editing, the second field is the confirmation, so newPassword
// and confirmation return the same text. Comparing the entries is left to the caller.
QString AccountSettingWidget::confirmation() const
{
    return m_mode == OwnAccount ? m_ui->confirmPasswordEdit->text() : m_ui->newPasswordEdit->text();
}
