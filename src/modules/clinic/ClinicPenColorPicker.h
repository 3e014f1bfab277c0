#pragma once

#include <QColor>
#include <QList>

class QDialog;
class QWidget;
class QString;

// The annotation pen colour dialog of the media tool bar. Its 16 custom
// colour slots (those of QColorDialog, shared by the whole process) work as
// a list of recently chosen colours, most recent in slot 0, and are kept in
// the user settings under "clinic_pen_custom_colors".

// The 16 colours the slots hold while nothing valid is stored.
QList<QColor> defaultPenPalette();
// Fills the slots from the settings; a stored list of the wrong length gives
// the default palette, an entry that does not parse leaves its slot alone.
void loadCustomPenColors();
// Writes the 16 slot colours (#rrggbb) to the settings, in slot order.
void saveCustomPenColors();
// The OK and Cancel buttons of the dialog's button box in the program's look.
void styleDialogButtons(QDialog* dialog);
// Runs the dialog modally; an invalid colour means it was cancelled.
QColor pickPenColor(QWidget* parent, const QColor& current, const QString& title);
