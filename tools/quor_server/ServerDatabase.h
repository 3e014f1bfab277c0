#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace quorserver {

// A statement that failed where the server expects none to fail. The request
// pipeline turns it into an internal error answer and rolls the request back.
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const QString& message, bool uniqueViolation)
        : std::runtime_error(message.toStdString()), m_uniqueViolation(uniqueViolation)
    {
    }
    bool isUniqueViolation() const { return m_uniqueViolation; }

private:
    bool m_uniqueViolation;
};

class ServerDatabase;

// The rows of a read run through a statement the database keeps prepared
// for the next run of the same text (ServerDatabase::read). Read forward
// (next, value) while it lives; when it goes the statement is reset and
// handed back. Move-only.
class KeptRows
{
public:
    KeptRows(KeptRows&& other) noexcept;
    KeptRows(const KeptRows&) = delete;
    KeptRows& operator=(const KeptRows&) = delete;
    KeptRows& operator=(KeptRows&&) = delete;
    ~KeptRows();

    bool next() { return m_query->next(); }
    QVariant value(int index) const { return m_query->value(index); }
    QSqlQuery& query() { return *m_query; }

private:
    friend class ServerDatabase;
    struct Kept;
    KeptRows(std::shared_ptr<Kept> kept, QSqlQuery* query);

    std::shared_ptr<Kept> m_kept;
    QSqlQuery* m_query = nullptr;
};

// The server's own SQLite database: one connection on the server's thread,
// the schema, and the values of the "meta" table (server id, data version,
// organisation, settings).
class ServerDatabase
{
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    bool open(const QString& path, QString* error);
    void close();

    // Runs one statement with named values (":name") and returns the active
    // query; throws DatabaseError when it fails.
    QSqlQuery run(const QString& sql, const QVariantMap& values = QVariantMap());
    // As run, for a fixed text read often: through a statement kept
    // prepared for the next run (preparing costs more than running a short
    // indexed read). A text already being read gets a statement of its own.
    KeptRows read(const QString& sql, const QVariantMap& values = QVariantMap());
    // The first column of the first row, or an invalid value without rows.
    QVariant scalar(const QString& sql, const QVariantMap& values = QVariantMap());
    qint64 insert(const QString& sql, const QVariantMap& values);

    bool begin();
    bool commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    QString meta(const QString& key, const QString& fallback = QString());
    void setMeta(const QString& key, const QString& value);

    QString serverId();
    QString dataVersion();

    // Current UTC time as ISO 8601 with milliseconds ("...T10:20:30.123Z").
    static QString now();

private:
    bool createSchema(QString* error);
    // 0 for a database without the meta table (a new one).
    int storedSchemaVersion();
    bool migrateUserStatuses(QString* error);

    // The kept statement of the text, ready to run with the values (not
    // lent to a reader); throws DatabaseError when it fails.
    std::shared_ptr<KeptRows::Kept> runKept(const QString& sql, const QVariantMap& values);

    QString m_connectionName;
    bool m_inTransaction = false;
    std::unordered_map<QString, std::shared_ptr<KeptRows::Kept>> m_kept;
};

}  // namespace quorserver
