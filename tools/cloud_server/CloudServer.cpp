/*
 * Answers HTTP requests for a material list, signed files, update storage and tutorial videos from
 * one local folder. handleRequest picks a handler by path, the handler returns a Reply, and
 * handleRequest writes that Reply to the socket. The switches set through "/control" change how
 * later material and file requests are answered, and the counters record what clients asked for.
 * Both are plain members without a lock. setPorts must run after listening and before the first
 * request, since the material list and the redirect both depend on the first port.
 */
#include "cloud_server/CloudServer.h"

#include "cloud_server/CloudCatalog.h"

#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QStringList>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrl>

namespace {

QByteArray jsonBody(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// The HTTP status is repeated as "code" in the body, beside a readable "message".
QByteArray errorBody(int code, const char* message)
{
    return jsonBody(QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), QLatin1String(message)}});
}

// The published tutorial videos: one short clip, padded by an MP4 "free" box
// to each file's size, so that every copy is the same byte for byte.
struct PublishedTutorial
{
    const char* fileName;
    qint64 size;
};
// A name listed here is served from the built-in clip even when the folder "storage/tutorial"
// holds a file of the same name. The size is the full length of the answer, clip and padding
// together.
constexpr PublishedTutorial kPublishedTutorials[] = {
    {"tutorial_orvanta_data_sync.mp4", 133085110},
    {"tutorial_eyelid_eversion.mp4", 27222096},
    {"tutorial_orvanta_capture.mp4", 24834106},
};

// Returns the clip followed by one "free" box, which MP4 players skip, so the result is exactly
// `size` bytes and still plays. An empty result means the clip could not be opened or the padding
// does not fit in one box.
QByteArray publishedTutorial(qint64 size)
{
    QFile clipFile(QStringLiteral(":/cloud_server/tutorial/tutorial_clip.mp4"));
    if (!clipFile.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = clipFile.readAll();
    const qint64 padding = size - data.size();
    // A box needs 8 bytes for its own header, and its 32-bit size field cannot hold more than
    // 0xffffffff. A clip longer than `size` gives a negative padding and ends here too.
    if (padding < 8 || padding > 0xffffffffLL)
        return {};
    data.reserve(size);
    // MP4 stores box sizes with the high byte first, and the size counts the header as well. With
    // a clip of 1000000 bytes and a size of 27222096, the padding is 26222096, written as the
    // bytes 01 90 1E 10.
    const quint32 boxSize = quint32(padding);
    const char header[8] = {char(boxSize >> 24), char(boxSize >> 16), char(boxSize >> 8), char(boxSize), 'f', 'r', 'e', 'e'};
    data.append(header, 8);
    // The header has already used 8 bytes of the padding, so the zeros fill the rest.
    data.append(QByteArray(padding - 8, '\0'));
    return data;
}

}  // namespace

CloudServer::CloudServer(const QString& folder, const QByteArray& secret, QObject* parent)
    : QAbstractHttpServer(parent), m_folder(folder), m_secret(secret)
{
}

// Until this is called both ports are 0, and the material list would give out addresses with port
// 0.
void CloudServer::setPorts(quint16 first, quint16 second)
{
    m_firstPort = first;
    m_secondPort = second;
}

// The keys of the switches match those that control() accepts, so a client can read a value here
// and post it back under the same name.
QJsonObject CloudServer::state() const
{
    return QJsonObject{{QStringLiteral("refuseTokens"), m_refuseTokens},
                       {QStringLiteral("urlLifetime"), m_urlLifetime},
                       {QStringLiteral("bodyCode"), m_bodyCode},
                       {QStringLiteral("redirectTo"), m_redirectTo},
                       {QStringLiteral("materialRequests"), m_materialRequests},
                       {QStringLiteral("fileRequests"), m_fileRequests},
                       {QStringLiteral("storageRequests"), m_storageRequests},
                       {QStringLiteral("lastStorageTarget"), m_lastStorageTarget}};
}

// Counts the request first, so refused ones show in the counter as well. One clock reading serves
// both the token check and the signing of the addresses.
CloudServer::Reply CloudServer::materials(const QHttpServerRequest& request)
{
    ++m_materialRequests;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString token = QString::fromLatin1(request.value(QByteArrayLiteral("X-Client-Token")));
    // Comes before the token check, so a forced refusal is used up by good and bad tokens alike.
    // With refuseTokens at 2, two requests get 401 and the third has its token checked.
    if (m_refuseTokens > 0) {
        --m_refuseTokens;
        return {401, "application/json", errorBody(401, "token refused"), {}};
    }
    if (!cloudcatalog::verifyClientToken(m_secret, token, now))
        return {401, "application/json", errorBody(401, "token not accepted"), {}};
    // The addresses name the first port whichever port the request came in on, so a redirect set
    // for that port applies to them.
    const QString base = QStringLiteral("https://127.0.0.1:%1").arg(m_firstPort);
    QJsonObject body;
    // Changes the "code" inside the body while the HTTP status stays 200, which lets a client be
    // tested against an error reported in the body alone.
    if (m_bodyCode != -1)
        body.insert(QStringLiteral("code"), m_bodyCode);
    body.insert(QStringLiteral("data"), cloudcatalog::catalogMaterials(m_folder, base, m_secret, m_urlLifetime, now));
    return {200, "application/json", jsonBody(body), {}};
}

// Takes the local port because the same path is answered differently on the two ports while a
// redirect is set. The order is redirect, name, signature, then the file itself.
CloudServer::Reply CloudServer::file(const QHttpServerRequest& request, quint16 localPort)
{
    ++m_fileRequests;
    const QString path = request.url().path(QUrl::FullyDecoded);
    if (!m_redirectTo.isEmpty() && localPort == m_firstPort) {
        const QByteArray target = m_redirectTo.toUtf8() + request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        return {302, "text/plain", QByteArray(), target};
    }
    // handleRequest has matched the "/files/" prefix, so cutting its length leaves the bare name.
    const QString name = path.mid(QStringLiteral("/files/").size());
    if (!cloudcatalog::isPlainFileName(name))
        return {404, "text/plain", "no such file", {}};
    // The signature is checked against the decoded path with its "/files/" prefix, not against the
    // name alone.
    const auto check = cloudcatalog::checkSignature(m_secret, path, QUrlQuery(request.url()),
                                                    QDateTime::currentSecsSinceEpoch());
    if (check != cloudcatalog::SignatureCheck::Valid)
        return {403, "text/plain", check == cloudcatalog::SignatureCheck::Expired ? "expired" : "bad signature", {}};
    QFile file(m_folder + QStringLiteral("/files/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {404, "text/plain", "no such file", {}};
    return {200, "application/octet-stream", file.readAll(), {}};
}

// A POST changes just the switches it names; other methods leave everything as it is. The answer
// is the state after the change, so one POST both sets and confirms.
CloudServer::Reply CloudServer::control(const QHttpServerRequest& request)
{
    if (request.method() == QHttpServerRequest::Method::Post) {
        // A body that is not a JSON object becomes an empty object, so nothing changes and the
        // answer is still 200.
        const QJsonObject set = QJsonDocument::fromJson(request.body()).object();
        // A value of the wrong JSON type is read as 0, or as an empty text for redirectTo, rather
        // than refused.
        if (set.contains(QStringLiteral("refuseTokens")))
            m_refuseTokens = set.value(QStringLiteral("refuseTokens")).toInt();
        if (set.contains(QStringLiteral("urlLifetime")))
            m_urlLifetime = set.value(QStringLiteral("urlLifetime")).toInteger();
        if (set.contains(QStringLiteral("bodyCode")))
            m_bodyCode = set.value(QStringLiteral("bodyCode")).toInt();
        if (set.contains(QStringLiteral("redirectTo")))
            m_redirectTo = set.value(QStringLiteral("redirectTo")).toString();
        if (set.value(QStringLiteral("resetCounters")).toBool()) {
            m_materialRequests = 0;
            m_fileRequests = 0;
            m_storageRequests = 0;
            m_lastStorageTarget.clear();
        }
    }
    return {200, "application/json", jsonBody(state()), {}};
}

// Serves "/tessara/" and "/nimbrel/" paths, whose first segment is also a folder under "storage":
// "/tessara/v1/a.json" reads "storage/tessara/v1/a.json".
CloudServer::Reply CloudServer::storage(const QHttpServerRequest& request)
{
    ++m_storageRequests;
    // Recorded before any check, so a request that ends in 404 is counted and remembered too.
    m_lastStorageTarget = QString::fromUtf8(request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    // Splitting follows decoding, so an encoded slash separates segments as well, and doubled
    // slashes vanish. Each segment must then pass the name check before the path is joined.
    const QStringList segments = request.url().path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& segment : segments) {
        if (!cloudcatalog::isPlainFileName(segment))
            return {404, "text/plain", "no such file", {}};
    }
    QFile file(m_folder + QStringLiteral("/storage/") + segments.join(QLatin1Char('/')));
    if (segments.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {404, "text/plain", "no such file", {}};
    const QByteArray type = file.fileName().endsWith(QLatin1String(".json")) ? "application/json"
                                                                            : "application/octet-stream";
    return {200, type, file.readAll(), {}};
}

// Shares the request counter and the last target with storage(), so tutorial downloads count as
// storage requests.
CloudServer::Reply CloudServer::tutorial(const QHttpServerRequest& request)
{
    ++m_storageRequests;
    m_lastStorageTarget = QString::fromUtf8(request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
    const QString name = request.url().path(QUrl::FullyDecoded).mid(int(qstrlen("/tutorial/")));
    if (!cloudcatalog::isPlainFileName(name))
        return {404, "text/plain", "no such file", {}};
    for (const PublishedTutorial& published : kPublishedTutorials) {
        if (name == QLatin1String(published.fileName)) {
            const QByteArray body = publishedTutorial(published.size);
            // For a listed name there is no fallback to the folder: failing to build the video is
            // a 500, not a 404.
            if (body.isEmpty())
                return {500, "text/plain", "tutorial clip missing", {}};
            return {200, "video/mp4", body, {}};
        }
    }
    QFile file(m_folder + QStringLiteral("/storage/tutorial/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {404, "text/plain", "no such file", {}};
    return {200, "video/mp4", file.readAll(), {}};
}

// The first matching branch wins. "/control" is open to all methods, while the other routes need
// GET, so a HEAD request for a file ends in the 404 branch.
bool CloudServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path(QUrl::FullyDecoded);
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    Reply reply;
    if (get && path == QLatin1String("/api/lic/client/edu-materials"))
        reply = materials(request);
    else if (get && path.startsWith(QLatin1String("/files/")))
        reply = file(request, socket->localPort());
    else if (get && (path.startsWith(QLatin1String("/tessara/")) || path.startsWith(QLatin1String("/nimbrel/"))))
        reply = storage(request);
    else if (get && path.startsWith(QLatin1String("/tutorial/")))
        reply = tutorial(request);
    else if (path == QLatin1String("/control"))
        reply = control(request);
    else
        reply = {404, "application/json", errorBody(404, "not found"), {}};

    // The status line, the headers and the body go out in this order because each call writes its
    // part of the HTTP answer.
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader(QByteArrayLiteral("Content-Type"), reply.contentType);
    if (!reply.location.isEmpty())
        responder.writeHeader(QByteArrayLiteral("Location"), reply.location);
    // Gives the client the end of the body, also for the redirect, whose length is 0.
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
    // True tells the base class that the request has been answered; it calls missingHandler for
    // those that handleRequest declines.
    return true;
}

void CloudServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
