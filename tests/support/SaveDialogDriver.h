// Drives the real save dialog (Qt's own QFileDialog, on the heap) that a
// "Save PDF" action opens, from inside its own event loop.
#pragma once

#include "support/ModalWatch.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace tessara::test {

struct SaveDialogDriver
{
    bool opened = false;
    // The dialog's question about an existing file, empty when none came.
    QString question;

    // Types `path` into the next save dialog and presses its save button;
    // a question about an existing file is answered `answer`, and a dialog
    // still open after a "No" is cancelled.
    void typeAndSave(const QString& path, QMessageBox::StandardButton answer)
    {
        whenModal<QFileDialog>([this, path, answer](QFileDialog* dialog) {
            opened = true;
            whenModal<QMessageBox>([this, answer](QMessageBox* box) {
                question = box->text();
                if (answer == QMessageBox::No)
                    whenModal<QFileDialog>([](QFileDialog* again) { again->reject(); });
                box->button(answer)->click();
            });
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (!edit || !buttons || !buttons->button(QDialogButtonBox::Save)) {
                dialog->reject();
                return;
            }
            edit->setFocus();
            edit->setText(path);
            buttons->button(QDialogButtonBox::Save)->click();
        });
    }
};

}  // namespace tessara::test
