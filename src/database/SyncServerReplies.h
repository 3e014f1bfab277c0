#pragma once

#include <QJsonDocument>
#include <QString>

namespace quordb {

// The server's answer that a record of `table` does not exist: code 404 with
// its not-found text for that kind ("Patient not found" / "患者不存在" for
// patients, "Exam not found" / "检查记录不存在" for exams, "Media resource not
// found" / "媒体资源不存在" for exam items; English texts in any case). False
// for every other table.
bool isRemoteNotFound(const QString& table, int code, const QString& message);

// The reply is a JSON object whose "data"."capabilities" array holds the
// trimmed, non-empty capability name.
bool parseServerCapabilities(const QJsonDocument& reply, const QString& capability);

}  // namespace quordb
