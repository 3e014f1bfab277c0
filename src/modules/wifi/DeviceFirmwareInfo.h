#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVersionNumber>

// What "FirmwareVersion.txt" on a device's USB volume says: model, firmware
// version, optional build date, and the name the model is shown under.
struct DeviceFirmwareInfo
{
    QString model;
    QVersionNumber version;
    QDateTime buildTime;
    QString displayName;
};

// UTF-16 with either byte-order mark, else UTF-8 (a BOM dropped); trimmed.
QString decodeTextFile(const QByteArray& bytes);
// The file's one statement, "[Firmware version:]<model>V<a.b.c.d>[yyyyMMdd]".
bool parseFirmwareVersion(const QString& text, QString* model, QVersionNumber* version, QDateTime* buildTime);
QString deviceDisplayName(const QString& model);
bool readFirmwareInfo(const QString& text, DeviceFirmwareInfo* info);
