#pragma once

#include "exam_views/CommonExamListRecords.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

// One row per exam of the "Examinations" popup: its id, title, creation
// time and device, and whether it is ticked or the current exam.
class ExamnationListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        ExamIdRole = Qt::UserRole + 1,
        TitleRole,
        CreatedAtRole,
        DeviceRole,
        CheckedRole,
        CurrentRole,
    };

    explicit ExamnationListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setExamRecords(const QList<CommonExamListExamRecord>& records);
    void setCurrentExamId(const QString& examId);
    void setCheckedExamIds(const QSet<QString>& examIds);
    // Flips the row's tick; false for a row out of range or without exam id.
    bool toggleChecked(int row);

    QList<CommonExamListExamRecord> examRecords() const { return m_records; }
    QString currentExamId() const { return m_currentExamId; }
    QSet<QString> checkedExamIds() const { return m_checkedExamIds; }

signals:
    void examCheckedChanged(const QString& examId, bool checked);

private:
    void announceAll(int role);

    QList<CommonExamListExamRecord> m_records;
    QString m_currentExamId;
    QSet<QString> m_checkedExamIds;
};
