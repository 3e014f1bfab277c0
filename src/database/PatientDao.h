#pragma once

#include "database/QuorDBSyncDao.h"
#include "database/entities/PatientEntity.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// Reads a stored activity time: ISO 8601 with milliseconds, then plain ISO
// 8601, then "yyyy-MM-dd HH:mm:ss"; invalid when none fits.
QDateTime parseActivityTime(const QString& text);

// The next free-looking form of a business key the server refused: "P001"
// gives "P001_2", "P001_2" gives "P001_3", "X_0" gives "X_2"; the result
// keeps to `maxLength` characters by shortening the base. A blank text
// gives an empty text.
QString bumpNumericSuffix(const QString& text, int maxLength);

// The query of the patients' keyword index whose rows include every row
// that LIKE '%keyword%' matches (the keyword's runs between % and _ of three
// characters or more, all required); empty when the index cannot narrow
// the rows down, as for a keyword under three characters.
QString keywordTrigramQuery(const QString& keyword);

// What a server refusal of a patient write says: 0 no patient conflict,
// 1 the external id exists, 2 the patient name exists (only for code 409).
int classifyPatientConflict(int code, const QString& message);

// The store of the table patients and of the per-user visibility of
// patients (patient_visibility). One instance per process.
//
// The patient list is ordered by the instant of each patient's last
// activity. Besides last_activity_at the table keeps that instant as a
// number (activity_sort_key, the SQLite julianday of the text in UTC),
// written by every statement of this store that writes last_activity_at, so
// that the list's order can come from an index instead of a sort of every
// row.
class PatientDao : public quordb::QuorDBSyncDao<PatientEntity>
{
public:
    static PatientDao& instance();

    // Creates patients and patient_visibility with their indexes when
    // absent and adds the columns an older cache lacks; joins the caller's
    // open transaction.
    bool createTable() override;

    // The delete step of remove and removeById: a hard delete removes the
    // row; a soft one marks it deleted and frees its external id by
    // renaming it to "<id>_deleted_<time>".
    bool executeDelete(const QString& id, bool hardDelete) override { return softDelete(id, hardDelete); }
    bool softDelete(const QString& id, bool hardDelete);

    // Every write of last_activity_at through the generic statements also
    // writes its sort key.
    QString buildInsertSql(const QVariantMap& map) const override;
    QString buildUpdateSql(const QVariantMap& map) const override;

    // Queries.
    PatientEntity findByExternalId(const QString& externalId);
    QList<PatientEntity> findDuplicate(const QString& firstName, const QString& lastName, const QString& birthDate);
    // The live patients the user may see (every live patient for user 0),
    // newest activity first and then by external id, without patients whose
    // online create is still being reserved; page counts from 0. The
    // keyword matches names, gender and external id with LIKE (its "%" and
    // "_" act as wildcards).
    QList<PatientEntity> searchPage(int page, int pageSize, const QString& keyword, qint64 userId,
                                    bool* ok = nullptr);
    // The number of rows searchPage filters, without paging.
    int countVisible(const QString& keyword, qint64 userId, bool* ok = nullptr);

    // Writes. The one-argument forms fill the activity time first.
    using quordb::QuorDBSyncDao<PatientEntity>::createWithSync;
    using quordb::QuorDBSyncDao<PatientEntity>::updateWithSync;
    bool createWithSync(PatientEntity& entity) { return createWithActivity(entity); }
    bool updateWithSync(PatientEntity& entity) { return updateWithActivity(entity); }
    // An empty last activity becomes updatedAt (now when that is empty too).
    bool createWithActivity(PatientEntity& entity);
    // The last activity becomes now.
    bool updateWithActivity(PatientEntity& entity);

    // Moves the patient's last activity forward to `time` (now when empty);
    // a stored time that is already as late is kept. False for a missing or
    // deleted patient or a time that does not parse. Neither updated_at nor
    // the sync registry is touched.
    bool touchLastActivity(const QString& patientId, const QString& time = QString());
    // In memory only: the later of the local activity time and the server's
    // ("lastActivityAt", else "updatedAt").
    static void applyRemoteActivity(PatientEntity& entity, const QJsonObject& remote,
                                    const QString& localLastActivity);

    // Visibility of patients per signed-in user (owner 0: nothing stored).
    bool upsertVisibility(const QString& patientId, qint64 ownerUid, qint64 syncBatchId);
    bool applyVisibilityBatch(qint64 ownerUid, qint64 syncBatchId);

    // Push of one patient row (create, update or delete) and the repair of
    // the conflicts the server reports.
    void syncToRemote(PatientEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;
    // Whether it answered the completion.
    bool handlePushConflict(const PatientEntity& entity, quordb::QuorDBSyncOperation operation, int code,
                            const QString& message, const quordb::QuorDBSyncCompletion& completion);
    // Renames the stored external id to the first free "<id>_n" (or keeps a
    // name the user chose meanwhile) and queues the row again under a new
    // operation id. False, with nothing changed, when it cannot.
    bool resolveExternalIdConflict(const PatientEntity& sent);

private:
    PatientDao();

    struct PushContext;
    void onPushSuccess(const PushContext& context, const QJsonDocument& reply);
    void onPushFailure(const PushContext& context, int code, const QString& message);
    // The failure steps shared by both reply signals; true when answered.
    bool settleRefusal(const PushContext& context, int code, const QString& message);
};
