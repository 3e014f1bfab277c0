#pragma once

#include "app/CommonWidget.h"
#include "app/GlobalConfig.h"

#include <QDialog>

// Shows this client's built-in version and build date: as the latest
// version when a version check has named exactly this version
// (confirmedLatest), otherwise with what the last check said: nothing yet,
// no update information on the update server, or that the check failed.
class ProgramVersionView : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit ProgramVersionView(bool confirmedLatest,
                                GlobalConfig::VersionCheckOutcome lastCheck = GlobalConfig::VersionCheckOutcome::NotChecked,
                                QWidget* parent = nullptr);
    ~ProgramVersionView() override;
};
