/*
 * Reads typed values out of a JSON object and checks type, length and range on the way. A getter
 * that fails records a message through fail() and still returns a plain default, such as an empty
 * string or 0, so a handler must test ok() after its reads and before it uses a value. The
 * required and optional getters share their checks by calling one another.
 */
#include "quor_server/BodyReader.h"

#include <QJsonValue>

#include <cmath>

namespace quorserver {

void BodyReader::fail(const QString& message)
{
    // The first message wins, so the answer names the earliest field that failed.
    if (m_error.isEmpty())
        m_error = message;
}

QString BodyReader::requiredString(const QString& key, int maxLength, bool trim)
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull()) {
        fail(QStringLiteral("Field '%1' is required").arg(key));
        return QString();
    }
    if (!value.isString()) {
        fail(QStringLiteral("Field '%1' must be a string").arg(key));
        return QString();
    }
    QString text = value.toString();
    if (trim)
        text = text.trimmed();
    // The length is taken after trimming, so outer blanks don't count against the limit.
    if (text.size() > maxLength) {
        fail(QStringLiteral("Field '%1' is longer than %2 characters").arg(key).arg(maxLength));
        return QString();
    }
    return text;
}

QString BodyReader::requiredNonEmpty(const QString& key, int maxLength)
{
    const bool hadError = !ok();
    const QString text = requiredString(key, maxLength, true);
    // A failed read also returns an empty text, so emptiness is reported only when the read itself
    // succeeded.
    if (!hadError && ok() && text.isEmpty())
        fail(QStringLiteral("Field '%1' must not be empty").arg(key));
    return text;
}

QString BodyReader::optionalString(const QString& key, const QString& fallback, int maxLength, bool trim)
{
    if (!has(key))
        return fallback;
    return requiredString(key, maxLength, trim);
}

std::optional<bool> BodyReader::optionalBool(const QString& key)
{
    if (!has(key))
        return std::nullopt;
    const QJsonValue value = m_object.value(key);
    if (!value.isBool()) {
        fail(QStringLiteral("Field '%1' must be a boolean").arg(key));
        return std::nullopt;
    }
    return value.toBool();
}

std::optional<qint64> BodyReader::optionalInteger(const QString& key, qint64 min, qint64 max)
{
    if (!has(key))
        return std::nullopt;
    const QJsonValue value = m_object.value(key);
    const double number = value.toDouble();
    // 3.0 passes and 3.5 does not. Beyond 2^53 a double cannot tell neighbouring integers apart.
    if (!value.isDouble() || std::floor(number) != number || std::abs(number) > 9007199254740992.0) {
        fail(QStringLiteral("Field '%1' must be an integer").arg(key));
        return std::nullopt;
    }
    const qint64 integer = value.toInteger();
    if (integer < min || integer > max) {
        fail(QStringLiteral("Field '%1' must be between %2 and %3").arg(key).arg(min).arg(max));
        return std::nullopt;
    }
    return integer;
}

qint64 BodyReader::requiredInteger(const QString& key, qint64 min, qint64 max)
{
    if (!has(key)) {
        fail(QStringLiteral("Field '%1' is required").arg(key));
        return 0;
    }
    // After a failure this is 0, even when 0 lies outside min..max.
    return optionalInteger(key, min, max).value_or(0);
}

}  // namespace quorserver
