/*
 * Each setter stores the new value before it emits, so a slot that reads the store back finds the
 * new state.
 */
#include "modules/backup/BackupStore.h"

void BackupStore::setBackupList(const BackupListData& list)
{
    m_backupList = list;
    emit backupListChanged();
}

void BackupStore::setArchiveHistory(const ArchiveHistoryData& history)
{
    m_archiveHistory = history;
    emit archiveHistoryChanged();
}

void BackupStore::setListState(const BackupListState& state)
{
    // A field added to the state has to join this comparison, or a change in it alone is dropped.
    if (state.loading == m_listState.loading && state.errorMessage == m_listState.errorMessage)
        return;
    m_listState = state;
    emit listStateChanged();
}
