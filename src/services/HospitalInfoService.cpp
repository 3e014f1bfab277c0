/*
 * Reads the server's single settings record, checks its shape and merges it into the current local
 * row. Two routes end in the same merge: refreshHospitalInfo fetches and merges at once, while
 * pullHospitalInfo only hands out JSON text that applyServerHospitalInfo merges later. The merge
 * runs under a read held in m_read, and its steps test isCurrent again before they write, because
 * a download may lie between them. The logo image is put in place before saveIncoming writes the
 * row, so a stored logo path does not run ahead of its file.
 */
#include "services/HospitalInfoService.h"

#include "app/AppSettings.h"
#include "app/ReportLogoStore.h"
#include "database/HospitalInfoDao.h"
#include "database/RemotePushReply.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "services/RemoteReadContext.h"
#include "database/SyncRegistryStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>

using quordb::QuorDBSyncManager;
using quordb::RemoteReadContext;

namespace {

// An empty string satisfies the check on these keys, so a server record with blank fields is still
// accepted and merged.
const char* const kRequiredKeys[] = {"report_title",   "hospital_name",  "hospital_addr1", "hospital_addr2",
                                     "hospital_phone", "hospital_email", "hospital_website"};

// Called from slots of the request's own signals, so the object is deleted later by the event loop
// and not under the running emit. The QPointer reads null if the request is already gone.
void releaseLater(const QPointer<RestRequest>& request)
{
    if (request)
        request->deleteLater();
}

// Gives an empty string for a missing key or a value that is not a string.
QString text(const QJsonObject& data, const char* key)
{
    return data.value(QLatin1String(key)).toString();
}

}  // namespace

// One request answers this read, so it needs nothing beyond the shared context and waiters.
struct HospitalInfoService::HospitalRead : quordb::JoinedReadState
{
};

HospitalInfoService& HospitalInfoService::instance()
{
    static HospitalInfoService service;
    return service;
}

HospitalInfoService::HospitalInfoService()
    : HospitalInfoService(HospitalInfoDao::instance())
{
}

HospitalInfoService::HospitalInfoService(HospitalInfoDao& dao, QObject* parent)
    : QObject(parent)
    , m_dao(dao)
{
}

// ---------------------------------------------------------------------------
// Helpers of the merge

bool HospitalInfoService::isValidHospitalInfo(const QJsonObject& data)
{
    for (const char* key : kRequiredKeys) {
        if (!data.value(QLatin1String(key)).isString())
            return false;
    }
    for (const char* key : {"hospital_logo", "version"}) {
        // An absent key yields Undefined and passes; an explicit JSON null is neither undefined
        // nor a string and fails the whole record.
        const QJsonValue value = data.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isString())
            return false;
    }
    return true;
}

QString HospitalInfoService::contentVersion(const HospitalInfoEntity& info)
{
    // The length prefix, counted in UTF-8 bytes, keeps field borders distinct: "ab" and "c" give
    // "2:ab;1:c;", while "a" and "bc" give "1:a;2:bc;". Field order is part of the result, so
    // changing it changes the version of unchanged content. The logo path stays out because its
    // name is itself derived from the version.
    QByteArray bytes;
    for (const QString& field : {info.headline(), info.hospitalName(), info.address1(), info.address2(), info.tel(),
                                 info.email(), info.website(), info.logo()}) {
        const QByteArray utf8 = field.toUtf8();
        bytes += QByteArray::number(utf8.size()) + ':' + utf8 + ';';
    }
    return QStringLiteral("v1-sha256:")
           + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString HospitalInfoService::logoFileName(const QString& logoReference, const QString& version)
{
    // The version goes into the digest so that a new picture under an unchanged reference still
    // gets a new file name.
    const QByteArray digest =
        QCryptographicHash::hash(logoReference.toUtf8() + '\n' + version.toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(20);
    // Taking only the URL path drops a query: "/files/logo.PNG?s=2" gives the suffix "png", and
    // "/files/logo" has none and falls back to "img".
    const QString path = QUrl(logoReference).path(QUrl::FullyDecoded);
    QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix comes from the server and becomes part of a local file name, so it is kept only
    // when it has 1 to 10 characters, all letters or digits.
    bool plain = !suffix.isEmpty() && suffix.size() <= 10;
    for (const QChar c : std::as_const(suffix))
        plain = plain && c.isLetterOrNumber();
    if (!plain)
        suffix = QStringLiteral("img");
    return QStringLiteral("hospital-logo-%1.%2").arg(QString::fromLatin1(digest), suffix);
}

bool HospitalInfoService::hasContent(const HospitalInfoEntity& info)
{
    // Text of blanks only does not count as content. The remote version is not looked at, so a row
    // that has just a version is empty.
    for (const QString& field : {info.hospitalName(), info.logo(), info.logoPath(), info.address1(), info.address2(),
                                 info.tel(), info.website(), info.email(), info.headline()}) {
        if (!field.trimmed().isEmpty())
            return true;
    }
    return false;
}

int HospitalInfoService::mergeDecision(const HospitalInfoEntity& local, const HospitalInfoEntity& incoming,
                                       const QString& registryStatus)
{
    // The order of the tests matters: unsent local work wins before versions are compared, so even
    // a newer server record cannot overwrite it.
    static const QStringList ownWork{QStringLiteral("pending_create"), QStringLiteral("pending_update"),
                                     QStringLiteral("syncing"), QStringLiteral("error")};
    if (ownWork.contains(registryStatus))
        return 0;
    // Two empty versions are not a match; they say nothing about whether the contents agree.
    if (!incoming.remoteVersion().isEmpty() && incoming.remoteVersion() == local.remoteVersion())
        return 0;
    // Only a server record with neither version nor content gets here. If both sides are empty
    // there is nothing to send, hence 0.
    if (incoming.remoteVersion().isEmpty() && !hasContent(incoming))
        return hasContent(local) ? 1 : 0;
    return 2;
}

// ---------------------------------------------------------------------------
// Local reads and writes

bool HospitalInfoService::currentHospitalInfo(HospitalInfoEntity& info)
{
    // A read that finds no live row is no record, not an empty one.
    return m_dao.findCurrent(info) && !info.id().isEmpty();
}

bool HospitalInfoService::saveReportSettings(const HospitalInfoEntity& edited)
{
    // The settings are edits of the stored record; without one there is
    // nothing to edit (and nothing the server would take as its record).
    HospitalInfoEntity row;
    if (!m_dao.findCurrent(row) || row.id().isEmpty())
        return false;
    // Copying the settings onto the stored row keeps its id and remote version, whatever `edited`
    // carries in those fields.
    row.setLogo(edited.logo());
    row.setLogoPath(edited.logoPath());
    row.setAddress1(edited.address1());
    row.setAddress2(edited.address2());
    row.setTel(edited.tel());
    row.setWebsite(edited.website());
    row.setEmail(edited.email());
    row.setHospitalName(edited.hospitalName());
    row.setHeadline(edited.headline());
    const bool saved = m_dao.saveLocal(row, true);
    if (!saved)
        qWarning().noquote() << "Failed to persist hospital report settings locally";
    return saved;
}

void HospitalInfoService::loadHospitalInfo(EntityCallback callback)
{
    // The refresh may answer after the service is gone; the callback then still runs, with a
    // default entity. It may also run before this method returns, when no read may start.
    QPointer<HospitalInfoService> self(this);
    refreshHospitalInfo([self, callback](bool) {
        HospitalInfoEntity info;
        if (self)
            self->m_dao.findCurrent(info);
        if (callback)
            callback(info);
    });
}

// ---------------------------------------------------------------------------
// Reads of the server record

void HospitalInfoService::refreshHospitalInfo(DoneCallback callback)
{
    // Tested before joining, so a caller without permission to read gets false at once, even while
    // another read is running.
    if (!m_read.mayStart()) {
        if (callback)
            callback(false);
        return;
    }
    // join moves the callback away only when it returns true, so it is still intact for start
    // below.
    if (m_read.join(callback))
        return;
    const ReadPtr read = m_read.start(std::move(callback));
    m_read.connectAnswer(RestApi::getHospitalInfo(), this, read, [this, read](const QJsonDocument& document) {
        const QJsonObject reply = document.object();
        const QJsonValue data = reply.value(QStringLiteral("data"));
        // The context is tested again because a sign-out or a local write may have happened while
        // the request was under way.
        if (!m_read.isCurrent(read) || !isApiSuccess(reply) || !data.isObject()
            || !isValidHospitalInfo(data.toObject())) {
            m_read.finish(read, false);
            return;
        }
        mergeServerHospitalInfo(read, data.toObject());
    });
}

void HospitalInfoService::pullHospitalInfo(TextCallback callback)
{
    if (!callback)
        return;
    // A stale read would otherwise count as running and block this pull; ending it also answers
    // its waiters.
    if (m_read.isRunning() && !m_read.isCurrent(m_read.running()))
        m_read.finish(m_read.running(), false);
    // A pull does not join a current read: waiters receive only a bool, and this caller needs the
    // record text. It is answered false instead.
    if (!m_read.mayStart() || m_read.isRunning()) {
        callback(false, QString());
        return;
    }
    // This request is not registered in m_read, so it carries its own context to compare when the
    // reply arrives.
    const RemoteReadContext context = RemoteReadContext::capture();
    // Shared by the success and failure handlers, so the callback runs at most once.
    auto answered = std::make_shared<bool>(false);
    const auto answer = [answered, callback](bool ok, const QString& json) {
        if (*answered)
            return;
        *answered = true;
        callback(ok, json);
    };
    RestRequest* request = RestApi::getHospitalInfo();
    QPointer<RestRequest> sending(request);
    quordb::connectRequestAnswers(request, this, [sending, context, answer](const QJsonDocument& document) {
        const bool contextValid = sending && sending->isContextValid();
        const QJsonObject reply = document.object();
        const QJsonValue data = reply.value(QStringLiteral("data"));
        if (!contextValid || !context.isCurrent() || !isApiSuccess(reply) || !data.isObject()
            || !isValidHospitalInfo(data.toObject())) {
            answer(false, QString());
            return;
        }
        // Only the inner data object is handed out, without the reply around it;
        // applyServerHospitalInfo expects exactly that shape.
        answer(true, QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact)));
    }, [answer](int, const QString&) { answer(false, QString()); });
}

void HospitalInfoService::applyServerHospitalInfo(const QString& json, DoneCallback callback)
{
    if (!callback)
        return;
    // The text is parsed and checked before m_read is touched, so malformed input neither joins
    // nor ends a read.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() || !isValidHospitalInfo(document.object())) {
        callback(false);
        return;
    }
    // Joining comes first here: a running read already merges the server's
    // record, so this one only waits for it.
    if (m_read.join(callback))
        return;
    if (!m_read.mayStart()) {
        callback(false);
        return;
    }
    const ReadPtr read = m_read.start(std::move(callback));
    mergeServerHospitalInfo(read, document.object());
}

void HospitalInfoService::mergeServerHospitalInfo(const ReadPtr& read, const QJsonObject& data)
{
    if (!m_read.isCurrent(read) || !isValidHospitalInfo(data)) {
        m_read.finish(read, false);
        return;
    }
    HospitalInfoEntity local;
    // False here means the lookup failed; a lookup that finds no row leaves the id empty, which
    // the next step handles.
    if (!m_dao.findCurrent(local)) {
        m_read.finish(read, false);
        return;
    }
    // The first merge on an empty cache creates the row and reads it back, because the registry
    // lookup below needs its id.
    if (local.id().isEmpty() && (!m_dao.ensureCurrentRow() || !m_dao.findCurrent(local) || local.id().isEmpty())) {
        m_read.finish(read, false);
        return;
    }

    // Starting from the local row keeps its id and whatever the server does not send.
    HospitalInfoEntity incoming = local;
    incoming.setHeadline(text(data, "report_title"));
    incoming.setHospitalName(text(data, "hospital_name"));
    incoming.setAddress1(text(data, "hospital_addr1"));
    incoming.setAddress2(text(data, "hospital_addr2"));
    incoming.setTel(text(data, "hospital_phone"));
    incoming.setEmail(text(data, "hospital_email"));
    incoming.setWebsite(text(data, "hospital_website"));
    // A missing key and an empty value differ: without the key the local logo and its path stay,
    // while an empty value clears both.
    const bool hasLogoKey = data.contains(QStringLiteral("hospital_logo"));
    if (hasLogoKey) {
        incoming.setLogo(text(data, "hospital_logo"));
        if (incoming.logo().isEmpty())
            incoming.setLogoPath(QString());
    }
    QString version = text(data, "version").trimmed();
    // A server without versions gets one computed from the content. The same record then hashes to
    // the same version at the next read and mergeDecision returns 0. A record without content
    // keeps its empty version, which the resend case relies on.
    if (version.isEmpty() && hasContent(incoming))
        version = contentVersion(incoming);
    incoming.setRemoteVersion(version);
    // Must follow the version step, since the file name is derived from the final version.
    if (hasLogoKey && !incoming.logo().isEmpty())
        incoming.setLogoPath(logoFileName(incoming.logo(), version));

    const QString status = SyncRegistryStore::instance().syncStatus(QStringLiteral("hospital_info"), local.id());
    switch (mergeDecision(local, incoming, status)) {
    // Keeping the local row is a successful outcome, so the waiters get true.
    case 0:
        m_read.finish(read, true);
        return;
    case 1:
        // The server has nothing and this client has settings: they go to
        // the server again.
        m_read.finish(read, m_read.isCurrent(read) && m_dao.saveLocal(local, true));
        return;
    default:
        break;
    }

    const QString target =
        ReportLogoStore::logoFilePath(incoming.logoPath(), AppSettings::instance().reportLogoFolder());
    // Noted before the download, so that a failed save later deletes only an image this merge
    // brought in. An empty target counts as existing, which leaves nothing to delete.
    const bool targetExisted = target.isEmpty() || QFileInfo::exists(target);
    if (hasLogoKey && !incoming.logo().isEmpty()) {
        QPointer<HospitalInfoService> self(this);
        // The entity and paths are captured by value because the answer may come long after this
        // call has returned.
        downloadLogo(read, incoming, [self, read, incoming, target, targetExisted](bool fetched) {
            if (!self)
                return;
            if (!fetched || !self->m_read.isCurrent(read)) {
                self->m_read.finish(read, false);
                return;
            }
            self->saveIncoming(read, incoming, target, targetExisted);
        });
        return;
    }
    saveIncoming(read, incoming, target, targetExisted);
}

void HospitalInfoService::saveIncoming(const ReadPtr& read, const HospitalInfoEntity& incoming, const QString& target,
                                       bool targetExisted)
{
    if (!m_read.isCurrent(read)) {
        m_read.finish(read, false);
        return;
    }
    // False stores the row as the server's own state, in contrast to the true used for edits that
    // must be sent.
    const bool saved = m_dao.saveLocal(incoming, false);
    // Without a saved row nothing refers to the newly installed image, so it is removed again.
    if (!saved && !targetExisted)
        QFile::remove(target);
    m_read.finish(read, saved);
}

void HospitalInfoService::downloadLogo(const ReadPtr& read, const HospitalInfoEntity& incoming,
                                       std::function<void(bool)> next)
{
    const QString folder = AppSettings::instance().reportLogoFolder();
    const QString target = ReportLogoStore::logoFilePath(incoming.logoPath(), folder);
    const QString part = ReportLogoStore::tempPathFor(incoming.logoPath(), folder);
    if (incoming.logo().isEmpty() || target.isEmpty() || part.isEmpty()) {
        next(false);
        return;
    }
    // The file name changes with the logo reference and the version: a
    // valid file under it already holds this logo.
    if (ReportLogoStore::isUsableImageFile(target)) {
        next(true);
        return;
    }
    // Clears what an interrupted earlier download may have left under the same temporary name.
    QFile::remove(part);
    // The download writes beside the target; the folder may not exist yet.
    if (!QDir().mkpath(QFileInfo(part).absolutePath())) {
        next(false);
        return;
    }
    RestRequest* request = RestApi::downloadStorageFile(incoming.logo(), part);
    QPointer<RestRequest> sending(request);
    QPointer<HospitalInfoService> self(this);
    // Both handlers share this flag; whichever signal comes first answers, and `next` is not
    // called twice.
    auto answered = std::make_shared<bool>(false);
    const QString logoPath = incoming.logoPath();
    connect(request, &RestRequest::downloadFinished, this,
            [self, sending, read, part, logoPath, folder, next,
             answered](const QString&, const RestRequest::TextPairs&) {
                if (*answered)
                    return;
                *answered = true;
                // Evaluated before the request is released and before the file is installed, so an
                // image fetched for a stale read never reaches its final name.
                const bool valid = sending && sending->isContextValid() && self && self->m_read.isCurrent(read);
                releaseLater(sending);
                if (!valid) {
                    QFile::remove(part);
                    next(false);
                    return;
                }
                // The image gets its final name only after a complete download; if that step
                // fails, the temporary file is dropped and the merge ends with false.
                const bool installed = ReportLogoStore::commitPartFile(part, logoPath, folder);
                if (!installed)
                    QFile::remove(part);
                next(installed);
            });
    connect(request, &RestRequest::downloadFailed, this,
            [sending, part, next, answered](int code, const QString& message) {
                if (*answered)
                    return;
                *answered = true;
                qInfo().noquote() << "HospitalInfoService: logo download failed" << code << message;
                releaseLater(sending);
                QFile::remove(part);
                next(false);
            });
}
