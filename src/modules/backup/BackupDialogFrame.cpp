#include "modules/backup/BackupDialogFrame.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

BackupTitleBar createBackupTitleBar(QWidget* parent, const QString& title, bool withClose, bool boldTitle)
{
    BackupTitleBar result;
    result.bar = new QWidget(parent);
    result.bar->setObjectName(QStringLiteral("titleWidget"));
    result.bar->setFixedHeight(40);
    result.bar->setAttribute(Qt::WA_StyledBackground, true);
    result.bar->setStyleSheet(QStringLiteral("#titleWidget{background:#3185C7;border-top-left-radius:10px;"
                                             "border-top-right-radius:10px;}"));
    auto* row = new QHBoxLayout(result.bar);
    row->setContentsMargins(12, 0, 0, 0);
    row->setSpacing(10);
    auto* logo = new QLabel(result.bar);
    logo->setObjectName(QStringLiteral("labelLogo"));
    logo->setFixedSize(24, 24);
    logo->setStyleSheet(QStringLiteral("border-image:url(:/images/icon_main_logo.png);"));
    row->addWidget(logo);
    result.title = new QLabel(title, result.bar);
    result.title->setObjectName(QStringLiteral("titleLabel"));
    result.title->setStyleSheet(boldTitle ? QStringLiteral("font-family:'Source Han Sans CN';font-weight:bold;"
                                                           "font-size:14px;color:white;")
                                          : QStringLiteral("font-size:14px;color:white;"));
    row->addWidget(result.title);
    row->addStretch(1);
    if (withClose) {
        result.close = new QPushButton(result.bar);
        result.close->setObjectName(QStringLiteral("btnClose"));
        result.close->setFixedSize(40, 38);
        result.close->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
        result.close->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"
                                                   "QPushButton:hover{background:rgba(0,0,0,0.3);}"));
        row->addWidget(result.close);
    }
    return result;
}

QPushButton* createOutcomeIcon(QWidget* parent, const QString& objectName)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(20, 20);
    button->setCheckable(true);
    button->setChecked(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-image:url(:/images/icon_backup_ok.png);}"
                                         "QPushButton:checked{border-image:url(:/images/icon_backup_failed.png);}"));
    return button;
}
