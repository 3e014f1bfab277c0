#pragma once

#include <QString>

// Whether a firmware (candidate version and build date "yyyyMMdd") is newer
// than the camera's: the dotted version numbers decide (1.0.10 beats 1.0.9);
// equal numbers are decided by the dates, and only when both are valid. A
// version with anything beyond its numbers is never newer, nor beaten.
bool isNewerFirmware(const QString& candidateVersion, const QString& candidateDate, const QString& currentVersion,
                     const QString& currentDate);

// The camera's firmware as its device information writes it:
// "NMB100V1.0.0.5.20240115" gives version 1.0.0.5 and date 20240115; with
// fewer than five dotted parts the whole rest is the version, without date.
struct DeviceFirmware
{
    QString version;
    QString date;
};
DeviceFirmware parseDeviceFirmware(const QString& text);
