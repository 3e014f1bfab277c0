#pragma once

#include "database/entities/HospitalInfoEntity.h"
#include "services/JoinedRemoteRead.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class HospitalInfoDao;

// The record service of the clinic's report settings (headline, name,
// addresses, telephone, e-mail, website and logo), which every printed
// report carries. The server holds one settings record for all clients;
// the cache keeps it as the current row of hospital_info and the logo as an
// image file in the report logo folder.
//
// Local edits are saved as pending and pushed by the sync engine. A server
// answer is merged by one decision: the local copy is kept while it has
// unsent work or the server's version equals it; a server that has nothing
// while this client has settings gets them sent again; otherwise the
// server's record (and its logo, downloaded under a file name that changes
// with the logo reference and the version) replaces the local one.
//
// One instance per process; GUI thread only.
class HospitalInfoService : public QObject
{
    Q_OBJECT
public:
    using DoneCallback = std::function<void(bool ok)>;
    using EntityCallback = std::function<void(const HospitalInfoEntity& info)>;
    using TextCallback = std::function<void(bool ok, const QString& json)>;

    static HospitalInfoService& instance();
    explicit HospitalInfoService(HospitalInfoDao& dao, QObject* parent = nullptr);

    // The first live row; false when there is none.
    bool currentHospitalInfo(HospitalInfoEntity& info);
    // The nine settings of `edited` become the current row, pending for the
    // server; false when no row is stored.
    bool saveReportSettings(const HospitalInfoEntity& edited);
    // The current row after a refresh, whatever the refresh's outcome.
    void loadHospitalInfo(EntityCallback callback);
    void refreshHospitalInfo(DoneCallback callback);
    // Background scan, first step: the server record as compact JSON text,
    // applied later by applyServerHospitalInfo (so a restart between the two
    // keeps what was fetched).
    void pullHospitalInfo(TextCallback callback);
    void applyServerHospitalInfo(const QString& json, DoneCallback callback);

    // The seven texts are strings; "hospital_logo" and "version" are strings
    // when present.
    static bool isValidHospitalInfo(const QJsonObject& data);
    // "v1-sha256:" and the SHA-256 of the length-prefixed report texts and
    // the logo reference.
    static QString contentVersion(const HospitalInfoEntity& info);
    // "hospital-logo-<20 hex>.<suffix>", from the logo reference and the
    // version.
    static QString logoFileName(const QString& logoReference, const QString& version);
    static bool hasContent(const HospitalInfoEntity& info);
    // 0 keep the local row, 1 send the local row again, 2 take the server's.
    static int mergeDecision(const HospitalInfoEntity& local, const HospitalInfoEntity& incoming,
                             const QString& registryStatus);

private:
    struct HospitalRead;
    using ReadPtr = std::shared_ptr<HospitalRead>;

    HospitalInfoService();

    void mergeServerHospitalInfo(const ReadPtr& read, const QJsonObject& data);
    void saveIncoming(const ReadPtr& read, const HospitalInfoEntity& incoming, const QString& target,
                      bool targetExisted);
    void downloadLogo(const ReadPtr& read, const HospitalInfoEntity& incoming, std::function<void(bool)> next);

    HospitalInfoDao& m_dao;
    quordb::JoinedRemoteRead<HospitalRead> m_read;
};
