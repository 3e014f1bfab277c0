#include "modules/exam/ExamFileDialogs.h"

#include "app/FileChooser.h"

namespace examdialogs {
namespace {

FilesChooser& filesChooser()
{
    static FilesChooser chooser;
    return chooser;
}

FolderChooser& folderChooser()
{
    static FolderChooser chooser;
    return chooser;
}

}  // namespace

void setFilesChooser(FilesChooser chooser)
{
    filesChooser() = std::move(chooser);
}

void setFolderChooser(FolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}

QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    if (filesChooser())
        return filesChooser()(parent, caption, start, filter);
    return filechooser::openFiles(parent, caption, start, filter);
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    if (folderChooser())
        return folderChooser()(parent, caption, start);
    return filechooser::existingFolder(parent, caption, start);
}

}  // namespace examdialogs
