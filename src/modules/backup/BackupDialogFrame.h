#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The 40-px blue title bar of the backup module's dialogs: the logo, a white
// 14-px title and, when asked for, the close button at the right.
struct BackupTitleBar
{
    QWidget* bar = nullptr;
    QLabel* title = nullptr;
    QPushButton* close = nullptr;  // null without a close button
};

BackupTitleBar createBackupTitleBar(QWidget* parent, const QString& title, bool withClose, bool boldTitle = false);

// The outcome icon of a database operation: a checkable 20 x 20 button whose
// checked state means failure.
QPushButton* createOutcomeIcon(QWidget* parent, const QString& objectName);
