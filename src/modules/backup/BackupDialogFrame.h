#pragma once

#include "app/DialogTitleBar.h"

#include <QString>

class QPushButton;
class QWidget;

// The look of the backup module's dialog title bars for createDialogTitleBar:
// blue, the logo, a white 14-px title and, when asked for, the close button.
DialogTitleBarOptions backupTitleBarOptions(bool withClose, bool boldTitle = false);

// The outcome icon of a database operation: a checkable 20 x 20 button whose
// checked state means failure.
QPushButton* createOutcomeIcon(QWidget* parent, const QString& objectName);
