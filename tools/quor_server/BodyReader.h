#pragma once

#include "quor_server/ApiResponse.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorserver {

// Reads the fields of a JSON request body and remembers the first field that
// is missing or has the wrong type, so that a handler can read all its fields
// and then answer one precise 400.
class BodyReader
{
public:
    explicit BodyReader(const QJsonObject& object) : m_object(object) {}

    bool has(const QString& key) const { return m_object.contains(key) && !m_object.value(key).isNull(); }

    // The limit of a text whose editor on the client sets none: the
    // request body's own limit is the only bound.
    static constexpr int kAnyLength = 0x7fffffff;

    // A string that must be present. Texts are trimmed when asked; longer
    // than maxLength characters is refused.
    QString requiredString(const QString& key, int maxLength = 1000, bool trim = false);
    // Like requiredString, and empty (after trimming) is refused.
    QString requiredNonEmpty(const QString& key, int maxLength = 1000);
    // A string that may be absent or null (then the fallback).
    QString optionalString(const QString& key, const QString& fallback = QString(), int maxLength = 1000,
                           bool trim = false);
    std::optional<bool> optionalBool(const QString& key);
    // An integral JSON number within [min, max]; absent or null gives nothing.
    std::optional<qint64> optionalInteger(const QString& key, qint64 min, qint64 max);
    qint64 requiredInteger(const QString& key, qint64 min, qint64 max);

    bool ok() const { return m_error.isEmpty(); }
    ApiResponse error() const { return errors::badRequest(m_error); }
    void fail(const QString& message);

private:
    QJsonObject m_object;
    QString m_error;
};

}  // namespace quorserver
