#include "modules/login/LoginWidget.h"

#include "app/WindowActivation.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kLoginWindowRole = 1;
}

LoginWidget::LoginWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginWidget"));
    setProperty(kApplicationWindowRoleProperty, kLoginWindowRole);
    setWindowTitle(tr("Tessara"));
    setMinimumSize(480, 320);
    setStyleSheet(QStringLiteral("#LoginWidget{ background: white; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(16);

    auto* title = new QLabel(tr("Sign in"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setStyleSheet(QStringLiteral("font-size: 24px; color: #333333;"));
    title->setAlignment(Qt::AlignCenter);

    auto* note = new QLabel(tr("Signing in is not available in this version yet."), this);
    note->setObjectName(QStringLiteral("noteLabel"));
    note->setStyleSheet(QStringLiteral("font-size: 14px; color: #666666;"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);

    auto* quit = new QPushButton(tr("Quit"), this);
    quit->setObjectName(QStringLiteral("quitButton"));
    quit->setFixedWidth(160);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addSpacing(24);
    layout->addWidget(quit, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void LoginWidget::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit signClosed();
}
