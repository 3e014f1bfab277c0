#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

// Tells the user that this client is up to date, with its built-in version
// and build date.
class ProgramVersionView : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit ProgramVersionView(QWidget* parent = nullptr);
    ~ProgramVersionView() override;
};
