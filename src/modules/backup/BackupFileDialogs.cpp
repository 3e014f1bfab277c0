/*
 * Routes the backup windows' folder and file questions to a replaceable function when one is set,
 * else to the platform dialog. The choose functions look the replacement up at each call, so a
 * setter takes effect at once.
 */
#include "modules/backup/BackupFileDialogs.h"

#include "app/FileChooser.h"

namespace {

// A function-local static is built on first use, whatever the order of static initialisation.
backupdialogs::FolderChooser& folderChooser()
{
    static backupdialogs::FolderChooser chooser;
    return chooser;
}

backupdialogs::FileChooser& fileChooser()
{
    static backupdialogs::FileChooser chooser;
    return chooser;
}

}  // namespace

namespace backupdialogs {

void setFolderChooser(FolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}

void setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    if (folderChooser())
        return folderChooser()(parent, caption, start);
    return filechooser::existingFolder(parent, caption, start);
}

QString chooseFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    if (fileChooser())
        return fileChooser()(parent, caption, start, filter);
    return filechooser::openFile(parent, caption, start, filter);
}

}  // namespace backupdialogs
