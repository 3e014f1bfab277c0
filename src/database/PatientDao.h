#pragma once

#include "database/QuorDBSyncDao.h"
#include "database/entities/PatientEntity.h"

#include <QDateTime>
#include <QString>

// Reads a stored activity time: ISO 8601 with milliseconds, then plain ISO
// 8601, then "yyyy-MM-dd HH:mm:ss"; invalid when none fits.
QDateTime parseActivityTime(const QString& text);

// The store of the table patients and of the per-user visibility of
// patients (patient_visibility). One instance per process.
class PatientDao : public quordb::QuorDBSyncDao<PatientEntity>
{
public:
    static PatientDao& instance();

    // Creates patients and patient_visibility with their indexes when
    // absent and adds the columns an older cache lacks; joins the caller's
    // open transaction.
    bool createTable() override;

    // Moves the patient's last activity forward to `time` (now when empty);
    // a stored time that is already as late is kept. False for a missing or
    // deleted patient or a time that does not parse.
    bool touchLastActivity(const QString& patientId, const QString& time = QString());

    void syncToRemote(PatientEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;

private:
    PatientDao();
};
