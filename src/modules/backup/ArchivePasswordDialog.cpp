#include "modules/backup/ArchivePasswordDialog.h"

#include "modules/backup/BackupDialogFrame.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QWidget* createArchiveTitleBar(QWidget* parent, const QString& title, QPushButton** closeButton)
{
    DialogTitleBarOptions options = backupTitleBarOptions(true);
    options.pointingHandClose = true;
    options.closeStyle = QStringLiteral("QPushButton{border:none;background:transparent;"
                                        "border-top-right-radius:10px;}"
                                        "QPushButton:hover{background:rgba(0,0,0,0.3);}");
    const DialogTitleBar bar = createDialogTitleBar(parent, title, options);
    bar.close->setToolTip(ArchivePasswordDialog::tr("Close"));
    if (closeButton)
        *closeButton = bar.close;
    return bar.bar;
}

QWidget* setUpArchiveDialogFrame(CommonWidget<QDialog>* dialog)
{
    dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMovable(true);
    if (RoundedWindow::RoundedWindowAgent* agent = dialog->roundedWindowAgent()) {
        agent->setCornerStyle(1);
        agent->setCornerRadius(10);
        agent->setRoundedCorners(15);
        agent->setShadowMode(1);
        agent->setShadowSize(30);
        agent->setShadowColor(QColor(0, 0, 0, 50));
    }
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* root = new QWidget(dialog);
    root->setObjectName(QStringLiteral("rootView"));
    root->setAttribute(Qt::WA_StyledBackground, true);
    root->setStyleSheet(
        QStringLiteral("#rootView{background:#F5F5F5;border:1px solid #CCCCCC;border-radius:10px;}"));
    outer->addWidget(root);
    return root;
}

ArchivePasswordDialog::ArchivePasswordDialog(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("ArchivePasswordDialog"));
    setFixedSize(480, 240);
    setWindowTitle(tr("Confirm Your Password"));
    QWidget* root = setUpArchiveDialogFrame(this);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPushButton* close = nullptr;
    column->addWidget(createArchiveTitleBar(root, tr("Confirm Your Password"), &close));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(28, 20, 28, 20);
    body->setSpacing(12);
    auto* heading = new QLabel(tr("Confirm Your Password"), root);
    heading->setStyleSheet(QStringLiteral("font-size:24px;font-weight:600;color:#333333;"));
    body->addWidget(heading);
    auto* hint = new QLabel(tr("Enter your current login password to authorize this archive."), root);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("font-size:14px;color:#666666;"));
    body->addWidget(hint);

    auto* passwordRow = new QHBoxLayout;
    passwordRow->setSpacing(0);
    m_password = new QLineEdit(root);
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(tr("Password"));
    m_password->setMinimumHeight(32);
    m_password->setStyleSheet(QStringLiteral(
        "QLineEdit{background:white;border:1px solid #CCCCCC;border-right:none;border-top-left-radius:4px;"
        "border-bottom-left-radius:4px;padding:0 10px;font-size:14px;}"));
    passwordRow->addWidget(m_password, 1);
    m_eye = new QToolButton(root);
    m_eye->setObjectName(QStringLiteral("eyeButton"));
    m_eye->setCheckable(true);
    m_eye->setAutoRaise(true);
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setFixedSize(36, 32);
    m_eye->setIconSize(QSize(16, 16));
    m_eye->setStyleSheet(QStringLiteral(
        "QToolButton{background:white;border:1px solid #CCCCCC;border-left:none;border-top-right-radius:4px;"
        "border-bottom-right-radius:4px;}"));
    passwordRow->addWidget(m_eye);
    body->addLayout(passwordRow);

    m_error = new QLabel(root);
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("font-size:13px;color:#C0392B;"));
    m_error->hide();
    body->addWidget(m_error);
    body->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), root);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setMinimumSize(100, 32);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setStyleSheet(QStringLiteral(
        "QPushButton{background:white;border:1px solid #CCCCCC;border-radius:4px;font-size:14px;color:#333333;"
        "padding:0 16px;}QPushButton:hover{background:#F5F5F5;}"));
    buttons->addWidget(m_cancel);
    m_authorize = new QPushButton(tr("Authorize"), root);
    m_authorize->setObjectName(QStringLiteral("authorizeButton"));
    m_authorize->setMinimumSize(110, 32);
    m_authorize->setCursor(Qt::PointingHandCursor);
    m_authorize->setStyleSheet(QStringLiteral(
        "QPushButton{background:#3185C7;border:none;border-radius:4px;font-size:14px;color:white;padding:0 16px;}"
        "QPushButton:hover{background:#2A74B0;}QPushButton:disabled{background:#A0C4E0;}"));
    buttons->addWidget(m_authorize);
    body->addLayout(buttons);
    column->addLayout(body, 1);

    setPasswordVisible(false);

    connect(m_eye, &QToolButton::toggled, this, &ArchivePasswordDialog::setPasswordVisible);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_authorize, &QPushButton::clicked, this, [this] {
        m_error->clear();
        m_error->hide();
        const QString text = m_password->text();
        if (!text.isEmpty())
            emit authorizeRequested(text);
    });
    connect(m_password, &QLineEdit::returnPressed, m_authorize, &QPushButton::click);
    connect(m_password, &QLineEdit::textChanged, this, [this] {
        if (!m_error->isHidden()) {
            m_error->clear();
            m_error->hide();
        }
    });
}

ArchivePasswordDialog::~ArchivePasswordDialog() = default;

void ArchivePasswordDialog::setBusy(bool busy, const QString& error)
{
    m_password->setEnabled(!busy);
    m_authorize->setEnabled(!busy);
    if (error.isEmpty())
        return;
    m_error->setText(error);
    m_error->show();
    m_password->setFocus();
    m_password->selectAll();
}

void ArchivePasswordDialog::setPasswordVisible(bool visible)
{
    m_password->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    m_eye->setIcon(QIcon(visible ? QStringLiteral(":/images/icon_archive_password_show.png")
                                 : QStringLiteral(":/images/icon_archive_password_hide.png")));
    m_eye->setProperty("iconPath", visible ? QStringLiteral(":/images/icon_archive_password_show.png")
                                           : QStringLiteral(":/images/icon_archive_password_hide.png"));
    m_eye->setToolTip(visible ? tr("Hide password") : tr("Show password"));
}
