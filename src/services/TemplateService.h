#pragma once

#include "database/entities/TemplateEntity.h"
#include "services/JoinedRemoteRead.h"
#include "sync/RemoteScanTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class TemplateDao;

namespace quordb {
class QuorDBTransactionGuard;
}

// The record service of diagnosis templates. Templates belong to the user
// who created them: each user sees, searches, pulls and checks codes only
// among their own.
//
// Writes are local-first (the template store writes the row and its
// registry row, the sync engine pushes later); reads answer from the local
// cache. The cache is filled by a shared full read of the user's templates,
// page by page, which ends by removing the user's synced templates the
// server no longer lists, and by single pages for the background scan.
// Templates of other users in a server page are skipped.
//
// One instance per process; GUI thread only.
class TemplateService : public QObject
{
    Q_OBJECT
public:
    using DoneCallback = std::function<void(bool ok)>;
    using PageCallback = std::function<void(const QList<TemplateEntity>& templates, int total)>;
    using ScanPageCallback = std::function<void(const quordb::RemoteScanPage& page)>;

    static TemplateService& instance();
    explicit TemplateService(QObject* parent);

    bool createTemplate(TemplateEntity& entity);
    bool updateTemplate(TemplateEntity& entity);
    bool deleteTemplate(const QString& localId);
    TemplateEntity findById(const QString& localId);
    bool codeExists(const QString& excludeId, const QString& ignored, const QString& code);
    bool searchPage(int page, int pageSize, const QString& orderColumn, const QString& sortOrder,
                    const QString& keyword, QList<TemplateEntity>& templates, int& total);
    void searchPage(int page, int pageSize, const QString& orderColumn, const QString& sortOrder,
                    const QString& keyword, PageCallback callback);
    // The local page after a full read (page size 50) has ended.
    void loadTemplates(int page, int pageSize, const QString& orderColumn, const QString& sortOrder,
                       const QString& keyword, PageCallback callback);
    void refreshTemplates(DoneCallback callback);
    void startTemplatesRead(int firstPage, int pageSize, DoneCallback waiter, qint64 batchTimeMs = 0);
    // One page (from 1, limit 1 to 100) for the background scan.
    void pullTemplates(int page, int limit, qint64 batchId, ScanPageCallback callback);

    bool isReadRunning() const { return m_read.isRunning(); }

private:
    struct TemplateRead;
    using ReadPtr = std::shared_ptr<TemplateRead>;

    TemplateService();

    void requestTemplatesPage(const ReadPtr& read, int page);
    void applyTemplatesReadPage(const ReadPtr& read, int page, const QJsonDocument& reply);
    bool applyTemplatesPage(const ReadPtr& read, const QJsonArray& items);
    bool applyRemoteTemplate(const QJsonObject& item, qint64 uid, qint64 batchId,
                             quordb::QuorDBTransactionGuard& guard);

    TemplateDao* m_dao = nullptr;
    quordb::JoinedRemoteRead<TemplateRead> m_read;
};
