#pragma once

// Makes the running local server give large ids: the next row it stores in
// a table gets the id asked for. It writes the table's AUTOINCREMENT
// sequence through a connection of its own to the server's database while
// the server runs.
//
// Header only: the tests that use it link Qt Sql through the database
// library.

#include "support/QuorServerProcess.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <QtDebug>

namespace tessara::test {

// False (with a warning) when the table already holds an id at or above
// `next`, or when the database cannot be written. The table name is one of
// the server's own, given by the test.
inline bool seedNextServerId(const QuorServerProcess& server, const QString& table, qint64 next)
{
    const QString name = QStringLiteral("seed-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool seeded = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(server.folder() + QStringLiteral("/data/storage/tessara.db"));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery query(db);
            const bool below = query.exec(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM ") + table)
                               && query.next() && query.value(0).toLongLong() < next;
            seeded = below && query.prepare(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = :name"));
            query.bindValue(QStringLiteral(":name"), table);
            seeded = seeded && query.exec()
                     && query.prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (:name, :seq)"));
            query.bindValue(QStringLiteral(":name"), table);
            query.bindValue(QStringLiteral(":seq"), next - 1);
            seeded = seeded && query.exec();
            if (!seeded)
                qWarning().noquote() << "seedNextServerId:" << table << query.lastError().text();
            db.close();
        } else {
            qWarning().noquote() << "seedNextServerId:" << db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return seeded;
}

}  // namespace tessara::test
