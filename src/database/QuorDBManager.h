#pragma once

#include "database/entities/EntityTime.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <unordered_map>

class QThread;

namespace quordb {

// The stored time text and new local record ids live with the entities;
// they are part of the database layer's vocabulary, so the manager's header
// brings them along (currentTimestamp, generateEntityId).

// True when the text can be put into SQL as a table or column name: not
// empty, starting with a letter or "_", and made of letters, digits and "_".
bool isValidSqlIdentifier(const QString& text);

// The SQL literal "'1970-01-01 00:00:00'" (quotes included), the default of
// time columns added to old tables.
QString epochDefaultSql();

// One numbered schema change, applied inside a transaction of its own.
struct SchemaMigration
{
    int version = 0;
    std::function<bool()> apply;
    QString description;
};

// A read run through a statement the manager keeps prepared for the next
// run of the same text (QuorDBManager::executeKeptQuery). It reads like the
// QSqlQuery it wraps while it lives; when it goes, the statement is reset
// (no read stays open) and handed back. Move-only, and used on the thread
// that owns the connection, like every statement.
class KeptQuery
{
public:
    KeptQuery(KeptQuery&& other) noexcept;
    KeptQuery& operator=(KeptQuery&& other) noexcept;
    KeptQuery(const KeptQuery&) = delete;
    KeptQuery& operator=(const KeptQuery&) = delete;
    ~KeptQuery();

    QSqlQuery& query() { return *m_query; }
    const QSqlQuery& query() const { return *m_query; }

    bool next() { return m_query->next(); }
    QVariant value(int index) const { return m_query->value(index); }
    QVariant value(const QString& name) const { return m_query->value(name); }
    bool isNull(int index) const { return m_query->isNull(index); }
    bool isActive() const { return m_query->isActive(); }
    QSqlError lastError() const { return m_query->lastError(); }

private:
    friend class QuorDBManager;
    struct Kept;
    // A kept statement (shared with the manager's cache), or a statement of
    // its own when the kept one was busy or could not be used.
    explicit KeptQuery(std::shared_ptr<Kept> kept);
    explicit KeptQuery(QSqlQuery query);
    void release();

    std::shared_ptr<Kept> m_kept;
    std::unique_ptr<QSqlQuery> m_own;
    QSqlQuery* m_query = nullptr;
};

// Owns the one SQLite connection of the running client (the per-server
// cache file). Every statement of the program runs through it with named
// bound values; it keeps the one transaction that may be open at a time and
// the database generation, which rises at every close so that replies of
// server calls made before the close can be recognised as stale.
//
// All work happens on the thread that opened the connection. The mutex is
// not recursive: no locked operation calls another locked operation. Signals
// are always emitted after the mutex has been released, so receivers may
// call back into the manager.
class QuorDBManager : public QObject
{
    Q_OBJECT
public:
    static QuorDBManager& instance();

    // Life of the connection.
    bool initialize(const QString& fileName, const QString& directory);
    void close();

    // Statements. Parameter names are given without the leading colon.
    bool execute(const QString& sql);
    QSqlQuery executeQuery(const QString& sql, const QVariantMap& params = {});
    // As executeQuery, through a statement kept prepared for the next run of
    // the same text: preparing costs more than running a short indexed
    // read. For fixed texts read often; the rows are read while the result
    // lives, forward only (next, never seek or first). A text already being
    // read (a nested read of the same text) gets a statement of its own.
    KeptQuery executeKeptQuery(const QString& sql, const QVariantMap& params = {});
    bool executeInTransaction(const QString& sql, const QVariantMap& params = {});
    bool executeStatement(const QString& sql, const QVariantMap& params = {});

    // The one transaction (BEGIN IMMEDIATE); there is no nesting.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();
    // A transaction is open and the caller is the owner thread.
    bool isInTransaction() const;
    // Same question, under the name the sync registry uses.
    bool isOwnerThread() const { return isInTransaction(); }

    // Columns of existing tables (hasColumn is case-insensitive).
    bool hasColumn(const QString& table, const QString& column);
    bool ensureColumn(const QString& table, const QString& column, const QString& typeSql,
                      const QString& defaultSql, bool notNull, const QString& backfillSql,
                      bool* added = nullptr);

    // Schema versions and migrations.
    int schemaVersion();
    bool addMigration(int version, std::function<bool()> apply, const QString& description);
    QList<QPair<int, QString>> registeredMigrations() const;
    bool runMigrations(int targetVersion = -1);
    bool runAllMigrations() { return runMigrations(-1); }

    // Change clocks: while enabled, every managed transaction carries its
    // own token in local_change_transaction and commits with the empty one.
    void setChangeClocksEnabled(bool enabled);
    bool changeClocksEnabled() const;
    bool setTransactionToken(const QString& token);
    bool changeClockRevisions(QMap<QString, qint64>& revisions);

    bool isOpen() const;
    QString lastError() const;
    // SQLite's primary result code of the latest failed statement (19 for a
    // refused constraint, 13 for a full disk, 4 for a statement refused
    // because the database had rolled its transaction back); 0 when that
    // failure had none (a closed connection).
    int lastResultCode() const;
    QString databasePath() const { return m_databasePath; }
    QSqlDatabase database() const { return m_database; }
    // Rises by one at every close of the connection (read without the lock);
    // a server call keeps the value it saw, and its reply is dropped when the
    // value has changed.
    quint64 databaseGeneration() const { return m_databaseGeneration.load(); }
    quint64 generation() const { return databaseGeneration(); }

signals:
    void transactionCommitted();
    void error(const QString& error);
    void migrationCompleted(int version, bool success);

private:
    class Lock;

    QuorDBManager();
    ~QuorDBManager() override;

    // Cores; they take no lock, their callers hold the mutex.
    void closeConnection();
    bool applyPragmas();
    bool initializeVersionTable();
    bool recordVersion(int version);
    int schemaVersionUnlocked();
    // The statement core of every caller's statement: refuses to run while
    // the open transaction is lost (see transactionLostUnlocked).
    QSqlQuery prepareAndExec(const QString& sql, const QVariantMap& params = {});
    // Prepares, binds and runs one statement, with no regard to the
    // transaction state (BEGIN, COMMIT and ROLLBACK run through it).
    QSqlQuery runStatement(const QString& sql, const QVariantMap& params = {});
    // The connection itself is inside a transaction (SQLite's own state,
    // not the flag kept here).
    bool connectionHoldsTransaction() const;
    // True when a transaction was begun here but the connection no longer
    // holds it: SQLite rolled it back on its own (disk full, I/O error).
    // Noted, and logged, once per transaction.
    bool transactionLostUnlocked();
    bool succeeded(const QSqlQuery& query) const;
    bool beginUnlocked();
    bool commitUnlocked();
    bool rollbackUnlocked();
    bool setTransactionTokenUnlocked(const QString& token);
    bool isUsableFromCaller() const;
    bool tableExists(const QString& table) const;
    bool isOwner() const;

    // Sets the last error, logs it and queues the `error` signal; the queue
    // is emitted when the current lock is released.
    void reportError(const QString& text);

    QSqlDatabase m_database;
    const QString m_connectionBaseName = QStringLiteral("QuorDB_Connection");
    QString m_connectionName;
    QString m_databasePath;
    QThread* m_ownerThread = nullptr;
    bool m_inTransaction = false;
    // The open transaction was rolled back by the database itself; it is
    // still open here (its statements refused) until rolled back.
    bool m_transactionLost = false;
    bool m_changeClocksEnabled = false;
    std::atomic<quint64> m_databaseGeneration{0};
    bool m_migrating = false;
    QString m_lastError;
    int m_lastResultCode = 0;
    mutable QMutex m_mutex;
    QList<SchemaMigration> m_migrations;

    // `error` texts raised while the mutex was held, emitted after unlocking.
    QStringList m_pendingErrors;
    // Set when a commit succeeded under the current lock; the signal follows
    // the unlock.
    bool m_commitPending = false;

    // Prepared statements that return no rows (INSERT, UPDATE, DELETE), run
    // again for their outcome only (execute, executeInTransaction,
    // executeStatement): preparing a write compiles the change-clock
    // triggers of its table each time, which costs several times what
    // running it does. A kept statement never leaves the manager, so no
    // caller can still hold it when it runs again; executeQuery prepares
    // afresh.
    struct PreparedWrite
    {
        QSqlQuery query;
        QStringList parameters;
    };
    std::unordered_map<QString, PreparedWrite> m_preparedWrites;
    // Prepared reads, lent out one at a time (see KeptQuery). Dropped with
    // the connection; a statement whose run failed is prepared afresh.
    std::unordered_map<QString, std::shared_ptr<KeptQuery::Kept>> m_keptReads;
    // `changed` (optional) receives the number of rows the statement changed.
    bool runForOutcome(const QString& sql, const QVariantMap& params = {}, int* changed = nullptr);
};

}  // namespace quordb
