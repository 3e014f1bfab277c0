/*
 * Builds a frameless dialog with a rounded frame, a title bar, a logo, a message and an OK button,
 * all in the constructor. The two setters then only change the message text and whether OK can be
 * pressed. The child widgets belong to their Qt parents, so the class frees nothing itself.
 */
#include "modules/backup/ServerMigrateWidget.h"

#include "app/DialogTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ServerMigrateWidget::ServerMigrateWidget(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setObjectName(QStringLiteral("ServerMigrateWidget"));
    resize(790, 300);
    setWindowTitle(tr("Form"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("rootView"));
    root->setAttribute(Qt::WA_StyledBackground, true);
    // The #rootView selector keeps the border and radius on this widget; a rule without it would
    // pass down to the children as well.
    root->setStyleSheet(QStringLiteral("#rootView{background:white;border-radius:10px;border:1px solid #cccccc;}"));
    outer->addWidget(root);
    auto* column = new QVBoxLayout(root);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setContentsMargins(0, 0, 0, 0);

    DialogTitleBarOptions titleOptions;
    titleOptions.layoutName = QStringLiteral("horizontalLayout_8");
    titleOptions.logoName = QStringLiteral("pushButton");
    titleOptions.logo = DialogTitleBarOptions::Logo::BorderImageButton;
    // The title bar has no close button, so while OK is disabled neither of them offers a way to
    // close the window.
    titleOptions.withClose = false;
    // The top radius matches the 10px of rootView; square corners would paint over the rounded
    // frame.
    titleOptions.barStyle = QStringLiteral("#titleWidget{background:#3185C7;border-top-left-radius:10px;"
                                           "border-top-right-radius:10px;border-bottom-left-radius:0px;"
                                           "border-bottom-right-radius:0px;}");
    titleOptions.titleStyle = QStringLiteral("font-size:14px;color:#FFFFFF;");
    QWidget* title = createDialogTitleBar(root, tr("Tessara database migration"), titleOptions).bar;
    column->addWidget(title);

    auto* body = new QWidget(root);
    body->setObjectName(QStringLiteral("verticalWidget_2"));
    // The stretch gives the body all the height left below the title. Its children have fixed
    // coordinates relative to the body and do not follow a resize.
    column->addWidget(body, 1);
    auto* picture = new QLabel(body);
    picture->setObjectName(QStringLiteral("label_6"));
    picture->setGeometry(40, 38, 60, 60);
    picture->setStyleSheet(QStringLiteral("border-image:url(:/images/about_logo.png);"));
    m_message = new QLabel(body);
    m_message->setObjectName(QStringLiteral("labelMessage"));
    m_message->setGeometry(140, 50, 551, 91);
    m_message->setStyleSheet(QStringLiteral("font-size:16px;color:#000000;"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // Starts enabled; a caller that wants to hold the user back must call setOkEnabled(false)
    // first.
    m_ok = new QPushButton(tr("OK"), body);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setGeometry(470, 170, 263, 50);
    m_ok->setStyleSheet(QStringLiteral(
        "QPushButton{background:#3185C7;border-radius:25px;font-size:18px;color:#FFFFFF;}"
        "QPushButton:disabled{background:#cccccc;border-radius:25px;font-size:18px;color:#FFFFFF;}"
        "QPushButton:hover{background:#3185C7;border-radius:25px;}"));

    // Changing window flags hides a window that is already shown, so this belongs in the
    // constructor.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The agent is inherited and may be null; the dialog then goes without these corner and shadow
    // settings.
    if (m_agent) {
        m_agent->setCornerStyle(1);
        m_agent->setCornerRadius(10);
        m_agent->setRoundedCorners(15);
        m_agent->setShadowMode(1);
        m_agent->setShadowSize(30);
        m_agent->setShadowColor(QColor(0, 0, 0, 100));
    }
    setMovable(true);
    // OK calls close() and not accept(), so pressing it does not report an accepted dialog.
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
}

ServerMigrateWidget::~ServerMigrateWidget() = default;

void ServerMigrateWidget::setMessage(const QString& text)
{
    m_message->setText(text);
}

void ServerMigrateWidget::setOkEnabled(bool enabled)
{
    m_ok->setEnabled(enabled);
}
