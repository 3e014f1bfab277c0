#pragma once

#include <QObject>

// The report module: the report settings window.
// Its window is not part of this build yet: opening it says so.
class ReportModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit ReportModuleHost(QObject* parent = nullptr);
    ~ReportModuleHost() override;

    void openReportSettings();
};
