#pragma once

#include <QString>

class QScreen;

// The stable key of a display ("v2:" and the SHA-256 of its identity:
// serial number, else device path, else manufacturer, model and screen
// name) and its label for lists ("name (WxH)"). The patient screen keeps
// its monitor choice under this key.
QString displayKey(const QString& manufacturer, const QString& model, const QString& serialNumber,
                   const QString& devicePath, const QString& screenName);
QString displayLabel(const QScreen* screen, const QString& friendlyName);
