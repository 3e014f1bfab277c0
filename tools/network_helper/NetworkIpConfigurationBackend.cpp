#include "network_helper/NetworkIpConfigurationBackend.h"

#include <QUuid>

QString normalizeAdapterId(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QUuid id = QUuid::fromString(trimmed);
    if (id.isNull())
        return {};
    // fromString also accepts texts with one brace only; insist on a
    // well-formed GUID, with or without both braces.
    const QString bare = id.toString(QUuid::WithoutBraces);
    if (trimmed.compare(bare, Qt::CaseInsensitive) != 0
        && trimmed.compare(id.toString(QUuid::WithBraces), Qt::CaseInsensitive) != 0)
        return {};
    return id.toString(QUuid::WithBraces).toUpper();
}
