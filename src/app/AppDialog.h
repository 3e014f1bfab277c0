#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

// Base of the larger framed dialogs: deletes itself when closed, so owners
// keep it only through a guarded pointer, and offers the modal run and the
// close through which owners drive it.
class AppDialog : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit AppDialog(QWidget* parent = nullptr);
    ~AppDialog() override;

    // Runs the dialog modally; the value passed to done().
    virtual int showModal();
    virtual bool closeDialog();
};
