#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

// Shows this client's built-in version and build date: as the latest
// version when a version check has named exactly this version
// (confirmedLatest), otherwise with the word that no update information is
// available (no check has answered yet).
class ProgramVersionView : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit ProgramVersionView(bool confirmedLatest, QWidget* parent = nullptr);
    ~ProgramVersionView() override;
};
