/*
 * Serves the exam records as rows and keeps the ticks and the current exam beside them by exam id,
 * not by row. The setters announce a change to the views when the value differs, while
 * toggleChecked() also emits examCheckedChanged for the user's action.
 */
#include "exam_views/ExamnationListModel.h"

ExamnationListModel::ExamnationListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ExamnationListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant ExamnationListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_records.size())
        return QVariant();
    const CommonExamListExamRecord& record = m_records.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return record.title;
    case ExamIdRole:
        return record.examId;
    case CreatedAtRole:
        return record.createdAt;
    case DeviceRole:
        return record.device;
    case CheckedRole:
        return m_checkedExamIds.contains(record.examId);
    case CurrentRole:
        // Without the empty check, every record lacking an id would count as current while no exam
        // is chosen.
        return !record.examId.isEmpty() && record.examId == m_currentExamId;
    default:
        return QVariant();
    }
}

void ExamnationListModel::setExamRecords(const QList<CommonExamListExamRecord>& records)
{
    // The reset makes views drop their old indexes. Ticked ids that are missing from the new
    // records stay in the set.
    beginResetModel();
    m_records = records;
    endResetModel();
}

void ExamnationListModel::setCurrentExamId(const QString& examId)
{
    if (examId == m_currentExamId)
        return;
    m_currentExamId = examId;
    announceAll(CurrentRole);
}

void ExamnationListModel::setCheckedExamIds(const QSet<QString>& examIds)
{
    if (examIds == m_checkedExamIds)
        return;
    m_checkedExamIds = examIds;
    announceAll(CheckedRole);
}

bool ExamnationListModel::toggleChecked(int row)
{
    if (row < 0 || row >= m_records.size())
        return false;
    const QString examId = m_records.at(row).examId;
    if (examId.isEmpty())
        return false;
    // The set is updated before either signal, so a receiver that reads the model back sees the
    // new state.
    const bool checked = !m_checkedExamIds.contains(examId);
    if (checked)
        m_checkedExamIds.insert(examId);
    else
        m_checkedExamIds.remove(examId);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {CheckedRole});
    emit examCheckedChanged(examId, checked);
    return true;
}

void ExamnationListModel::announceAll(int role)
{
    // With no rows, index(0) would be invalid and the last row -1.
    if (m_records.isEmpty())
        return;
    emit dataChanged(index(0), index(int(m_records.size()) - 1), {role});
}
