#pragma once

#include "modules/backup/BackupTypes.h"

#include <QJsonObject>
#include <QJsonValue>

// The backup, archive and task records of the local server's replies, read
// from their "data" values. Whatever the server sends, a missing or
// mistyped field reads as its default.

// A JSON number or numeric text as a 64-bit integer; 0 otherwise.
qint64 backupReplyInt64(const QJsonValue& value);

// One page of backups; `page` is the 0-based page that was asked for.
BackupListData backupListFromJson(const QJsonValue& data, int page);
BackupSettingsData backupSettingsFromJson(const QJsonValue& data);
BackupTaskResult backupTaskFromJson(const QJsonValue& data);
BackupTaskProgress backupTaskProgressFromJson(const QJsonValue& data);
ArchiveExportResult archiveExportFromJson(const QJsonValue& data);
ArchiveHistoryData archiveHistoryFromJson(const QJsonValue& data, int page);
ArchivePreviewData archivePreviewFromJson(const QJsonValue& data);
ArchiveTaskProgress archiveProgressFromJson(const QJsonValue& data);
