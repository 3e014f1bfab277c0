#pragma once

#include <QObject>
#include <QString>

namespace migrator {

// Scans, copies and grants access on its own thread for the window mode.
class MigrationWorker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void runMigration(const QString& sourcePath, const QString& targetPath, const QString& accountName,
                      const QString& logFilePath, bool silent);

signals:
    void progressUpdated(qint64 copiedBytes, qint64 totalBytes, const QString& currentFileName);
    void finished(bool success, int copiedFileCount);
};

}  // namespace migrator
