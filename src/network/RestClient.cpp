/*
 * Runs HTTP calls over Qt's network layer, keeping one Call record per reply in m_calls. A public
 * method fills a Call and send() issues it; registerReply() then ties the reply's signals to
 * handlers that look the record up again and ignore replies without one. onRequestFinished()
 * either passes a redirect to followRedirect(), which registers a new reply for the same Call, or
 * releases the record and emits the outcome. Records are released before outcome signals go out,
 * because a receiver may start another call or delete the client.
 */
#include "network/RestClient.h"

#include "app/utils/SaveFileCommit.h"
#include "network/RestResponse.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QStringList>

namespace {

// Shared by all clients and created without a lock or a parent, so the first use has to happen on
// the thread that will use it.
QNetworkAccessManager* g_networkManager = nullptr;

// Error answers are read for their code and message only; a longer body is
// cut, never held whole.
constexpr qsizetype kHeldBodyLimit = 1024 * 1024;

// Whether a download answer's body is the file asked for (rather than an
// error body or a redirect that will be followed).
bool bodyIsPayload(QNetworkReply* reply)
{
    // A reply without an HTTP status yields 0 and counts as payload. So does a 3xx answer without
    // a usable target, such as a 304: nothing will be followed, so its body is the final one.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        return false;
    if (status >= 300) {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        return !target.isValid() || target.isEmpty();
    }
    return true;
}

// An unknown verb gives an empty name, which sendRequest() takes as the sign to refuse the call.
QByteArray verbName(int verb)
{
    switch (verb) {
    case RestClient::Get:
        return QByteArrayLiteral("GET");
    case RestClient::Post:
        return QByteArrayLiteral("POST");
    case RestClient::Put:
        return QByteArrayLiteral("PUT");
    case RestClient::Patch:
        return QByteArrayLiteral("PATCH");
    case RestClient::Delete:
        return QByteArrayLiteral("DELETE");
    default:
        return QByteArray();
    }
}

QByteArray uploadContentType(const QString& fileName)
{
    // Only the text after the last dot counts: "scan.tar.gz" has the suffix "gz" and is sent as
    // application/octet-stream.
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QByteArrayLiteral("image/jpeg");
    if (suffix == QLatin1String("png"))
        return QByteArrayLiteral("image/png");
    if (suffix == QLatin1String("txt"))
        return QByteArrayLiteral("text/plain");
    if (suffix == QLatin1String("pdf"))
        return QByteArrayLiteral("application/pdf");
    return QByteArrayLiteral("application/octet-stream");
}

int defaultPort(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return 443;
    if (scheme == QLatin1String("http"))
        return 80;
    return -1;
}

// Same scheme, host and port. A change of scheme (https to http in
// particular) is a change of origin.
bool sameOrigin(const QUrl& from, const QUrl& to)
{
    return from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0
           && from.host().compare(to.host(), Qt::CaseInsensitive) == 0
           && from.port(defaultPort(from)) == to.port(defaultPort(to));
}

// Malformed or empty text gives a null document, not a failure. A successful answer that is not
// JSON therefore still reaches requestSuccess, with a null document.
QJsonDocument parseJson(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    return error.error == QJsonParseError::NoError ? document : QJsonDocument();
}

}  // namespace

RestClient::RestClient(QObject* parent)
    : QObject(parent)
{
    // Registration lets downloadFinished carry its header list through queued connections.
    qRegisterMetaType<RestClient::HeaderPairs>();
    networkManager();
}

RestClient::~RestClient()
{
    // Replies belong to the shared manager and would outlive this client, so they are cut and
    // scheduled for deletion here, while m_calls still exists.
    abortAll();
}

QNetworkAccessManager* RestClient::networkManager()
{
    // Lives until the process ends; every client shares it.
    if (!g_networkManager)
        g_networkManager = new QNetworkAccessManager();
    return g_networkManager;
}

void RestClient::setBaseUrl(const QString& baseUrl)
{
    // An empty base URL stays empty rather than becoming "/", because the calls test for emptiness
    // to report NoBaseUrl.
    m_baseUrl = baseUrl;
    if (!m_baseUrl.isEmpty() && !m_baseUrl.endsWith(QLatin1Char('/')))
        m_baseUrl += QLatin1Char('/');
}

void RestClient::setHeader(const QString& name, const QString& value)
{
    m_headers.insert(name, value);
}

void RestClient::setAuthToken(const QString& token)
{
    if (token.isEmpty())
        m_headers.remove(QStringLiteral("Authorization"));
    else
        m_headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
}

QUrl RestClient::buildUrl(const QString& path, const Query& query) const
{
    QString relative = path;
    if (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    QUrl url(m_baseUrl + relative, QUrl::TolerantMode);
    if (!query.isEmpty()) {
        // Names and values are encoded in full: a "+", "%", "&" or "#" in a
        // search text reaches the server as that character, never as a space,
        // an escape or a delimiter.
        QStringList items;
        for (auto it = query.cbegin(); it != query.cend(); ++it)
            items.append(QString::fromLatin1(QUrl::toPercentEncoding(it.key())) + QLatin1Char('=')
                         + QString::fromLatin1(QUrl::toPercentEncoding(it.value())));
        // The query {"q": "a+b&c"} is written as "q=a%2Bb%26c". When the map is empty this step is
        // skipped, so a query written into the path survives.
        url.setQuery(items.join(QLatin1Char('&')));
    }
    return url;
}

QNetworkRequest RestClient::prepareRequest(const QUrl& url, const QByteArray& contentType) const
{
    QNetworkRequest request(url);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // Applied after the content type, so a "Content-Type" entry among the client's headers
    // replaces the one chosen for the call.
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // Redirects are judged by the client itself (see the class comment).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeout);
    return request;
}

void RestClient::get(const QString& path, const Query& query)
{
    sendRequest(Get, path, query, QByteArray(), QByteArray());
}

void RestClient::postJson(const QString& path, const QJsonDocument& document, const Query& query)
{
    // A document without data sends no body, although the request still declares application/json.
    const QByteArray body = document.isEmpty() ? QByteArray() : document.toJson(QJsonDocument::Indented);
    sendRequest(Post, path, query, body, QByteArrayLiteral("application/json"));
}

void RestClient::putJson(const QString& path, const QJsonDocument& document, const Query& query)
{
    const QByteArray body = document.isEmpty() ? QByteArray() : document.toJson(QJsonDocument::Indented);
    sendRequest(Put, path, query, body, QByteArrayLiteral("application/json"));
}

void RestClient::putBytes(const QString& path, const QByteArray& bytes, const Query& query)
{
    sendRequest(Put, path, query, bytes, QByteArrayLiteral("application/octet-stream"));
}

void RestClient::deleteResource(const QString& path, const Query& query)
{
    sendRequest(Delete, path, query, QByteArray(), QByteArray());
}

void RestClient::sendRequest(int verb, const QString& path, const Query& query, const QByteArray& body,
                             const QByteArray& contentType)
{
    // The caller has not returned yet, so failures found here are deferred; receivers connected
    // after the call can still see them.
    if (m_baseUrl.isEmpty()) {
        failLocally(Kind::Json, path, NoBaseUrl, QStringLiteral("基础URL未设置"), true);
        return;
    }
    const QByteArray method = verbName(verb);
    if (method.isEmpty()) {
        failLocally(Kind::Json, path, UnsupportedVerb, QStringLiteral("不支持的请求方法"), true);
        return;
    }
    Call call;
    call.kind = Kind::Json;
    call.path = path;
    call.method = method;
    // The body is kept in the record so that a 307 or 308 can resend it. issue() does not send it
    // for GET and DELETE.
    call.body = body;
    call.contentType = contentType;
    send(std::move(call), buildUrl(path, query));
}

void RestClient::downloadToFile(const QString& path, const QString& localFile, const Query& query)
{
    if (m_baseUrl.isEmpty()) {
        failLocally(Kind::Download, path, NoBaseUrl, QStringLiteral("基础URL未设置"), true);
        return;
    }
    const QUrl url = buildUrl(path, query);
    qInfo().noquote() << "下载URL:" << url.toString();
    Call call;
    call.kind = Kind::Download;
    call.path = path;
    call.method = QByteArrayLiteral("GET");
    call.localFile = localFile;
    send(std::move(call), url);
}

void RestClient::uploadFile(const QString& path, const QString& localFile, const QString& partName,
                            const QMap<QString, QString>& fields, const Query& query, int verb)
{
    if (m_baseUrl.isEmpty()) {
        failLocally(Kind::Upload, path, NoBaseUrl, QStringLiteral("基础URL未设置"), true);
        return;
    }
    // Checked before any file is opened, because issue() sends a multipart body as PUT or else as
    // POST.
    if (verb != Post && verb != Put) {
        failLocally(Kind::Upload, path, UnsupportedVerb, QStringLiteral("不支持的文件上传方法"), true);
        return;
    }
    const QUrl url = buildUrl(path, query);
    qInfo().noquote() << "请求URL:" << url.toString();
    Call call;
    call.kind = Kind::Upload;
    call.path = path;
    call.method = verbName(verb);
    call.localFile = localFile;
    call.partName = partName;
    call.fields = fields;
    send(std::move(call), url);
}

QHttpMultiPart* RestClient::buildMultipart(const Call& call, QString* error) const
{
    // Opened before the multipart object exists, so a failure has only the file to delete. *error
    // is written only in that case.
    auto* file = new QFile(call.localFile);
    if (!file->open(QIODevice::ReadOnly)) {
        *error = file->errorString();
        delete file;
        return nullptr;
    }
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, uploadContentType(call.localFile));
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(call.partName, QFileInfo(call.localFile).fileName()));
    filePart.setBodyDevice(file);
    // The part reads from the device while the transfer runs, so the file must stay open and alive
    // until then. As a child of the multipart it is deleted together with it.
    file->setParent(multipart);
    multipart->append(filePart);

    for (auto it = call.fields.cbegin(); it != call.fields.cend(); ++it) {
        QHttpPart field;
        field.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
        field.setBody(it.value().toUtf8());
        multipart->append(field);
    }
    return multipart;
}

QNetworkReply* RestClient::issue(const QNetworkRequest& request, const Call& call, QHttpMultiPart* multipart)
{
    // The call's method picks the manager function. PATCH has no function of its own here and goes
    // out as a custom request with its body.
    QNetworkAccessManager* manager = networkManager();
    if (multipart) {
        if (call.method == "PUT")
            return manager->put(request, multipart);
        return manager->post(request, multipart);
    }
    if (call.method == "GET")
        return manager->get(request);
    if (call.method == "POST")
        return manager->post(request, call.body);
    if (call.method == "PUT")
        return manager->put(request, call.body);
    if (call.method == "DELETE")
        return manager->deleteResource(request);
    return manager->sendCustomRequest(request, call.method, call.body);
}

// The URL travels beside the Call rather than inside it, since a redirect resends the same Call to
// another address.
void RestClient::send(Call call, const QUrl& url)
{
    QHttpMultiPart* multipart = nullptr;
    if (call.kind == Kind::Upload) {
        QString error;
        multipart = buildMultipart(call, &error);
        if (!multipart) {
            failLocally(Kind::Upload, call.path, UploadFileUnreadable,
                        QStringLiteral("无法打开上传文件: ") + error, true);
            return;
        }
    }
    // Multipart bodies bring their own Content-Type.
    const QNetworkRequest request = prepareRequest(url, multipart ? QByteArray() : call.contentType);
    QNetworkReply* reply = issue(request, call, multipart);
    if (!reply) {
        delete multipart;
        return;
    }
    // The body must last as long as the transfer, so the reply takes ownership and deletes it, and
    // the open file, with itself.
    if (multipart)
        multipart->setParent(reply);
    registerReply(reply, std::move(call));
}

void RestClient::registerReply(QNetworkReply* reply, Call call)
{
    // The lambdas capture only the reply pointer and use it as the key into m_calls. Once the
    // entry is gone, a late signal finds nothing and has no effect.
    connect(reply, &QNetworkReply::finished, this, [this, reply]() { onRequestFinished(reply); });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply](qint64 received, qint64 total) { onDownloadProgress(reply, received, total); });
    connect(reply, &QNetworkReply::uploadProgress, this,
            [this, reply](qint64 sent, qint64 total) { onUploadProgress(reply, sent, total); });
    if (call.kind == Kind::Download) {
        // A redirect's new reply starts its body afresh.
        call.saveFile.reset();
        call.heldBody.clear();
        call.saveError.clear();
        connect(reply, &QNetworkReply::readyRead, this, [this, reply]() { onDownloadReadyRead(reply); });
        // Has to precede the move into m_calls, since it writes the clock and the timer into the
        // Call.
        startIdleWatch(reply, call);
    }
    m_calls.insert(reply, std::move(call));
}

void RestClient::startIdleWatch(QNetworkReply* reply, Call& call)
{
    call.lastActivity.start();
    call.idleTimer.clear();
    if (m_idleTimeout <= 0)
        return;
    // Being a child of the reply, the timer cannot outlive the pointer its lambda captures. With
    // the defaults, a 15000 ms limit checked every 1000 ms, a silent download is cut roughly 15 to
    // 16 seconds after its last progress.
    auto* timer = new QTimer(reply);
    timer->setInterval(m_idleCheckInterval);
    connect(timer, &QTimer::timeout, this, [this, reply]() { checkIdleTimeout(reply); });
    connect(reply, &QNetworkReply::finished, timer, &QObject::deleteLater);
    call.idleTimer = timer;
    timer->start();
}

void RestClient::releaseReply(QNetworkReply* reply)
{
    // Ends the bookkeeping for a reply but leaves the reply itself to the caller. The timer is
    // stopped at once because the reply, its parent, is only deleted later. Erasing the entry also
    // drops its share of the save file; if no other copy of the Call holds one, the uncommitted
    // file is removed.
    auto it = m_calls.find(reply);
    if (it == m_calls.end())
        return;
    if (QTimer* timer = it->idleTimer.data()) {
        timer->stop();
        timer->deleteLater();
    }
    m_calls.erase(it);
}

void RestClient::checkIdleTimeout(QNetworkReply* reply)
{
    // The path is logged before the abort because abort() can emit finished at once.
    // onRequestFinished() then erases this entry, and the iterator is no longer valid.
    auto it = m_calls.constFind(reply);
    if (it == m_calls.cend() || !it->lastActivity.isValid())
        return;
    const qint64 idle = it->lastActivity.elapsed();
    if (idle <= m_idleTimeout)
        return;
    qWarning().noquote() << "下载空闲超时:" << it->path << "已" << idle << "毫秒无活动";
    // The aborted reply finishes with an error and takes the failure path.
    reply->abort();
}

void RestClient::onDownloadProgress(QNetworkReply* reply, qint64 received, qint64 total)
{
    auto it = m_calls.find(reply);
    if (it == m_calls.end())
        return;
    // Progress reports are what renews the idle clock after the start; checkIdleTimeout() measures
    // from here.
    it->lastActivity.restart();
    if (it->kind == Kind::Download)
        emit downloadProgress(it->path, received, total);
}

void RestClient::onUploadProgress(QNetworkReply* reply, qint64 sent, qint64 total)
{
    auto it = m_calls.constFind(reply);
    if (it == m_calls.cend())
        return;
    // Replies to JSON calls with a body report upload progress too; the kind check keeps that
    // internal.
    if (it->kind == Kind::Upload)
        emit uploadProgress(it->path, sent, total);
}

bool RestClient::storeAvailable(QNetworkReply* reply, Call& call)
{
    // Called for each piece that arrives and once more at the finish, so the file opened first is
    // reused until the commit.
    if (!call.saveFile) {
        call.saveFile = std::make_shared<QSaveFile>(call.localFile);
        // Unbuffered: what has arrived is on disk, not partly held in the
        // device's buffer until the next piece or the commit, and every
        // write's failure is seen at that write.
        if (!call.saveFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            call.saveError = call.saveFile->errorString();
            call.saveFile.reset();
            return false;
        }
    }
    char buffer[64 * 1024];
    for (;;) {
        // A piece of 150000 bytes goes through in reads of at most 65536, for example 65536, 65536
        // and 18928. A read error also ends the loop with true; it is left to the reply's own
        // error state.
        const qint64 got = reply->read(buffer, sizeof buffer);
        if (got <= 0)
            return true;
        // A write cut short says nothing of why (a full disk writes what
        // fits); the write of the rest fails with the system's reason.
        qint64 done = 0;
        // If 65536 bytes were read and the first write takes 40000, the next one offers the
        // remaining 25536 from offset 40000. Should that write nothing, done stays at 40000 and
        // the mismatch below marks the failure.
        while (done < got) {
            const qint64 wrote = call.saveFile->write(buffer + done, got - done);
            if (wrote <= 0)
                break;
            done += wrote;
        }
        if (done != got) {
            call.saveError = call.saveFile->errorString();
            call.saveFile->cancelWriting();
            call.saveFile.reset();
            return false;
        }
    }
}

void RestClient::onDownloadReadyRead(QNetworkReply* reply)
{
    // A recorded save error means the file has been given up; without this check a later piece
    // would open a fresh one and store a body with a gap.
    auto it = m_calls.find(reply);
    if (it == m_calls.end() || !it->saveError.isEmpty())
        return;
    if (!bodyIsPayload(reply)) {
        // Everything is read even when no room is left, so unread data does not pile up in the
        // reply. With 1000000 bytes held and 100000 arriving, room is 48576 and the rest is
        // dropped.
        const QByteArray chunk = reply->readAll();
        const qsizetype room = kHeldBodyLimit - it->heldBody.size();
        if (room > 0)
            it->heldBody.append(chunk.left(room));
        return;
    }
    if (storeAvailable(reply, *it))
        return;
    // The rest of the body has nowhere to go: stop the transfer. Its
    // finish reports the storing failure.
    reply->abort();
}

bool RestClient::followRedirect(QNetworkReply* reply, int status, const QUrl& target)
{
    // The Call is copied out before its entry is erased. deleteLater() only schedules the
    // deletion, so reply->url() below can still be read.
    Call call = m_calls.value(reply);
    releaseReply(reply);
    reply->deleteLater();

    // With the default maximum of 5, the fifth redirect is followed and raises the count to 5; the
    // sixth is refused. A maximum of 0 refuses the first.
    if (call.redirects >= m_maxRedirects) {
        failLocally(call.kind, call.path, TooManyRedirects, QStringLiteral("重定向次数过多"), false);
        return false;
    }
    const QUrl from = reply->url();
    const QUrl next = from.resolved(target);
    if (!sameOrigin(from, next)) {
        qWarning().noquote() << "拒绝跨源重定向:" << call.path << from.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)
                             << "->" << next.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        failLocally(call.kind, call.path, RedirectRefused, QStringLiteral("拒绝跨源或降级的重定向"), false);
        return false;
    }
    // A GET answered with 302 is followed and a PUT answered with 307 is resent, while a PUT
    // answered with 302 is refused.
    const bool keepsMethod = status == 307 || status == 308;
    if (call.method != "GET" && !keepsMethod) {
        failLocally(call.kind, call.path, RedirectRefused, QStringLiteral("非GET请求的重定向无法安全重发"), false);
        return false;
    }

    // The first multipart belongs to the old reply and its file has been read from, so an upload
    // needs a new one. The file is opened again and can fail now even though it opened before.
    QHttpMultiPart* multipart = nullptr;
    if (call.kind == Kind::Upload) {
        QString error;
        multipart = buildMultipart(call, &error);
        if (!multipart) {
            failLocally(Kind::Upload, call.path, UploadFileUnreadable,
                        QStringLiteral("无法打开上传文件: ") + error, false);
            return false;
        }
    }
    // Headers and time-out are taken from the client as they are now, so a token changed since the
    // first send applies to the redirected request.
    const QNetworkRequest request = prepareRequest(next, multipart ? QByteArray() : call.contentType);
    QNetworkReply* nextReply = issue(request, call, multipart);
    if (!nextReply) {
        delete multipart;
        failLocally(call.kind, call.path, RedirectNotCreated, QStringLiteral("无法创建重定向请求"), false);
        return false;
    }
    if (multipart)
        multipart->setParent(nextReply);
    // The count moves with the Call into the new entry, which makes the limit cover the whole
    // chain.
    ++call.redirects;
    registerReply(nextReply, std::move(call));
    return true;
}

void RestClient::onRequestFinished(QNetworkReply* reply)
{
    if (!m_calls.contains(reply))
        return;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString errorText = reply->errorString();
    // An HTTP status takes precedence over Qt's error number: a 404 is passed on as 404, and a
    // refused connection, which has no status, as 1.
    const int fallbackCode = status > 0 ? status : int(reply->error());

    if (status >= 300 && status <= 399) {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isValid() && !target.isEmpty()) {
            followRedirect(reply, status, target);
            return;
        }
    }

    // A copy, so the entry can be released before any signal is emitted. It shares the save file
    // with the entry, so the last piece is appended to what is already stored.
    Call call = m_calls.value(reply);
    const bool failed = reply->error() != QNetworkReply::NoError;
    QByteArray body;
    if (call.kind != Kind::Download) {
        body = reply->isOpen() ? reply->readAll() : QByteArray();
    } else if (call.saveError.isEmpty() && reply->isOpen()) {
        // The rest of an error body is read only up to what the limit leaves after heldBody. The
        // tail of a real file is stored only when the transfer succeeded, since a broken download
        // is discarded anyway.
        if (!bodyIsPayload(reply))
            body = call.heldBody + reply->read(qMax<qsizetype>(0, kHeldBodyLimit - call.heldBody.size()));
        else if (!failed)
            storeAvailable(reply, call);
    }
    const HeaderPairs headers = reply->rawHeaderPairs();
    releaseReply(reply);
    reply->deleteLater();
    // Whatever has not been committed below is removed with the save file.
    const std::shared_ptr<QSaveFile> saveFile = std::move(call.saveFile);

    // Tested before the network error: a failed write aborts the reply, and the resulting
    // cancellation would otherwise hide the reason.
    if (!call.saveError.isEmpty()) {
        emit downloadFailed(call.path, SaveFailed, tr("Cannot save the file: %1").arg(call.saveError));
        return;
    }
    if (failed) {
        if (saveFile)
            saveFile->cancelWriting();
        const int code = readResponseCode(body, fallbackCode);
        const QString message = readResponseMessageFromBody(body, errorText);
        const QString errorCode = readResponseErrorCodeFromBody(body);
        emitFailure(call.kind, call.path, code, errorCode, message);
        return;
    }

    switch (call.kind) {
    case Kind::Download: {
        // An empty body never opened the save file; the target is still
        // replaced by an empty file, as for any other complete answer.
        QSaveFile emptyFile(call.localFile);
        // A file streamed during the transfer is used if there is one; emptyFile is opened only in
        // its absence. Either way the target is replaced at the commit, not before.
        QSaveFile* file = saveFile.get();
        if (!file) {
            if (!emptyFile.open(QIODevice::WriteOnly)) {
                emit downloadFailed(call.path, SaveFailed, tr("Cannot save the file: %1").arg(emptyFile.errorString()));
                return;
            }
            file = &emptyFile;
        }
        if (!commitSaveFile(*file)) {
            const QString reason = file->errorString();
            file->cancelWriting();
            emit downloadFailed(call.path, SaveFailed, tr("Cannot save the file: %1").arg(reason));
            return;
        }
        emit downloadFinished(call.path, call.localFile, headers);
        return;
    }
    case Kind::Upload: {
        // A receiver of the first signal may delete the client, so the pointer is checked before
        // the second one. The other two-signal outcomes do the same.
        const QPointer<RestClient> self(this);
        emit requestSuccess(call.path, parseJson(body));
        if (self)
            emit uploadFinished(call.path, call.localFile);
        return;
    }
    case Kind::Json: {
        const QPointer<RestClient> self(this);
        // The raw bytes go first and unparsed, so receivers can use answers that are not JSON.
        emit requestRawSuccess(call.path, body);
        if (self)
            emit requestSuccess(call.path, parseJson(body));
        return;
    }
    }
}

// Takes its data as arguments rather than from m_calls, because the entry is already gone and
// local failures may never have had one.
void RestClient::emitFailure(Kind kind, const QString& path, int code, const QString& errorCode,
                             const QString& message)
{
    const QPointer<RestClient> self(this);
    emit requestDetailedFailed(path, code, errorCode, message);
    if (!self)
        return;
    if (kind == Kind::Download)
        emit downloadFailed(path, code, message);
    else
        emit requestFailed(path, code, message);
}

void RestClient::failLocally(Kind kind, const QString& path, int code, const QString& message, bool deferred)
{
    if (!deferred) {
        const QPointer<RestClient> self(this);
        emit networkError(path, message);
        if (self)
            emitFailure(kind, path, code, QString(), message);
        return;
    }
    // The id stands in for a call that has no reply: it is counted by callsInFlight() and lets
    // abortAll() cancel the report. Ids keep counting up, so an old timer cannot match a newer
    // failure.
    const quint64 id = ++m_nextLocalId;
    m_pendingLocal.insert(id);
    QTimer::singleShot(0, this, [this, id, kind, path, code, message]() {
        // Removal doubles as the test: it fails when abortAll() has emptied the set, and otherwise
        // ends the pending state before any receiver runs.
        if (!m_pendingLocal.remove(id))
            return;
        failLocally(kind, path, code, message, false);
    });
}

void RestClient::abortAll()
{
    // Timers already queued for local failures still fire, but find their id missing and report
    // nothing.
    m_pendingLocal.clear();
    // The keys are copied because releaseReply() erases from m_calls inside the loop.
    const QList<QNetworkReply*> replies = m_calls.keys();
    for (QNetworkReply* reply : replies) {
        // abort() can emit finished immediately, so the connections are cut and the entry is
        // released first. That is what keeps an aborted call silent.
        disconnect(reply, nullptr, this, nullptr);
        if (m_calls.value(reply).idleTimer)
            disconnect(m_calls.value(reply).idleTimer.data(), nullptr, this, nullptr);
        releaseReply(reply);
        reply->abort();
        reply->deleteLater();
    }
}
