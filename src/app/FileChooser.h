#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The platform file and folder choosers, run as dialogs on the heap. The
// static QFileDialog functions keep their dialog on the stack: when the
// parent window is deleted while the chooser's own event loop runs (the
// return home after idle time, a session taken over), the parent deletes
// the dialog and the stack deletes it again. Here the chooser goes with its
// parent and the call returns as cancelled. The caller must still check
// that it is itself alive before it goes on.
namespace filechooser {

// Each returns empty when the user cancelled or the chooser went away.
QString openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QStringList openFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString saveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString existingFolder(QWidget* parent, const QString& caption, const QString& start);
// A save chooser for a PDF file: a name chosen without ".pdf" (compared
// case-insensitively) gets it inside the dialog, before the dialog asks
// whether to replace an existing file, so that the question and the answer
// concern the file that is written. The chooser is Qt's own, never the
// desktop's, which would ask its question before any suffix is added.
QString savePdfFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);

}  // namespace filechooser
