/*
 * Runs and closes a self-deleting dialog, which is already gone once showModal() returns.
 */
#include "app/AppDialog.h"

AppDialog::AppDialog(QWidget* parent)
    : CommonWidget<QDialog>(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

AppDialog::~AppDialog() = default;

int AppDialog::showModal()
{
    return exec();
}

bool AppDialog::closeDialog()
{
    return close();
}
