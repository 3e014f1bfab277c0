#include "modules/wifi/DeviceFirmwareInfo.h"

#include <QCoreApplication>
#include <QStringDecoder>

QString decodeTextFile(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QString text;
    const auto utf16 = [&](bool littleEndian) {
        const qsizetype units = (bytes.size() - 2) / 2;
        text.resize(units);
        for (qsizetype i = 0; i < units; ++i) {
            const auto lo = uchar(bytes.at(2 + 2 * i + (littleEndian ? 0 : 1)));
            const auto hi = uchar(bytes.at(2 + 2 * i + (littleEndian ? 1 : 0)));
            text[i] = QChar(char16_t(hi << 8 | lo));
        }
    };
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) {
        utf16(true);
    } else if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF) {
        utf16(false);
    } else {
        text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    }
    return text.trimmed();
}

bool parseFirmwareVersion(const QString& input, QString* model, QVersionNumber* version, QDateTime* buildTime)
{
    model->clear();
    *version = QVersionNumber();
    *buildTime = QDateTime();
    QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1).trimmed();
    static const QString prefix = QStringLiteral("Firmware version:");
    if (text.startsWith(prefix, Qt::CaseInsensitive)) {
        text = text.mid(prefix.size()).trimmed();
        if (text.isEmpty())
            return false;
    }
    qsizetype letter = text.indexOf(QLatin1Char('V'), 1);
    if (letter < 0)
        letter = text.indexOf(QLatin1Char('v'), 1);
    if (letter < 0)
        return false;
    *model = text.left(letter);
    QString rest = text.mid(letter + 1);
    if (rest.isEmpty())
        return false;
    if (rest.size() >= 8) {
        const QString tail = rest.right(8);
        if (std::all_of(tail.cbegin(), tail.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            const QDate date(tail.left(4).toInt(), tail.mid(4, 2).toInt(), tail.mid(6, 2).toInt());
            if (date.isValid())
                *buildTime = QDateTime(date, QTime(0, 0));
            rest.chop(8);
        }
    }
    while (rest.endsWith(QLatin1Char('.')))
        rest.chop(1);
    if (rest.isEmpty())
        return false;
    const QStringList pieces = rest.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (pieces.size() >= 4) {
        QList<int> numbers;
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            const int n = pieces.at(i).toInt(&ok, 10);
            if (!ok)
                return false;
            numbers.append(n);
        }
        *version = QVersionNumber(numbers);
        return true;
    }
    if (pieces.size() == 1) {
        const QString& piece = pieces.first();
        if (!buildTime->isValid() ||
            !std::all_of(piece.cbegin(), piece.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return false;
        bool ok = false;
        const int n = piece.toInt(&ok, 10);
        if (!ok)
            return false;
        *version = QVersionNumber(n);
        return true;
    }
    return false;
}

QString deviceDisplayName(const QString& model)
{
    if (model == QLatin1String("ORX100"))
        return QStringLiteral("ORX-100 Orvanta");
    if (model == QLatin1String("NMB100"))
        return QStringLiteral("NMB-100 Nimbrel");
    return QCoreApplication::translate("DeviceFirmwareInfo", "Unknown Device");
}

bool readFirmwareInfo(const QString& text, DeviceFirmwareInfo* info)
{
    QString model;
    QVersionNumber version;
    QDateTime buildTime;
    if (!parseFirmwareVersion(text, &model, &version, &buildTime))
        return false;
    info->model = model;
    info->version = version;
    info->buildTime = buildTime;
    info->displayName = deviceDisplayName(model);
    return true;
}
