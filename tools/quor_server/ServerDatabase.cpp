#include "quor_server/ServerDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <utility>

namespace quorserver {

namespace {

// 2: an account that may not sign in has the status 'inactive' (the word
// the clients read), where schema 1 stored 'disabled'.
const int kSchemaVersion = 2;

// The users table under a given name, so that a migration can build the new
// table beside the old one.
QString usersTableSql(const QString& name)
{
    // The name goes into the text because SQL cannot bind a table name; callers pass fixed names.
    // NOCASE makes "Admin" and "admin" the same account for the UNIQUE rule. AUTOINCREMENT keeps
    // the id of a deleted account from being given to a new one.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                          " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " account TEXT NOT NULL COLLATE NOCASE UNIQUE,"
                          " email TEXT NOT NULL DEFAULT '',"
                          " first_name TEXT NOT NULL DEFAULT '',"
                          " last_name TEXT NOT NULL DEFAULT '',"
                          " role TEXT NOT NULL CHECK (role IN ('admin', 'doctor')),"
                          " status TEXT NOT NULL CHECK (status IN ('active', 'inactive')),"
                          " password_hash TEXT NOT NULL,"
                          " created_at TEXT NOT NULL,"
                          " updated_at TEXT NOT NULL)")
        .arg(name);
}

// Run in this order at every open, inside one transaction, so each statement must do no harm when
// repeated. IF NOT EXISTS leaves an existing table exactly as it is: a column or CHECK changed
// here does not reach older databases without a migration and a higher kSchemaVersion. The indexes
// with "WHERE is_deleted = 0" cover live rows alone, so the external id of a deleted patient can
// be used again.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " device_type TEXT NOT NULL,"
    " access_hash TEXT NOT NULL UNIQUE,"
    " refresh_hash TEXT NOT NULL UNIQUE,"
    " access_expires_at INTEGER NOT NULL,"
    " refresh_expires_at INTEGER NOT NULL,"
    " state TEXT NOT NULL CHECK (state IN ('active', 'replaced')),"
    " created_at TEXT NOT NULL,"
    " refreshed_at TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS idx_sessions_user_device ON sessions(user_id, device_type, state)",
    "CREATE TABLE IF NOT EXISTS files ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " relative_path TEXT NOT NULL UNIQUE,"
    " original_name TEXT NOT NULL,"
    " content_type TEXT NOT NULL,"
    " size INTEGER NOT NULL,"
    " sha256 TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " uploaded_by INTEGER NOT NULL,"
    " created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS patients ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " external_id TEXT NOT NULL,"
    " first_name TEXT NOT NULL,"
    " last_name TEXT NOT NULL,"
    " gender TEXT NOT NULL,"
    " birth_date TEXT NOT NULL,"
    " notes TEXT NOT NULL DEFAULT '',"
    " created_by TEXT NOT NULL,"
    " created_by_id INTEGER NOT NULL,"
    " is_shared INTEGER NOT NULL DEFAULT 0,"
    " is_deleted INTEGER NOT NULL DEFAULT 0,"
    " created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL,"
    " last_activity_at TEXT NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_patients_external_live ON patients(external_id) WHERE is_deleted = 0",
    "CREATE TABLE IF NOT EXISTS exams ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " patient_id INTEGER NOT NULL REFERENCES patients(id),"
    " device TEXT NOT NULL,"
    " diagnosis TEXT NOT NULL,"
    " exam_date TEXT NOT NULL,"
    " created_by_id INTEGER NOT NULL,"
    " is_deleted INTEGER NOT NULL DEFAULT 0,"
    " created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS idx_exams_patient ON exams(patient_id, is_deleted)",
    "CREATE TABLE IF NOT EXISTS media ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " exam_id INTEGER NOT NULL REFERENCES exams(id),"
    " file_id INTEGER NOT NULL REFERENCES files(id),"
    " media_type TEXT NOT NULL CHECK (media_type IN ('image', 'video', 'audio')),"
    " sequence_number INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " direction TEXT NOT NULL,"
    " oculus TEXT NOT NULL,"
    " description TEXT NOT NULL,"
    " image_mode TEXT NOT NULL,"
    " source_type TEXT NOT NULL,"
    " capture_orientation TEXT NOT NULL,"
    " degree INTEGER,"
    " tbut_rectime TEXT NOT NULL DEFAULT '',"
    " tbut_duration INTEGER NOT NULL DEFAULT 0,"
    " is_meibo_result INTEGER NOT NULL DEFAULT 0,"
    " parent_media_id INTEGER NOT NULL DEFAULT 0,"
    " estimated_dropout_percent INTEGER,"
    " render_source_file_id INTEGER NOT NULL DEFAULT 0,"
    " result_render_version INTEGER NOT NULL DEFAULT 0,"
    " created_by_id INTEGER NOT NULL,"
    " is_deleted INTEGER NOT NULL DEFAULT 0,"
    " created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_media_sequence ON media(exam_id, sequence_number) WHERE is_deleted = 0",
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_media_file_live ON media(file_id) WHERE is_deleted = 0",
    "CREATE TABLE IF NOT EXISTS favorites ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_id INTEGER NOT NULL,"
    " exam_id INTEGER NOT NULL REFERENCES exams(id),"
    " title TEXT NOT NULL,"
    " description TEXT NOT NULL,"
    " is_deleted INTEGER NOT NULL DEFAULT 0,"
    " created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_favorites_user_exam ON favorites(user_id, exam_id) WHERE is_deleted = 0",
    "CREATE TABLE IF NOT EXISTS templates ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " created_by INTEGER NOT NULL,"
    " diagnostic_type TEXT NOT NULL,"
    " diag_code TEXT NOT NULL,"
    " description TEXT NOT NULL,"
    " is_deleted INTEGER NOT NULL DEFAULT 0,"
    " created_at TEXT NOT NULL,"
    " updated_at TEXT NOT NULL)",
    // Codes are unique per owner among live templates; blank ones are no
    // codes. The index of older databases, which counted blank codes too,
    // gives way to this one.
    "DROP INDEX IF EXISTS idx_templates_owner_code",
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_templates_owner_live_code ON templates(created_by, diag_code)"
    " WHERE is_deleted = 0 AND diag_code <> ''",
    "CREATE TABLE IF NOT EXISTS hospital_info ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " report_title TEXT NOT NULL DEFAULT '',"
    " hospital_name TEXT NOT NULL DEFAULT '',"
    " hospital_addr1 TEXT NOT NULL DEFAULT '',"
    " hospital_addr2 TEXT NOT NULL DEFAULT '',"
    " hospital_phone TEXT NOT NULL DEFAULT '',"
    " hospital_email TEXT NOT NULL DEFAULT '',"
    " hospital_website TEXT NOT NULL DEFAULT '',"
    " hospital_logo TEXT NOT NULL DEFAULT '',"
    " revision INTEGER NOT NULL DEFAULT 0,"
    " updated_at TEXT NOT NULL DEFAULT '')",
    "INSERT OR IGNORE INTO hospital_info (id) VALUES (1)",
    // The devices each owner (a PC) has bound: one device per binding slot
    // of an owner, and a device bound to one owner at a time.
    "CREATE TABLE IF NOT EXISTS device_bindings ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " owner_type TEXT NOT NULL,"
    " owner_id TEXT NOT NULL,"
    " model TEXT NOT NULL,"
    " binding_slot TEXT NOT NULL,"
    " device_id TEXT NOT NULL UNIQUE,"
    " conn_type TEXT NOT NULL DEFAULT '',"
    " bound_at TEXT NOT NULL,"
    " last_connected_at TEXT NOT NULL DEFAULT '',"
    " UNIQUE (owner_type, owner_id, binding_slot))",
    "CREATE TABLE IF NOT EXISTS operations ("
    " op_key TEXT PRIMARY KEY,"
    " http_status INTEGER NOT NULL,"
    " content_type TEXT NOT NULL,"
    " body BLOB NOT NULL,"
    " created_at INTEGER NOT NULL)",
};

// Qt keeps connections in a table of the whole process, by name. A fresh number for each object
// keeps two databases from taking over each other's connection; the counter is atomic so that
// objects made on several threads differ too.
QString connectionNameFor()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("quorserver_%1").arg(++counter);
}

}  // namespace

ServerDatabase::ServerDatabase() : m_connectionName(connectionNameFor()) {}

ServerDatabase::~ServerDatabase()
{
    close();
}

bool ServerDatabase::open(const QString& path, QString* error)
{
    // Makes open() usable again on the same object: the connection name must be free before it is
    // added anew.
    close();
    // SQLite creates a missing database file but not its folder. mkpath() also succeeds when the
    // folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Cannot create the database folder of %1").arg(path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    if (!db.open()) {
        *error = QStringLiteral("Cannot open database %1: %2").arg(path, db.lastError().text());
        return false;
    }
    try {
        // With a write-ahead log, readers go on while another connection writes. The setting is
        // stored in the database file, unlike the three below, which each connection has to set
        // for itself.
        run(QStringLiteral("PRAGMA journal_mode=WAL"));
        // In WAL mode this syncs at checkpoints rather than at each commit: a power cut may lose
        // the latest commits but does not corrupt the database.
        run(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // SQLite commonly leaves foreign keys unenforced unless a connection asks for them;
        // without this the REFERENCES and ON DELETE CASCADE of the schema would have no effect.
        run(QStringLiteral("PRAGMA foreign_keys=ON"));
        // Waits up to 5 seconds for another connection's lock before a statement fails as busy.
        run(QStringLiteral("PRAGMA busy_timeout=5000"));
    } catch (const DatabaseError& e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
    return createSchema(error);
}

void ServerDatabase::close()
{
    // Nothing to do before the first open() or after an earlier close(), so the destructor and
    // open() may call this freely.
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        // The false keeps Qt from opening the connection just to close it. The block ends the life
        // of this handle before removeDatabase(), which expects that nobody uses the connection
        // any more.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    // The kept statements belong to the connection as well and have to go before it is removed.
    m_kept.clear();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_inTransaction = false;
}

// 0 stands for a new database. The table is looked up first because selecting from a missing meta
// table would throw.
int ServerDatabase::storedSchemaVersion()
{
    if (!scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'meta'")).isValid())
        return 0;
    return meta(QStringLiteral("schema_version")).toInt();
}

bool ServerDatabase::migrateUserStatuses(QString* error)
{
    // SQLite cannot change a CHECK constraint in place: the table is built
    // anew and the rows copied. Foreign keys are off meanwhile, or dropping
    // the old table would delete the sessions that refer to it.
    run(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Stays false until the commit has succeeded, so each other way through reports failure.
    bool ok = false;
    try {
        if (!begin()) {
            *error = QStringLiteral("Cannot begin the user status migration");
        } else {
            // Read before the old table is dropped, because SQLite deletes a table's row in
            // sqlite_sequence along with it.
            const QVariant sequence =
                scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'users'"));
            // The CREATE that follows has IF NOT EXISTS and would accept a table of this name with
            // other contents.
            run(QStringLiteral("DROP TABLE IF EXISTS users_migrated"));
            run(usersTableSql(QStringLiteral("users_migrated")));
            // The ids are copied with the rows, so the sessions still point to the same accounts
            // after the swap.
            run(QStringLiteral(
                "INSERT INTO users_migrated (id, account, email, first_name, last_name, role, status,"
                " password_hash, created_at, updated_at)"
                " SELECT id, account, email, first_name, last_name, role,"
                " CASE status WHEN 'disabled' THEN 'inactive' ELSE status END,"
                " password_hash, created_at, updated_at FROM users"));
            run(QStringLiteral("DROP TABLE users"));
            // The sessions table refers to users by name and so takes up the new table once it
            // bears that name.
            run(QStringLiteral("ALTER TABLE users_migrated RENAME TO users"));
            // Ids of deleted accounts stay unused, as before the migration.
            if (sequence.isValid()) {
                // sqlite_sequence has no unique key on the name, so an INSERT alone could leave
                // two rows for users. Example: ids 1 to 7 were given out and 6 and 7 deleted; the
                // copy would leave the counter at 5 and hand out 6 again, whereas the restored 7
                // makes 8 the next.
                run(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'users'"));
                run(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('users', :s)"),
                    {{QStringLiteral(":s"), sequence}});
            }
            // The check gives one row per broken reference, so any row at all means failure. The
            // throw leads to the rollback below, and the old table is back.
            if (run(QStringLiteral("PRAGMA foreign_key_check(sessions)")).next())
                throw DatabaseError(QStringLiteral("foreign keys broken by the user status migration"), false);
            // In the same transaction as the new table: if the process ends before the commit, the
            // database still says 1 and the next start migrates again.
            setMeta(QStringLiteral("schema_version"), QString::number(kSchemaVersion));
            ok = commit();
            if (!ok)
                *error = QStringLiteral("Cannot commit the user status migration");
        }
    } catch (const DatabaseError& e) {
        // Does nothing when no transaction is open, so it suits an error at any point of the block
        // above.
        rollback();
        *error = QString::fromStdString(e.what());
    }
    run(QStringLiteral("PRAGMA foreign_keys=ON"));
    return ok;
}

bool ServerDatabase::createSchema(QString* error)
{
    try {
        // 0 goes straight to the creation below, 1 is migrated first, 2 is current, and 3 or more
        // is refused before anything is written.
        const int stored = storedSchemaVersion();
        if (stored > kSchemaVersion) {
            *error = QStringLiteral("The database was written by a newer server (schema %1)").arg(stored);
            return false;
        }
        if (stored == 1 && !migrateUserStatuses(error))
            return false;
        if (!begin()) {
            *error = QStringLiteral("Cannot begin the schema transaction");
            return false;
        }
        // Has no effect on an existing users table, which is why the migration has to come before
        // it.
        run(usersTableSql(QStringLiteral("users")));
        for (const char* statement : kSchema)
            run(QString::fromLatin1(statement));
        // OR IGNORE sets the version in a new database and leaves a stored one alone; the
        // migration has already raised its own.
        run(QStringLiteral("INSERT OR IGNORE INTO meta (key, value) VALUES ('schema_version', :v)"),
            {{QStringLiteral(":v"), QString::number(kSchemaVersion)}});
        // The server id names this database for every client; the data
        // version changes only when the data set is replaced as a whole.
        if (meta(QStringLiteral("server_id")).isEmpty())
            setMeta(QStringLiteral("server_id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (meta(QStringLiteral("data_version")).isEmpty())
            setMeta(QStringLiteral("data_version"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        // Like the two ids above, made once: later opens find a value and keep it.
        if (meta(QStringLiteral("org_uid")).isEmpty())
            setMeta(QStringLiteral("org_uid"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!commit()) {
            *error = QStringLiteral("Cannot commit the schema");
            return false;
        }
        return true;
    } catch (const DatabaseError& e) {
        rollback();
        *error = QString::fromStdString(e.what());
        return false;
    }
}

namespace {

// The keys are the placeholders with their colon, such as ":k". Qt would pass a null QString on as
// NULL, and a NOT NULL column would refuse the row.
void bindAll(QSqlQuery& query, const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A null text is an empty text here; NULL is bound only on purpose,
        // as a null value of another type.
        if (it.value().typeId() == QMetaType::QString && it.value().toString().isNull())
            query.bindValue(it.key(), QString(QLatin1String("")));
        else
            query.bindValue(it.key(), it.value());
    }
}

// More distinct texts than this are not kept.
constexpr std::size_t kMaxKept = 256;

}  // namespace

QSqlQuery ServerDatabase::run(const QString& sql, const QVariantMap& values)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.prepare(sql)) {
        throw DatabaseError(QStringLiteral("prepare failed: %1 (%2)").arg(query.lastError().text(), sql), false);
    }
    bindAll(query, values);
    if (!query.exec()) {
        // The second argument of the exception tells a duplicate from other failures. It is found
        // by SQLite's wording, as in "UNIQUE constraint failed: users.account", which a violated
        // unique index on columns gives too.
        const QString text = query.lastError().text();
        throw DatabaseError(QStringLiteral("statement failed: %1 (%2)").arg(text, sql),
                            text.contains(QLatin1String("UNIQUE constraint failed")));
    }
    return query;
}


// A prepared statement with what is needed to decide on its reuse. It is shared between the map
// and the KeptRows reading it, so dropping it from the map does not end a read in progress.
struct KeptRows::Kept
{
    QSqlQuery query;
    // The value names it was prepared for. They come from a sorted map, so the same names compare
    // equal in whatever order the caller listed them.
    QStringList names;
    // True while a KeptRows reads from it. Running it again in that time would reset the rows
    // under the reader.
    bool lent = false;
};

KeptRows::KeptRows(std::shared_ptr<Kept> kept, QSqlQuery* query) : m_kept(std::move(kept)), m_query(query) {}

// The moved-from object is left with a null m_kept, so its destructor does not finish a statement
// that now belongs to the new one.
KeptRows::KeptRows(KeptRows&& other) noexcept
    : m_kept(std::move(other.m_kept)), m_query(std::exchange(other.m_query, nullptr))
{
}

// finish() ends the read, and with it SQLite's hold on that state of the database, but keeps the
// statement prepared. Then it may be lent again.
KeptRows::~KeptRows()
{
    if (m_kept) {
        m_kept->query.finish();
        m_kept->lent = false;
    }
}

// Executes a text, reusing its prepared statement where possible. The result is not yet marked as
// lent: read() does that, while begin(), commit() and rollback() finish it at once.
std::shared_ptr<KeptRows::Kept> ServerDatabase::runKept(const QString& sql, const QVariantMap& values)
{
    const QStringList names = values.keys();
    auto found = m_kept.find(sql);
    // A text read while it is already being read runs on a statement of its
    // own, which is not kept; one kept with other value names is replaced
    // (a value left out must not keep the one of the run before).
    const bool busy = found != m_kept.end() && found->second->lent;
    std::shared_ptr<KeptRows::Kept> kept;
    if (found != m_kept.end() && !busy && found->second->names == names) {
        kept = found->second;
    } else {
        kept = std::make_shared<KeptRows::Kept>();
        kept->names = names;
        kept->query = QSqlQuery(QSqlDatabase::database(m_connectionName, false));
        // The rows are read once from first to last, so Qt need not store those already passed. It
        // has to be set before the statement runs.
        kept->query.setForwardOnly(true);
        // The map has not been touched yet, so a text that cannot be prepared leaves it as it was.
        if (!kept->query.prepare(sql))
            throw DatabaseError(QStringLiteral("prepare failed: %1 (%2)").arg(kept->query.lastError().text(), sql),
                                false);
        // A busy text keeps its entry for the reader that has it; the extra statement lives just
        // as long as its own KeptRows.
        if (!busy) {
            if (found != m_kept.end())
                m_kept.erase(found);
            // At 256 texts the whole map is emptied rather than the oldest entry sought.
            // Statements being read survive through the pointer in their KeptRows, and the others
            // are prepared again when next used.
            if (m_kept.size() >= kMaxKept)
                m_kept.clear();
            m_kept.emplace(sql, kept);
        }
    }
    bindAll(kept->query, values);
    if (!kept->query.exec()) {
        const QString text = kept->query.lastError().text();
        // Prepared afresh next time.
        const auto stored = m_kept.find(sql);
        // The comparison matters when this run used an extra statement: its failure must not throw
        // out the entry that another reader holds.
        if (stored != m_kept.end() && stored->second == kept)
            m_kept.erase(stored);
        throw DatabaseError(QStringLiteral("statement failed: %1 (%2)").arg(text, sql),
                            text.contains(QLatin1String("UNIQUE constraint failed")));
    }
    return kept;
}

// Several reads may be open at once, even of the same text. The statement stays lent until the
// returned object is destroyed, so it should not outlive the loop that needs it.
KeptRows ServerDatabase::read(const QString& sql, const QVariantMap& values)
{
    std::shared_ptr<KeptRows::Kept> kept = runKept(sql, values);
    kept->lent = true;
    // Taken before the shared pointer is moved away. The move does not relocate the statement, so
    // the address stays valid as long as the KeptRows lives.
    QSqlQuery* query = &kept->query;
    return KeptRows(std::move(kept), query);
}

// The first column of the first row; further rows are ignored. An invalid QVariant means that
// there was no row, which callers test with isValid(). The statement is given back as rows goes
// out of scope.
QVariant ServerDatabase::scalar(const QString& sql, const QVariantMap& values)
{
    KeptRows rows = read(sql, values);
    if (rows.next())
        return rows.value(0);
    return QVariant();
}

// Returns the row id of the new row. Meant for a plain INSERT: one that OR IGNORE skips adds no
// row, and SQLite then still reports the id of an earlier insert.
qint64 ServerDatabase::insert(const QString& sql, const QVariantMap& values)
{
    QSqlQuery query = run(sql, values);
    return query.lastInsertId().toLongLong();
}

// Starts a transaction, or returns false when one is open already, since they do not nest.
// IMMEDIATE takes the write lock at once: a conflict with another writer shows here, after the
// busy timeout, and not halfway through the work.
bool ServerDatabase::begin()
{
    if (m_inTransaction)
        return false;
    try {
        runKept(QStringLiteral("BEGIN IMMEDIATE"), {})->query.finish();
    } catch (const DatabaseError&) {
        return false;
    }
    m_inTransaction = true;
    return true;
}

// After this no transaction is open, whatever the result: true means stored, false means undone or
// that none was open.
bool ServerDatabase::commit()
{
    if (!m_inTransaction)
        return false;
    try {
        runKept(QStringLiteral("COMMIT"), {})->query.finish();
    } catch (const DatabaseError&) {
        // A failed COMMIT can leave SQLite's transaction open. The flag is still set here, which
        // rollback() needs to do its work.
        rollback();
        return false;
    }
    m_inTransaction = false;
    return true;
}

void ServerDatabase::rollback()
{
    if (!m_inTransaction)
        return;
    // Cleared before the statement runs, so that a failing ROLLBACK does not block the next
    // begin().
    m_inTransaction = false;
    try {
        runKept(QStringLiteral("ROLLBACK"), {})->query.finish();
    } catch (const DatabaseError&) {
        // Nothing left to undo: SQLite already ended the transaction.
    }
}

// The fallback stands in for a missing key alone; a stored empty text is returned as it is.
QString ServerDatabase::meta(const QString& key, const QString& fallback)
{
    const QVariant value = scalar(QStringLiteral("SELECT value FROM meta WHERE key = :k"), {{QStringLiteral(":k"), key}});
    return value.isValid() ? value.toString() : fallback;
}

void ServerDatabase::setMeta(const QString& key, const QString& value)
{
    // Inserts the key or overwrites its value in one statement, relying on key being the primary
    // key.
    run(QStringLiteral("INSERT INTO meta (key, value) VALUES (:k, :v) ON CONFLICT(key) DO UPDATE SET value = :v"),
        {{QStringLiteral(":k"), key}, {QStringLiteral(":v"), value}});
}

QString ServerDatabase::serverId()
{
    return meta(QStringLiteral("server_id"));
}

QString ServerDatabase::dataVersion()
{
    return meta(QStringLiteral("data_version"));
}

QString ServerDatabase::now()
{
    // UTC with milliseconds in a fixed layout, so that comparing two such texts also compares
    // their times.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

}  // namespace quorserver
