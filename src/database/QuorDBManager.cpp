/*
 * Owns the single SQLite connection and runs statements, transactions, column additions and
 * migrations on it. Public calls take the mutex, mostly through Lock, then work through the
 * Unlocked helpers. The thread that called initialize() owns the connection, and statements from
 * other threads are refused. Statements go through prepareAndExec(), or through runForOutcome()
 * and executeKeptQuery(), which reuse prepared ones; all three refuse to run once SQLite has
 * dropped the open transaction. Migrations are added after initialize(), which clears the list,
 * and before runMigrations().
 */
#include "database/QuorDBManager.h"

#include "network/RequestSessionContext.h"
#include "platform/PrivateTree.h"
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace quordb {

namespace {

QString driverText(const QSqlError& error)
{
    return error.text();
}

// SQLite's primary result code of a failed statement (the driver may give
// an extended one); 0 when the error carries none.
int primaryResultCode(const QSqlError& error)
{
    bool ok = false;
    // Extended codes carry the primary code in their low byte: 2067 (a broken UNIQUE constraint) &
    // 0xff gives 19, SQLITE_CONSTRAINT.
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

}  // namespace

// Table and column names cannot be bound as parameters, so ensureColumn() tests them here before
// putting them into SQL text. Letters and digits are Unicode ones, by QChar. "local_change_clock"
// passes; "", "1st" and "a-b" do not.
bool isValidSqlIdentifier(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (!first.isLetter() && first != QLatin1Char('_'))
        return false;
    for (const QChar ch : text) {
        if (!ch.isLetterOrNumber() && ch != QLatin1Char('_'))
            return false;
    }
    return true;
}

QString epochDefaultSql()
{
    // The single quotes are part of the text, so it can follow DEFAULT directly as an SQL string
    // literal.
    return QStringLiteral("'1970-01-01 00:00:00'");
}

// Holds the manager's mutex for one public operation. Signals raised while
// it was held (`error`, `transactionCommitted`) are emitted after the mutex
// has been released, so a receiver may call straight back into the manager.
class QuorDBManager::Lock
{
public:
    explicit Lock(QuorDBManager* manager)
        : m_manager(manager)
    {
        m_manager->m_mutex.lock();
    }
    ~Lock()
    {
        // Both are taken out while the mutex is still held, which leaves the members empty: each
        // queued signal is emitted once, even if a receiver starts a new operation from its slot.
        const QStringList errors = std::exchange(m_manager->m_pendingErrors, {});
        const bool committed = std::exchange(m_manager->m_commitPending, false);
        m_manager->m_mutex.unlock();
        for (const QString& text : errors)
            emit m_manager->error(text);
        if (committed)
            emit m_manager->transactionCommitted();
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    QuorDBManager* m_manager;
};

QuorDBManager& QuorDBManager::instance()
{
    // Created once and kept until the process ends.
    static std::atomic<QuorDBManager*> s_instance{nullptr};
    static QMutex s_creationMutex;
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished object. Once it exists, callers skip the creation mutex.
    QuorDBManager* manager = s_instance.load(std::memory_order_acquire);
    if (!manager) {
        QMutexLocker locker(&s_creationMutex);
        // Looked at again because another thread may have created the manager while this one
        // waited. The creation mutex already orders the two, so a relaxed load is enough.
        manager = s_instance.load(std::memory_order_relaxed);
        if (!manager) {
            manager = new QuorDBManager;
            s_instance.store(manager, std::memory_order_release);
        }
    }
    return *manager;
}

QuorDBManager::QuorDBManager()
{
    // Server calls made for one cache generation drop their replies after
    // the cache was closed.
    RequestSessionContext::setDatabaseGenerationSource([this] { return databaseGeneration(); });
}

QuorDBManager::~QuorDBManager()
{
    // Taken out first, because the registered function captured `this` and must not be called once
    // the members go.
    RequestSessionContext::setDatabaseGenerationSource({});
    try {
        QMutexLocker locker(&m_mutex);
        if (m_migrating)
            return;
        // A QSqlDatabase connection may be used only by the thread that made it, so on another
        // thread it is left as it is.
        if (m_ownerThread && QThread::currentThread() != m_ownerThread)
            return;
        closeConnection();
    } catch (...) {
        qWarning() << "Exception occurred during QuorDBManager destruction";
    }
}

// ---------------------------------------------------------------------------
// Life of the connection

bool QuorDBManager::initialize(const QString& fileName, const QString& directory)
{
    // Reopens as well as opens: an earlier connection is closed first. While an owner is set only
    // that thread may call this; after close() any thread may, and it becomes the new owner.
    Lock lock(this);
    if (m_migrating || m_inTransaction)
        return false;
    if (m_ownerThread && QThread::currentThread() != m_ownerThread)
        return false;

    try {
        // The order matters: closeConnection() clears the owner, so the new one is set after it,
        // and the statements run below are accepted only from an owner. Migrations registered for
        // the earlier connection are dropped and have to be added again.
        closeConnection();
        m_migrations.clear();
        m_ownerThread = QThread::currentThread();

        const QString folder = directory.isEmpty()
                                   ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                   : directory;
        QDir dir(folder);
        if (!dir.exists() && !platform::makePrivateFolders(folder)) {
            m_lastError = QStringLiteral("无法创建数据目录: ") + folder;
            qWarning().noquote() << m_lastError;
            return false;
        }
        m_databasePath = dir.filePath(fileName);

        // Qt keeps connections in a process-wide table by name. With the thread's id at the end,
        // connections opened from different threads get different names.
        m_connectionName = QStringLiteral("%1_%2").arg(
            m_connectionBaseName, QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId())));
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_database.setDatabaseName(m_databasePath);
        // SQLite makes a new database with the umask's mode and gives its
        // journal files the database's: made first, private, they all are.
        if (!QFileInfo::exists(m_databasePath)) {
            QFile made(m_databasePath);
            // NewOnly makes the open fail if the file has appeared since the test, so existing
            // data is not truncated. A failure here is passed over: opening the database below
            // decides.
            if (made.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                made.close();
        }

        if (!m_database.open()) {
            const QString text = driverText(m_database.lastError());
            // The signal carries this first text, while lastError() ends up with the second one.
            reportError(QStringLiteral("数据库打开失败: ") + text);
            m_lastError = QStringLiteral("无法打开数据库: ") + text;
            qWarning().noquote() << m_lastError;
            return false;
        }
        // Runs before the version table is touched, so that its statements already work under the
        // chosen journal mode and busy timeout.
        if (!applyPragmas()) {
            closeConnection();
            return false;
        }
        if (!initializeVersionTable()) {
            m_lastError = QStringLiteral("无法初始化版本管理表");
            qWarning().noquote() << m_lastError;
            closeConnection();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        closeConnection();
        reportError(QStringLiteral("初始化数据库时发生异常: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        closeConnection();
        reportError(QStringLiteral("初始化数据库时发生未知异常"));
    }
    return false;
}

void QuorDBManager::close()
{
    // An open transaction does not hold this back; SQLite discards uncommitted work when its
    // connection closes. A running migration does, since its apply function still needs the
    // connection.
    Lock lock(this);
    if (m_migrating)
        return;
    if (m_ownerThread && QThread::currentThread() != m_ownerThread)
        return;
    closeConnection();
}

void QuorDBManager::closeConnection()
{
    try {
        // Counted up at every close, also by initialize() when nothing was open, so a generation
        // noted before this call no longer matches.
        ++m_databaseGeneration;
        // The kept statements belong to this connection.
        m_preparedWrites.clear();
        m_keptReads.clear();
        // Statements go first, then the connection, then the member handle, then the name.
        // removeDatabase() expects that no QSqlDatabase or QSqlQuery still uses the connection,
        // which is why the member is replaced by an empty one before it.
        if (m_database.isValid() && m_database.isOpen())
            m_database.close();
        m_database = QSqlDatabase();
        m_inTransaction = false;
        m_transactionLost = false;
        // The setting does not survive a reopen: whoever wants change clocks has to enable them
        // again after initialize().
        m_changeClocksEnabled = false;
        m_ownerThread = nullptr;
        if (!m_connectionName.isEmpty() && QSqlDatabase::contains(m_connectionName))
            QSqlDatabase::removeDatabase(m_connectionName);
    } catch (const std::exception& e) {
        qWarning().noquote() << "关闭数据库时发生异常:" << e.what();
    } catch (...) {
        qWarning().noquote() << "关闭数据库时发生未知异常";
    }
}

bool QuorDBManager::applyPragmas()
{
    static const char* const statements[] = {
        "PRAGMA foreign_keys = ON",  "PRAGMA synchronous = NORMAL", "PRAGMA journal_mode = WAL",
        "PRAGMA busy_timeout = 5000", "PRAGMA cache_size = 10000",  "PRAGMA temp_store = MEMORY",
    };
    for (const char* statement : statements) {
        if (!succeeded(prepareAndExec(QString::fromLatin1(statement))))
            return false;
    }

    int foreignKeys = 0;
    {
        QSqlQuery query = prepareAndExec(QStringLiteral("PRAGMA foreign_keys"));
        if (!succeeded(query) || !query.next())
            return false;
        foreignKeys = query.value(0).toInt();
    }
    QString journalMode;
    {
        QSqlQuery query = prepareAndExec(QStringLiteral("PRAGMA journal_mode"));
        if (!succeeded(query) || !query.next())
            return false;
        journalMode = query.value(0).toString();
    }
    const bool inMemory = m_database.databaseName() == QLatin1String(":memory:");
    // An in-memory database cannot use WAL and answers "memory", so the journal mode is not
    // demanded there.
    return foreignKeys == 1 && (journalMode == QLatin1String("wal") || inMemory);
}

// ---------------------------------------------------------------------------
// Statements

bool QuorDBManager::isOwner() const
{
    // False for every thread before initialize() and after a close, because the owner is null
    // then.
    return m_ownerThread != nullptr && QThread::currentThread() == m_ownerThread;
}

bool QuorDBManager::isUsableFromCaller() const
{
    // The owner test comes first: a foreign thread must not touch the handle.
    return isOwner() && m_database.isValid() && m_database.isOpen();
}

// Only queues the signal; ~Lock() emits it. Call this with a Lock held, or the text waits until
// the next one is released.
void QuorDBManager::reportError(const QString& text)
{
    m_lastError = text;
    qWarning().noquote() << text;
    m_pendingErrors.append(text);
}

bool QuorDBManager::connectionHoldsTransaction() const
{
    if (!m_database.isValid() || !m_database.isOpen())
        return false;
    // The variant holds a sqlite3*, so constData() points to that pointer and is read through
    // once. The type name is compared first because the cast would be wrong for any other driver's
    // handle.
    const QVariant handle = m_database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return m_inTransaction;  // Not a SQLite handle: nothing better to go by.
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    // SQLite turns autocommit off between BEGIN and the end of the transaction, so 0 means that
    // one is open, whatever m_inTransaction says.
    return connection != nullptr && sqlite3_get_autocommit(connection) == 0;
}

// Compares what the manager believes with what the connection reports. Once set, the flag stays
// until beginUnlocked(), rollbackUnlocked() or closeConnection() resets it, so the warning is
// logged once per lost transaction. m_inTransaction stays true meanwhile, which is what makes
// later statements refused.
bool QuorDBManager::transactionLostUnlocked()
{
    if (!m_inTransaction)
        return false;
    if (!m_transactionLost && !connectionHoldsTransaction()) {
        m_transactionLost = true;
        qWarning().noquote() << "The database rolled the open transaction back on its own; its further statements are "
                                "refused until it is rolled back";
    }
    return m_transactionLost;
}

QSqlQuery QuorDBManager::prepareAndExec(const QString& sql, const QVariantMap& params)
{
    // SQLite rolls the whole transaction back by itself after some failures
    // (disk full, I/O errors). The statements that follow would then run
    // one by one outside any transaction and commit on their own, a record
    // perhaps without its registry row: once that has happened nothing runs
    // until the owner of the transaction has rolled it back.
    if (isUsableFromCaller() && transactionLostUnlocked()) {
        m_lastResultCode = SQLITE_ABORT;
        reportError(QStringLiteral("事务已被数据库回滚，语句未执行 SQL: ") + sql);
        return QSqlQuery(QString(), QSqlDatabase());
    }
    QSqlQuery query = runStatement(sql, params);
    // Asked right after a failure, so the loss is noted at the statement that caused it and not at
    // the next one.
    if (m_inTransaction && !succeeded(query))
        transactionLostUnlocked();
    return query;
}

// Runs one statement without asking whether the transaction was lost. BEGIN, COMMIT and ROLLBACK
// come here directly, as their callers do that check themselves; other statements should go
// through prepareAndExec().
QSqlQuery QuorDBManager::runStatement(const QString& sql, const QVariantMap& params)
{
    if (!isUsableFromCaller()) {
        // No statement reached SQLite, so there is no result code to keep.
        m_lastResultCode = 0;
        reportError(QStringLiteral("数据库连接无效或未打开"));
        // A query without a driver: inactive, so every caller sees a failure.
        return QSqlQuery(QString(), QSqlDatabase());
    }
    QSqlQuery query(m_database);
    if (!query.prepare(sql)) {
        m_lastResultCode = primaryResultCode(query.lastError());
        reportError(QStringLiteral("SQL语句准备失败: ") + driverText(query.lastError()) + QStringLiteral(" SQL: ")
                    + sql);
        return query;
    }
    // Keys are given without the colon: "version" binds :version.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec()) {
        m_lastResultCode = primaryResultCode(query.lastError());
        reportError(QStringLiteral("查询执行失败: ") + driverText(query.lastError()) + QStringLiteral(" SQL: ")
                    + sql);
    }
    return query;
}

namespace {

// INSERT, UPDATE, DELETE and REPLACE without RETURNING give no rows back.
bool returnsNoRows(const QString& sql)
{
    // Errs towards false: "RETURNING" anywhere in the text, even inside a literal, or a leading
    // WITH sends the statement down the path that keeps nothing, which works for every statement.
    const QStringView text = QStringView(sql).trimmed();
    const auto startsWith = [&text](const char* word) {
        return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
    };
    return (startsWith("INSERT") || startsWith("UPDATE") || startsWith("DELETE") || startsWith("REPLACE"))
           && !text.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
}

// More distinct write texts than this are not kept: texts built with values
// in them would otherwise pile up.
constexpr std::size_t kMaxPreparedWrites = 256;

}  // namespace

// Runs a statement of which only success and the row count matter. Plain writes reuse a statement
// prepared earlier for the same text; everything else goes through prepareAndExec(). `changed` has
// a meaning only when true is returned, since a failed kept write leaves it untouched.
bool QuorDBManager::runForOutcome(const QString& sql, const QVariantMap& params, int* changed)
{
    // An unusable connection takes this way too: prepareAndExec() reports it and hands back an
    // inactive query, which counts as a failure.
    if (!returnsNoRows(sql) || !isUsableFromCaller()) {
        const QSqlQuery query = prepareAndExec(sql, params);
        if (changed)
            *changed = query.numRowsAffected();
        return succeeded(query);
    }
    // As for every other statement: nothing runs in a transaction SQLite
    // already rolled back on its own (see prepareAndExec).
    if (transactionLostUnlocked()) {
        m_lastResultCode = SQLITE_ABORT;
        reportError(QStringLiteral("事务已被数据库回滚，语句未执行 SQL: ") + sql);
        return false;
    }
    // QMap returns its keys sorted, so the same names give the same list in whatever order they
    // were inserted. Other names mean a fresh statement, because a value bound at an earlier run
    // would otherwise remain in a placeholder not bound now.
    const QStringList parameters = params.keys();
    auto kept = m_preparedWrites.find(sql);
    if (kept == m_preparedWrites.end() || kept->second.parameters != parameters) {
        if (kept != m_preparedWrites.end())
            m_preparedWrites.erase(kept);
        QSqlQuery query(m_database);
        if (!query.prepare(sql)) {
            m_lastResultCode = primaryResultCode(query.lastError());
            reportError(QStringLiteral("SQL语句准备失败: ") + driverText(query.lastError()) + QStringLiteral(" SQL: ")
                        + sql);
            return false;
        }
        // The whole map is emptied instead of evicting one entry: with 256 texts kept, the next
        // new one leaves only itself. This comes before the insertion, so the iterator taken below
        // stays valid.
        if (m_preparedWrites.size() >= kMaxPreparedWrites)
            m_preparedWrites.clear();
        kept = m_preparedWrites.emplace(sql, PreparedWrite{std::move(query), parameters}).first;
    }
    QSqlQuery& query = kept->second.query;
    // The same names as at the first run: every one is bound again.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec()) {
        m_lastResultCode = primaryResultCode(query.lastError());
        reportError(QStringLiteral("查询执行失败: ") + driverText(query.lastError()) + QStringLiteral(" SQL: ")
                    + sql);
        // A statement that failed is prepared afresh next time.
        m_preparedWrites.erase(kept);
        if (m_inTransaction)
            transactionLostUnlocked();
        return false;
    }
    if (changed)
        *changed = query.numRowsAffected();
    return true;
}

// ---------------------------------------------------------------------------
// Kept reads

struct KeptQuery::Kept
{
    // Shared by the manager's map and the KeptQuery it is lent to, so the statement outlives its
    // map entry for as long as a caller reads from it.
    QSqlQuery query;
    QStringList parameters;
    // Lent to a caller (a live KeptQuery reads through it).
    bool lent = false;
};

// Takes over a statement already marked as lent. m_query points into the shared Kept, which m_kept
// holds alive.
KeptQuery::KeptQuery(std::shared_ptr<Kept> kept)
    : m_kept(std::move(kept))
    , m_query(&m_kept->query)
{
}

// For a query that is not kept. It lives on the heap, so m_query still points to it after this
// object has been moved.
KeptQuery::KeptQuery(QSqlQuery query)
    : m_own(std::make_unique<QSqlQuery>(std::move(query)))
    , m_query(m_own.get())
{
}

// The source is left with null pointers, so its destructor does nothing and the statement is given
// back once, by the new holder.
KeptQuery::KeptQuery(KeptQuery&& other) noexcept
    : m_kept(std::move(other.m_kept))
    , m_own(std::move(other.m_own))
    , m_query(std::exchange(other.m_query, nullptr))
{
}

KeptQuery& KeptQuery::operator=(KeptQuery&& other) noexcept
{
    if (this != &other) {
        // Gives back the statement held so far before taking the other; otherwise its `lent` mark
        // would stay set and the text could not be reused.
        release();
        m_kept = std::move(other.m_kept);
        m_own = std::move(other.m_own);
        m_query = std::exchange(other.m_query, nullptr);
    }
    return *this;
}

KeptQuery::~KeptQuery()
{
    release();
}

// Finishes the statement before clearing `lent`, so the next borrower finds it reset. It takes no
// mutex, so a KeptQuery has to be let go on the thread that owns the connection. A second call
// finds only null pointers and does nothing.
void KeptQuery::release()
{
    if (m_kept) {
        // Reset, so that the statement holds no read open between runs.
        m_kept->query.finish();
        m_kept->lent = false;
        m_kept.reset();
    }
    m_own.reset();
    m_query = nullptr;
}

namespace {

// More distinct read texts than this are not kept.
constexpr std::size_t kMaxKeptReads = 256;

}  // namespace

KeptQuery QuorDBManager::executeKeptQuery(const QString& sql, const QVariantMap& params)
{
    Lock lock(this);
    // prepareAndExec() refuses in both cases and reports why, so the caller gets an inactive query
    // and no kept statement is touched.
    if (!isUsableFromCaller() || transactionLostUnlocked())
        return KeptQuery(prepareAndExec(sql, params));
    const QStringList parameters = params.keys();
    auto found = m_keptReads.find(sql);
    // Running it again would reset the result that the outer caller is still stepping through, so
    // this read gets a statement of its own.
    if (found != m_keptReads.end() && found->second->lent) {
        // A nested read of the same text: the kept statement is in use.
        return KeptQuery(prepareAndExec(sql, params));
    }
    if (found == m_keptReads.end() || found->second->parameters != parameters) {
        if (found != m_keptReads.end())
            m_keptReads.erase(found);
        auto kept = std::make_shared<KeptQuery::Kept>();
        kept->query = QSqlQuery(m_database);
        // Read forward only: a scrollable result would set up a row cache
        // at every run.
        kept->query.setForwardOnly(true);
        if (!kept->query.prepare(sql)) {
            m_lastResultCode = primaryResultCode(kept->query.lastError());
            reportError(QStringLiteral("SQL语句准备失败: ") + driverText(kept->query.lastError())
                        + QStringLiteral(" SQL: ") + sql);
            // Not yet in the map, so nothing has to be removed; the caller can still read the
            // error from the query.
            return KeptQuery(std::move(kept->query));
        }
        kept->parameters = parameters;
        // Statements lent out at this moment survive the clearing through the pointer in their
        // KeptQuery, and are freed when that lets go.
        if (m_keptReads.size() >= kMaxKeptReads)
            m_keptReads.clear();
        found = m_keptReads.emplace(sql, std::move(kept)).first;
    }
    // A second owner of the entry: `query` refers into it, and erasing the map entry after a
    // failure must not destroy it under that reference.
    const std::shared_ptr<KeptQuery::Kept> kept = found->second;
    QSqlQuery& query = kept->query;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec()) {
        m_lastResultCode = primaryResultCode(query.lastError());
        reportError(QStringLiteral("查询执行失败: ") + driverText(query.lastError()) + QStringLiteral(" SQL: ")
                    + sql);
        // A statement that failed is prepared afresh next time; this caller
        // still sees the failed run.
        QSqlQuery failed = std::move(query);
        m_keptReads.erase(found);
        if (m_inTransaction)
            transactionLostUnlocked();
        return KeptQuery(std::move(failed));
    }
    // Set only after a successful run, and cleared by KeptQuery::release(). A failed statement has
    // left the map by then, so it needs no mark.
    kept->lent = true;
    return KeptQuery(kept);
}

bool QuorDBManager::succeeded(const QSqlQuery& query) const
{
    // A SELECT that finds no rows is still active and counts as a success. A query without a
    // driver is inactive and does not.
    return query.isActive() && !query.lastError().isValid();
}

bool QuorDBManager::execute(const QString& sql)
{
    Lock lock(this);
    // Joins the open transaction if there is one; otherwise SQLite commits the statement by
    // itself, and transactionCommitted is not emitted for it.
    return runForOutcome(sql);
}

QSqlQuery QuorDBManager::executeQuery(const QString& sql, const QVariantMap& params)
{
    Lock lock(this);
    // The result outlives the Lock, so it has to be read on the owner thread and dropped before
    // the connection closes.
    return prepareAndExec(sql, params);
}

bool QuorDBManager::executeInTransaction(const QString& sql, const QVariantMap& params)
{
    Lock lock(this);
    // Inside an open transaction the statement becomes part of it: commit, rollback and the signal
    // are left to whoever began it.
    if (m_inTransaction)
        return runForOutcome(sql, params);

    if (!beginUnlocked())
        return false;
    // The statement is finished before the commit.
    const bool ran = runForOutcome(sql, params);
    // After a failed statement or COMMIT the transaction may still be open. It was begun here, so
    // it has to be ended here, or later begins would be refused.
    if (!ran || !commitUnlocked()) {
        rollbackUnlocked();
        return false;
    }
    m_commitPending = true;
    return true;
}

bool QuorDBManager::executeStatement(const QString& sql, const QVariantMap& params)
{
    Lock lock(this);
    // Returns false without an error text when no transaction is open, so such a call changes
    // nothing in lastError().
    if (!m_inTransaction || !isOwner())
        return false;
    return runForOutcome(sql, params);
}

// ---------------------------------------------------------------------------
// Transactions

bool QuorDBManager::beginUnlocked()
{
    if (m_inTransaction || !isOwner())
        return false;
    m_transactionLost = false;
    // IMMEDIATE takes the write lock at once. Waiting for another writer, up to the busy timeout
    // of 5000 ms, thus happens here and not at a later write in the middle of the transaction.
    m_inTransaction = succeeded(runStatement(QStringLiteral("BEGIN IMMEDIATE")));
    if (m_inTransaction && m_changeClocksEnabled) {
        // With change clocks on, each transaction starts by writing a new token. If that fails, as
        // it does when the row with id 1 is missing, the transaction is ended again and the begin
        // counts as failed.
        if (!setTransactionTokenUnlocked(generateEntityId())) {
            rollbackUnlocked();
            return false;
        }
    }
    return m_inTransaction;
}

bool QuorDBManager::commitUnlocked()
{
    if (!m_inTransaction || !isOwner())
        return false;
    // A transaction the database already rolled back has nothing left to
    // commit; it stays open here until its owner rolls it back.
    if (transactionLostUnlocked())
        return false;
    // The committed state carries the empty token; on failure the
    // transaction stays open for the caller to roll back.
    // (An empty, not null, text: a null one would bind as SQL NULL.)
    if (m_changeClocksEnabled && !setTransactionTokenUnlocked(QStringLiteral("")))
        return false;
    // A busy database can refuse COMMIT and leave the transaction open, so m_inTransaction stays
    // true and the caller can roll back.
    if (!succeeded(runStatement(QStringLiteral("COMMIT")))) {
        // A COMMIT that failed on a full disk or an I/O error may have
        // ended the transaction as well.
        transactionLostUnlocked();
        return false;
    }
    m_inTransaction = false;
    return true;
}

// Fails only if ROLLBACK failed and the connection still holds the transaction. If it failed but
// nothing is open any more, the aim is reached and the flags are reset as after a normal rollback.
bool QuorDBManager::rollbackUnlocked()
{
    if (!m_inTransaction || !isOwner())
        return false;
    // Rolled back by the database already: there is nothing to undo, and a
    // ROLLBACK would only fail with "no transaction is active".
    if (!transactionLostUnlocked() && !succeeded(runStatement(QStringLiteral("ROLLBACK")))
        && connectionHoldsTransaction())
        return false;
    m_inTransaction = false;
    m_transactionLost = false;
    return true;
}

bool QuorDBManager::beginTransaction()
{
    Lock lock(this);
    return beginUnlocked();
}

bool QuorDBManager::commitTransaction()
{
    Lock lock(this);
    const bool committed = commitUnlocked();
    // Only marks the commit; ~Lock() emits the signal once the mutex is free.
    if (committed)
        m_commitPending = true;
    return committed;
}

bool QuorDBManager::rollbackTransaction()
{
    Lock lock(this);
    return rollbackUnlocked();
}

bool QuorDBManager::isInTransaction() const
{
    QMutexLocker locker(&m_mutex);
    // Another thread gets false even while the owner has a transaction open, because it could not
    // take part in it.
    return m_inTransaction && isOwner();
}

// ---------------------------------------------------------------------------
// Columns

bool QuorDBManager::tableExists(const QString& table) const
{
    // Compared without case, as SQLite treats table names. This uses the connection handle, so
    // callers test isUsableFromCaller() first.
    const QStringList tables = m_database.tables();
    return std::any_of(tables.cbegin(), tables.cend(), [&table](const QString& name) {
        return name.compare(table, Qt::CaseInsensitive) == 0;
    });
}

bool QuorDBManager::hasColumn(const QString& table, const QString& column)
{
    Lock lock(this);
    if (!isUsableFromCaller() || !tableExists(table))
        return false;
    QSqlQuery query = prepareAndExec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    if (!succeeded(query))
        return false;
    while (query.next()) {
        // Column 1 of table_info is the column's name; column 0 is its position.
        if (query.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool QuorDBManager::ensureColumn(const QString& table, const QString& column, const QString& typeSql,
                                 const QString& defaultSql, bool notNull, const QString& backfillSql, bool* added)
{
    // Adds the column if it is missing, so it can be called again at every start. A table that
    // does not exist also gives true, with nothing added. typeSql, defaultSql and backfillSql go
    // into the statements as they stand, so a text default needs its own quotes, as
    // epochDefaultSql() has.
    Lock lock(this);
    if (added)
        *added = false;

    if (!isValidSqlIdentifier(table) || !isValidSqlIdentifier(column)) {
        m_lastError = QStringLiteral("ensureColumn: unsafe table/column identifier");
        qWarning().noquote() << m_lastError << table << column;
        m_pendingErrors.append(m_lastError);
        return false;
    }
    const QString type = typeSql.trimmed();
    const QString defaultValue = defaultSql.trimmed();
    if (type.isEmpty()) {
        m_lastError = QStringLiteral("ensureColumn: typeSql is empty");
        m_pendingErrors.append(m_lastError);
        return false;
    }
    if (notNull && defaultValue.isEmpty()) {
        m_lastError = QStringLiteral(
            "ensureColumn: NOT NULL column requires a non-empty defaultSql (SQLite cannot ADD NOT NULL with "
            "NULL default on existing rows)");
        qWarning().noquote() << m_lastError << table << column;
        m_pendingErrors.append(m_lastError);
        return false;
    }
    if (!isUsableFromCaller()) {
        m_lastError = QStringLiteral("ensureColumn: database is not open");
        return false;
    }
    if (!tableExists(table))
        return true;

    bool present = false;
    {
        QSqlQuery info = prepareAndExec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        // If table_info fails, `present` stays false and the ALTER decides; SQLite refuses a
        // column name that exists already.
        if (succeeded(info)) {
            while (info.next()) {
                if (info.value(1).toString().compare(column, Qt::CaseInsensitive) == 0) {
                    present = true;
                    break;
                }
            }
        }
    }
    if (present)
        return true;

    // Table notes, column seen, type INTEGER, default 0 and notNull give "ALTER TABLE notes ADD
    // COLUMN seen INTEGER NOT NULL DEFAULT 0".
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type);
    if (notNull)
        sql += QStringLiteral(" NOT NULL");
    if (!defaultValue.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + defaultValue;
    if (!succeeded(prepareAndExec(sql))) {
        qWarning().noquote() << "ensureColumn ALTER failed:" << table << column << m_lastError;
        return false;
    }
    // Set before the backfill, so it is true even if that fails and the function returns false.
    if (added)
        *added = true;
    qInfo().noquote() << "ensureColumn added column" << table << column << "DEFAULT"
                      << (defaultValue.isEmpty() ? QStringLiteral("(none)") : defaultValue);

    // Runs only in the call that added the column; a later call finds the column and returns
    // earlier. Inside a transaction, such as a migration's, a rollback undoes the ALTER and the
    // backfill together.
    if (!backfillSql.trimmed().isEmpty() && !succeeded(prepareAndExec(backfillSql))) {
        qWarning().noquote() << "ensureColumn backfill failed:" << table << column << m_lastError;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Schema versions and migrations

bool QuorDBManager::initializeVersionTable()
{
    if (!succeeded(prepareAndExec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY,applied_at TEXT NOT NULL)"))))
        return false;
    qint64 count = 0;
    {
        QSqlQuery query = prepareAndExec(QStringLiteral("SELECT COUNT(*) FROM schema_version"));
        if (!succeeded(query) || !query.next())
            return false;
        count = query.value(0).toLongLong();
    }
    // A new table gets version 0, because schemaVersionUnlocked() takes an empty table for an
    // error.
    if (count == 0)
        return recordVersion(0);
    return true;
}

bool QuorDBManager::recordVersion(int version)
{
    // The version is the primary key, so recording the same one twice fails.
    return succeeded(prepareAndExec(
        QStringLiteral("INSERT INTO schema_version (version, applied_at) VALUES (:version, :applied_at)"),
        {{QStringLiteral("version"), version}, {QStringLiteral("applied_at"), currentTimestamp()}}));
}

// The rows have to run 0, 1, 2 and so on without a gap. Rows 0, 1, 2 give 2; rows 0, 2 give -1,
// because 1 was expected at the second row.
int QuorDBManager::schemaVersionUnlocked()
{
    QSqlQuery query = prepareAndExec(QStringLiteral("SELECT version FROM schema_version ORDER BY version"));
    if (!succeeded(query))
        return -1;
    int expected = 0;
    while (query.next()) {
        if (query.value(0).toInt() != expected)
            return -1;
        ++expected;
    }
    // next() returns false at the end and after a read error alike, so the error is looked at
    // before the count is used.
    if (query.lastError().isValid() || expected == 0)
        return -1;
    return expected - 1;
}

int QuorDBManager::schemaVersion()
{
    Lock lock(this);
    return schemaVersionUnlocked();
}

bool QuorDBManager::addMigration(int version, std::function<bool()> apply, const QString& description)
{
    Lock lock(this);
    // Version 0 belongs to the row written by initializeVersionTable(), so migrations start at 1.
    // They may be added in any order; the sort below puts them in the order in which they run.
    if (m_migrating || !isOwner() || version <= 0 || !apply)
        return false;
    const bool taken = std::any_of(m_migrations.cbegin(), m_migrations.cend(),
                                   [version](const SchemaMigration& m) { return m.version == version; });
    if (taken)
        return false;
    m_migrations.append(SchemaMigration{version, std::move(apply), description});
    std::sort(m_migrations.begin(), m_migrations.end(),
              [](const SchemaMigration& a, const SchemaMigration& b) { return a.version < b.version; });
    return true;
}

QList<QPair<int, QString>> QuorDBManager::registeredMigrations() const
{
    QMutexLocker locker(&m_mutex);
    QList<QPair<int, QString>> list;
    for (const SchemaMigration& migration : m_migrations)
        list.append({migration.version, migration.description});
    return list;
}

bool QuorDBManager::runMigrations(int targetVersion)
{
    QList<SchemaMigration> migrations;
    int current = -1;
    {
        Lock lock(this);
        if (m_migrating || m_inTransaction || !isOwner())
            return false;
        // Works on a copy, so the list can be walked without the mutex. While m_migrating is set,
        // initialize(), close(), addMigration() and a nested runMigrations() are refused.
        migrations = m_migrations;
        m_migrating = true;
        current = schemaVersionUnlocked();
    }
    const auto finish = [this](bool result) {
        QMutexLocker locker(&m_mutex);
        m_migrating = false;
        return result;
    };

    const int last = migrations.isEmpty() ? 0 : migrations.last().version;
    // -1 stands for the highest registered version. With the schema at 2 and migrations up to 4,
    // targets 2 to 4 are accepted; 1 would go backwards and 5 has no migration.
    const int target = targetVersion == -1 ? last : targetVersion;
    if (current < 0 || target < current || target > last)
        return finish(false);
    for (int i = 0; i < migrations.size(); ++i) {
        // Versions must be 1, 2, 3 and so on. With 1, 2, 4 the loop stops at i = 2, where 4 is not
        // 3, before anything has run.
        if (migrations.at(i).version != i + 1)
            return finish(false);
    }

    for (const SchemaMigration& migration : std::as_const(migrations)) {
        if (migration.version <= current || migration.version > target)
            continue;
        {
            Lock lock(this);
            if (!beginUnlocked()) {
                // Cleared by hand, because finish() locks the mutex that this Lock still holds.
                m_migrating = false;
                return false;
            }
        }
        // The apply function runs without the mutex: it calls the manager.
        bool ok = false;
        try {
            // Runs inside the transaction just begun, so executeInTransaction() calls in it join
            // that transaction. It has to leave it open: commitUnlocked() fails otherwise and the
            // migration counts as failed.
            ok = migration.apply();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Schema migration failed:" << migration.version << e.what();
        } catch (...) {
            qWarning().noquote() << "Schema migration failed:" << migration.version;
        }
        if (ok) {
            Lock lock(this);
            // The version row is committed together with the migration's changes, so a rollback
            // takes both away and the migration runs again next time.
            ok = recordVersion(migration.version) && commitUnlocked();
            if (ok)
                m_commitPending = true;
        }
        if (!ok) {
            {
                Lock lock(this);
                rollbackUnlocked();
            }
            // Earlier migrations of this run stay committed, each having had its own transaction.
            // m_migrating is still set here, so a receiver called directly cannot close the
            // database.
            emit migrationCompleted(migration.version, false);
            return finish(false);
        }
        emit migrationCompleted(migration.version, true);
    }

    finish(true);
    // Read back from the table, so true means that the recorded versions really reach the target.
    return schemaVersion() == target;
}

// ---------------------------------------------------------------------------
// Change clocks

void QuorDBManager::setChangeClocksEnabled(bool enabled)
{
    QMutexLocker locker(&m_mutex);
    m_changeClocksEnabled = enabled;
}

bool QuorDBManager::changeClocksEnabled() const
{
    QMutexLocker locker(&m_mutex);
    return m_changeClocksEnabled;
}

bool QuorDBManager::setTransactionTokenUnlocked(const QString& token)
{
    int changed = 0;
    // An UPDATE that matches no row still succeeds in SQL; the count of 1 is what shows that the
    // token was stored.
    return runForOutcome(QStringLiteral("UPDATE local_change_transaction SET token=:token WHERE id=1"),
                         {{QStringLiteral("token"), token}}, &changed)
           && changed == 1;
}

bool QuorDBManager::setTransactionToken(const QString& token)
{
    Lock lock(this);
    return setTransactionTokenUnlocked(token);
}

bool QuorDBManager::changeClockRevisions(QMap<QString, qint64>& revisions)
{
    Lock lock(this);
    // Refused inside a transaction, where the read would see revisions that are not committed yet
    // and may be rolled back.
    if (!m_changeClocksEnabled || m_inTransaction || !(m_database.isValid() && m_database.isOpen()))
        return false;
    QSqlQuery query = prepareAndExec(QStringLiteral("SELECT entity_type,revision FROM local_change_clock"));
    if (!succeeded(query))
        return false;
    QMap<QString, qint64> read;
    while (query.next())
        read.insert(query.value(0).toString(), query.value(1).toLongLong());
    // `revisions` is assigned only after a complete read that found rows, so on failure the caller
    // keeps its earlier values.
    if (query.lastError().isValid() || read.isEmpty())
        return false;
    revisions = read;
    return true;
}

// ---------------------------------------------------------------------------
// Accessors

bool QuorDBManager::isOpen() const
{
    QMutexLocker locker(&m_mutex);
    // Answers for any thread, so true does not mean that the calling thread may run statements.
    return m_database.isValid() && m_database.isOpen();
}

QString QuorDBManager::lastError() const
{
    QMutexLocker locker(&m_mutex);
    return m_lastError;
}

int QuorDBManager::lastResultCode() const
{
    QMutexLocker locker(&m_mutex);
    // A success does not reset it, so it tells something only right after a failed call; 0 then
    // means that no SQLite code was available.
    return m_lastResultCode;
}

}  // namespace quordb
