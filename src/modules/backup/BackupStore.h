#pragma once

#include "modules/backup/BackupTypes.h"

#include <QObject>

// Whether a backup page request is under way, and the error of the last one
// that failed.
struct BackupListState
{
    bool loading = false;
    QString errorMessage;
};

// The backup module's observable state: the shown page of server backups,
// its loading state and the shown page of the archive history.
class BackupStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    BackupListData backupList() const { return m_backupList; }
    // Always announces the new page, even an unchanged one, so a reload
    // refreshes the view.
    void setBackupList(const BackupListData& list);

    ArchiveHistoryData archiveHistory() const { return m_archiveHistory; }
    void setArchiveHistory(const ArchiveHistoryData& history);

    BackupListState listState() const { return m_listState; }
    // Announces only a real change.
    void setListState(const BackupListState& state);

signals:
    void backupListChanged();
    void listStateChanged();
    void archiveHistoryChanged();

private:
    BackupListData m_backupList;
    BackupListState m_listState;
    ArchiveHistoryData m_archiveHistory;
};
