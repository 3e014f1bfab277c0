#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

// Shows this client's built-in version and build date: as the latest
// version when a version check has named exactly this version
// (confirmedLatest), otherwise with the word that no update information is
// available (no check has answered yet), or that the check failed.
class ProgramVersionView : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit ProgramVersionView(bool confirmedLatest, bool checkFailed = false, QWidget* parent = nullptr);
    ~ProgramVersionView() override;
};
