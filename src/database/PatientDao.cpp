#include "database/PatientDao.h"

#include "app/GlobalConfig.h"
#include "database/ClinicalSchema.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "network/RestApi.h"
#include "database/RemotePushReply.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "database/SyncRegistryStore.h"

#include <QDebug>
#include <QJsonDocument>
#include <QMetaType>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>
#include <memory>

using quordb::QuorDBManager;
using quordb::QuorDBSyncAcknowledgement;
using quordb::QuorDBSyncCompletion;
using quordb::QuorDBSyncOperation;

namespace {

const QString kTable = QStringLiteral("patients");
constexpr int kExternalIdMaxLength = 100;

SyncRegistryStore& registry()
{
    return SyncRegistryStore::instance();
}

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

bool ran(const QSqlQuery& query)
{
    return query.isActive() && !query.lastError().isValid();
}

// The stored sort key of an activity text, computed by SQLite itself so that
// ordering by it is ordering by julianday(last_activity_at, 'utc').
const QString kSortKeyExpression = QStringLiteral("julianday(:last_activity_at, 'utc')");

// The reserved online creates, which the list does not show yet. They are
// few: the list of their rows is built once per statement instead of
// probing the registry for every row. It names the rows by rowid (each id
// is one row), which the ordering index holds: the rows a deep page skips
// are passed over in the index without reading the table.
const QString kNotReserved = QStringLiteral(
    " AND patients.rowid NOT IN (SELECT reserved.rowid FROM sync_registry sr JOIN patients reserved ON reserved.id "
    "= sr.local_id WHERE sr.entity_type = 'patients' AND sr.sync_status = 'online_reserved' AND sr.request_status "
    "= 'pending_create')");

// Whether any online create is reserved at all; mostly none is, and then
// the page need not test each row against the (empty) list.
bool anyReservedCreate()
{
    QSqlQuery query = db().executeQuery(QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM sync_registry sr WHERE sr.entity_type = 'patients' AND sr.sync_status = "
        "'online_reserved' AND sr.request_status = 'pending_create')"));
    // Unreadable: keep the test.
    return !ran(query) || !query.next() || query.value(0).toInt() != 0;
}

// The keyword index pays when it leaves few rows to read: each row it
// names is read and tested with LIKE, and the page sorts them. A keyword
// found in many rows (a common part of names) is cheaper to test on every
// row in the list's order, which also ends a page after its tenth match.
constexpr int kIndexedCandidateLimit = 5000;

// Whether the keyword index is there and names fewer rows than the limit.
bool keywordIndexNarrows(const QString& trigrams)
{
    if (trigrams.isEmpty() || !quordb::hasPatientKeywordIndex())
        return false;
    QSqlQuery query = db().executeQuery(
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %1 MATCH :trigrams LIMIT :limit)")
            .arg(quordb::patientKeywordIndexTable()),
        {{QStringLiteral("trigrams"), trigrams}, {QStringLiteral("limit"), kIndexedCandidateLimit}});
    return ran(query) && query.next() && query.value(0).toInt() < kIndexedCandidateLimit;
}

// Keyword and visibility conditions on the patients row; values bound, never
// spliced into the text.
QString filterConditions(const QString& keyword, qint64 userId, QVariantMap& params)
{
    QString sql;
    if (!keyword.isEmpty()) {
        // The trigram index narrows the rows down to those that can match;
        // LIKE then decides, exactly as without the index.
        const QString trigrams = keywordTrigramQuery(keyword);
        if (keywordIndexNarrows(trigrams)) {
            sql += QStringLiteral(" AND patients.rowid IN (SELECT rowid FROM %1 WHERE %1 MATCH :search_trigrams)")
                       .arg(quordb::patientKeywordIndexTable());
            params.insert(QStringLiteral("search_trigrams"), trigrams);
        }
        sql += QStringLiteral(" AND (first_name LIKE :search_keyword OR last_name LIKE :search_keyword"
                              " OR gender LIKE :search_keyword OR external_id LIKE :search_keyword)");
        params.insert(QStringLiteral("search_keyword"), QStringLiteral("%") + keyword + QStringLiteral("%"));
    }
    if (userId != 0) {
        sql += QStringLiteral(" AND (created_by_id = :created_by_id OR EXISTS (SELECT 1 FROM patient_visibility pv "
                              "WHERE pv.owner_uid = :created_by_id AND pv.patient_id = patients.id AND pv.visible = "
                              "1))");
        params.insert(QStringLiteral("created_by_id"), userId);
    }
    return sql;
}

}  // namespace

// ---------------------------------------------------------------------------
// Free functions

QDateTime parseActivityTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time;
}

QString bumpNumericSuffix(const QString& text, int maxLength)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || maxLength <= 0)
        return trimmed;
    static const QRegularExpression suffixed(QStringLiteral("^(.*)_(\\d+)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString base = trimmed;
    qint64 number = 1;
    const QRegularExpressionMatch match = suffixed.match(trimmed);
    if (match.hasMatch()) {
        base = match.captured(1);
        bool fits = false;
        number = match.captured(2).toLongLong(&fits);
        if (!fits || number == 0 || number > std::numeric_limits<qint64>::max() - 1)
            number = 1;
    }
    const QString next = QString::number(number + 1);
    const QString suffix = QLatin1Char('_') + next;
    if (suffix.size() < maxLength)
        return base.left(maxLength - suffix.size()) + suffix;
    return next.right(maxLength);
}

QString keywordTrigramQuery(const QString& keyword)
{
    // A row that LIKE '%keyword%' matches holds, in one of the columns, each
    // run of the keyword between the wildcards % and _, equal but for the
    // case of ASCII letters. The index folds the case of every letter, so
    // asking it for every run of three or more characters (a trigram needs
    // three) finds that row too: its rows are a superset of LIKE's. Runs
    // that cannot be asked for are left to LIKE; with none left the index
    // cannot narrow anything. A text SQLite would read other than Qt holds
    // it (a NUL, a lone surrogate) is left to LIKE as well.
    if (keyword.contains(QChar(0)) || !keyword.isValidUtf16())
        return QString();
    QStringList phrases;
    QString run;
    const auto endRun = [&phrases, &run] {
        if (run.toUcs4().size() >= 3)
            phrases.append(QLatin1Char('"') + QString(run).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                           + QLatin1Char('"'));
        run.clear();
    };
    for (const QChar c : keyword) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_'))
            endRun();
        else
            run.append(c);
    }
    endRun();
    return phrases.join(QStringLiteral(" AND "));
}

int classifyPatientConflict(int code, const QString& message)
{
    if (code != 409)
        return 0;
    if (message.contains(QLatin1String("External ID already exists"), Qt::CaseInsensitive)
        || message.contains(QStringLiteral("外部ID已存在")))
        return 1;
    if (message.contains(QLatin1String("Patient name already exists"), Qt::CaseInsensitive))
        return 2;
    return 0;
}

// ---------------------------------------------------------------------------
// Set-up

PatientDao& PatientDao::instance()
{
    static PatientDao dao;
    return dao;
}

PatientDao::PatientDao()
    : QuorDBSyncDao<PatientEntity>(kTable)
{
    qRegisterMetaType<PatientEntity>("PatientEntity");
    qRegisterMetaType<QList<PatientEntity>>("QList<PatientEntity>");
    // A patient removal reaches its exams, and through the exams' own
    // relations their items and favourites, even before the exam store
    // exists.
    m_childRelations = {{QStringLiteral("exams"), QStringLiteral("patient_id"), true, true}};
    publishChildRelations(tableName(), m_childRelations);
    publishChildRelations(QStringLiteral("exams"),
                          {{QStringLiteral("exam_items"), QStringLiteral("exam_id"), true, true},
                           {QStringLiteral("favorites"), QStringLiteral("exam_id"), true, true}});
}

bool PatientDao::createTable()
{
    if (!db().execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS patients ("
            "id TEXT PRIMARY KEY, "
            "external_id TEXT NOT NULL UNIQUE, "
            "first_name TEXT NOT NULL, "
            "last_name TEXT NOT NULL, "
            "gender TEXT NOT NULL, "
            "birth_date TEXT NOT NULL, "
            "created_by TEXT NOT NULL, "
            "created_by_id INTEGER NOT NULL, "
            "created_at TEXT NOT NULL DEFAULT (datetime('now')), "
            "updated_at TEXT NOT NULL DEFAULT (datetime('now')), "
            "last_activity_at TEXT NOT NULL DEFAULT '1970-01-01 00:00:00', "
            "notes TEXT, "
            "is_deleted INTEGER NOT NULL DEFAULT 0 CHECK (is_deleted IN (0,1)), "
            "is_shared INTEGER NOT NULL DEFAULT 0 CHECK (is_shared IN (0,1)), "
            "sync_batch_id INTEGER NOT NULL DEFAULT 0)")))
        return false;
    if (!db().ensureColumn(kTable, QStringLiteral("last_activity_at"), QStringLiteral("TEXT"),
                           quordb::epochDefaultSql(), true, QString()))
        return false;

    // Every later statement runs even when one fails.
    bool ok = true;
    const auto run = [&ok](const QString& sql) { ok = db().executeInTransaction(sql) && ok; };
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_name ON patients(last_name, first_name)"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_birth ON patients(birth_date)"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_creator ON patients(created_by_id)"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_active_name ON patients(last_name, first_name) WHERE "
                       "is_deleted = 0"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_sync_batch ON patients(sync_batch_id)"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_patients_last_activity ON patients(last_activity_at)"));
    ok = db().execute(QStringLiteral(
             "CREATE TABLE IF NOT EXISTS patient_visibility ("
             "owner_uid INTEGER NOT NULL, "
             "patient_id TEXT NOT NULL, "
             "visible INTEGER NOT NULL DEFAULT 0 CHECK (visible IN (0,1)), "
             "sync_batch_id INTEGER NOT NULL DEFAULT 0, "
             "updated_at TEXT NOT NULL DEFAULT (datetime('now')), "
             "PRIMARY KEY (owner_uid, patient_id), "
             "FOREIGN KEY (patient_id) REFERENCES patients(id) ON DELETE CASCADE)"))
         && ok;
    run(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_patient_visibility_owner ON patient_visibility(owner_uid, visible)"));
    run(QStringLiteral("DROP TRIGGER IF EXISTS trg_patients_ai_timestamps"));
    run(QStringLiteral("DROP TRIGGER IF EXISTS trg_patients_au_touch_updated_at"));
    return ok;
}

QString PatientDao::buildInsertSql(const QVariantMap& map) const
{
    if (map.isEmpty() || !map.contains(QStringLiteral("last_activity_at")))
        return QuorDBSyncDao<PatientEntity>::buildInsertSql(map);
    QStringList columns = map.keys();
    QStringList values;
    values.reserve(columns.size() + 1);
    for (const QString& column : std::as_const(columns))
        values.append(QLatin1Char(':') + column);
    columns.append(QStringLiteral("activity_sort_key"));
    values.append(kSortKeyExpression);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tableName(), columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QString PatientDao::buildUpdateSql(const QVariantMap& map) const
{
    const QString sql = QuorDBSyncDao<PatientEntity>::buildUpdateSql(map);
    if (sql.isEmpty() || !map.contains(QStringLiteral("last_activity_at")))
        return sql;
    const QString where = QStringLiteral(" WHERE ");
    const qsizetype at = sql.lastIndexOf(where);
    if (at < 0)
        return QString();
    return sql.left(at) + QStringLiteral(", activity_sort_key = ") + kSortKeyExpression + sql.mid(at);
}

// ---------------------------------------------------------------------------
// Deletes

bool PatientDao::softDelete(const QString& id, bool hardDelete)
{
    if (hardDelete)
        return db().executeStatement(QStringLiteral("DELETE FROM patients WHERE id = :id"),
                                     {{QStringLiteral("id"), id}});
    const PatientEntity stored = findById(id);
    const QString updatedAt = quordb::currentTimestamp();
    // The stored id is freed for a new patient; the stamp keeps renamed ids
    // of several deletes apart.
    const QString externalId = stored.externalId() + QStringLiteral("_deleted_") + quordb::currentTimestamp();
    return db().executeStatement(
        QStringLiteral("UPDATE patients SET is_deleted = 1, updated_at = :updated_at, external_id = :external_id "
                       "WHERE id = :id"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("updated_at"), updatedAt},
         {QStringLiteral("external_id"), externalId}});
}

// ---------------------------------------------------------------------------
// Queries

PatientEntity PatientDao::findByExternalId(const QString& externalId)
{
    QSqlQuery query = db().executeQuery(QStringLiteral("SELECT * FROM patients WHERE external_id = :external_id"),
                                        {{QStringLiteral("external_id"), externalId}});
    if (ran(query) && query.next())
        return createEntityFromQuery(query);
    return PatientEntity();
}

QList<PatientEntity> PatientDao::findDuplicate(const QString& firstName, const QString& lastName,
                                               const QString& birthDate)
{
    QList<PatientEntity> result;
    QSqlQuery query = db().executeQuery(
        QStringLiteral("SELECT * FROM patients WHERE first_name = :first_name AND last_name = :last_name AND "
                       "birth_date = :birth_date AND is_deleted = 0 ORDER BY datetime(last_activity_at) DESC, "
                       "datetime(created_at) DESC"),
        {{QStringLiteral("first_name"), firstName},
         {QStringLiteral("last_name"), lastName},
         {QStringLiteral("birth_date"), birthDate}});
    while (query.next())
        result.append(createEntityFromQuery(query));
    return result;
}

QList<PatientEntity> PatientDao::searchPage(int page, int pageSize, const QString& keyword, qint64 userId, bool* ok)
{
    QVariantMap params;
    // Newest activity instant first (the sort key is julianday of the text
    // in UTC; rows without a readable time come last), then external id;
    // answered in index order (is_deleted, activity_sort_key DESC,
    // external_id).
    const QString sql = QStringLiteral("SELECT * FROM patients WHERE is_deleted = 0")
                        + (anyReservedCreate() ? kNotReserved : QString()) + filterConditions(keyword, userId, params)
                        + QStringLiteral(" ORDER BY activity_sort_key DESC, external_id ASC LIMIT :page_size OFFSET "
                                         ":offset");
    params.insert(QStringLiteral("page_size"), pageSize);
    params.insert(QStringLiteral("offset"), qint64(page) * qint64(pageSize));
    QList<PatientEntity> result;
    QSqlQuery query = db().executeQuery(sql, params);
    const bool good = ran(query);
    if (good) {
        while (query.next())
            result.append(createEntityFromQuery(query));
    }
    if (ok)
        *ok = good && !query.lastError().isValid();
    return result;
}

int PatientDao::countVisible(const QString& keyword, qint64 userId, bool* ok)
{
    if (ok)
        *ok = false;
    // The matching live rows less the few of them whose online create is
    // still reserved (a patient has at most one registry row), so the
    // registry is read only for its reserved rows. Without a filter the live
    // rows are all rows less the deleted ones: SQLite counts a whole table
    // from its pages, without visiting each row.
    QVariantMap params;
    const QString filters = filterConditions(keyword, userId, params);
    QString live;
    if (filters.isEmpty()) {
        live = QStringLiteral("(SELECT COUNT(*) FROM patients) - (SELECT COUNT(*) FROM patients WHERE is_deleted = 1)");
    } else if (keyword.isEmpty() && db().hasColumn(QStringLiteral("patient_visibility"),
                                                   QStringLiteral("patient_created_by_id"))) {
        // An ordinary user's live patients without a keyword: the own ones
        // and, disjoint from them, those of others visible to the user, both
        // counted from an index (the visibility rows carry their patient's
        // state) instead of probing the visibility table once per patient.
        live = QStringLiteral(
            "((SELECT COUNT(*) FROM patients WHERE created_by_id = :created_by_id AND is_deleted = 0) + (SELECT "
            "COUNT(*) FROM patient_visibility WHERE owner_uid = :created_by_id AND visible = 1 AND "
            "patient_is_deleted = 0 AND patient_created_by_id IS NOT :created_by_id))");
    } else {
        live = QStringLiteral("(SELECT COUNT(*) FROM patients WHERE is_deleted = 0") + filters + QLatin1Char(')');
    }
    const QString sql = QStringLiteral("SELECT ") + live
                        + QStringLiteral(" - (SELECT COUNT(*) FROM sync_registry sr JOIN patients ON patients.id = "
                                         "sr.local_id WHERE sr.entity_type = 'patients' AND sr.sync_status = "
                                         "'online_reserved' AND sr.request_status = 'pending_create' AND "
                                         "patients.is_deleted = 0")
                        + filters + QLatin1Char(')');
    QSqlQuery query = db().executeQuery(sql, params);
    if (!query.isActive() || !query.next())
        return 0;
    if (ok)
        *ok = !query.lastError().isValid();
    return query.value(0).toInt();
}

// ---------------------------------------------------------------------------
// Writes

bool PatientDao::createWithActivity(PatientEntity& entity)
{
    if (entity.lastActivityAt().isEmpty())
        entity.setLastActivityAt(entity.updatedAt().isEmpty() ? quordb::currentTimestamp() : entity.updatedAt());
    return QuorDBSyncDao<PatientEntity>::createWithSync(entity, SyncCallback(), BeforeCommit());
}

bool PatientDao::updateWithActivity(PatientEntity& entity)
{
    entity.setLastActivityAt(quordb::currentTimestamp());
    return QuorDBSyncDao<PatientEntity>::updateWithSync(entity, SyncCallback(), BeforeCommit());
}

bool PatientDao::touchLastActivity(const QString& patientId, const QString& time)
{
    if (patientId.isEmpty())
        return false;
    const QString when = time.isEmpty() ? quordb::currentTimestamp() : time;
    const PatientEntity stored = findById(patientId);
    if (stored.id().isEmpty() || stored.isDeleted())
        return false;
    const QDateTime newTime = parseActivityTime(when);
    if (!newTime.isValid())
        return false;
    const QDateTime storedTime = parseActivityTime(stored.lastActivityAt());
    if (storedTime.isValid() && !(storedTime < newTime))
        return true;
    return db().executeInTransaction(
        QStringLiteral("UPDATE patients SET last_activity_at = :last_activity_at, activity_sort_key = ")
            + kSortKeyExpression + QStringLiteral(" WHERE id = :id AND is_deleted = 0"),
        {{QStringLiteral("last_activity_at"), when}, {QStringLiteral("id"), patientId}});
}

void PatientDao::applyRemoteActivity(PatientEntity& entity, const QJsonObject& remote,
                                     const QString& localLastActivity)
{
    QString remoteTime = remote.value(QStringLiteral("lastActivityAt")).toString();
    if (remoteTime.isEmpty())
        remoteTime = remote.value(QStringLiteral("updatedAt")).toString();
    const QDateTime local = parseActivityTime(localLastActivity);
    const QDateTime server = parseActivityTime(remoteTime);
    QString chosen = localLastActivity;
    if (!local.isValid())
        chosen = remoteTime;
    else if (server.isValid() && local < server)
        chosen = remoteTime;
    if (chosen.isEmpty())
        chosen = entity.updatedAt();
    if (chosen.isEmpty())
        chosen = entity.createdAt();
    entity.setLastActivityAt(chosen);
}

bool PatientDao::upsertVisibility(const QString& patientId, qint64 ownerUid, qint64 syncBatchId)
{
    if (ownerUid == 0)
        return true;
    if (patientId.isEmpty() || ownerUid < 0 || syncBatchId < 0)
        return false;
    return db().executeInTransaction(
        QStringLiteral("INSERT INTO patient_visibility(owner_uid, patient_id, visible, sync_batch_id, updated_at) "
                       "VALUES (:owner_uid, :patient_id, 1, :sync_batch_id, :updated_at) ON CONFLICT(owner_uid, "
                       "patient_id) DO UPDATE SET visible = 1, sync_batch_id = CASE WHEN :sync_batch_id > 0 THEN "
                       ":sync_batch_id ELSE patient_visibility.sync_batch_id END, updated_at = :updated_at"),
        {{QStringLiteral("owner_uid"), ownerUid},
         {QStringLiteral("patient_id"), patientId},
         {QStringLiteral("sync_batch_id"), syncBatchId},
         {QStringLiteral("updated_at"), quordb::currentTimestamp()}});
}

bool PatientDao::applyVisibilityBatch(qint64 ownerUid, qint64 syncBatchId)
{
    if (ownerUid == 0)
        return true;
    if (ownerUid < 0 || syncBatchId < 1)
        return false;
    return db().executeInTransaction(
        // Rows of this pull become visible and rows of older pulls hidden;
        // rows a newer pull has stamped meanwhile are that pull's to settle,
        // so a pull that finishes late does not hide them.
        QStringLiteral("UPDATE patient_visibility SET visible = CASE WHEN sync_batch_id = :sync_batch_id THEN 1 WHEN "
                       "sync_batch_id > :sync_batch_id THEN visible ELSE 0 END, updated_at = :updated_at WHERE "
                       "owner_uid = :owner_uid"),
        {{QStringLiteral("owner_uid"), ownerUid},
         {QStringLiteral("sync_batch_id"), syncBatchId},
         {QStringLiteral("updated_at"), quordb::currentTimestamp()}});
}

// ---------------------------------------------------------------------------
// Push

struct PatientDao::PushContext : quordb::SentPushContext<PatientEntity>
{
};

void PatientDao::syncToRemote(PatientEntity& entity, QuorDBSyncOperation operation, qint64 pendingMediaId,
                              const QString& operationId, QuorDBSyncCompletion completion)
{
    // The registry's server id is looked up here; the pending media id is a
    // matter of exam items.
    Q_UNUSED(pendingMediaId);
    const qint64 remoteId = registry().remoteIdForLocal(kTable, entity.id());
    if (operation != QuorDBSyncOperation::Create && remoteId <= 0) {
        qInfo().noquote() << "syncToRemote failed" << "Patient ID is not valid";
        if (completion)
            completion(false, QStringLiteral("Patient ID is not valid"), false, {});
        return;
    }
    qInfo().noquote() << "syncToRemote" << int(operation) << kTable << entity.id();

    RestRequest* request = nullptr;
    switch (operation) {
    case QuorDBSyncOperation::Create:
        request = RestApi::createPatient(entity.externalId(), entity.firstName(), entity.lastName(), entity.gender(),
                                         entity.birthDate(), entity.notes(), operationId);
        break;
    case QuorDBSyncOperation::Update:
        request = RestApi::updatePatient(remoteId, entity.externalId(), entity.firstName(), entity.lastName(),
                                         entity.gender(), entity.birthDate(), entity.notes(), entity.isShared());
        break;
    case QuorDBSyncOperation::Delete:
        request = RestApi::deletePatient(remoteId);
        break;
    }
    PushContext context;
    context.begin(kTable, entity.id(), operation, operationId, std::move(completion));
    context.sent = entity;
    if (!request) {
        context.complete(false, QStringLiteral("Patient request unavailable"), true);
        return;
    }
    quordb::connectRequestAnswers(
        request, this, [this, context](const QJsonDocument& reply) { onPushSuccess(context, reply); },
        [this, context](int code, const QString& message) { onPushFailure(context, code, message); });
}

void PatientDao::onPushSuccess(const PushContext& context, const QJsonDocument& reply)
{
    const QString id = context.sent.id();
    if (!context.isCurrent()) {
        context.complete(false, QStringLiteral("Request superseded"), false);
        return;
    }
    const QJsonObject object = reply.object();
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    const int code = object.value(QStringLiteral("code")).toInt();
    // The reply carries the patient's name and birth date: the information
    // line names only the outcome and the ids; the body is for debugging.
    qInfo().noquote() << "syncToRemote success" << "code" << code << kTable << id << "server id"
                      << data.value(QStringLiteral("id")).toInteger()
                      << readResponseMessage(object, QString());
    qDebug().noquote() << "syncToRemote reply" << quordb::compactJson(object);

    if (!isApiSuccess(object)) {
        const QString message =
            readResponseMessage(object, object.value(QStringLiteral("messageEn")).toString());
        if (!settleRefusal(context, code, message))
            context.complete(false, message, false);
        return;
    }

    QuorDBSyncAcknowledgement acknowledgement;
    switch (context.operation) {
    case QuorDBSyncOperation::Create: {
        const qint64 remoteId = data.value(QStringLiteral("id")).toInteger();
        const QString operationId = context.operationId;
        acknowledgement.apply = [id, operationId, remoteId] {
            return registry().setRemoteId(kTable, id, operationId, remoteId);
        };
        acknowledgement.afterCommit = [id] {
            // Views of the open patient refresh to show it synced.
            GlobalConfig& session = GlobalConfig::instance();
            const PatientEntity current = session.currentPatientInfo();
            if (!current.id().isEmpty() && current.id() == id)
                session.setCurrentPatientInfo(current);
        };
        break;
    }
    case QuorDBSyncOperation::Update: {
        auto changed = std::make_shared<bool>(false);
        const PatientEntity sent = context.sent;
        QPointer<PatientDao> self(this);
        acknowledgement.apply = [self, sent, data, changed, id] {
            if (!self)
                return false;
            // Edited again while the request was out: the newer values stay
            // and are pushed next.
            const SyncRegistryRecord row = registry().entry(kTable, id);
            if (row.localRevision != row.requestRevision)
                return true;
            PatientEntity copy = sent;
            const QString updatedAt = data.value(QStringLiteral("updatedAt")).toString();
            if (!updatedAt.isEmpty() && updatedAt != copy.updatedAt())
                copy.setUpdatedAt(updatedAt);
            applyRemoteActivity(copy, data, copy.lastActivityAt());
            if (copy.toVariantMap() == self->findById(id).toVariantMap())
                return true;
            *changed = true;
            return self->saveOrUpdate(copy);
        };
        acknowledgement.afterCommit = [self, changed, id] {
            if (self && *changed)
                emit self->entityUpdated(id);
        };
        break;
    }
    case QuorDBSyncOperation::Delete:
        // The engine confirms the delete and purges the row.
        break;
    }
    context.complete(true, QString(), true, acknowledgement);
}

void PatientDao::onPushFailure(const PushContext& context, int code, const QString& message)
{
    if (!context.isCurrent()) {
        context.complete(false, QStringLiteral("Request superseded"), false);
        return;
    }
    qInfo().noquote() << "syncToRemote failed" << code << message;
    if (settleRefusal(context, code, message))
        return;
    context.complete(false, message, quordb::isRetryablePushCode(code));
}

bool PatientDao::settleRefusal(const PushContext& context, int code, const QString& message)
{
    if (context.operation == QuorDBSyncOperation::Delete && quordb::isRemoteNotFound(kTable, code, message)) {
        qInfo().noquote() << "syncToRemote delete already converged" << context.sent.id();
        context.complete(true, QString(), false);
        return true;
    }
    return handlePushConflict(context.sent, context.operation, code, message,
                              [context](bool success, const QString& text, bool retryable,
                                        const QuorDBSyncAcknowledgement& acknowledgement) {
                                  context.complete(success, text, retryable, acknowledgement);
                              });
}

bool PatientDao::handlePushConflict(const PatientEntity& entity, QuorDBSyncOperation operation, int code,
                                    const QString& message, const QuorDBSyncCompletion& completion)
{
    const auto answer = [&completion](bool success, const QString& text, bool retryable) {
        if (completion)
            completion(success, text, retryable, {});
    };
    const int kind = classifyPatientConflict(code, message);
    if (kind == 0)
        return false;
    if (kind == 2) {
        qInfo().noquote() << "syncToRemote patient name conflict" << message;
        answer(false, message, false);
        return true;
    }
    if (operation == QuorDBSyncOperation::Delete)
        return false;

    const SyncRegistryRecord row = registry().entry(kTable, entity.id());
    const QJsonObject payload = QJsonDocument::fromJson(row.requestPayload.toUtf8()).object();
    const PatientEntity stored = entity.id().isEmpty() ? PatientEntity() : findById(entity.id());
    if (operation == QuorDBSyncOperation::Create && row.remoteId <= 0 && !stored.id().isEmpty()
        && stored.isDeleted()) {
        // Deleted here before the server ever had it: nothing to repair.
        const bool purged = purgeLocal(entity.id());
        answer(purged, purged ? QString() : message, !purged);
        return true;
    }
    if (payload.value(QStringLiteral("__online_create")).toBool()) {
        // The patient service created it online and tells the user itself.
        answer(false, message, false);
        return true;
    }
    const bool repaired = resolveExternalIdConflict(entity);
    answer(false, message, repaired);
    return true;
}

bool PatientDao::resolveExternalIdConflict(const PatientEntity& sent)
{
    const QString conflicting = sent.externalId();
    if (sent.id().isEmpty())
        return false;
    quordb::QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    PatientEntity stored = findById(sent.id());
    if (stored.id().isEmpty() || stored.isDeleted())
        return false;

    QString candidate = stored.externalId();
    if (candidate == conflicting) {
        // The first number no local row uses, deleted rows included.
        for (;;) {
            const QString next = bumpNumericSuffix(candidate, kExternalIdMaxLength);
            if (next.isEmpty() || next == candidate)
                return false;
            candidate = next;
            QSqlQuery query = db().executeQuery(
                QStringLiteral("SELECT COUNT(*) FROM patients WHERE external_id = :external_id"),
                {{QStringLiteral("external_id"), candidate}});
            if (!ran(query) || !query.next())
                return false;
            if (query.value(0).toLongLong() == 0)
                break;
        }
    } else if (candidate.isEmpty()) {
        return false;
    }

    stored.setExternalId(candidate);
    stored.setUpdatedAt(quordb::currentTimestamp());
    const SyncRegistryRecord row = registry().entry(kTable, stored.id());
    if (!saveOrUpdate(stored) || !registry().resetRequestState(row) || !guard.commit())
        return false;
    emit entityUpdated(stored.id());
    return true;
}
