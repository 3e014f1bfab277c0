#include "modules/update/UpdateWindowFrame.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace updatewindow {

QWidget* buildTitleBar(QWidget* parent, const QString& title, QPushButton** closeButton)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("titleWidget"));
    bar->setFixedHeight(40);
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("#titleWidget { background: #3185C7; border-top-left-radius: 10px;"
                                      " border-top-right-radius: 10px; }"));
    auto* layout = new QHBoxLayout(bar);
    layout->setSpacing(10);
    layout->setContentsMargins(12, 0, 0, 0);
    auto* logo = new QLabel(bar);
    logo->setFixedSize(24, 24);
    logo->setScaledContents(true);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/icon_main_logo.png")));
    layout->addWidget(logo);
    auto* label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("titleLabel"));
    label->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    layout->addWidget(label);
    layout->addStretch();
    if (closeButton) {
        auto* close = new QPushButton(bar);
        close->setObjectName(QStringLiteral("btnClose"));
        close->setFixedSize(40, 38);
        close->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
        close->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        layout->addWidget(close);
        *closeButton = close;
    }
    return bar;
}

}  // namespace updatewindow
