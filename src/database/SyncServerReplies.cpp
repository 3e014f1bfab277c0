/*
 * Reads server answers for the sync code: whether a failure means the record is gone, and whether
 * a capability is offered. Both functions work only on their arguments and keep no state.
 */
#include "database/SyncServerReplies.h"

#include <QJsonArray>
#include <QJsonObject>

namespace quordb {

bool isRemoteNotFound(const QString& table, int code, const QString& message)
{
    if (code != 404)
        return false;
    // A 404 with another kind's text does not count: "Exam not found" for patients gives false.
    const auto says = [&message](const char* english, const QString& chinese) {
        return message.contains(QLatin1String(english), Qt::CaseInsensitive) || message.contains(chinese);
    };
    if (table == QLatin1String("patients"))
        return says("Patient not found", QStringLiteral("患者不存在"));
    if (table == QLatin1String("exams"))
        return says("Exam not found", QStringLiteral("检查记录不存在"));
    if (table == QLatin1String("exam_items"))
        return says("Media resource not found", QStringLiteral("媒体资源不存在"));
    return false;
}

bool parseServerCapabilities(const QJsonDocument& reply, const QString& capability)
{
    const QString name = capability.trimmed();
    if (!reply.isObject() || name.isEmpty())
        return false;
    // A missing or mistyped level converts to an empty object or array, so the loop finds nothing.
    const QJsonArray list =
        reply.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("capabilities")).toArray();
    for (const QJsonValue& value : list) {
        if (value.isString() && value.toString() == name)
            return true;
    }
    return false;
}

}  // namespace quordb
