#include "database/TemplateDao.h"

#include "database/QuorDBManager.h"

#include <QMetaType>

using quordb::QuorDBManager;

TemplateDao& TemplateDao::instance()
{
    static TemplateDao dao;
    return dao;
}

TemplateDao::TemplateDao()
    : QuorDBSyncDao<TemplateEntity>(QStringLiteral("templates"))
{
    qRegisterMetaType<TemplateEntity>("TemplateEntity");
    qRegisterMetaType<QList<TemplateEntity>>("QList<TemplateEntity>");
}

bool TemplateDao::createTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    const bool table = db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS templates (id TEXT PRIMARY KEY, type TEXT, code TEXT, description TEXT, created_by "
        "INTEGER, created_at TEXT NOT NULL,updated_at TEXT NOT NULL,is_deleted INTEGER DEFAULT 0,sync_batch_id INTEGER "
        "NOT NULL DEFAULT 0)"));
    const bool index = db.executeInTransaction(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_templates_sync_batch ON templates(sync_batch_id)"));
    return table && index;
}

void TemplateDao::syncToRemote(TemplateEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                               const QString& operationId, quordb::QuorDBSyncCompletion completion)
{
    // The template push (with the repair of refused codes) is built with the
    // rest of the template store; until then a pending template is reported
    // as a retryable failure and stays pending.
    Q_UNUSED(entity);
    Q_UNUSED(operation);
    Q_UNUSED(pendingMediaId);
    Q_UNUSED(operationId);
    if (completion)
        completion(false, QStringLiteral("Template push not available yet"), true, {});
}
