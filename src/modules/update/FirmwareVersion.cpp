#include "modules/update/FirmwareVersion.h"

#include <QDate>
#include <QStringList>
#include <QVersionNumber>

namespace {

// A version made of numbers alone, used up to its last character.
bool parsePlain(const QString& text, QVersionNumber* number)
{
    const QString trimmed = text.trimmed();
    qsizetype suffixAt = 0;
    *number = QVersionNumber::fromString(trimmed, &suffixAt);
    return !number->isNull() && suffixAt == trimmed.size();
}

}  // namespace

bool isNewerFirmware(const QString& candidateVersion, const QString& candidateDate, const QString& currentVersion,
                     const QString& currentDate)
{
    QVersionNumber candidate;
    QVersionNumber current;
    if (!parsePlain(candidateVersion, &candidate) || !parsePlain(currentVersion, &current))
        return false;
    if (candidate != current)
        return candidate > current;
    const QDate candidateDay = QDate::fromString(candidateDate.trimmed(), QStringLiteral("yyyyMMdd"));
    const QDate currentDay = QDate::fromString(currentDate.trimmed(), QStringLiteral("yyyyMMdd"));
    return candidateDay.isValid() && currentDay.isValid() && candidateDay > currentDay;
}

DeviceFirmware parseDeviceFirmware(const QString& text)
{
    QString rest = text;
    rest.remove(QStringLiteral("NMB100V"));
    const QStringList parts = rest.split(QLatin1Char('.'));
    if (parts.size() < 5)
        return {rest, QString()};
    return {QStringLiteral("%1.%2.%3.%4").arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3)), parts.at(4)};
}
