#include "app/FileChooser.h"

#include "app/PdfFileName.h"

#include <QFileDialog>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace filechooser {
namespace {

// A save dialog whose file is a PDF file. A name without any suffix gets
// ".pdf" from the dialog's default suffix, before the dialog's own question
// about an existing file. A name with another suffix ("report.v2") gets it
// here, and the question is asked about that name, as the dialog would.
class PdfSaveDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // The file to write: the dialog's choice, completed.
    QString writtenFile() const { return m_written.isEmpty() ? selectedFiles().value(0) : m_written; }

    void accept() override
    {
        m_written.clear();
        const QStringList chosen = selectedFiles();
        const QString named = chosen.size() == 1 ? pdfFileName(chosen.first()) : QString();
        if (named.isEmpty() || named == chosen.first() || QFileInfo(chosen.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo target(named);
        if (target.isDir())
            return;
        if (target.exists()) {
            // On the heap: this dialog may go away while the question is open.
            const QPointer<PdfSaveDialog> self(this);
            const QPointer<QMessageBox> box = new QMessageBox(
                QMessageBox::Warning, windowTitle(),
                QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                    .arg(target.fileName()),
                QMessageBox::Yes | QMessageBox::No, this);
            box->setDefaultButton(QMessageBox::No);
            const int answer = box->exec();
            if (!self)
                return;
            delete box.data();
            if (answer != QMessageBox::Yes)
                return;
        }
        m_written = named;
        QDialog::accept();
    }

private:
    QString m_written;
};

QStringList run(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                QFileDialog::FileMode mode, QFileDialog::AcceptMode accept, bool pdf = false)
{
    const QPointer<QFileDialog> dialog =
        pdf ? new PdfSaveDialog(parent, caption, start, filter) : new QFileDialog(parent, caption, start, filter);
    if (pdf) {
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setDefaultSuffix(QStringLiteral("pdf"));
    }
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    if (mode == QFileDialog::Directory)
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    const int result = dialog->exec();
    if (!dialog)
        return {};
    QStringList chosen = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    if (auto* pdfDialog = dynamic_cast<PdfSaveDialog*>(dialog.data()); pdfDialog && !chosen.isEmpty())
        chosen = QStringList{pdfDialog->writtenFile()};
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

QString savePdfFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return run(parent, caption, start, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave, true).value(0);
}

QString existingFolder(QWidget* parent, const QString& caption, const QString& start)
{
    return run(parent, caption, start, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen).value(0);
}

}  // namespace filechooser
