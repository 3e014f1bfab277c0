#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace migrator {

// "1023 B", "1.5 KB", "1.0 MB", "5.0 GB".
QString formatSize(qint64 bytes);

// The window shown while the worker copies in window mode.
class MigrationProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit MigrationProgressWindow(QWidget* parent = nullptr);

    // While the worker runs, closing the window is refused: it would end
    // the event loop and tear down a thread that is still copying.
    void setMigrationRunning(bool running);
    bool isMigrationRunning() const { return m_migrationRunning; }

public slots:
    void updateProgress(qint64 copiedBytes, qint64 totalBytes, const QString& currentFileName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* progressLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    qint64 lastTotalBytes = 0;
    bool m_migrationRunning = false;
};

}  // namespace migrator
