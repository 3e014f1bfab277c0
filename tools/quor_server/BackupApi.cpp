#include "quor_server/BackupApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/FileStore.h"
#include "quor_server/Pagination.h"
#include "quor_server/ServerConfig.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"
#include "quor_server/ServerHooks.h"
#include "quor_server/StoragePaths.h"
#include "quor_server/ZipArchive.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTimer>
#include <QUuid>

#include <sqlite3.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace quorserver {

Q_LOGGING_CATEGORY(lcBackup, "quorserver.backup")

namespace {

const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS backups ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " file_name TEXT NOT NULL DEFAULT '',"
    " file_path TEXT NOT NULL DEFAULT '',"
    " description TEXT NOT NULL DEFAULT '',"
    " file_size INTEGER NOT NULL DEFAULT 0,"
    " sha256 TEXT NOT NULL DEFAULT '',"
    " full_backup INTEGER NOT NULL DEFAULT 1,"
    " status TEXT NOT NULL,"
    " created_at TEXT NOT NULL,"
    " completed_at TEXT NOT NULL DEFAULT '',"
    " created_by INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS server_tasks ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " kind TEXT NOT NULL,"
    " status TEXT NOT NULL,"
    " progress INTEGER NOT NULL DEFAULT 0,"
    " message TEXT NOT NULL DEFAULT '',"
    " phase TEXT NOT NULL DEFAULT '',"
    " message_code TEXT NOT NULL DEFAULT '',"
    " adjusted_rows INTEGER NOT NULL DEFAULT 0,"
    " target_cleared INTEGER NOT NULL DEFAULT 0,"
    " data_committed INTEGER NOT NULL DEFAULT 0,"
    " source_type TEXT NOT NULL DEFAULT '',"
    " source_id INTEGER NOT NULL DEFAULT 0,"
    " created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS import_uploads ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " file_name TEXT NOT NULL,"
    " file_size INTEGER NOT NULL,"
    " sha256 TEXT NOT NULL,"
    " status TEXT NOT NULL,"
    " file_id INTEGER NOT NULL DEFAULT 0,"
    " created_by INTEGER NOT NULL,"
    " created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS import_files ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " file_name TEXT NOT NULL,"
    " file_size INTEGER NOT NULL,"
    " sha256 TEXT NOT NULL,"
    " created_by INTEGER NOT NULL,"
    " created_at TEXT NOT NULL)",
    // Files of archived exams still to be removed after the clean-up
    // committed; a restart finishes them.
    "CREATE TABLE IF NOT EXISTS archive_removals ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " task_id INTEGER NOT NULL,"
    " relative_path TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS archive_previews ("
    " token TEXT PRIMARY KEY,"
    " months INTEGER NOT NULL,"
    " include_videos INTEGER NOT NULL,"
    " cutoff_date TEXT NOT NULL,"
    " created_by INTEGER NOT NULL,"
    " created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS archive_exports ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " task_id INTEGER NOT NULL,"
    " months INTEGER NOT NULL DEFAULT 0,"
    " start_date TEXT NOT NULL DEFAULT '',"
    " end_date TEXT NOT NULL DEFAULT '',"
    " cutoff_date TEXT NOT NULL,"
    " include_videos INTEGER NOT NULL,"
    " cleanup INTEGER NOT NULL,"
    " password TEXT NOT NULL,"
    " exams_archived INTEGER NOT NULL DEFAULT 0,"
    " media_archived INTEGER NOT NULL DEFAULT 0,"
    " patients_kept INTEGER NOT NULL DEFAULT 0,"
    " files_deleted INTEGER NOT NULL DEFAULT 0,"
    " file_name TEXT NOT NULL DEFAULT '',"
    " file_size INTEGER NOT NULL DEFAULT 0,"
    " sha256 TEXT NOT NULL DEFAULT '',"
    " created_by INTEGER NOT NULL,"
    " created_at TEXT NOT NULL,"
    " completed_at TEXT NOT NULL DEFAULT '')",
};

// The clinic's data that an import replaces, parents before children.
const char* const kDataTables[] = {"files", "patients", "exams", "media", "favorites", "templates", "hospital_info"};

// Step timing and chunk size, from the "backup" section of the
// configuration: backup.task_step_ms (pause between the steps of a task)
// and backup.upload_chunk_bytes (largest chunk of an import upload).
struct BackupSettings
{
    int taskStepMs = 50;
    qint64 uploadChunkBytes = 4LL * 1024 * 1024;
    // The length of one hour of the backup intervals, in milliseconds; for
    // tests only (backup.test_hour_ms), so that a schedule of hours runs in
    // seconds.
    qint64 hourMs = 3600LL * 1000;

    static BackupSettings load(const ServerConfig& config)
    {
        BackupSettings settings;
        if (config.configPath.isEmpty() || !QFileInfo::exists(config.configPath))
            return settings;
        try {
            const YAML::Node root = YAML::LoadFile(QFile::encodeName(config.configPath).toStdString());
            const YAML::Node backup = root["backup"];
            if (!backup || !backup.IsMap())
                return settings;
            if (const YAML::Node node = backup["task_step_ms"]; node && node.IsScalar())
                settings.taskStepMs = qBound(0, node.as<int>(settings.taskStepMs), 600000);
            if (const YAML::Node node = backup["test_hour_ms"]; node && node.IsScalar())
                settings.hourMs = qBound<qint64>(100, node.as<qint64>(settings.hourMs), 3600LL * 1000);
            if (const YAML::Node node = backup["upload_chunk_bytes"]; node && node.IsScalar())
                settings.uploadChunkBytes =
                    qBound<qint64>(1, node.as<qint64>(settings.uploadChunkBytes), 64LL * 1024 * 1024);
        } catch (const YAML::Exception& e) {
            qCWarning(lcBackup) << "backup settings unreadable:" << e.what();
        }
        return settings;
    }
};

QString fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

ApiResponse notFound(const QString& en, const QString& cn)
{
    return ApiResponse::error(404, QStringLiteral("NOT_FOUND"), en, cn);
}

ApiResponse conflict(const QString& en, const QString& cn)
{
    return ApiResponse::error(409, QStringLiteral("CONFLICT"), en, cn);
}

QString dateText(const QString& isoTime)
{
    return isoTime.left(10);
}

// An online copy of the database file into a new file.
bool snapshotDatabase(const QString& source, const QString& target, QString* error)
{
    QFile::remove(target);
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_open_v2(QFile::encodeName(target).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr)
               == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        if (backup) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        ok = sqlite3_errcode(to) == SQLITE_OK;
        if (!ok)
            *error = QString::fromUtf8(sqlite3_errmsg(to));
    } else {
        *error = QStringLiteral("Cannot open the database for the snapshot");
    }
    sqlite3_close(from);
    sqlite3_close(to);
    return ok;
}

// Whether the file is an SQLite database that holds all these tables. An
// import replaces the clinic's data only with a file that is one.
bool holdsTables(const QString& path, const QStringList& tables)
{
    sqlite3* db = nullptr;
    bool holds = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr)
            == SQLITE_OK) {
            QStringList found;
            int step = SQLITE_ROW;
            while ((step = sqlite3_step(statement)) == SQLITE_ROW)
                found.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
            holds = step == SQLITE_DONE
                    && std::all_of(tables.cbegin(), tables.cend(), [&found](const QString& t) { return found.contains(t); });
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return holds;
}

// The tables without which a database is not the clinic's.
const QStringList& clinicTables()
{
    static const QStringList tables = {QStringLiteral("patients"), QStringLiteral("exams"), QStringLiteral("media"),
                                       QStringLiteral("files")};
    return tables;
}

// The entry that every backup file written by this server holds first: what
// kind of backup it is, so that an incremental one is known however it
// comes back (a server older than this marker refuses such a file).
const QString& backupMarkerName()
{
    static const QString name = QStringLiteral("backup-info.json");
    return name;
}

QByteArray backupMarker(qint64 backupId, bool full)
{
    QJsonObject marker;
    marker.insert(QStringLiteral("format"), 1);
    marker.insert(QStringLiteral("kind"), full ? QStringLiteral("full") : QStringLiteral("incremental"));
    marker.insert(QStringLiteral("backupId"), backupId);
    marker.insert(QStringLiteral("createdAt"), ServerDatabase::now());
    return QJsonDocument(marker).toJson(QJsonDocument::Compact);
}

// What a backup file says it is: "full", "incremental", empty for a file
// without the marker (an older backup), "unreadable" when the marker is
// there but cannot be read.
QString backupKindOf(ZipReader& zip)
{
    const int index = zip.find(backupMarkerName());
    if (index < 0)
        return QString();
    QByteArray bytes;
    QString error;
    if (!zip.read(index, 64 * 1024, &bytes, &error))
        return QStringLiteral("unreadable");
    const QString kind = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("kind")).toString();
    return kind == QLatin1String("full") || kind == QLatin1String("incremental") ? kind : QStringLiteral("unreadable");
}

QString backupKindOf(const QString& path)
{
    ZipReader zip;
    QString error;
    return zip.open(path, QString(), &error) ? backupKindOf(zip) : QString();
}

const QString& incrementalRefusal()
{
    static const QString text = QStringLiteral(
        "This file is an incremental backup: it holds only the files added since the backup before it and cannot be"
        " restored on its own. Restore a full backup.");
    return text;
}

// The free space every task that writes a backup or unpacks one keeps on
// top of what it writes.
constexpr qint64 kRoomMarginBytes = 16LL * 1024 * 1024;

qint64 wholeMegabytes(qint64 bytes)
{
    return (bytes + 1024 * 1024 - 1) / (1024 * 1024);
}

// The free space an automatic backup leaves on its disk: 5 % of the disk,
// at most 2 GB.
qint64 automaticBackupReserve(qint64 diskBytes)
{
    return qMin<qint64>(diskBytes / 20, 2LL * 1024 * 1024 * 1024);
}

// Runs the tasks one step at a time on the server's thread, so that the
// server answers progress calls in between.
class BackupService : public QObject
{
public:
    BackupService(ServerContext& context)
        : m_context(context), m_db(context.db), m_settings(BackupSettings::load(context.config))
    {
        for (const char* statement : kTables)
            m_db.run(QString::fromLatin1(statement));
        m_paths.root = context.config.rootPath;
        followMovedRoot();
        recoverTasks();
        // The automatic backups are looked at a few times an hour, and once
        // right after the start (a restart catches up once).
        m_schedule.setInterval(int(qMin<qint64>(60000, m_settings.hourMs / 4)));
        connect(&m_schedule, &QTimer::timeout, this, &BackupService::runScheduledBackup);
        m_schedule.start();
        QTimer::singleShot(0, this, &BackupService::runScheduledBackup);
    }

    QTimer m_schedule;

    // ---- Automatic backups -------------------------------------------------

    // The age of a time stored by the server, in the schedule's hours.
    double hoursSince(const QString& stored) const
    {
        const QDateTime then = QDateTime::fromString(stored, Qt::ISODateWithMs);
        if (!then.isValid())
            return 1e12;
        return double(then.msecsTo(QDateTime::currentDateTimeUtc())) / double(m_settings.hourMs);
    }

    // While automatic backups are on: a full one when none is younger than
    // the full interval; else an incremental one when a full one exists and
    // no backup is younger than the incremental interval. An interval of 0
    // turns its kind off. Nothing starts while another task runs, nor within
    // an hour of an automatic one that failed.
    void runScheduledBackup()
    {
        try {
            if (m_db.meta(QStringLiteral("config.auto_backup_enabled"), QStringLiteral("false")) != QLatin1String("true"))
                return;
            QSqlQuery running = m_db.run(QStringLiteral("SELECT id, kind FROM server_tasks WHERE status = 'running'"
                                                        " ORDER BY id LIMIT 1"));
            if (running.next()) {
                const qint64 taskId = running.value(0).toLongLong();
                if (running.value(1).toString() == QLatin1String("import") && taskId != m_importHoldingBackups) {
                    m_importHoldingBackups = taskId;
                    qCInfo(lcBackup) << "automatic backups wait until import" << taskId << "ends";
                }
                return;
            }
            running.finish();
            const int fullInterval = m_db.meta(QStringLiteral("config.full_backup_interval"), QStringLiteral("168")).toInt();
            const int incrementalInterval =
                m_db.meta(QStringLiteral("config.incremental_backup_interval"), QStringLiteral("1")).toInt();
            const QVariant lastFull = m_db.scalar(QStringLiteral("SELECT MAX(created_at) FROM backups"
                                                                 " WHERE status = 'completed' AND full_backup = 1"));
            const QVariant lastAny = m_db.scalar(QStringLiteral("SELECT MAX(created_at) FROM backups WHERE status = 'completed'"));
            const QVariant lastFailed = m_db.scalar(QStringLiteral("SELECT MAX(created_at) FROM backups"
                                                                   " WHERE status = 'failed' AND created_by = 0"));
            if (!lastFailed.isNull() && hoursSince(lastFailed.toString()) < 1)
                return;
            const bool haveFull = !lastFull.isNull();
            bool full = false;
            if (fullInterval > 0 && (!haveFull || hoursSince(lastFull.toString()) >= fullInterval))
                full = true;
            else if (!(incrementalInterval > 0 && haveFull && hoursSince(lastAny.toString()) >= incrementalInterval))
                return;
            const QVariantMap values{{QStringLiteral(":d"), full ? QStringLiteral("Automatic full backup")
                                                                 : QStringLiteral("Automatic incremental backup")},
                                     {QStringLiteral(":f"), full ? 1 : 0},
                                     {QStringLiteral(":t"), ServerDatabase::now()}};
            // While automatic backups fail, one row says so: each new
            // attempt takes it over (its time too, so that the hour's wait
            // counts from the last attempt) until one succeeds.
            QSqlQuery last = m_db.run(QStringLiteral("SELECT id, status FROM backups WHERE created_by = 0"
                                                     " ORDER BY id DESC LIMIT 1"));
            qint64 id = 0;
            if (last.next() && last.value(1).toString() == QLatin1String("failed")) {
                id = last.value(0).toLongLong();
                last.finish();
                QVariantMap update = values;
                update.insert(QStringLiteral(":id"), id);
                m_db.run(QStringLiteral("UPDATE backups SET description = :d, full_backup = :f, status = 'running',"
                                        " created_at = :t WHERE id = :id"),
                         update);
            } else {
                last.finish();
                id = m_db.insert(QStringLiteral("INSERT INTO backups (description, full_backup, status, created_at,"
                                                " created_by) VALUES (:d, :f, 'running', :t, 0)"),
                                 values);
            }
            startBackup(id, createTask(QStringLiteral("backup"), QStringLiteral("backup"), id));
        } catch (const std::exception& e) {
            qCWarning(lcBackup) << "automatic backup not started:" << e.what();
        }
    }

    ServerContext& m_context;
    ServerDatabase& m_db;
    BackupSettings m_settings;
    StoragePaths m_paths;
    // Imports whose data are committed and whose media are not in place yet.
    QSet<qint64> m_committedImports;
    // The import for which the automatic backups were last told to wait.
    qint64 m_importHoldingBackups = 0;

    // While an import runs, committed or not, the database and the files
    // folder do not belong together: a backup or an archive made then would
    // pair one clinic's rows with another's media.
    bool importRunning()
    {
        return m_db.scalar(QStringLiteral("SELECT id FROM server_tasks WHERE kind = 'import' AND status = 'running'"))
            .isValid();
    }

    QStringList ownFolders() const { return StoragePaths::ownFolders(m_context.config.filesPath, m_paths.root); }
    QString workFolder(const QString& name) const { return ownFolders().at(1) + QLatin1Char('/') + name; }
    QString uploadsFolder() const { return ownFolders().at(2); }
    QString archivesFolder() const { return ownFolders().at(3); }

    // The folder of new backups: the setting (a relative one, stored by an
    // older server, within the storage root), or "backups" beside the
    // database when it is empty. Empty with the reason when it cannot take
    // them.
    QString backupFolder(QString* problem)
    {
        const QString setting = m_db.meta(QStringLiteral("config.backup_storage_path")).trimmed();
        QString folder;
        if (setting.isEmpty())
            folder = QFileInfo(m_context.config.databasePath).absolutePath() + QStringLiteral("/backups");
        else if (QDir::isAbsolutePath(setting))
            folder = QDir::cleanPath(setting);
        else
            folder = m_paths.resolveSetting(setting);
        *problem = folder.isEmpty() ? QStringLiteral("The backup folder %1 lies outside the storage root").arg(setting)
                                    : StoragePaths::backupFolderProblem(folder, ownFolders());
        return problem->isEmpty() ? folder : QString();
    }

    // The storage root the records were written under, kept in "meta". When
    // the server starts on a root that a move copied elsewhere, the backup
    // records (and a backup folder setting) that named places inside the
    // former root name the same places in this one: the move carried those
    // files along. A record whose file is still at its old place and not
    // copied is kept; records elsewhere are kept. One transaction with the
    // new root, so that an interrupted start redoes it whole, and a start
    // on the former folder (a move put back) finds its records untouched.
    void followMovedRoot()
    {
        const QString root = QDir::cleanPath(m_paths.root);
        const QString key = QStringLiteral("storage_root");
        try {
            const QString former = m_db.meta(key);
            if (former == root)
                return;
            const auto moved = [&former, &root](const QString& path) {
                const QString clean = QDir::cleanPath(path);
                return former.isEmpty() || !StoragePaths::within(clean, former) ? QString()
                                                                                 : root + clean.mid(former.size());
            };
            if (!m_db.begin())
                throw DatabaseError(QStringLiteral("cannot begin the storage move"), false);
            QList<QPair<qint64, QString>> rewritten;
            QSqlQuery rows = m_db.run(QStringLiteral("SELECT id, file_path FROM backups WHERE file_path <> ''"));
            while (rows.next()) {
                const QString path = rows.value(1).toString();
                const QString now = moved(path);
                if (!now.isEmpty() && (QFileInfo::exists(now) || !QFileInfo::exists(path)))
                    rewritten.append({rows.value(0).toLongLong(), now});
            }
            rows.finish();
            for (const auto& [id, path] : std::as_const(rewritten))
                m_db.run(QStringLiteral("UPDATE backups SET file_path = :p WHERE id = :id"),
                         {{QStringLiteral(":p"), path}, {QStringLiteral(":id"), id}});
            const QString setting = m_db.meta(QStringLiteral("config.backup_storage_path")).trimmed();
            if (QDir::isAbsolutePath(setting) && !moved(setting).isEmpty())
                m_db.setMeta(QStringLiteral("config.backup_storage_path"), moved(setting));
            m_db.setMeta(key, root);
            if (!m_db.commit())
                throw DatabaseError(QStringLiteral("cannot commit the storage move"), false);
            if (!former.isEmpty())
                qCInfo(lcBackup) << "storage root moved;" << rewritten.size() << "backup records follow it";
        } catch (const std::exception& e) {
            if (m_db.inTransaction())
                m_db.rollback();
            qCWarning(lcBackup) << "backup records not moved with the storage root:" << e.what();
        }
    }

    // ---- Tasks -------------------------------------------------------------

    qint64 createTask(const QString& kind, const QString& sourceType = QString(), qint64 sourceId = 0)
    {
        const QString now = ServerDatabase::now();
        return m_db.insert(QStringLiteral("INSERT INTO server_tasks (kind, status, source_type, source_id,"
                                          " created_at, updated_at) VALUES (:k, 'running', :st, :si, :t, :t)"),
                           {{QStringLiteral(":k"), kind},
                            {QStringLiteral(":st"), sourceType},
                            {QStringLiteral(":si"), sourceId},
                            {QStringLiteral(":t"), now}});
    }

    void updateTask(qint64 id, const QString& status, int progress, const QString& phase, const QString& code,
                    const QString& message = QString())
    {
        m_db.run(QStringLiteral("UPDATE server_tasks SET status = :s, progress = :p, phase = :ph, message_code = :c,"
                                " message = :m, updated_at = :t WHERE id = :id"),
                 {{QStringLiteral(":s"), status},
                  {QStringLiteral(":p"), progress},
                  {QStringLiteral(":ph"), phase},
                  {QStringLiteral(":c"), code},
                  {QStringLiteral(":m"), message},
                  {QStringLiteral(":t"), ServerDatabase::now()},
                  {QStringLiteral(":id"), id}});
    }

    // Runs the steps in order, one per pause; a step answers false when it
    // ended the task. A step that throws fails the task, unless it belongs
    // to an import whose data are committed: that import is not over before
    // its media are in place, so the step is tried again after a pause
    // (growing to a minute), until the database or the disk can take it.
    void runSteps(qint64 taskId, std::shared_ptr<QList<std::function<bool()>>> steps, int index = 0,
                  int attempt = 0)
    {
        if (index >= steps->size())
            return;
        const int pauseMs = attempt == 0 ? m_settings.taskStepMs : retryPauseMs(attempt);
        QTimer::singleShot(pauseMs, this,
                           [this, taskId, steps, index, attempt]() { runStep(taskId, steps, index, attempt); });
    }

    void runStep(qint64 taskId, std::shared_ptr<QList<std::function<bool()>>> steps, int index, int attempt)
    {
        bool goOn = false;
        try {
            goOn = (*steps)[index]();
        } catch (const std::exception& e) {
            if (m_db.inTransaction())
                m_db.rollback();
            if (m_committedImports.contains(taskId)) {
                qCWarning(lcBackup) << "import" << taskId << "tried again later:" << e.what();
                runSteps(taskId, steps, index, attempt + 1);
                return;
            }
            qCWarning(lcBackup) << "task" << taskId << "failed:" << e.what();
            failTask(taskId, QString::fromStdString(e.what()));
        }
        if (goOn)
            runSteps(taskId, steps, index + 1);
    }

    // 1, 2, 4 ... seconds, at most a minute.
    static int retryPauseMs(int attempt) { return qMin(60000, 1000 << qMin(attempt - 1, 6)); }

    // Records the failure; when the database cannot take it now (locked
    // from outside, a full disk), it is tried again a little later, and the
    // server goes on.
    void failTask(qint64 taskId, const QString& message, const QString& code = QString(), int attempt = 0)
    {
        if (m_db.inTransaction())
            m_db.rollback();
        try {
            recordFailure(taskId, message, code);
        } catch (const std::exception& e) {
            qCWarning(lcBackup) << "task" << taskId << "failure not recorded yet:" << e.what();
            if (attempt < 100)
                QTimer::singleShot(1000, this, [this, taskId, message, code, attempt] {
                    failTask(taskId, message, code, attempt + 1);
                });
        }
        // What the task leaves goes, unless it is an import whose data may
        // be committed: its media (a whole copy of the backup's) must stay
        // until they are in place.
        if (mayHoldCommittedImport(taskId))
            return;
        QDir(workFolder(QString::number(taskId))).removeRecursively();
        // The media a failed import had put beside or inside the files
        // folder are not wanted (one import runs at a time).
        if (isImportTask(taskId)) {
            clearOwnFolder(incomingFolder());
            clearOwnFolder(incomingInside());
        }
    }

    // Whether the task is an import whose data are committed, asked of the
    // database too; true when that cannot be read.
    bool mayHoldCommittedImport(qint64 taskId)
    {
        if (m_committedImports.contains(taskId))
            return true;
        try {
            QSqlQuery row = m_db.run(QStringLiteral("SELECT kind, data_committed FROM server_tasks WHERE id = :id"),
                                     {{QStringLiteral(":id"), taskId}});
            return row.next() && row.value(0).toString() == QLatin1String("import") && row.value(1).toInt() != 0;
        } catch (const std::exception& e) {
            qCWarning(lcBackup) << "task" << taskId << "not read:" << e.what();
            return true;
        }
    }

    bool isImportTask(qint64 taskId)
    {
        try {
            return m_db.scalar(QStringLiteral("SELECT kind FROM server_tasks WHERE id = :id"),
                               {{QStringLiteral(":id"), taskId}})
                       .toString()
                   == QLatin1String("import");
        } catch (const std::exception& e) {
            qCWarning(lcBackup) << "task" << taskId << "kind not read:" << e.what();
            return false;
        }
    }

    void recordFailure(qint64 taskId, const QString& message, const QString& code)
    {
        m_db.run(QStringLiteral("UPDATE server_tasks SET status = 'failed', message = :m,"
                                " message_code = CASE WHEN :c = '' THEN message_code ELSE :c END,"
                                " updated_at = :t WHERE id = :id"),
                 {{QStringLiteral(":m"), message},
                  {QStringLiteral(":c"), code},
                  {QStringLiteral(":t"), ServerDatabase::now()},
                  {QStringLiteral(":id"), taskId}});
        const QString kind = m_db.scalar(QStringLiteral("SELECT kind FROM server_tasks WHERE id = :id"),
                                         {{QStringLiteral(":id"), taskId}})
                                 .toString();
        if (kind == QLatin1String("backup"))
            m_db.run(QStringLiteral("UPDATE backups SET status = 'failed' WHERE id ="
                                    " (SELECT source_id FROM server_tasks WHERE id = :id)"),
                     {{QStringLiteral(":id"), taskId}});
    }

    // A task that was running when the server stopped: an import whose data
    // was already committed is finished now; everything else failed.
    void recoverTasks()
    {
        QList<QPair<qint64, QString>> running;
        QSqlQuery query = m_db.run(QStringLiteral("SELECT id, kind, data_committed FROM server_tasks"
                                                  " WHERE status = 'running'"));
        QList<qint64> committed;
        while (query.next()) {
            running.append({query.value(0).toLongLong(), query.value(1).toString()});
            if (query.value(2).toInt() != 0)
                committed.append(query.value(0).toLongLong());
        }
        for (const auto& task : running) {
            if (task.second == QLatin1String("import")) {
                if (committed.contains(task.first)) {
                    m_committedImports.insert(task.first);
                    finishCommittedImport(task.first);
                } else {
                    // Media it had put beside the files folder go with it.
                    failTask(task.first, QStringLiteral("Import interrupted by a server restart"),
                             QStringLiteral("import.interrupted"));
                }
            } else {
                failTask(task.first, QStringLiteral("Task interrupted by a server restart"));
                if (task.second == QLatin1String("archive"))
                    QFile::remove(archiveFilePath(task.first));
            }
        }
        // Work folders of the tasks before the stop, but what a committed
        // import still needs.
        const QString workRoot = ownFolders().at(1);
        for (const QString& name : entriesOf(workRoot)) {
            bool isNumber = false;
            const qint64 taskId = name.toLongLong(&isNumber);
            if (isNumber && m_committedImports.contains(taskId))
                continue;
            const QString path = workRoot + QLatin1Char('/') + name;
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        finishArchiveRemovals();
    }

    // An import whose data were committed before a stop: its media are put
    // in place at once, before the start goes on to the files folder, and
    // the task completes; what fails is tried again, as while it ran.
    void finishCommittedImport(qint64 taskId)
    {
        auto steps = std::make_shared<QList<std::function<bool()>>>();
        steps->append([this, taskId]() {
            putMediaInPlace(taskId);
            return true;
        });
        steps->append([this, taskId]() {
            QDir(workFolder(QString::number(taskId))).removeRecursively();
            completeImport(taskId, QStringLiteral("import.recovered"),
                           QStringLiteral("Import completed before the server restarted"));
            return false;
        });
        runStep(taskId, steps, 0, 0);
    }

    void completeImport(qint64 taskId, const QString& code, const QString& message)
    {
        // Before the task counts as over: a write that fails here is tried
        // again as the committed import's.
        m_db.run(QStringLiteral("DELETE FROM meta WHERE key = :k"), {{QStringLiteral(":k"), lastRestoredFileKey(taskId)}});
        updateTask(taskId, QStringLiteral("completed"), 100, QStringLiteral("completed"), code, message);
        m_committedImports.remove(taskId);
    }

    // The last file row a committed import brought.
    static QString lastRestoredFileKey(qint64 taskId) { return QStringLiteral("import.%1.last_restored_file").arg(taskId); }

    // The files that rows added since the import's commit name: the uploads
    // made while its media waited, which the media step keeps. None for an
    // import committed without that mark (by an older server).
    QStringList filesAddedSinceCommit(qint64 taskId)
    {
        const QString last = m_db.meta(lastRestoredFileKey(taskId));
        if (last.isEmpty())
            return {};
        QSqlQuery rows = m_db.run(QStringLiteral("SELECT relative_path FROM files WHERE id > :last"),
                                  {{QStringLiteral(":last"), last.toLongLong()}});
        QStringList files;
        while (rows.next())
            files.append(rows.value(0).toString());
        return files;
    }

    // Moves the listed files (relative paths; only those below the entry
    // `under` when given) from one folder to the same place in another where
    // that place is free. Regular files only: no link is followed.
    static void keepFiles(const QString& from, const QString& to, const QStringList& relatives,
                          const QString& under = QString())
    {
        for (const QString& relative : relatives) {
            if (!under.isEmpty() && relative.section(QLatin1Char('/'), 0, 0) != under)
                continue;
            const QString source = StoragePaths::inside(from, relative);
            const QString target = StoragePaths::inside(to, relative);
            if (source.isEmpty() || target.isEmpty())
                continue;
            const QFileInfo info(source);
            if (!info.isFile() || info.isSymLink() || QFileInfo::exists(target) || QFileInfo(target).isSymLink())
                continue;
            if (!QDir().mkpath(QFileInfo(target).absolutePath()))
                continue;
            if (renamePath(source, target))
                continue;
            if (QFile::copy(source, target))
                QFile::remove(source);
            else
                qCWarning(lcBackup) << "an upload made while the restore waited is not kept:" << relative;
        }
    }

    // Removes the files of archived exams whose clean-up committed.
    void finishArchiveRemovals()
    {
        QSqlQuery pending = m_db.run(QStringLiteral("SELECT id, relative_path FROM archive_removals ORDER BY id"));
        QList<QPair<qint64, QString>> files;
        while (pending.next())
            files.append({pending.value(0).toLongLong(), pending.value(1).toString()});
        for (const auto& file : std::as_const(files)) {
            const QString path = StoragePaths::inside(m_context.config.filesPath, file.second);
            if (!path.isEmpty())
                QFile::remove(path);
            m_db.run(QStringLiteral("DELETE FROM archive_removals WHERE id = :id"), {{QStringLiteral(":id"), file.first}});
        }
    }

    QJsonObject taskProgress(qint64 id, bool* found)
    {
        QSqlQuery query = m_db.run(QStringLiteral("SELECT kind, status, progress, message, phase, message_code,"
                                                  " adjusted_rows, target_cleared FROM server_tasks WHERE id = :id"),
                                   {{QStringLiteral(":id"), id}});
        *found = query.next();
        QJsonObject data;
        if (!*found)
            return data;
        data.insert(QStringLiteral("taskId"), QString::number(id));
        data.insert(QStringLiteral("kind"), query.value(0).toString());
        data.insert(QStringLiteral("status"), query.value(1).toString());
        data.insert(QStringLiteral("progress"), query.value(2).toInt());
        data.insert(QStringLiteral("message"), query.value(3).toString());
        data.insert(QStringLiteral("phase"), query.value(4).toString());
        data.insert(QStringLiteral("messageCode"), query.value(5).toString());
        data.insert(QStringLiteral("adjustedRows"), query.value(6).toInt());
        data.insert(QStringLiteral("targetCleared"), query.value(7).toInt() != 0);
        return data;
    }

    // ---- Backups -----------------------------------------------------------

    void startBackup(qint64 backupId, qint64 taskId)
    {
        auto steps = std::make_shared<QList<std::function<bool()>>>();
        const QString work = workFolder(QString::number(taskId));
        steps->append([this, taskId, work]() {
            updateTask(taskId, QStringLiteral("running"), 10, QStringLiteral("snapshot"), QStringLiteral("backup.database"));
            QString error;
            if (!QDir().mkpath(work) || !snapshotDatabase(m_context.config.databasePath, work + QStringLiteral("/database.sqlite"), &error)) {
                failTask(taskId, QStringLiteral("Database snapshot failed: %1").arg(error));
                return false;
            }
            return true;
        });
        steps->append([this, taskId, backupId, work]() {
            updateTask(taskId, QStringLiteral("running"), 60, QStringLiteral("packing"), QStringLiteral("backup.files"));
            QString problem;
            QString folder = backupFolder(&problem);
            QString packedNote;
            // A backup asked for by a user (an export) is packed in the
            // default folder when the automatic backups' folder cannot take
            // it, so a broken setting never blocks an export; automatic
            // backups still fail, as that is how the setting is seen broken.
            const bool requested = m_db.scalar(QStringLiteral("SELECT created_by FROM backups WHERE id = :id"),
                                               {{QStringLiteral(":id"), backupId}})
                                       .toLongLong()
                                   != 0;
            if (folder.isEmpty() && requested) {
                const QString fallback =
                    QFileInfo(m_context.config.databasePath).absolutePath() + QStringLiteral("/backups");
                if (StoragePaths::backupFolderProblem(fallback, ownFolders()).isEmpty()) {
                    packedNote = QStringLiteral("Packed in the default backup folder %1: %2").arg(fallback, problem);
                    qCWarning(lcBackup) << "backup" << backupId << "packed in the default folder:" << problem;
                    folder = fallback;
                }
            }
            if (folder.isEmpty()) {
                failTask(taskId, problem);
                return false;
            }
            const QString name =
                QStringLiteral("backup_%1_%2.qrdb")
                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")))
                    .arg(backupId);
            const QString path = folder + QLatin1Char('/') + name;
            // A full backup takes every file; an incremental one those added
            // since the backup before it.
            QSqlQuery kind = m_db.run(QStringLiteral("SELECT full_backup, created_by FROM backups WHERE id = :id"),
                                      {{QStringLiteral(":id"), backupId}});
            const bool found = kind.next();
            const bool full = found && kind.value(0).toInt() != 0;
            const bool automatic = found && kind.value(1).toLongLong() == 0;
            kind.finish();
            const QString filesRoot = m_context.config.filesPath;
            QStringList files;
            if (full) {
                QDirIterator it(filesRoot, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext())
                    files.append(QDir(filesRoot).relativeFilePath(it.next()));
            } else {
                QSqlQuery added = m_db.run(QStringLiteral("SELECT relative_path FROM files WHERE created_at >"
                                                          " (SELECT MAX(created_at) FROM backups WHERE status = 'completed'"
                                                          " AND id <> :id)"),
                                           {{QStringLiteral(":id"), backupId}});
                while (added.next())
                    files.append(added.value(0).toString());
            }
            qint64 needed = QFileInfo(work + QStringLiteral("/database.sqlite")).size();
            for (const QString& relative : std::as_const(files))
                needed += QFileInfo(StoragePaths::inside(filesRoot, relative)).size();
            const ServerHooks::DiskSpace disk = diskSpaceOf(folder);
            // Nothing removes old backups: an automatic one stops short of
            // the reserve that keeps room for new captures on that disk,
            // until the administrator frees space or moves the folder.
            if (automatic && disk.availableBytes >= 0 && disk.totalBytes > 0) {
                const qint64 reserve = automaticBackupReserve(disk.totalBytes);
                if (disk.availableBytes - needed < reserve) {
                    failTask(taskId,
                             QStringLiteral("Automatic backups stopped: this backup (%1 MB) would leave less than the"
                                            " reserve of %2 MB free on the disk of the backup folder %3 (%4 MB free),"
                                            " kept for new captures. Free space on that disk or choose another backup"
                                            " folder.")
                                 .arg((needed + 1024 * 1024 - 1) / (1024 * 1024))
                                 .arg(reserve / (1024 * 1024))
                                 .arg(folder)
                                 .arg(disk.availableBytes / (1024 * 1024)));
                    return false;
                }
            }
            if (disk.availableBytes >= 0 && disk.availableBytes < needed + kRoomMarginBytes) {
                failTask(taskId, QStringLiteral("Not enough free space in the backup folder: %1 MB needed, %2 MB free")
                                     .arg(needed / (1024 * 1024) + kRoomMarginBytes / (1024 * 1024))
                                     .arg(disk.availableBytes / (1024 * 1024)));
                return false;
            }
            ZipWriter zip;
            QString error;
            bool ok = zip.open(path, &error)
                      && zip.addBytes(backupMarkerName(), backupMarker(backupId, full), QString(), &error)
                      && zip.addFile(QStringLiteral("database.sqlite"), work + QStringLiteral("/database.sqlite"), QString(), &error);
            for (const QString& relative : std::as_const(files)) {
                if (!ok)
                    break;
                const QString file = StoragePaths::inside(filesRoot, relative);
                if (file.isEmpty() || !QFileInfo(file).isFile())
                    continue;
                ok = zip.addFile(QStringLiteral("files/") + relative, file, QString(), &error);
            }
            ok = ok && zip.close(&error);
            if (!ok) {
                zip.discard();
                QFile::remove(path);
                failTask(taskId, QStringLiteral("Backup file not written: %1").arg(error));
                return false;
            }
            m_db.run(QStringLiteral("UPDATE backups SET file_name = :n, file_path = :p, file_size = :s, sha256 = :h,"
                                    " status = 'completed', completed_at = :t WHERE id = :id"),
                     {{QStringLiteral(":n"), name},
                      {QStringLiteral(":p"), path},
                      {QStringLiteral(":s"), QFileInfo(path).size()},
                      {QStringLiteral(":h"), fileSha256(path)},
                      {QStringLiteral(":t"), ServerDatabase::now()},
                      {QStringLiteral(":id"), backupId}});
            updateTask(taskId, QStringLiteral("completed"), 100, QStringLiteral("completed"), QStringLiteral("backup.completed"),
                       packedNote);
            QDir(work).removeRecursively();
            return true;
        });
        runSteps(taskId, steps);
    }

    // ---- Import --------------------------------------------------------------

    // Copies a folder's files into another, each file streamed; false at
    // the first that cannot be copied (noRoom, when given: its disk had not
    // the room for it).
    static bool copyFolder(const QString& from, const QString& to, QString* error, bool* noRoom = nullptr)
    {
        if (noRoom)
            *noRoom = false;
        if (!QDir().mkpath(to)) {
            *error = QStringLiteral("Cannot create %1").arg(to);
            return false;
        }
        QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
            if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target)) {
                const qint64 available = diskSpaceOf(to).availableBytes;
                if (noRoom)
                    *noRoom = available >= 0 && available < it.fileInfo().size();
                *error = QStringLiteral("Cannot copy %1").arg(QDir(from).relativeFilePath(file));
                return false;
            }
        }
        return true;
    }

    // A folder of ours beside or inside the files folder is cleared for
    // use; false when something else holds its name.
    static bool clearOwnFolder(const QString& path)
    {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return true;
        return info.isDir() && !info.isSymLink() && QDir(path).removeRecursively();
    }

    // The imported media on their way in and the former files folder put
    // aside, both beside the files folder; or the imported media inside it,
    // in a hidden folder, where they cannot wait beside it.
    QString incomingFolder() const { return ownFolders().at(4); }
    QString replacedFolder() const { return ownFolders().at(5); }
    QString incomingInside() const { return ownFolders().at(6); }

    // Inside a files folder that cannot be moved, the former entries wait
    // here (first under the ".partial" name, until all of them are in).
    static QString asideInside(const QString& filesRoot) { return filesRoot + QStringLiteral("/.replaced-by-import"); }

    // Copies a file or a folder's files, each file streamed.
    static bool copyEntry(const QString& from, const QString& to, QString* error)
    {
        if (QFileInfo(from).isDir())
            return copyFolder(from, to, error);
        if (!QFile::copy(from, to)) {
            *error = QStringLiteral("Cannot copy %1").arg(QFileInfo(from).fileName());
            return false;
        }
        return true;
    }

    static QStringList entriesOf(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    // Whether the imported media can wait beside the files folder: a folder
    // can be made there, on the files folder's own disk, so that two renames
    // put them in place. Else (the server's account may own only the files
    // folder, or a disk is mounted on it) they wait inside it and move in
    // entry by entry; either way nothing is copied once the data are
    // replaced.
    static bool canWaitBeside(const QString& filesRoot, const QString& beside)
    {
        if (!QDir().mkdir(beside))
            return false;
        const QStorageInfo besideDisk(beside);
        const QStorageInfo filesDisk(filesRoot);
        QDir().rmdir(beside);
        return !besideDisk.isValid() || !filesDisk.isValid() || besideDisk.rootPath() == filesDisk.rootPath();
    }

    // The names of our folders inside the files folder, which hold no
    // former entries.
    QStringList oursInside(const QString& filesRoot) const
    {
        const QString aside = asideInside(filesRoot);
        return {QFileInfo(aside).fileName(), QFileInfo(aside + QStringLiteral(".partial")).fileName(),
                QFileInfo(incomingInside()).fileName()};
    }

    // The disks mounted on folders below the folder (its real path).
    static QStringList mountPointsBelow(const QString& folder)
    {
        const QString real = QFileInfo(folder).canonicalFilePath();
        QStringList points;
        if (real.isEmpty())
            return points;
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
            const QString root = QDir::cleanPath(volume.rootPath());
            if (root.startsWith(real + QLatin1Char('/')))
                points.append(root);
        }
        return points;
    }

    // Whether a rename cannot move the entry of the files folder into a
    // folder of ours: a disk is mounted on it or below it, or it is a folder
    // the server's account may not write (its ".." would change), as the
    // root's lost+found of a disk mounted on the files folder.
    static bool cannotBeMoved(const QString& filesRoot, const QString& name, const QStringList& mountPoints)
    {
        const QFileInfo info(filesRoot + QLatin1Char('/') + name);
        if (info.isSymLink() || !info.isDir())
            return false;
        if (!info.isWritable())
            return true;
        const QString real = QFileInfo(filesRoot).canonicalFilePath() + QLatin1Char('/') + name;
        return std::any_of(mountPoints.cbegin(), mountPoints.cend(),
                           [&real](const QString& point) { return StoragePaths::within(point, real); });
    }

    // The entries of the files folder that cannot be moved and that the
    // imported media (in `incoming`) do not replace: they stay where they
    // are, and the media step goes on around them.
    QStringList stayingEntries(const QString& filesRoot, const QString& incoming) const
    {
        const QStringList points = mountPointsBelow(filesRoot);
        const QStringList ours = oursInside(filesRoot);
        QStringList staying;
        for (const QString& name : entriesOf(filesRoot)) {
            const QString brought = incoming + QLatin1Char('/') + name;
            if (!ours.contains(name) && !QFileInfo::exists(brought) && !QFileInfo(brought).isSymLink()
                && cannotBeMoved(filesRoot, name, points))
                staying.append(name);
        }
        return staying;
    }

    // The relative paths of the files the rows of a database name; empty
    // when it has no such table.
    static QStringList filesNamedIn(const QString& databasePath)
    {
        QStringList files;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT relative_path FROM files", -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW)
                    files.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return files;
    }

    // Before the commit: an entry of the files folder that cannot be moved
    // stays only where the backup brings nothing of its name and no
    // restored row names a file in it; else the restore cannot put its
    // media in place, and this says which entry keeps it from doing so.
    QString unmovableEntryProblem(qint64 taskId, const QString& filesRoot)
    {
        const QString work = workFolder(QString::number(taskId));
        const QString extracted = work + QStringLiteral("/files");
        const QStringList points = mountPointsBelow(filesRoot);
        const QStringList ours = oursInside(filesRoot);
        QStringList named;
        bool namesRead = false;
        for (const QString& name : entriesOf(filesRoot)) {
            if (ours.contains(name) || !cannotBeMoved(filesRoot, name, points))
                continue;
            const QString brought = extracted + QLatin1Char('/') + name;
            if (QFileInfo::exists(brought) || QFileInfo(brought).isSymLink())
                return QStringLiteral("The entry %1 of the files folder cannot be moved (a disk is mounted there, or"
                                      " the server's account may not move it), and the backup brings one of that name")
                    .arg(name);
            if (!namesRead) {
                named = filesNamedIn(work + QStringLiteral("/database.sqlite"));
                namesRead = true;
            }
            for (const QString& relative : std::as_const(named))
                if (QDir::cleanPath(relative).section(QLatin1Char('/'), 0, 0) == name)
                    return QStringLiteral("The entry %1 of the files folder cannot be moved (a disk is mounted there,"
                                          " or the server's account may not move it), and the restored data name"
                                          " files in it")
                        .arg(name);
        }
        return QString();
    }

    // The extracted media go where they wait: moved when they are on that
    // file system, else copied. False, saying why, when they could not
    // (noRoom, when given: for want of room).
    bool placeExtracted(qint64 taskId, QString* error, bool* noRoom = nullptr)
    {
        const QString extracted = workFolder(QString::number(taskId)) + QStringLiteral("/files");
        const QString filesRoot = StoragePaths::realFilesFolder(m_context.config.filesPath);
        // Entries that stay keep the files folder where it is.
        const QString incoming = canWaitBeside(filesRoot, incomingFolder()) && stayingEntries(filesRoot, extracted).isEmpty()
                                     ? incomingFolder()
                                     : incomingInside();
        if (!clearOwnFolder(incoming)) {
            *error = QStringLiteral("%1 is in the way").arg(incoming);
            return false;
        }
        if (renamePath(extracted, incoming))
            return true;
        if (!copyFolder(extracted, incoming, error, noRoom)) {
            QDir(incoming).removeRecursively();  // a part of a copy: the media are still extracted
            return false;
        }
        QDir(extracted).removeRecursively();
        return true;
    }

    // Before anything of an import is replaced: the extracted media wait
    // beside or inside the files folder and the place for the former folder
    // is free. False, saying why, when the media could not be put in place
    // (noRoom: for want of room); nothing is replaced then.
    bool prepareMedia(qint64 taskId, QString* error, bool* noRoom)
    {
        const QString filesRoot = StoragePaths::realFilesFolder(m_context.config.filesPath);
        const QString old = replacedFolder();
        // A stop between the two renames of an earlier import left the
        // former folder aside.
        if (!QFileInfo::exists(filesRoot) && QFileInfo(old).isDir() && !renamePath(old, filesRoot)) {
            *error = QStringLiteral("The former files folder cannot be put back");
            return false;
        }
        for (const QString& own : {incomingFolder(), old}) {
            if (!clearOwnFolder(own)) {
                *error = QStringLiteral("%1 is in the way").arg(own);
                return false;
            }
        }
        if (!QDir().mkpath(filesRoot)) {
            *error = QStringLiteral("The files folder %1 cannot be made").arg(filesRoot);
            return false;
        }
        if (!clearOwnFolder(incomingInside())) {
            *error = QStringLiteral("%1 is in the way").arg(incomingInside());
            return false;
        }
        if (const QString problem = unmovableEntryProblem(taskId, filesRoot); !problem.isEmpty()) {
            *error = problem;
            return false;
        }
        return placeExtracted(taskId, error, noRoom);
    }

    // The media of a committed import replace the files folder: two renames
    // beside it, or, where they wait inside it or the folder itself cannot
    // be moved (a disk mounted on it), its entries are. A failure removes
    // nothing of the imported media and says why; a run again, after a
    // pause or after a stop at any point, goes on from there.
    bool swapInFiles(qint64 taskId, QString* error)
    {
        // Asked first: the database may be locked, and nothing is moved yet.
        const QStringList added = filesAddedSinceCommit(taskId);
        const QString extracted = workFolder(QString::number(taskId)) + QStringLiteral("/files");
        const QString filesRoot = StoragePaths::realFilesFolder(m_context.config.filesPath);
        const QString beside = incomingFolder();
        const QString inside = incomingInside();
        const QString old = replacedFolder();
        const QString aside = asideInside(filesRoot);
        // A stop between the two renames left the former folder aside.
        if (!QFileInfo::exists(filesRoot) && QFileInfo(old).isDir() && !renamePath(old, filesRoot)) {
            *error = QStringLiteral("The former files folder cannot be put back");
            return false;
        }
        // Media still where they were extracted (an import begun by an older
        // server) go where they wait first.
        if (QFileInfo(extracted).isDir() && !QFileInfo(beside).isDir() && !QFileInfo(inside).isDir()
            && !placeExtracted(taskId, error))
            return false;
        // Media that wait inside the folder, or a stop while the entries
        // were moved inside it: go on there.
        if (QFileInfo(inside).isDir() || QFileInfo(aside).isDir() || QFileInfo(aside + QStringLiteral(".partial")).isDir())
            return replaceEntriesInside(filesRoot, QFileInfo(inside).isDir() ? inside : beside, added, error);
        if (!QFileInfo(beside).isDir()) {
            // In place; a stop may have come before the former folder went.
            if (QFileInfo(old).isDir() && !QFileInfo(old).isSymLink()) {
                keepFiles(old, filesRoot, added);
                QDir(old).removeRecursively();
            }
            return true;
        }
        // Entries that stay are not carried off with the whole folder.
        if (!stayingEntries(filesRoot, beside).isEmpty())
            return replaceEntriesInside(filesRoot, beside, added, error);
        if (!clearOwnFolder(old)) {
            *error = QStringLiteral("%1 is in the way").arg(old);
            return false;
        }
        if (QFileInfo::exists(filesRoot) && !renamePath(filesRoot, old)) {
            if (QFileInfo(filesRoot).isDir() && !QFileInfo::exists(old))
                return replaceEntriesInside(filesRoot, beside, added, error);
            *error = QStringLiteral("The files folder cannot be moved aside");
            return false;
        }
        if (!renamePath(beside, filesRoot)) {
            *error = QStringLiteral("The imported files cannot be put in place");
            renamePath(old, filesRoot);
            return false;
        }
        keepFiles(old, filesRoot, added);
        QDir(old).removeRecursively();
        return true;
    }

    // The files folder stays where it is: its entries go into a hidden
    // folder inside it, the imported entries move in (copied when they come
    // from another disk), and the former entries go. Once all former entries
    // are aside the hidden folder loses its ".partial" name, so that a run
    // after a stop knows which entries are the former ones. A failure while
    // the imported entries move in leaves everything where it is, for the
    // next run.
    bool replaceEntriesInside(const QString& filesRoot, const QString& incoming, const QStringList& added,
                              QString* error)
    {
        const QString aside = asideInside(filesRoot);
        const QString partial = aside + QStringLiteral(".partial");
        // The folders of ours inside the files folder hold no former entries.
        const QStringList ours = oursInside(filesRoot);
        const auto putBack = [&](const QString& from) {
            for (const QString& name : entriesOf(from))
                renamePath(from + QLatin1Char('/') + name, filesRoot + QLatin1Char('/') + name);
            QDir().rmdir(from);
        };
        if (!QFileInfo(aside).isDir()) {
            if (!QDir().mkpath(partial)) {
                *error = QStringLiteral("The files folder cannot be moved aside, nor its entries");
                return false;
            }
            const QStringList staying = stayingEntries(filesRoot, incoming);
            for (const QString& name : entriesOf(filesRoot)) {
                if (ours.contains(name) || staying.contains(name))
                    continue;
                if (!renamePath(filesRoot + QLatin1Char('/') + name, partial + QLatin1Char('/') + name)) {
                    putBack(partial);
                    *error = QStringLiteral("The files folder cannot be moved aside, nor its entry %1").arg(name);
                    return false;
                }
            }
            if (!renamePath(partial, aside)) {
                putBack(partial);
                *error = QStringLiteral("The files folder's former entries cannot be kept aside");
                return false;
            }
        }
        for (const QString& name : entriesOf(incoming)) {
            if (ours.contains(name))
                continue;
            const QString from = incoming + QLatin1Char('/') + name;
            const QString to = filesRoot + QLatin1Char('/') + name;
            // Made by an upload while the media waited (what it holds goes
            // in with the imported entry), or cut off by a stop while it was
            // copied.
            keepFiles(filesRoot, incoming, added, name);
            if (QFileInfo(to).isDir())
                QDir(to).removeRecursively();
            else if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
                QFile::remove(to);
            if (renamePath(from, to))
                continue;
            if (!copyEntry(from, to, error)) {
                *error = QStringLiteral("The imported files cannot be put in place: %1").arg(*error);
                return false;
            }
            if (QFileInfo(from).isDir() && !QFileInfo(from).isSymLink())
                QDir(from).removeRecursively();
            else
                QFile::remove(from);
        }
        // The emptied folder goes before the former entries: after a stop
        // in between, the entries in place must not pass for former ones.
        QDir(incoming).removeRecursively();
        reachPoint(QStringLiteral("import.incomingRemoved"));
        keepFiles(aside, filesRoot, added);
        QDir(aside).removeRecursively();
        return true;
    }

    // The media step of an import whose data are committed. When the media
    // cannot be put in place, they wait where they are, the task says why
    // and the step throws, to be tried again.
    void putMediaInPlace(qint64 taskId)
    {
        QString error;
        if (swapInFiles(taskId, &error))
            return;
        const QString message =
            QStringLiteral("The restored data wait for their media, which cannot be put in place yet: %1. The server"
                           " tries again.")
                .arg(error);
        try {
            m_db.run(QStringLiteral("UPDATE server_tasks SET message = :m, updated_at = :t WHERE id = :id"),
                     {{QStringLiteral(":m"), message},
                      {QStringLiteral(":t"), ServerDatabase::now()},
                      {QStringLiteral(":id"), taskId}});
        } catch (const std::exception& e) {
            qCWarning(lcBackup) << "import" << taskId << "wait not recorded:" << e.what();
        }
        throw std::runtime_error(message.toStdString());
    }

    // The check before an import replaces anything: a failure ends the
    // task, naming the media, and the clinic's data stays as it is.
    bool mediaCanBePutInPlace(qint64 taskId)
    {
        QString error;
        bool noRoom = false;
        if (prepareMedia(taskId, &error, &noRoom))
            return true;
        qCWarning(lcBackup) << "import" << taskId << "media cannot be put in place:" << error;
        if (noRoom)
            failTask(taskId,
                     QStringLiteral("The media could not be put in place, their disk is full: %1 (%2 MB free)")
                         .arg(error,
                              QString::number(
                                  diskSpaceOf(StoragePaths::realFilesFolder(m_context.config.filesPath)).availableBytes
                                  / (1024 * 1024))),
                     QStringLiteral("import.failedSpace"));
        else
            failTask(taskId, QStringLiteral("The media could not be put in place: %1").arg(error),
                     QStringLiteral("import.media"));
        return false;
    }

    // The work folder's disk became full while the backup was unpacked.
    void failUnpackingForRoom(qint64 taskId, const QString& error)
    {
        const QString work = ownFolders().at(1);
        failTask(taskId,
                 QStringLiteral("The backup cannot be unpacked, the disk of %1 is full (%2 MB free): %3")
                     .arg(work, QString::number(diskSpaceOf(work).availableBytes / (1024 * 1024)), error),
                 QStringLiteral("import.failedSpace"));
    }

    // The deepest folder of the path that exists, so that its disk can be
    // asked for before the path is made.
    static QString existingPart(const QString& path)
    {
        QString existing = QDir::cleanPath(path);
        while (!QFileInfo::exists(existing)) {
            const QString up = QDir::cleanPath(existing + QStringLiteral("/.."));
            if (up == existing)
                break;
            existing = up;
        }
        return existing;
    }

    // Why a restore of the file does not fit, or empty when it does. What it
    // writes, by disk, with the margin: the unpacked database and media in
    // the work folder (with the copy of an older installation's database);
    // the media again on the files folder's disk when that is another one,
    // as they are copied there; twice the database on the database's disk,
    // as its pages pass through the database's log into the file.
    QString restoreRoomShortfall(qint64 taskId, const QString& sourcePath)
    {
        ZipReader zip;
        QString error;
        if (!zip.open(sourcePath, QString(), &error))
            return QString();  // the reading step says why
        const QString layout = legacyLayoutOf(sourcePath);
        qint64 database = 0;
        qint64 media = 0;
        for (int i = 0; i < zip.count(); ++i) {
            const QString name = zip.name(i);
            const qint64 size = qMax<qint64>(0, zip.size(i));
            if (layout.isEmpty() ? name == QLatin1String("database.sqlite")
                                 : name == legacyDatabaseName(layout)
                                       || name.startsWith(legacyDatabaseName(layout) + QLatin1Char('-')))
                database += size;
            else if (name.startsWith(layout.isEmpty() ? QStringLiteral("files/") : legacyFilesPrefix(layout)))
                media += size;
        }
        const auto diskOf = [](const QString& path) { return QStorageInfo(existingPart(path)).rootPath(); };
        struct Need
        {
            QString folder;
            QString what;
            qint64 bytes;
        };
        const QString work = workFolder(QString::number(taskId));
        const QString files = StoragePaths::realFilesFolder(m_context.config.filesPath);
        QList<Need> needs{{work, QStringLiteral("the unpacked backup"), media + (layout.isEmpty() ? 1 : 2) * database},
                          {QFileInfo(m_context.config.databasePath).absolutePath(), QStringLiteral("the database"),
                           2 * database}};
        if (diskOf(files) != diskOf(work))
            needs.append({files, QStringLiteral("the media"), media});
        QList<Need> disks;  // by disk: the first folder, what goes there, and its size
        for (const Need& need : std::as_const(needs)) {
            const auto same = std::find_if(disks.begin(), disks.end(),
                                           [&](const Need& disk) { return diskOf(disk.folder) == diskOf(need.folder); });
            if (same == disks.end()) {
                disks.append(need);
            } else {
                same->what += QStringLiteral(", ") + need.what;
                same->bytes += need.bytes;
            }
        }
        for (const Need& disk : std::as_const(disks)) {
            const qint64 available = diskSpaceOf(existingPart(disk.folder)).availableBytes;
            if (available >= 0 && available < disk.bytes + kRoomMarginBytes)
                return QStringLiteral("The restore does not fit on the disk of %1 (%2): %3 MB needed, %4 MB free")
                    .arg(disk.folder, disk.what)
                    .arg(wholeMegabytes(disk.bytes + kRoomMarginBytes))
                    .arg(available / (1024 * 1024));
        }
        return QString();
    }

    void startImport(qint64 taskId, const QString& sourcePath)
    {
        auto steps = std::make_shared<QList<std::function<bool()>>>();
        const QString work = workFolder(QString::number(taskId));
        const QString importing = QStringLiteral("importing");
        steps->append([this, taskId, sourcePath]() {
            updateTask(taskId, QStringLiteral("running"), 5, QStringLiteral("validating"), QStringLiteral("import.precheck"));
            if (!QFileInfo(sourcePath).isFile()) {
                failTask(taskId, QStringLiteral("The backup file is missing"), QStringLiteral("import.failedArchive"));
                return false;
            }
            const QString shortfall = restoreRoomShortfall(taskId, sourcePath);
            if (!shortfall.isEmpty()) {
                failTask(taskId, shortfall, QStringLiteral("import.failedSpace"));
                return false;
            }
            return true;
        });
        steps->append([this, taskId, sourcePath]() {
            // An older installation's data folder, packed by the client's
            // migration, has no "database.sqlite" but one top folder.
            const QString layout = legacyLayoutOf(sourcePath);
            if (layout.isEmpty())
                return true;
            startLegacyImport(taskId, sourcePath, layout);
            return false;
        });
        steps->append([this, taskId, sourcePath, work, importing]() {
            updateTask(taskId, QStringLiteral("running"), 20, importing, QStringLiteral("import.extracting"));
            QString error;
            QDir(work).removeRecursively();
            QDir().mkpath(work + QStringLiteral("/files"));
            ZipReader zip;
            bool ok = zip.open(sourcePath, QString(), &error);
            bool haveDatabase = false;
            for (int i = 0; ok && i < zip.count(); ++i) {
                const QString name = zip.name(i);
                if (name.endsWith(QLatin1Char('/')))
                    continue;
                QString target;
                if (name == backupMarkerName()) {
                    const QString kind = backupKindOf(zip);
                    if (kind == QLatin1String("full"))
                        continue;
                    error = kind == QLatin1String("incremental") ? incrementalRefusal()
                                                                  : QStringLiteral("The backup's own description cannot be read");
                    ok = false;
                    break;
                }
                if (name == QLatin1String("database.sqlite")) {
                    target = work + QStringLiteral("/database.sqlite");
                    haveDatabase = true;
                } else if (name.startsWith(QLatin1String("files/"))) {
                    target = StoragePaths::inside(work + QStringLiteral("/files"), name.mid(6));
                }
                if (target.isEmpty()) {
                    error = QStringLiteral("Unexpected entry in the backup");
                    ok = false;
                    break;
                }
                bool noRoom = false;
                ok = zip.extract(i, target, &error, &noRoom);
                if (noRoom) {
                    failUnpackingForRoom(taskId, error);
                    return false;
                }
            }
            if (!ok || !haveDatabase) {
                failTask(taskId, QStringLiteral("The backup cannot be read: %1").arg(error), QStringLiteral("import.failedArchive"));
                return false;
            }
            if (!holdsTables(work + QStringLiteral("/database.sqlite"), clinicTables())) {
                failTask(taskId, QStringLiteral("The backup's database is not one of this server"),
                         QStringLiteral("import.failedArchive"));
                return false;
            }
            return true;
        });
        steps->append([this, taskId, importing]() {
            updateTask(taskId, QStringLiteral("running"), 40, QStringLiteral("validating"), QStringLiteral("import.precheck"));
            return mediaCanBePutInPlace(taskId);
        });
        steps->append([this, taskId, work, importing]() {
            updateTask(taskId, QStringLiteral("running"), 50, importing, QStringLiteral("import.database"));
            replaceData(taskId, work + QStringLiteral("/database.sqlite"));
            return true;
        });
        steps->append([this, taskId, importing]() {
            updateTask(taskId, QStringLiteral("running"), 80, importing, QStringLiteral("import.media"));
            putMediaInPlace(taskId);
            return true;
        });
        steps->append([this, taskId, work]() {
            updateTask(taskId, QStringLiteral("running"), 95, QStringLiteral("importing"), QStringLiteral("import.cleanup"));
            QDir(work).removeRecursively();
            return true;
        });
        steps->append([this, taskId]() {
            completeImport(taskId, QString(), QStringLiteral("Import completed"));
            return false;
        });
        runSteps(taskId, steps);
    }

    // ---- Legacy data of an older installation --------------------------------

    // "storage", "data" or "OstrelDatabase" when every entry of the ZIP lies
    // below that one top folder and it holds its database; else empty.
    static QString legacyLayoutOf(const QString& zipPath)
    {
        ZipReader zip;
        QString error;
        if (!zip.open(zipPath, QString(), &error) || zip.count() == 0)
            return QString();
        QString layout;
        bool haveDatabase = false;
        for (int i = 0; i < zip.count(); ++i) {
            const QString name = zip.name(i);
            const QString top = name.section(QLatin1Char('/'), 0, 0);
            if (name == QLatin1String("database.sqlite"))
                return QString();
            if (layout.isEmpty())
                layout = top;
            if (top != layout)
                return QString();
            haveDatabase = haveDatabase || name == legacyDatabaseName(layout);
        }
        const bool known = layout == QLatin1String("storage") || layout == QLatin1String("data")
                           || layout == QLatin1String("OstrelDatabase");
        return known && haveDatabase ? layout : QString();
    }

    // The database's own side files travel with it ("-wal", "-shm",
    // "-journal"); any other name after the database is refused.
    static QString legacySideFile(const QString& legacyDb, const QString& suffix)
    {
        static const QStringList known = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
        return known.contains(suffix) ? legacyDb + suffix : QString();
    }

    // Where the media of that layout lie in the ZIP.
    static QString legacyFilesPrefix(const QString& layout)
    {
        return layout == QLatin1String("storage") ? QStringLiteral("storage/files/") : layout + QLatin1Char('/');
    }

    static QString legacyDatabaseName(const QString& layout)
    {
        return layout == QLatin1String("storage") ? QStringLiteral("storage/tessara.db") : layout + QStringLiteral("/ostrel.db");
    }

    void startLegacyImport(qint64 taskId, const QString& sourcePath, const QString& layout)
    {
        auto steps = std::make_shared<QList<std::function<bool()>>>();
        const QString work = workFolder(QString::number(taskId));
        const QString legacyDb = work + QStringLiteral("/legacy.db");
        const QString snapshot = work + QStringLiteral("/database.sqlite");
        auto adjusted = std::make_shared<int>(0);
        steps->append([this, taskId]() {
            updateTask(taskId, QStringLiteral("running"), 10, QStringLiteral("validating"),
                       QStringLiteral("migration.validating"));
            return true;
        });
        steps->append([this, taskId, sourcePath, layout, work, legacyDb]() {
            updateTask(taskId, QStringLiteral("running"), 20, QStringLiteral("validating"),
                       QStringLiteral("migration.identifying"));
            QDir(work).removeRecursively();
            QDir().mkpath(work + QStringLiteral("/files"));
            ZipReader zip;
            QString error;
            bool ok = zip.open(sourcePath, QString(), &error);
            const QString database = legacyDatabaseName(layout);
            const QString filesPrefix = legacyFilesPrefix(layout);
            for (int i = 0; ok && i < zip.count(); ++i) {
                const QString name = zip.name(i);
                if (StoragePaths::inside(work, name).isEmpty()) {
                    error = QStringLiteral("Unexpected entry in the legacy data");
                    ok = false;
                    break;
                }
                if (name.endsWith(QLatin1Char('/')))
                    continue;
                QString target;
                if (name == database)
                    target = legacyDb;
                else if (name.startsWith(database + QLatin1Char('-')))
                    target = legacySideFile(legacyDb, name.mid(database.size()));
                else if (name.startsWith(filesPrefix))
                    target = StoragePaths::inside(work + QStringLiteral("/files"), name.mid(filesPrefix.size()));
                else
                    continue;  // side files of other layouts are not data
                if (target.isEmpty()) {
                    error = QStringLiteral("Unexpected entry in the legacy data");
                    ok = false;
                    break;
                }
                bool noRoom = false;
                ok = zip.extract(i, target, &error, &noRoom);
                if (noRoom) {
                    failUnpackingForRoom(taskId, error);
                    return false;
                }
            }
            if (!ok || !QFileInfo(legacyDb).isFile()) {
                failTask(taskId, QStringLiteral("The legacy data cannot be read: %1").arg(error),
                         QStringLiteral("import.failedMigration"));
                return false;
            }
            return true;
        });
        steps->append([this, taskId, layout, legacyDb, snapshot, adjusted]() {
            updateTask(taskId, QStringLiteral("running"), 40, QStringLiteral("clearing"),
                       QStringLiteral("migration.clearing"));
            const QStringList expected = layout == QLatin1String("storage")
                                             ? clinicTables()
                                             : QStringList{QStringLiteral("patient"), QStringLiteral("exam")};
            if (!holdsTables(legacyDb, expected)) {
                failTask(taskId, QStringLiteral("The legacy database has an unknown layout"),
                         QStringLiteral("import.failedMigration"));
                return false;
            }
            if (layout == QLatin1String("storage")) {
                // An older server's own database: its tables carry the
                // columns the import copies. The copy takes its log too.
                QString error;
                if (!snapshotDatabase(legacyDb, snapshot, &error)) {
                    failTask(taskId, QStringLiteral("The legacy database cannot be copied"),
                             QStringLiteral("import.failedMigration"));
                    return false;
                }
                return true;
            }
            *adjusted = convertClientDatabase(legacyDb, snapshot);
            if (*adjusted < 0) {
                failTask(taskId, QStringLiteral("The legacy database has an unknown layout"),
                         QStringLiteral("import.failedMigration"));
                return false;
            }
            return true;
        });
        steps->append([this, taskId]() {
            // Still the clearing phase for the client: nothing is replaced yet.
            updateTask(taskId, QStringLiteral("running"), 50, QStringLiteral("clearing"),
                       QStringLiteral("migration.clearing"));
            return mediaCanBePutInPlace(taskId);
        });
        steps->append([this, taskId, snapshot]() {
            updateTask(taskId, QStringLiteral("running"), 60, QStringLiteral("importing"),
                       QStringLiteral("migration.importing"));
            replaceData(taskId, snapshot);
            return true;
        });
        steps->append([this, taskId]() {
            updateTask(taskId, QStringLiteral("running"), 85, QStringLiteral("importing"), QStringLiteral("import.media"));
            putMediaInPlace(taskId);
            return true;
        });
        steps->append([this, taskId, work, adjusted]() {
            QDir(work).removeRecursively();
            m_db.run(QStringLiteral("UPDATE server_tasks SET adjusted_rows = :a WHERE id = :id"),
                     {{QStringLiteral(":a"), *adjusted}, {QStringLiteral(":id"), taskId}});
            completeImport(taskId, QStringLiteral("migration.completed"), QStringLiteral("Legacy data migration completed"));
            return false;
        });
        runSteps(taskId, steps);
    }

    // The older client's own layout (see README): "patient" and "exam".
    // Writes a snapshot with the current tables; answers the number of rows
    // repaired (a patient without a name) or skipped (an exam without its
    // patient), or -1 when the tables are not there.
    int convertClientDatabase(const QString& legacyDb, const QString& snapshot)
    {
        QFile::remove(snapshot);
        m_db.run(QStringLiteral("ATTACH DATABASE :p AS legacy"), {{QStringLiteral(":p"), legacyDb}});
        m_db.run(QStringLiteral("ATTACH DATABASE :p AS snap"), {{QStringLiteral(":p"), snapshot}});
        int adjusted = -1;
        try {
            const bool known = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM legacy.sqlite_master WHERE type = 'table'"
                                                          " AND name IN ('patient', 'exam')"))
                                   .toInt()
                               == 2;
            if (known) {
                const QString now = ServerDatabase::now();
                m_db.run(QStringLiteral("CREATE TABLE snap.patients (id INTEGER PRIMARY KEY AUTOINCREMENT, external_id TEXT,"
                                        " first_name TEXT, last_name TEXT, gender TEXT, birth_date TEXT, created_by TEXT,"
                                        " created_by_id INTEGER, created_at TEXT, updated_at TEXT, last_activity_at TEXT)"));
                m_db.run(QStringLiteral("CREATE TABLE snap.exams (id INTEGER PRIMARY KEY AUTOINCREMENT, patient_id INTEGER,"
                                        " device TEXT, diagnosis TEXT, exam_date TEXT, created_by_id INTEGER,"
                                        " created_at TEXT, updated_at TEXT)"));
                m_db.run(QStringLiteral(
                             "INSERT INTO snap.patients (id, external_id, first_name, last_name, gender, birth_date,"
                             " created_by, created_by_id, created_at, updated_at, last_activity_at)"
                             " SELECT id, COALESCE(NULLIF(TRIM(patient_no), ''), 'legacy-' || id),"
                             " COALESCE(NULLIF(TRIM(name), ''), 'Unknown'), '', COALESCE(sex, ''),"
                             " COALESCE(birthday, ''), 'legacy', 1, COALESCE(NULLIF(create_time, ''), :now),"
                             " COALESCE(NULLIF(create_time, ''), :now), COALESCE(NULLIF(create_time, ''), :now)"
                             " FROM legacy.patient"),
                         {{QStringLiteral(":now"), now}});
                m_db.run(QStringLiteral(
                             "INSERT INTO snap.exams (id, patient_id, device, diagnosis, exam_date, created_by_id,"
                             " created_at, updated_at) SELECT e.id, e.patient_id, COALESCE(e.device_name, ''),"
                             " COALESCE(e.diagnosis, ''), COALESCE(e.exam_time, ''), 1, :now, :now"
                             " FROM legacy.exam e WHERE e.patient_id IN (SELECT id FROM legacy.patient)"),
                         {{QStringLiteral(":now"), now}});
                const int unnamed = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM legacy.patient"
                                                               " WHERE NULLIF(TRIM(name), '') IS NULL"))
                                        .toInt();
                const int orphans = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM legacy.exam WHERE patient_id NOT IN"
                                                               " (SELECT id FROM legacy.patient)"))
                                        .toInt();
                adjusted = unnamed + orphans;
            }
        } catch (...) {
            m_db.run(QStringLiteral("DETACH DATABASE snap"));
            m_db.run(QStringLiteral("DETACH DATABASE legacy"));
            throw;
        }
        m_db.run(QStringLiteral("DETACH DATABASE snap"));
        m_db.run(QStringLiteral("DETACH DATABASE legacy"));
        return adjusted;
    }

    QStringList columnsOf(const QString& schema, const QString& table)
    {
        QStringList columns;
        QSqlQuery query = m_db.run(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, table));
        while (query.next())
            columns.append(query.value(1).toString());
        return columns;
    }

    // One transaction: the clinic's tables take the snapshot's rows, the data
    // version is new, and the task notes that the data is in. Once in, the
    // import goes on only forwards: a step tried again does not replace the
    // data a second time.
    void replaceData(qint64 taskId, const QString& snapshot)
    {
        if (m_committedImports.contains(taskId))
            return;
        m_db.run(QStringLiteral("ATTACH DATABASE :p AS snap"), {{QStringLiteral(":p"), snapshot}});
        try {
            if (!m_db.begin())
                throw DatabaseError(QStringLiteral("Cannot begin the import"), false);
            m_db.run(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
            m_db.run(QStringLiteral("UPDATE server_tasks SET target_cleared = 1 WHERE id = :id"),
                     {{QStringLiteral(":id"), taskId}});
            for (int i = int(std::size(kDataTables)) - 1; i >= 0; --i)
                m_db.run(QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(kDataTables[i])));
            for (const char* table : kDataTables) {
                const QString name = QString::fromLatin1(table);
                const QStringList snapColumns = columnsOf(QStringLiteral("snap"), name);
                QStringList columns;
                for (const QString& column : columnsOf(QStringLiteral("main"), name))
                    if (snapColumns.contains(column))
                        columns.append(QLatin1Char('"') + column + QLatin1Char('"'));
                if (columns.isEmpty())
                    continue;
                const QString list = columns.join(QLatin1Char(','));
                m_db.run(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM snap.%1").arg(name, list));
            }
            m_db.run(QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name IN"
                                    " ('files','patients','exams','media','favorites','templates')"));
            m_db.run(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT name, seq FROM"
                                    " snap.sqlite_sequence WHERE name IN"
                                    " ('files','patients','exams','media','favorites','templates')"));
            m_db.setMeta(QStringLiteral("data_version"), QUuid::createUuid().toString(QUuid::WithoutBraces));
            // The rows the clinic adds from now on come after the restored ones.
            m_db.setMeta(lastRestoredFileKey(taskId),
                         m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM main.files")).toString());
            m_db.run(QStringLiteral("UPDATE server_tasks SET data_committed = 1 WHERE id = :id"),
                     {{QStringLiteral(":id"), taskId}});
            if (!m_db.commit())
                throw DatabaseError(QStringLiteral("Cannot commit the import"), false);
            m_committedImports.insert(taskId);
        } catch (...) {
            if (m_db.inTransaction())
                m_db.rollback();
            m_db.run(QStringLiteral("DETACH DATABASE snap"));
            throw;
        }
        m_db.run(QStringLiteral("DETACH DATABASE snap"));
    }

    // ---- Archives ------------------------------------------------------------

    QString archiveFilePath(qint64 taskId) const
    {
        return archivesFolder() + QStringLiteral("/archive_%1.zip").arg(taskId);
    }

    void startArchive(qint64 exportId, qint64 taskId);
};

}  // namespace

}  // namespace quorserver

namespace quorserver {

namespace {

QString htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

}  // namespace

void BackupService::startArchive(qint64 exportId, qint64 taskId)
{
    auto steps = std::make_shared<QList<std::function<bool()>>>();
    steps->append([this, exportId, taskId]() {
        updateTask(taskId, QStringLiteral("running"), 10, QStringLiteral("collecting"), QStringLiteral("archive.collecting"));
        QSqlQuery row = m_db.run(QStringLiteral("SELECT cutoff_date, include_videos, cleanup, password FROM archive_exports WHERE id = :id"),
                                 {{QStringLiteral(":id"), exportId}});
        if (!row.next()) {
            failTask(taskId, QStringLiteral("Archive export not found"));
            return false;
        }
        const QString cutoff = row.value(0).toString();
        const bool includeVideos = row.value(1).toInt() != 0;
        const bool cleanup = row.value(2).toInt() != 0;
        const QString password = row.value(3).toString();

        struct Item { qint64 exam; qint64 fileId; QString relative; QString name; QString type; };
        QList<Item> items;
        QList<qint64> exams;
        QString index = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Archived exams</title></head><body>\n"
                                       "<h1>Archived exams before %1</h1>\n<table>\n<tr><th>Exam</th><th>Date</th><th>Patient</th><th>Files</th></tr>\n")
                            .arg(htmlEscaped(cutoff));
        QSqlQuery examRows = m_db.run(QStringLiteral("SELECT e.id, e.exam_date, p.first_name, p.last_name, p.id FROM exams e"
                                                     " JOIN patients p ON p.id = e.patient_id"
                                                     " WHERE e.is_deleted = 0 AND substr(e.exam_date, 1, 10) < :c ORDER BY e.id"),
                                      {{QStringLiteral(":c"), cutoff}});
        QList<QStringList> examTexts;
        QSet<qint64> patients;
        while (examRows.next()) {
            exams.append(examRows.value(0).toLongLong());
            patients.insert(examRows.value(4).toLongLong());
            examTexts.append({examRows.value(0).toString(), dateText(examRows.value(1).toString()),
                              examRows.value(2).toString() + QLatin1Char(' ') + examRows.value(3).toString()});
        }
        for (int i = 0; i < exams.size(); ++i) {
            QSqlQuery media = m_db.run(QStringLiteral("SELECT m.file_id, f.relative_path, f.original_name, m.media_type FROM media m"
                                                      " JOIN files f ON f.id = m.file_id WHERE m.exam_id = :e AND m.is_deleted = 0 ORDER BY m.id"),
                                       {{QStringLiteral(":e"), exams.at(i)}});
            QStringList names;
            while (media.next()) {
                const QString type = media.value(3).toString();
                if (type == QLatin1String("video") && !includeVideos)
                    continue;
                const QString relative = media.value(1).toString();
                const QString name = QStringLiteral("exams/%1/%2_%3").arg(exams.at(i)).arg(media.value(0).toLongLong())
                                         .arg(QFileInfo(relative).fileName());
                items.append({exams.at(i), media.value(0).toLongLong(), relative, name, type});
                names.append(QStringLiteral("<a href=\"%1\">%1</a>").arg(htmlEscaped(name)));
            }
            index += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>\n")
                         .arg(examTexts.at(i).at(0), htmlEscaped(examTexts.at(i).at(1)), htmlEscaped(examTexts.at(i).at(2)),
                              names.join(QStringLiteral("<br>")));
        }
        index += QStringLiteral("</table>\n</body></html>\n");

        updateTask(taskId, QStringLiteral("running"), 40, QStringLiteral("packing"), QStringLiteral("archive.packing"));
        QDir().mkpath(archivesFolder());
        const QString path = archiveFilePath(taskId);
        ZipWriter zip;
        QString error;
        bool ok = zip.open(path, &error) && zip.addBytes(QStringLiteral("index.html"), index.toUtf8(), password, &error);
        for (const Item& item : std::as_const(items)) {
            if (!ok)
                break;
            const QString source = StoragePaths::inside(m_context.config.filesPath, item.relative);
            if (source.isEmpty() || !QFileInfo(source).isFile())
                continue;
            ok = zip.addFile(item.name, source, password, &error);
        }
        ok = ok && zip.close(&error);
        if (!ok) {
            zip.discard();
            QFile::remove(path);
            failTask(taskId, QStringLiteral("Archive not written: %1").arg(error));
            return false;
        }

        // The archive is whole: its record, the clean-up and the task's end
        // commit together, so that a stop can no longer leave a clean-up
        // without its archive or an archive taken for an interrupted one.
        const qint64 size = QFileInfo(path).size();
        const QString digest = fileSha256(path);
        int filesDeleted = 0;
        if (!m_db.begin())
            throw DatabaseError(QStringLiteral("Cannot begin the archive's completion"), false);
        if (cleanup && !exams.isEmpty()) {
            updateTask(taskId, QStringLiteral("running"), 80, QStringLiteral("cleanup"), QStringLiteral("archive.cleanup"));
            const QString now = ServerDatabase::now();
            for (const qint64 exam : std::as_const(exams)) {
                const QVariantMap values{{QStringLiteral(":e"), exam}, {QStringLiteral(":t"), now}};
                m_db.run(QStringLiteral("UPDATE media SET is_deleted = 1, updated_at = :t WHERE exam_id = :e"), values);
                m_db.run(QStringLiteral("UPDATE favorites SET is_deleted = 1, updated_at = :t WHERE exam_id = :e"), values);
                m_db.run(QStringLiteral("UPDATE exams SET is_deleted = 1, updated_at = :t WHERE id = :e"), values);
            }
            for (const Item& item : std::as_const(items)) {
                const QString file = StoragePaths::inside(m_context.config.filesPath, item.relative);
                if (file.isEmpty() || !QFileInfo(file).isFile())
                    continue;
                ++filesDeleted;
                m_db.run(QStringLiteral("INSERT INTO archive_removals (task_id, relative_path) VALUES (:t, :p)"),
                         {{QStringLiteral(":t"), taskId}, {QStringLiteral(":p"), item.relative}});
            }
        }
        m_db.run(QStringLiteral("UPDATE archive_exports SET exams_archived = :ea, media_archived = :ma, patients_kept = :pk,"
                                " files_deleted = :fd, file_name = :fn, file_size = :fs, sha256 = :h, completed_at = :t WHERE id = :id"),
                 {{QStringLiteral(":ea"), int(exams.size())},
                  {QStringLiteral(":ma"), int(items.size())},
                  {QStringLiteral(":pk"), int(patients.size())},
                  {QStringLiteral(":fd"), filesDeleted},
                  {QStringLiteral(":fn"), QStringLiteral("archive_%1.zip").arg(cutoff)},
                  {QStringLiteral(":fs"), size},
                  {QStringLiteral(":h"), digest},
                  {QStringLiteral(":t"), ServerDatabase::now()},
                  {QStringLiteral(":id"), exportId}});
        updateTask(taskId, QStringLiteral("completed"), 100, QStringLiteral("completed"), QStringLiteral("archive.completed"),
                   QStringLiteral("Archive completed"));
        if (!m_db.commit())
            throw DatabaseError(QStringLiteral("Cannot commit the archive's completion"), false);
        reachPoint(QStringLiteral("archive.committed"));
        return true;
    });
    // The archived exams' files go once the completion is in.
    steps->append([this]() {
        finishArchiveRemovals();
        return false;
    });
    runSteps(taskId, steps);
}

namespace {

QJsonObject backupJson(QSqlQuery& row)
{
    QJsonObject item;
    item.insert(QStringLiteral("id"), row.value(0).toLongLong());
    item.insert(QStringLiteral("fileName"), row.value(1).toString());
    item.insert(QStringLiteral("filePath"), row.value(2).toString());
    item.insert(QStringLiteral("description"), row.value(3).toString());
    item.insert(QStringLiteral("fileSize"), row.value(4).toLongLong());
    item.insert(QStringLiteral("sha256"), row.value(5).toString());
    item.insert(QStringLiteral("fullBackup"), row.value(6).toInt() != 0);
    item.insert(QStringLiteral("status"), row.value(7).toString());
    item.insert(QStringLiteral("createdAt"), row.value(8).toString());
    item.insert(QStringLiteral("completedAt"), row.value(9).toString());
    item.insert(QStringLiteral("createdBy"), row.value(10).toLongLong());
    item.insert(QStringLiteral("message"), row.value(11).toString());
    return item;
}

ApiResponse fileReply(const QString& path, const QString& fileName, const QByteArray& sizeHeader,
                      const QByteArray& digestHeader, const QString& digest)
{
    std::optional<ApiResponse> response = ApiResponse::file(path, QByteArrayLiteral("application/octet-stream"));
    if (!response)
        return notFound(QStringLiteral("File not found"), QStringLiteral("文件不存在"));
    response->headers.append({sizeHeader, QByteArray::number(QFileInfo(path).size())});
    response->headers.append({digestHeader, digest.toLatin1()});
    response->setAttachmentName(fileName);
    return *response;
}

}  // namespace

void registerBackupRoutes(ApiRouter& router, ServerContext& context)
{
    auto service = std::make_shared<BackupService>(context);
    ServerDatabase& db = context.db;

    RouteOptions admin;
    admin.adminOnly = true;
    admin.checksDataVersion = false;
    RouteOptions adminJson = admin;
    adminJson.body = BodyKind::Json;

    // ---- Backups ----
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/admin/system/backup"), adminJson,
               [service, &db](const ApiRequest& request) {
                   if (service->importRunning())
                       return conflict(QStringLiteral("A backup cannot be made while an import is running"),
                                       QStringLiteral("正在导入数据，暂时不能备份"));
                   const QString now = ServerDatabase::now();
                   const qint64 id = db.insert(
                       QStringLiteral("INSERT INTO backups (description, full_backup, status, created_at, created_by)"
                                      " VALUES (:d, 1, 'running', :t, :u)"),
                       {{QStringLiteral(":d"), request.json.value(QStringLiteral("description")).toString()},
                        {QStringLiteral(":t"), now},
                        {QStringLiteral(":u"), request.user().id}});
                   const qint64 taskId = service->createTask(QStringLiteral("backup"), QStringLiteral("backup"), id);
                   service->startBackup(id, taskId);
                   QJsonObject data;
                   data.insert(QStringLiteral("id"), id);
                   data.insert(QStringLiteral("taskId"), QString::number(taskId));
                   data.insert(QStringLiteral("status"), QStringLiteral("running"));
                   return ApiResponse::ok(data);
               });
    // With the message of its task when it failed.
    const QString backupColumns = QStringLiteral(
        "id, file_name, file_path, description, file_size, sha256, full_backup, status, created_at, completed_at,"
        " created_by, CASE WHEN status = 'failed' THEN COALESCE((SELECT t.message FROM server_tasks t WHERE t.kind = 'backup'"
        " AND t.source_id = backups.id ORDER BY t.id DESC LIMIT 1), '') ELSE '' END");
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/admin/system/backups"), admin,
               [&db, backupColumns](const ApiRequest& request) {
                   ApiResponse error;
                   const auto page = PageRequest::fromQuery(request.query, &error);
                   if (!page)
                       return error;
                   const qint64 total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM backups")).toLongLong();
                   QSqlQuery rows = db.run(QStringLiteral("SELECT %1 FROM backups ORDER BY id DESC LIMIT :l OFFSET :o").arg(backupColumns),
                                           {{QStringLiteral(":l"), page->limit}, {QStringLiteral(":o"), page->offset()}});
                   QJsonArray items;
                   while (rows.next())
                       items.append(backupJson(rows));
                   return ApiResponse::ok(pageData(items, *page, total));
               });
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/admin/system/backups/{id}/download"), admin,
               [&db](const ApiRequest& request) {
                   QSqlQuery row = db.run(QStringLiteral("SELECT file_path, file_name, sha256 FROM backups"
                                                         " WHERE id = :id AND status = 'completed'"),
                                          {{QStringLiteral(":id"), request.idParam()}});
                   if (!row.next())
                       return notFound(QStringLiteral("Backup not found"), QStringLiteral("备份不存在"));
                   return fileReply(row.value(0).toString(), row.value(1).toString(), QByteArrayLiteral("X-Backup-Size"),
                                    QByteArrayLiteral("X-Backup-SHA256"),
                                    QStringLiteral("sha256:") + row.value(2).toString());
               });

    // ---- Tasks ----
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/admin/system/tasks/{id}/progress"), admin,
               [service](const ApiRequest& request) {
                   bool found = false;
                   const QJsonObject data = service->taskProgress(request.idParam(), &found);
                   if (!found)
                       return notFound(QStringLiteral("Task not found"), QStringLiteral("任务不存在"));
                   return ApiResponse::ok(data);
               });

    // ---- Data import ----
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/admin/system/data-import"), adminJson,
               [service, &db](const ApiRequest& request) {
                   const QString type = request.json.value(QStringLiteral("sourceType")).toString();
                   const qint64 sourceId = qint64(request.json.value(QStringLiteral("sourceId")).toDouble());
                   QString path;
                   bool ok = false;
                   if (type == QLatin1String("backup")) {
                       // An incremental backup holds only the files added
                       // since the one before: restored alone it would lose
                       // the rest.
                       if (db.scalar(QStringLiteral("SELECT full_backup FROM backups WHERE id = :id"),
                                     {{QStringLiteral(":id"), sourceId}})
                               .toInt(&ok) == 0 && ok)
                           return errors::badRequest(QStringLiteral("An incremental backup cannot be restored on its own"),
                                                     QStringLiteral("增量备份不能单独恢复"));
                       path = db.scalar(QStringLiteral("SELECT file_path FROM backups WHERE id = :id AND status = 'completed'"),
                                        {{QStringLiteral(":id"), sourceId}})
                                  .toString();
                   } else if (type == QLatin1String("file")) {
                       const QVariant digest = db.scalar(QStringLiteral("SELECT sha256 FROM import_files WHERE id = :id"),
                                                         {{QStringLiteral(":id"), sourceId}});
                       if (digest.isValid()) {
                           path = service->uploadsFolder() + QStringLiteral("/import_%1.qrdb").arg(sourceId);
                           // An incremental backup is refused however it
                           // comes: by its marker, or, for a file written
                           // before backups carried one, by the digest of a
                           // backup this server made as an incremental one.
                           const QString kind = backupKindOf(path);
                           const bool knownIncremental =
                               kind.isEmpty()
                               && db.scalar(QStringLiteral("SELECT id FROM backups WHERE full_backup = 0 AND sha256 <> ''"
                                                           " AND lower(sha256) = lower(:h) LIMIT 1"),
                                            {{QStringLiteral(":h"), digest.toString()}})
                                      .isValid();
                           if (kind == QLatin1String("incremental") || knownIncremental)
                               return ApiResponse::error(400, QStringLiteral("BACKUP_INCREMENTAL"), incrementalRefusal(),
                                                         QStringLiteral("该文件是增量备份，只包含上次备份之后新增的文件，"
                                                                        "不能单独恢复。请恢复完整备份。"));
                       }
                   } else {
                       return errors::badRequest(QStringLiteral("Field 'sourceType' must be \"backup\" or \"file\""));
                   }
                   if (path.isEmpty())
                       return notFound(QStringLiteral("Import source not found"), QStringLiteral("导入来源不存在"));
                   // Refused before any task: nothing is cleared, and the
                   // client can say which backup is gone.
                   if (type == QLatin1String("backup") && !QFileInfo(path).isFile())
                       return ApiResponse::error(404, QStringLiteral("BACKUP_FILE_MISSING"),
                                                 QStringLiteral("The backup file %1 is missing").arg(QFileInfo(path).fileName()),
                                                 QStringLiteral("备份文件 %1 不存在").arg(QFileInfo(path).fileName()));
                   if (db.scalar(QStringLiteral("SELECT id FROM server_tasks WHERE kind = 'import' AND status = 'running'")).isValid())
                       return conflict(QStringLiteral("An import is already running"), QStringLiteral("已有导入任务正在进行"));
                   const qint64 taskId = service->createTask(QStringLiteral("import"), type, sourceId);
                   service->startImport(taskId, path);
                   QJsonObject data;
                   data.insert(QStringLiteral("taskId"), QString::number(taskId));
                   data.insert(QStringLiteral("id"), taskId);
                   data.insert(QStringLiteral("status"), QStringLiteral("running"));
                   return ApiResponse::ok(data);
               });

    // ---- Import uploads ----
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/files/import-uploads"), adminJson,
               [service, &db](const ApiRequest& request) {
                   const QString name = request.json.value(QStringLiteral("filename")).toString();
                   const qint64 size = qint64(request.json.value(QStringLiteral("fileSize")).toDouble());
                   const QString digest = request.json.value(QStringLiteral("sha256")).toString().toLower();
                   static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
                   if (name.isEmpty() || name.size() > 255 || size <= 0 || !hex.match(digest).hasMatch())
                       return errors::badRequest(QStringLiteral("An upload needs 'filename', a positive 'fileSize' and a 'sha256'"));
                   QDir().mkpath(service->uploadsFolder());
                   QVariant existing = db.scalar(QStringLiteral("SELECT id FROM import_uploads WHERE file_name = :n AND file_size = :s"
                                                                " AND sha256 = :h AND status = 'open' ORDER BY id DESC LIMIT 1"),
                                                 {{QStringLiteral(":n"), name}, {QStringLiteral(":s"), size}, {QStringLiteral(":h"), digest}});
                   qint64 id = existing.toLongLong();
                   if (!existing.isValid())
                       id = db.insert(QStringLiteral("INSERT INTO import_uploads (file_name, file_size, sha256, status, created_by, created_at)"
                                                     " VALUES (:n, :s, :h, 'open', :u, :t)"),
                                      {{QStringLiteral(":n"), name}, {QStringLiteral(":s"), size}, {QStringLiteral(":h"), digest},
                                       {QStringLiteral(":u"), request.user().id}, {QStringLiteral(":t"), ServerDatabase::now()}});
                   const QString part = service->uploadsFolder() + QStringLiteral("/upload_%1.part").arg(id);
                   QFile file(part);
                   if (!file.exists() && !(file.open(QIODevice::WriteOnly) && (file.close(), true)))
                       return errors::internalError();
                   QJsonObject data;
                   data.insert(QStringLiteral("sessionId"), QString::number(id));
                   data.insert(QStringLiteral("chunkSize"), service->m_settings.uploadChunkBytes);
                   data.insert(QStringLiteral("uploadedBytes"), qMin(QFileInfo(part).size(), size));
                   return ApiResponse::ok(data);
               });
    RouteOptions chunk = admin;
    chunk.maxBodyBytes = service->m_settings.uploadChunkBytes;
    router.add(QStringLiteral("PUT"), QStringLiteral("api/v1/files/import-uploads/{id}"), chunk,
               [service, &db](const ApiRequest& request) {
                   QSqlQuery row = db.run(QStringLiteral("SELECT file_size FROM import_uploads WHERE id = :id AND status = 'open'"),
                                          {{QStringLiteral(":id"), request.idParam()}});
                   if (!row.next())
                       return notFound(QStringLiteral("Upload session not found"), QStringLiteral("上传会话不存在"));
                   const qint64 size = row.value(0).toLongLong();
                   const QString part = service->uploadsFolder() + QStringLiteral("/upload_%1.part").arg(request.idParam());
                   const qint64 held = QFileInfo(part).size();
                   bool ok = false;
                   const qint64 offset = request.queryValue(QStringLiteral("offset")).toLongLong(&ok);
                   if (!ok || offset != held)
                       return conflict(QStringLiteral("The chunk must start at offset %1").arg(held),
                                       QStringLiteral("分片偏移应为 %1").arg(held));
                   const QByteArray& chunk = request.body;
                   if (chunk.isEmpty() || chunk.size() > service->m_settings.uploadChunkBytes || held + chunk.size() > size)
                       return errors::badRequest(QStringLiteral("The chunk is empty or too large"), QStringLiteral("分片为空或过大"));
                   const QByteArray expected = request.header("x-chunk-sha256").trimmed().toLower();
                   if (expected != QCryptographicHash::hash(chunk, QCryptographicHash::Sha256).toHex())
                       return errors::badRequest(QStringLiteral("The chunk does not match its X-Chunk-SHA256"),
                                                 QStringLiteral("分片校验失败"));
                   QFile file(part);
                   if (!file.open(QIODevice::Append) || file.write(chunk) != chunk.size())
                       return errors::internalError();
                   file.close();
                   QJsonObject data;
                   data.insert(QStringLiteral("uploadedBytes"), QFileInfo(part).size());
                   return ApiResponse::ok(data);
               });
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/files/import-uploads/{id}/complete"), adminJson,
               [service, &db](const ApiRequest& request) {
                   const qint64 id = request.idParam();
                   QSqlQuery row = db.run(QStringLiteral("SELECT file_name, file_size, sha256 FROM import_uploads WHERE id = :id AND status = 'open'"),
                                          {{QStringLiteral(":id"), id}});
                   if (!row.next())
                       return notFound(QStringLiteral("Upload session not found"), QStringLiteral("上传会话不存在"));
                   const QString name = row.value(0).toString();
                   const qint64 size = row.value(1).toLongLong();
                   const QString digest = row.value(2).toString();
                   const QString part = service->uploadsFolder() + QStringLiteral("/upload_%1.part").arg(id);
                   if (QFileInfo(part).size() != size)
                       return errors::badRequest(QStringLiteral("The upload is incomplete"), QStringLiteral("文件尚未上传完整"));
                   if (fileSha256(part) != digest) {
                       QFile::remove(part);
                       db.run(QStringLiteral("UPDATE import_uploads SET status = 'failed' WHERE id = :id"), {{QStringLiteral(":id"), id}});
                       ApiResponse refused = errors::badRequest(QStringLiteral("The uploaded file does not match its SHA-256"),
                                                                QStringLiteral("上传文件校验失败"));
                       refused.succeeded = true;  // keep the session closed
                       return refused;
                   }
                   const qint64 fileId = db.insert(QStringLiteral("INSERT INTO import_files (file_name, file_size, sha256, created_by, created_at)"
                                                                  " VALUES (:n, :s, :h, :u, :t)"),
                                                   {{QStringLiteral(":n"), name}, {QStringLiteral(":s"), size}, {QStringLiteral(":h"), digest},
                                                    {QStringLiteral(":u"), request.user().id}, {QStringLiteral(":t"), ServerDatabase::now()}});
                   const QString target = service->uploadsFolder() + QStringLiteral("/import_%1.qrdb").arg(fileId);
                   QFile::remove(target);
                   if (!QFile::rename(part, target))
                       return errors::internalError();
                   db.run(QStringLiteral("UPDATE import_uploads SET status = 'completed', file_id = :f WHERE id = :id"),
                          {{QStringLiteral(":f"), fileId}, {QStringLiteral(":id"), id}});
                   QJsonObject data;
                   data.insert(QStringLiteral("id"), fileId);
                   data.insert(QStringLiteral("fileSize"), size);
                   data.insert(QStringLiteral("sha256"), digest);
                   return ApiResponse::ok(data);
               });

    // ---- Archives ----
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/admin/system/archive-export/preview"), adminJson,
               [&db](const ApiRequest& request) {
                   const int months = request.json.value(QStringLiteral("months")).toInt(0);
                   const bool includeVideos = request.json.value(QStringLiteral("includeVideos")).toBool(true);
                   if (months < 1 || months > 1200)
                       return errors::badRequest(QStringLiteral("Field 'months' must be 1 to 1200"));
                   const QString cutoff = QDate::currentDate().addMonths(-months).toString(Qt::ISODate);
                   const QVariantMap values{{QStringLiteral(":c"), cutoff}};
                   QSqlQuery range = db.run(QStringLiteral("SELECT COUNT(*), MIN(substr(exam_date, 1, 10)) FROM exams"
                                                           " WHERE is_deleted = 0 AND substr(exam_date, 1, 10) < :c"), values);
                   range.next();
                   const int examCount = range.value(0).toInt();
                   const QString start = range.value(1).toString();
                   QSqlQuery media = db.run(QStringLiteral("SELECT m.media_type, COUNT(*), COALESCE(SUM(f.size), 0) FROM media m"
                                                           " JOIN exams e ON e.id = m.exam_id JOIN files f ON f.id = m.file_id"
                                                           " WHERE m.is_deleted = 0 AND e.is_deleted = 0 AND substr(e.exam_date, 1, 10) < :c"
                                                           " GROUP BY m.media_type"), values);
                   int images = 0, videos = 0;
                   qint64 bytes = 0;
                   while (media.next()) {
                       const QString type = media.value(0).toString();
                       if (type == QLatin1String("video")) {
                           videos = media.value(1).toInt();
                           if (includeVideos)
                               bytes += media.value(2).toLongLong();
                       } else {
                           if (type == QLatin1String("image"))
                               images = media.value(1).toInt();
                           bytes += media.value(2).toLongLong();
                       }
                   }
                   const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
                   db.run(QStringLiteral("INSERT INTO archive_previews (token, months, include_videos, cutoff_date, created_by, created_at)"
                                         " VALUES (:k, :m, :v, :c, :u, :t)"),
                          {{QStringLiteral(":k"), token}, {QStringLiteral(":m"), months}, {QStringLiteral(":v"), includeVideos ? 1 : 0},
                           {QStringLiteral(":c"), cutoff}, {QStringLiteral(":u"), request.user().id}, {QStringLiteral(":t"), ServerDatabase::now()}});
                   QJsonObject data;
                   data.insert(QStringLiteral("months"), months);
                   data.insert(QStringLiteral("startDate"), start);
                   data.insert(QStringLiteral("endDate"), cutoff);
                   data.insert(QStringLiteral("cutoffDate"), cutoff);
                   data.insert(QStringLiteral("previewToken"), token);
                   data.insert(QStringLiteral("examCount"), examCount);
                   data.insert(QStringLiteral("imageCount"), images);
                   data.insert(QStringLiteral("videoCount"), includeVideos ? videos : 0);
                   data.insert(QStringLiteral("estimatedSizeBytes"), bytes);
                   data.insert(QStringLiteral("suggestedFileName"), QStringLiteral("archive_%1.zip").arg(cutoff));
                   return ApiResponse::ok(data);
               });
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/admin/system/archive-export"), adminJson,
               [service, &db](const ApiRequest& request) {
                   const QString token = request.json.value(QStringLiteral("previewToken")).toString();
                   const QString cutoff = request.json.value(QStringLiteral("cutoffDate")).toString().left(10);
                   const QString password = request.json.value(QStringLiteral("password")).toString();
                   QSqlQuery preview = db.run(QStringLiteral("SELECT months, cutoff_date FROM archive_previews WHERE token = :k"),
                                              {{QStringLiteral(":k"), token}});
                   if (token.isEmpty() || !preview.next() || preview.value(1).toString() != cutoff)
                       return errors::badRequest(QStringLiteral("The preview token does not match; preview the archive again"),
                                                 QStringLiteral("预览已失效，请重新预览"));
                   if (password.isEmpty())
                       return errors::badRequest(QStringLiteral("An archive needs a password"), QStringLiteral("归档需要密码"));
                   if (service->importRunning())
                       return conflict(QStringLiteral("An archive cannot be made while an import is running"),
                                       QStringLiteral("正在导入数据，暂时不能归档"));
                   const int months = preview.value(0).toInt();
                   db.run(QStringLiteral("DELETE FROM archive_previews WHERE token = :k"), {{QStringLiteral(":k"), token}});
                   const qint64 taskId = service->createTask(QStringLiteral("archive"));
                   const QString start = request.json.value(QStringLiteral("startDate")).toString();
                   const QString end = request.json.value(QStringLiteral("endDate")).toString();
                   const qint64 exportId = db.insert(
                       QStringLiteral("INSERT INTO archive_exports (task_id, months, start_date, end_date, cutoff_date, include_videos,"
                                      " cleanup, password, created_by, created_at) VALUES (:ti, :m, :s, :e, :c, :v, :cl, :p, :u, :t)"),
                       {{QStringLiteral(":ti"), taskId}, {QStringLiteral(":m"), months},
                        {QStringLiteral(":s"), start}, {QStringLiteral(":e"), end.isEmpty() ? cutoff : end},
                        {QStringLiteral(":c"), cutoff},
                        {QStringLiteral(":v"), request.json.value(QStringLiteral("includeVideos")).toBool(true) ? 1 : 0},
                        {QStringLiteral(":cl"), request.json.value(QStringLiteral("cleanupAfterSuccess")).toBool(false) ? 1 : 0},
                        {QStringLiteral(":p"), password}, {QStringLiteral(":u"), request.user().id},
                        {QStringLiteral(":t"), ServerDatabase::now()}});
                   db.run(QStringLiteral("UPDATE server_tasks SET source_id = :e WHERE id = :id"),
                          {{QStringLiteral(":e"), exportId}, {QStringLiteral(":id"), taskId}});
                   service->startArchive(exportId, taskId);
                   QJsonObject data;
                   data.insert(QStringLiteral("taskId"), QString::number(taskId));
                   data.insert(QStringLiteral("status"), QStringLiteral("running"));
                   data.insert(QStringLiteral("message"), QStringLiteral("Archive export started"));
                   return ApiResponse::ok(data);
               });
    const QString exportColumns = QStringLiteral(
        "a.task_id, t.status, t.progress, t.message, a.file_name, a.file_size, a.exams_archived, a.media_archived,"
        " a.patients_kept, a.files_deleted, a.months, a.start_date, a.end_date, a.password, a.created_at, a.completed_at, a.sha256");
    auto exportJson = [](QSqlQuery& row) {
        QJsonObject item;
        item.insert(QStringLiteral("taskId"), row.value(0).toString());
        item.insert(QStringLiteral("status"), row.value(1).toString());
        item.insert(QStringLiteral("progress"), row.value(2).toInt());
        item.insert(QStringLiteral("message"), row.value(3).toString());
        item.insert(QStringLiteral("fileName"), row.value(4).toString());
        item.insert(QStringLiteral("fileSize"), row.value(5).toLongLong());
        item.insert(QStringLiteral("examsArchived"), row.value(6).toInt());
        item.insert(QStringLiteral("mediaArchived"), row.value(7).toInt());
        item.insert(QStringLiteral("patientsKept"), row.value(8).toInt());
        item.insert(QStringLiteral("filesDeleted"), row.value(9).toInt());
        item.insert(QStringLiteral("months"), row.value(10).toInt());
        item.insert(QStringLiteral("startDate"), row.value(11).toString());
        item.insert(QStringLiteral("endDate"), row.value(12).toString());
        item.insert(QStringLiteral("password"), row.value(13).toString());
        item.insert(QStringLiteral("createdAt"), row.value(14).toString());
        item.insert(QStringLiteral("completedAt"), row.value(15).toString());
        return item;
    };
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/admin/system/archive-export/{id}/progress"), admin,
               [&db, exportColumns, exportJson](const ApiRequest& request) {
                   QSqlQuery row = db.run(QStringLiteral("SELECT %1 FROM archive_exports a JOIN server_tasks t ON t.id = a.task_id"
                                                         " WHERE a.task_id = :id").arg(exportColumns),
                                          {{QStringLiteral(":id"), request.idParam()}});
                   if (!row.next())
                       return notFound(QStringLiteral("Archive export not found"), QStringLiteral("归档任务不存在"));
                   QJsonObject data = exportJson(row);
                   data.remove(QStringLiteral("password"));
                   return ApiResponse::ok(data);
               });
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/admin/system/archive-exports"), admin,
               [&db, exportColumns, exportJson](const ApiRequest& request) {
                   ApiResponse error;
                   const auto page = PageRequest::fromQuery(request.query, &error);
                   if (!page)
                       return error;
                   const qint64 total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM archive_exports")).toLongLong();
                   QSqlQuery rows = db.run(QStringLiteral("SELECT %1 FROM archive_exports a JOIN server_tasks t ON t.id = a.task_id"
                                                          " ORDER BY a.id DESC LIMIT :l OFFSET :o").arg(exportColumns),
                                           {{QStringLiteral(":l"), page->limit}, {QStringLiteral(":o"), page->offset()}});
                   QJsonArray items;
                   while (rows.next())
                       items.append(exportJson(rows));
                   return ApiResponse::ok(pageData(items, *page, total));
               });
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/admin/system/archive-export/{id}/download"), admin,
               [service, &db](const ApiRequest& request) {
                   QSqlQuery row = db.run(QStringLiteral("SELECT a.file_name, a.sha256 FROM archive_exports a JOIN server_tasks t"
                                                         " ON t.id = a.task_id WHERE a.task_id = :id AND t.status = 'completed'"),
                                          {{QStringLiteral(":id"), request.idParam()}});
                   if (!row.next())
                       return notFound(QStringLiteral("Archive not found"), QStringLiteral("归档文件不存在"));
                   return fileReply(service->archiveFilePath(request.idParam()), row.value(0).toString(),
                                    QByteArrayLiteral("X-Archive-Size"), QByteArrayLiteral("X-Archive-SHA256"),
                                    row.value(1).toString());
               });
}

}  // namespace quorserver
