/*
 * Builds two shared pieces of the backup dialogs: the option set from which createDialogTitleBar
 * makes a title bar, and the icon button that shows how an operation ended.
 */
#include "modules/backup/BackupDialogFrame.h"

#include <QPushButton>

DialogTitleBarOptions backupTitleBarOptions(bool withClose, bool boldTitle)
{
    DialogTitleBarOptions options;
    options.logoName = QStringLiteral("labelLogo");
    options.logo = DialogTitleBarOptions::Logo::BorderImageLabel;
    options.withClose = withClose;
    options.barStyle = QStringLiteral("#titleWidget{background:#3185C7;border-top-left-radius:10px;"
                                      "border-top-right-radius:10px;}");
    // Only the bold style names a font family; the plain one sets size and colour and inherits the
    // family.
    options.titleStyle = boldTitle ? QStringLiteral("font-family:'Source Han Sans CN';font-weight:bold;"
                                                    "font-size:14px;color:white;")
                                   : QStringLiteral("font-size:14px;color:white;");
    options.closeStyle = QStringLiteral("QPushButton{border:none;background:transparent;}"
                                        "QPushButton:hover{background:rgba(0,0,0,0.3);}");
    return options;
}

QPushButton* createOutcomeIcon(QWidget* parent, const QString& objectName)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(20, 20);
    // The style sheet below ties the failure image to :checked, so setChecked(true) is all it
    // takes to switch the icon; it starts out as success.
    button->setCheckable(true);
    button->setChecked(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-image:url(:/images/icon_backup_ok.png);}"
                                         "QPushButton:checked{border-image:url(:/images/icon_backup_failed.png);}"));
    return button;
}
