// How the local server's backup, archive and task replies read, and the
// file name its download headers carry.

#include "modules/backup/BackupReplies.h"
#include "modules/backup/BackupServiceDataSource.h"

#include "app/DateTimeText.h"

#include <QJsonArray>

namespace {

// A missing key or a value that is not a JSON string gives an empty text; the number 7 is not
// turned into "7".
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// QJsonValue::toInt takes whole JSON numbers within the int range only: 3.5 and the text "3" both
// give the fallback. Sizes and ids that may be larger or come as text go through backupReplyInt64
// instead.
int integer(const QJsonObject& object, const char* key, int fallback = 0)
{
    return object.value(QLatin1String(key)).toInt(fallback);
}

}  // namespace

// The fraction of a JSON number is cut off, so 12.9 reads as 12, while the text "12.9" is no
// integer and reads as 0. A double holds integers exactly only up to 2^53; the text form keeps
// every digit of a 64-bit value.
qint64 backupReplyInt64(const QJsonValue& value)
{
    if (value.isDouble()) {
        // A number past the 64-bit range (1e300 is valid JSON) has no
        // integer value: converting it would be undefined.
        const double number = value.toDouble();
        // The upper bound is exclusive because 2^63 itself no longer fits, while -2^63 does.
        return number >= -9223372036854775808.0 && number < 9223372036854775808.0 ? qint64(number) : 0;
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? number : 0;
    }
    return 0;
}

// page is copied from the request and not read from the reply, so the list keeps the caller's
// 0-based count whatever numbering the server uses. A reply without pagination gives 0 pages and a
// total of 0.
BackupListData backupListFromJson(const QJsonValue& value, int page)
{
    const QJsonObject data = value.toObject();
    BackupListData list;
    list.page = page;
    const QJsonObject pagination = data.value(QStringLiteral("pagination")).toObject();
    list.totalPages = integer(pagination, "totalPages");
    list.total = integer(pagination, "total");
    const QJsonArray items = data.value(QStringLiteral("items")).toArray();
    for (const QJsonValue& entry : items) {
        // An entry that is no object becomes an empty one and still adds a row with default
        // values, so the rows match the server's entries one to one.
        const QJsonObject object = entry.toObject();
        BackupListItem item;
        item.id = integer(object, "id");
        item.filePath = text(object, "filePath");
        item.description = text(object, "description");
        item.fileSize = backupReplyInt64(object.value(QStringLiteral("fileSize")));
        item.sha256 = text(object, "sha256");
        item.fullBackup = object.value(QStringLiteral("fullBackup")).toBool(false);
        item.status = text(object, "status");
        item.message = text(object, "message");
        item.createdAt = parseDateTimeText(text(object, "createdAt"));
        item.completedAt = parseDateTimeText(text(object, "completedAt"));
        item.createdBy = integer(object, "createdBy");
        list.items.append(item);
    }
    return list;
}

// The data is an array of key and value pairs, with the values as text. Unknown keys are passed
// over, a repeated key takes its last value, and a key that does not come leaves the default of
// BackupSettingsData.
BackupSettingsData backupSettingsFromJson(const QJsonValue& value)
{
    BackupSettingsData settings;
    for (const QJsonValue& entry : value.toArray()) {
        const QJsonObject item = entry.toObject();
        const QString key = text(item, "key");
        const QString setting = text(item, "value");
        // Only the text "true", in any case, switches this on; "1" or a JSON true, which text()
        // reads as empty, switches it off. The intervals below become 0 when their text is no
        // number.
        if (key == QLatin1String("auto_backup_enabled"))
            settings.autoBackupEnabled = setting.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        else if (key == QLatin1String("full_backup_interval"))
            settings.fullBackupInterval = setting.toInt();
        else if (key == QLatin1String("incremental_backup_interval"))
            settings.incrementalBackupInterval = setting.toInt();
        else if (key == QLatin1String("backup_storage_path"))
            settings.backupStoragePath = setting;
    }
    return settings;
}

// Read for a new backup as well as for a started import; restoreBackup takes only the task id from
// it.
BackupTaskResult backupTaskFromJson(const QJsonValue& value)
{
    const QJsonObject data = value.toObject();
    BackupTaskResult result;
    result.taskId = text(data, "taskId");
    result.id = backupReplyInt64(data.value(QStringLiteral("id")));
    return result;
}

BackupTaskProgress backupTaskProgressFromJson(const QJsonValue& value)
{
    const QJsonObject data = value.toObject();
    BackupTaskProgress progress;
    progress.status = text(data, "status");
    progress.progress = integer(data, "progress");
    progress.message = text(data, "message");
    progress.phase = text(data, "phase");
    progress.messageCode = text(data, "messageCode");
    progress.adjustedRows = integer(data, "adjustedRows");
    progress.targetCleared = data.value(QStringLiteral("targetCleared")).toBool(false);
    return progress;
}

namespace {

// What an archive task reports alike when it starts and while it runs.
template <typename Outcome>
void readArchiveOutcome(const QJsonObject& data, Outcome& outcome)
{
    // Outcome needs no common base, only these field names, so ArchiveExportResult and
    // ArchiveTaskProgress are filled from the same keys and cannot drift apart.
    outcome.status = text(data, "status");
    outcome.message = text(data, "message");
    outcome.fileName = text(data, "fileName");
    outcome.fileSize = backupReplyInt64(data.value(QStringLiteral("fileSize")));
    outcome.examsArchived = integer(data, "examsArchived");
    outcome.mediaArchived = integer(data, "mediaArchived");
    outcome.patientsKept = integer(data, "patientsKept");
    outcome.filesDeleted = integer(data, "filesDeleted");
}

}  // namespace

ArchiveExportResult archiveExportFromJson(const QJsonValue& value)
{
    const QJsonObject data = value.toObject();
    ArchiveExportResult result;
    result.taskId = text(data, "taskId");
    result.filePath = text(data, "filePath");
    readArchiveOutcome(data, result);
    return result;
}

ArchiveHistoryData archiveHistoryFromJson(const QJsonValue& value, int page)
{
    const QJsonObject data = value.toObject();
    ArchiveHistoryData history;
    history.page = page;
    // At least one page is reported, even for an empty history or a reply without pagination: a
    // totalPages of 0 becomes 1.
    history.totalPages =
        qMax(1, data.value(QStringLiteral("pagination")).toObject().value(QStringLiteral("totalPages")).toInt(1));
    for (const QJsonValue& entry : data.value(QStringLiteral("items")).toArray()) {
        const QJsonObject object = entry.toObject();
        ArchiveHistoryItem item;
        item.taskId = text(object, "taskId");
        const QDateTime completed = parseDateTimeText(text(object, "completedAt"));
        // A task without a readable completion time, such as one still running, shows its creation
        // time. When neither can be read, timeText keeps its default.
        const QDateTime time = completed.isValid() ? completed : parseDateTimeText(text(object, "createdAt"));
        if (time.isValid())
            item.timeText = time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        item.months = integer(object, "months");
        // Needs item.months, so that field has to be read first.
        item.rangeText = BackupServiceDataSource::archiveRangeText(text(object, "startDate"), text(object, "endDate"),
                                                                   item.months);
        item.examsArchived = integer(object, "examsArchived");
        item.fileName = text(object, "fileName");
        item.password = text(object, "password");
        item.fileSize = backupReplyInt64(object.value(QStringLiteral("fileSize")));
        item.status = text(object, "status");
        history.items.append(item);
    }
    return history;
}

ArchivePreviewData archivePreviewFromJson(const QJsonValue& value)
{
    const QJsonObject data = value.toObject();
    ArchivePreviewData preview;
    preview.months = integer(data, "months");
    // The first ten characters are the yyyy-MM-dd part of an ISO date and time; a shorter text
    // stays as it is.
    preview.startDate = text(data, "startDate").left(10);
    preview.endDate = text(data, "endDate").left(10);
    preview.cutoffDate = text(data, "cutoffDate").left(10);
    preview.previewToken = text(data, "previewToken");
    preview.examCount = integer(data, "examCount");
    preview.imageCount = integer(data, "imageCount");
    preview.videoCount = integer(data, "videoCount");
    preview.estimatedSizeBytes = backupReplyInt64(data.value(QStringLiteral("estimatedSizeBytes")));
    preview.suggestedFileName = text(data, "suggestedFileName");
    return preview;
}

ArchiveTaskProgress archiveProgressFromJson(const QJsonValue& value)
{
    const QJsonObject data = value.toObject();
    ArchiveTaskProgress progress;
    progress.progress = integer(data, "progress");
    readArchiveOutcome(data, progress);
    return progress;
}

// With start A and end B, 6 months give "6 months: A - B" and 0 months give "A - B". An end alone
// gives "Before B"; a start alone, or neither, gives "-".
QString BackupServiceDataSource::archiveRangeText(const QString& startDate, const QString& endDate, int months)
{
    if (!startDate.isEmpty() && !endDate.isEmpty()) {
        if (months < 1)
            return QStringLiteral("%1 - %2").arg(startDate, endDate);
        // The arg call with several texts fills all places in one pass, so a "%1" inside a date
        // text is not replaced again. That form takes only strings, hence QString::number.
        return tr("%1 months: %2 - %3").arg(QString::number(months), startDate, endDate);
    }
    if (startDate.isEmpty() && !endDate.isEmpty())
        return tr("Before %1").arg(endDate);
    return QStringLiteral("-");
}

namespace {

// The parameters of a header value, split at ";" outside quoted strings.
// Names are lower case; quoted values are unescaped; a value that was quoted
// is marked so.
struct DispositionParameter
{
    QString name;
    QString value;
};

QList<DispositionParameter> dispositionParameters(const QString& value)
{
    QList<DispositionParameter> parameters;
    // What stands before the first ";" is the disposition type, such as attachment, and is
    // skipped; without a ";" there are no parameters.
    int i = value.indexOf(QLatin1Char(';'));
    if (i < 0)
        return parameters;
    const int n = value.size();
    // At the top of each round i stands on a ";", and every path through the body stops at the
    // next one or at the end. Stepping over it first is what guarantees progress, even for ";;".
    while (i < n) {
        ++i;  // past ';'
        while (i < n && value.at(i).isSpace())
            ++i;
        const int nameStart = i;
        while (i < n && value.at(i) != QLatin1Char('=') && value.at(i) != QLatin1Char(';'))
            ++i;
        const QString name = value.mid(nameStart, i - nameStart).trimmed().toLower();
        QString parameterValue;
        bool hasValue = false;
        if (i < n && value.at(i) == QLatin1Char('=')) {
            hasValue = true;
            ++i;
            while (i < n && value.at(i).isSpace())
                ++i;
            // Inside quotes a ";" belongs to the value: attachment; filename="a;b.zip" gives the
            // single parameter filename with the value a;b.zip.
            if (i < n && value.at(i) == QLatin1Char('"')) {
                ++i;
                while (i < n && value.at(i) != QLatin1Char('"')) {
                    // A backslash is dropped and the character after it taken literally, so an
                    // escaped quote does not end the value. A backslash at the very end has
                    // nothing to escape and is kept.
                    if (value.at(i) == QLatin1Char('\\') && i + 1 < n)
                        ++i;
                    parameterValue.append(value.at(i));
                    ++i;
                }
                if (i < n)
                    ++i;  // closing quote
                // Anything between the closing quote and the next ";" is ignored.
                while (i < n && value.at(i) != QLatin1Char(';'))
                    ++i;
            } else {
                const int valueStart = i;
                while (i < n && value.at(i) != QLatin1Char(';'))
                    ++i;
                parameterValue = value.mid(valueStart, i - valueStart).trimmed();
            }
        }
        // A bare word without "=" and a value without a name are dropped; name= with nothing
        // behind it is kept with an empty value.
        if (hasValue && !name.isEmpty())
            parameters.append({name, parameterValue});
    }
    return parameters;
}

// The RFC 5987 form charset'language'percent-encoded; UTF-8 and ISO-8859-1
// are understood, anything else gives no name.
QString decodeExtendedValue(const QString& value)
{
    // In UTF-8''a%20b.zip the quotes are at 5 and 6, so the charset is utf-8, the language is
    // empty and the name reads "a b.zip". The language is not used. Fewer than two quotes give no
    // name.
    const int first = value.indexOf(QLatin1Char('\''));
    const int second = first < 0 ? -1 : value.indexOf(QLatin1Char('\''), first + 1);
    if (second < 0)
        return QString();
    const QString charset = value.left(first).toLower();
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.mid(second + 1).toLatin1());
    if (charset == QLatin1String("utf-8"))
        return QString::fromUtf8(bytes);
    if (charset == QLatin1String("iso-8859-1"))
        return QString::fromLatin1(bytes);
    return QString();
}

// Accepts only a name that stays within one folder: empty, ".", "..", both kinds of slash and
// control characters give an empty text. The name is refused whole and not repaired, so "../a.zip"
// does not turn into "a.zip".
QString safeNameComponent(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return QString();
    }
    return name;
}

}  // namespace

// A filename* that can be decoded wins over filename wherever it stands, and its safety check is
// final: if it is refused, the plain name is not tried. If it cannot be decoded, the search goes
// on. Of several plain names the first counts.
QString BackupServiceDataSource::fileNameFromContentDisposition(const QString& value)
{
    QString plain;
    bool havePlain = false;
    for (const DispositionParameter& parameter : dispositionParameters(value)) {
        if (parameter.name == QLatin1String("filename*")) {
            const QString decoded = decodeExtendedValue(parameter.value);
            if (!decoded.isEmpty())
                return safeNameComponent(decoded);
        } else if (parameter.name == QLatin1String("filename") && !havePlain) {
            plain = parameter.value;
            havePlain = true;
        }
    }
    return safeNameComponent(plain);
}
