#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The file and folder choosers of the exam page. Tests put an answer in
// place of the platform dialog; null brings the dialog back.
namespace examdialogs {

using FilesChooser =
    std::function<QStringList(QWidget* parent, const QString& caption, const QString& start, const QString& filter)>;
using FolderChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& start)>;

void setFilesChooser(FilesChooser chooser);
void setFolderChooser(FolderChooser chooser);

// Empty when the user cancelled.
QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start);

}  // namespace examdialogs
