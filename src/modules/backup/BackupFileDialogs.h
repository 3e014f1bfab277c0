#pragma once

#include <QString>

#include <functional>

class QWidget;

// The folder and file choosers of the backup module's windows. Tests put an
// answer in place of the platform dialog; null brings the dialog back.
namespace backupdialogs {

using FolderChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& start)>;
using FileChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& start, const QString& filter)>;

void setFolderChooser(FolderChooser chooser);
void setFileChooser(FileChooser chooser);

// An empty text when the user cancelled.
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start);
QString chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter);

}  // namespace backupdialogs
