#pragma once

#include "database/entities/FavoriteEntity.h"
#include "services/JoinedRemoteRead.h"
#include "sync/RemoteScanTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FavoriteDao;

namespace quordb {
class QuorDBTransactionGuard;
}

// The record service of favourites: exams a user bookmarked, with a title
// and a description. Each user has at most one live favourite per exam.
//
// Writes go to the local cache first; the sync engine pushes them. Reads
// answer from the local cache. The cache is filled from the server by a full
// read of the user's favourites, page by page (exams the cache lacks are
// fetched through the exam resolver), and by single pages for the background
// scan, which fetch nothing else. Every page is checked strictly and applied
// in one local transaction, or not at all; a full read that fails keeps the
// pages applied before.
//
// One instance per process; GUI thread only.
class FavoriteService : public QObject
{
    Q_OBJECT
public:
    using DoneCallback = std::function<void(bool ok)>;
    using ListCallback = std::function<void(const QList<FavoriteEntity>& favourites)>;
    using ScanPageCallback = std::function<void(const quordb::RemoteScanPage& page)>;
    // The local id of a server exam (an empty id when it cannot be had),
    // fetching the patient and the exam from the server when needed.
    using ExamResolver = std::function<void(qint64 examServerId, qint64 patientServerId,
                                            std::function<void(const QString& localExamId)> answer)>;

    static FavoriteService& instance();

    // Exam and patient are local ids; the exam must be live and belong to
    // the patient. The signed-in user is the owner.
    bool addFavorite(const QString& examId, const QString& patientId, const QString& title,
                     const QString& description);
    // Removes the signed-in user's favourite of the exam (true when there is
    // none); `sync` false removes it locally only.
    bool removeFavorite(const QString& examId, bool sync = true);
    // Only the description changes; only the owner may change it.
    bool updateFavorite(const QString& favoriteId, const QString& description);
    bool listFavorites(const QString& searchText, QList<FavoriteEntity>& favourites);
    // The local list, after a full read (page size 50) has brought it up to
    // date as far as it could.
    void loadFavorites(const QString& searchText, ListCallback callback);
    // A full read with page size 100.
    void refreshFavorites(DoneCallback callback);
    // Starts a full read, or joins the one that runs. First page 1, page
    // size 1 to 100; a batch time of 0 or less means now.
    void startFavoritesRead(int firstPage, int pageSize, DoneCallback callback, qint64 batchTimeMs = 0);
    // One page (from 1, limit 1 to 100) for the background scan.
    void pullFavorites(int page, int limit, qint64 batchId, ScanPageCallback callback);

    void setExamResolver(ExamResolver resolver) { m_examResolver = std::move(resolver); }
    bool isReadRunning() const { return m_read.isRunning(); }

signals:
    void favoriteChanged(const QString& examId);

private:
    struct FavoriteRead;
    using ReadPtr = std::shared_ptr<FavoriteRead>;

    FavoriteService();
    ~FavoriteService() override = default;

    void requestFavoritesPage(const ReadPtr& read, int page);
    void checkReadPage(const ReadPtr& read, int page, const QJsonDocument& reply);
    void resolvePageExams(const ReadPtr& read, const QJsonArray& items, int index, QStringList localIds,
                          std::function<void(bool ok, const QStringList& localIds)> next);
    void completePage(const ReadPtr& read, int page, const QJsonArray& items, const QStringList& localIds,
                      qint64 total, qint64 totalPages, const QSet<qint64>& seenIds,
                      const QSet<qint64>& seenExamIds);
    bool applyFavoritesPage(const ReadPtr& read, const QJsonArray& items, const QStringList& localExamIds);
    bool applyRemoteFavorite(const QJsonObject& item, const QString& localExamId, qint64 uid, qint64 batchId,
                             quordb::QuorDBTransactionGuard& guard);

    FavoriteDao& m_dao;
    quordb::JoinedRemoteRead<FavoriteRead> m_read;
    ExamResolver m_examResolver;
};
