#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

#include <stdexcept>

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

    QString m_connectionName;
    bool m_inTransaction = false;
};

}  // namespace quorserver
