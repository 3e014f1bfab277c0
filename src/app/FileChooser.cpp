#include "app/FileChooser.h"

#include <QFileDialog>
#include <QPointer>

namespace filechooser {
namespace {

QStringList run(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    const QPointer<QFileDialog> dialog = new QFileDialog(parent, caption, start, filter);
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    if (mode == QFileDialog::Directory)
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    const int result = dialog->exec();
    if (!dialog)
        return {};
    const QStringList chosen = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    delete dialog.data();
    return chosen;
}

}  // namespace

QString openFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return run(parent, caption, start, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen).value(0);
}

QStringList openFiles(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return run(parent, caption, start, filter, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
}

QString saveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return run(parent, caption, start, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave).value(0);
}

QString existingFolder(QWidget* parent, const QString& caption, const QString& start)
{
    return run(parent, caption, start, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen).value(0);
}

}  // namespace filechooser
