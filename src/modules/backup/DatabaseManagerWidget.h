#pragma once

#include "app/AppDialog.h"
#include "modules/backup/ArchiveFlowDialog.h"
#include "modules/backup/BackupTypes.h"
#include "modules/backup/DatabasePathMigration.h"

#include <QPointer>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QToolButton;
class QToolButton;
template <typename T>
class QFutureWatcher;

// The modal "Database Manager" tool window. Four pages: the database folder
// and the automatic backups (storage), the server's backups (backup), export
// and import of a backup file (transfer), and archives of old examinations
// with their history (archive). It emits requests and shows what it is told;
// the only work it starts itself is the move of the database folder.
class DatabaseManagerWidget : public AppDialog
{
    Q_OBJECT

public:
    explicit DatabaseManagerWidget(QWidget* parent = nullptr);
    ~DatabaseManagerWidget() override;

    void applyBackupSettings(const BackupSettingsData& settings);
    void setBackupList(const BackupListData& list);
    void setArchiveHistory(const ArchiveHistoryData& history);
    void showRestoreProgress(const QString& backupName, const QString& taskId, bool failed);

    static QString formatSize(qint64 bytes);
    // The clinic's database lies on this PC only when it is the server PC;
    // only there can this PC tell how much room a restore or import has.
    static bool databaseIsOnThisPc();

    // The folder move; tests put a runner in place of the real move (it runs
    // on the worker thread). Null brings the real move back.
    using MoveRunner = std::function<DatabasePathMigration::Result(const DatabasePathMigration::Request&)>;
    static void setMoveRunner(MoveRunner runner);

    bool isMoveBusy() const { return m_moveBusy; }
    bool isArchiveRunning() const { return m_archiveRunning; }
    bool isPreviewReady() const { return m_previewReady; }
    int archiveMonths() const { return m_archiveMonths; }
    QString targetDatabasePath() const { return m_targetDatabasePath; }
    ArchiveFlowDialog* currentArchiveFlowDialog() const { return m_archiveFlowDialog; }
    QStandardItemModel* backupModel() const { return m_backupModel; }
    QStandardItemModel* archiveModel() const { return m_archiveModel; }

signals:
    void signalExportDatabase();
    void signalImportDatabase();
    void backupPageRequested(int page);
    void restoreBackupRequested(int backupId, const QString& fileName);
    void backupSettingsChanged(const BackupSettingsData& settings);
    void archivePageRequested(int page);
    void archivePreviewRequested(int months);
    void verifyArchivePasswordRequested(const QString& password);
    void startArchiveRequested(const ArchiveExportParams& params);
    void retryArchiveDownloadRequested(const QString& taskId, const QString& fileName, const QString& archiveFolder);

public slots:
    void updateExportProgress(int percent);
    void showExportMessage(const QString& message);
    void showExportSuccess(bool ok);
    void updateImportProgress(int percent);
    void showImportMessage(const QString& message);
    void showImportSuccess(bool ok);
    void updateCopyProgress(int percent);
    void showCopyMessage(const QString& message);
    void showCopySuccess(bool ok);
    void showOperationError(const QString& text);
    void setImportBusy(bool busy);
    void showImportPage();
    void updateArchivePreview(const ArchivePreviewData& preview);
    void showArchivePreviewError(const QString& text);
    void updateArchiveProgress(int percent);
    void showArchiveMessage(const QString& text);
    void showArchiveFinished(bool ok);
    void showArchiveCompleted(const ArchiveExportResult& result);
    void showArchivePasswordVerification(bool ok, const QString& text);
    void onSetDatabasePath();
    void copyDatabaseFinished();
    void carryBackupFolder(const QString& from, const QString& to);
    void onArchiveMonthsChanged(int index);
    void onChooseArchivePath();
    void onStartArchiveClicked();

private:
    struct Pager
    {
        QPushButton* prev = nullptr;
        QComboBox* combo = nullptr;
        QLabel* slash = nullptr;
        QLabel* total = nullptr;
        QPushButton* next = nullptr;
    };
    struct Form;

    void buildFrame();
    QWidget* buildStoragePage();
    QWidget* buildBackupPage();
    QWidget* buildTransferPage();
    QWidget* buildArchivePage();
    QWidget* buildArchiveHistoryPanel(QWidget* parent);
    QWidget* buildPager(QWidget* parent, Pager* pager, const QString& prefix, int fontPx);
    void setUpBackupTable();
    void setUpArchiveTable();
    void connectWidgets();
    static void fillPager(const Pager& pager, int page, int totalPages);

    void onAutoBackupClicked(bool checked);
    void onChooseBackupDir();
    void startDatabaseMove(const QString& oldFolder, const QString& targetFolder);
    void applyMoveProgress(int percent, const QString& text);
    void confirmRestore(const BackupListItem& item, const QString& fileName);

    void restartArchiveAnalysis();
    void updateArchiveDateLabel();
    void showArchiveAnalysisResult();
    void setStepLabelsDone(bool done);
    QWidget* createPasswordCell(const QString& password);
    static void setPasswordRevealed(QWidget* cell, bool revealed);
    static void fitPasswordLabel(QWidget* cell);
    static void setPasswordRowHeight(QWidget* cell, int textHeight);
    static QPixmap createCopyIcon();

    Form* m_form = nullptr;
    QButtonGroup* m_navigation = nullptr;
    QStandardItemModel* m_backupModel = nullptr;
    int m_backupPage = 0;
    int m_backupTotalPages = 0;
    QStandardItemModel* m_archiveModel = nullptr;
    int m_archivePage = 0;
    int m_archiveTotalPages = 1;
    bool m_archiveRunning = false;
    QString m_moveFrom;  // the database folder a running move leaves
    // A download retried from the archive history: its outcome is told
    // here, as no wizard is open for it.
    bool m_retryingArchiveDownload = false;
    QString m_retriedArchivePath;
    bool m_previewReady = false;
    bool m_previewReceived = false;
    int m_archiveMonths = 24;
    QString m_rangeStartDate;
    QString m_rangeEndDate;
    ArchivePreviewData m_preview;
    QPointer<ArchiveFlowDialog> m_archiveFlowDialog;
    int m_lastArchiveProgress = 0;
    QString m_lastArchiveMessage;
    QFutureWatcher<DatabasePathMigration::Result>* m_moveWatcher = nullptr;
    QString m_oldDatabasePath;
    QString m_targetDatabasePath;
    bool m_moveBusy = false;
    BackupSettingsData m_backupSettings;
};
