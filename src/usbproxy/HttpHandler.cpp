#include "usbproxy/HttpHandler.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

QString progressText(qint64 received, qint64 total)
{
    return QString::number(double(received) * 100.0 / double(total), 'f', 2);
}

// All raw headers of the reply; a repeated name keeps its last value.
QMap<QString, QString> replyHeaders(const QNetworkReply* reply)
{
    QMap<QString, QString> headers;
    for (const auto& pair : reply->rawHeaderPairs())
        headers.insert(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));
    return headers;
}

qint64 contentLengthOf(const QNetworkReply* reply)
{
    if (!reply->hasRawHeader("Content-Length"))
        return 0;
    return reply->rawHeader("Content-Length").trimmed().toLongLong();
}

void addProgress(Protocol::HttpResponse& response, qint64 received, qint64 total, const QString& progress)
{
    response.headers.insert(QStringLiteral("X-Content-Length"), QString::number(total));
    response.headers.insert(QStringLiteral("X-Progress"), progress);
    response.headers.insert(QStringLiteral("X-Received-Bytes"), QString::number(received));
}

}  // namespace

HttpHandler::HttpHandler(QObject* parent)
    : QObject(parent)
    , m_networkManager(new QNetworkAccessManager(this))
{
}

HttpHandler::~HttpHandler()
{
    cancelAllRequests();
}

void HttpHandler::setServerUrl(const QString& url)
{
    m_serverUrl = url;
    qDebug().noquote() << "Local server URL set to:" << url;
}

void HttpHandler::answerAtOnce(const ResponseCallback& onResponse, quint32 requestId, int status, const char* text)
{
    Protocol::HttpResponse response;
    response.requestId = requestId;
    response.statusCode = status;
    response.headers.insert(QStringLiteral("Content-Type"), QStringLiteral("text/plain"));
    response.body = QByteArray(text);
    response.hasMore = false;
    if (onResponse)
        onResponse(response);
}

void HttpHandler::removeTempFile(const QString& path, bool logRemoval)
{
    if (path.isEmpty() || !QFile::exists(path))
        return;
    if (QFile::remove(path)) {
        if (logRemoval)
            qDebug().noquote() << "Temp file removed:" << path;
    } else if (logRemoval) {
        qWarning().noquote() << "Failed to remove temp file:" << path;
    }
}

void HttpHandler::releaseBody(PendingRequest& pending, bool logRemoval)
{
    if (pending.uploadFile)
        pending.uploadFile->close();
    pending.uploadFile.clear();
    removeTempFile(pending.tempFilePath, logRemoval);
}

bool HttpHandler::targetAllowed(const QUrl& target) const
{
    const QUrl server(m_serverUrl, QUrl::TolerantMode);
    const auto defaultPort = [](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        return url.port(scheme == QLatin1String("https") ? 443 : 80);
    };
    return target.scheme().compare(server.scheme(), Qt::CaseInsensitive) == 0
           && target.host().compare(server.host(), Qt::CaseInsensitive) == 0 && !target.host().isEmpty()
           && defaultPort(target) == defaultPort(server);
}

void HttpHandler::forgetRequestId(quint32 requestId, QNetworkReply* reply)
{
    // A later request with the same id may have taken the entry over.
    auto it = m_replyByRequestId.find(requestId);
    if (it != m_replyByRequestId.end() && it.value() == reply)
        m_replyByRequestId.erase(it);
}

void HttpHandler::handleRequest(const Protocol::HttpRequest& request, ResponseCallback onResponse,
                                CreditCallback creditCallback)
{
    const QString base = request.targetHost.isEmpty() ? m_serverUrl : request.targetHost;
    QString targetText;
    if (request.url.startsWith(QLatin1String("http://")) || request.url.startsWith(QLatin1String("https://"))) {
        targetText = request.url;
    } else {
        targetText = request.url.startsWith(QLatin1Char('/')) ? request.url : QLatin1Char('/') + request.url;
        targetText.prepend(base);
    }
    const QUrl target(targetText, QUrl::TolerantMode);
    if (!target.isValid()) {
        qWarning().noquote() << "Invalid URL:" << targetText;
        removeTempFile(request.bodyFilePath, true);
        answerAtOnce(onResponse, request.requestId, 400, "Invalid URL");
        return;
    }
    if (!targetAllowed(target)) {
        qWarning().noquote() << "Target not allowed:" << target.scheme() + QStringLiteral("://")
                                                              + target.host() + QLatin1Char(':')
                                                              + QString::number(target.port());
        removeTempFile(request.bodyFilePath, true);
        answerAtOnce(onResponse, request.requestId, 403, "Target not allowed");
        return;
    }

    QNetworkRequest networkRequest(target);
    networkRequest.setTransferTimeout(kTransferTimeoutMs);
    bool encodingGiven = false;
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
        const QString name = it.key().toLower();
        if (name == QLatin1String("host") || name == QLatin1String("content-length"))
            continue;
        encodingGiven = encodingGiven || name == QLatin1String("accept-encoding");
        networkRequest.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    // Without an encoding of the phone's own, Qt would ask for gzip, unpack
    // it silently and still pass "Content-Encoding: gzip" on over the plain
    // body, without its length. Ask for the body as it is instead.
    if (!encodingGiven)
        networkRequest.setRawHeader("Accept-Encoding", "identity");

    const QByteArray method = request.method.toUpper().toUtf8();

    std::unique_ptr<QFile> uploadFile;
    if (!request.bodyFilePath.isEmpty()) {
        uploadFile = std::make_unique<QFile>(request.bodyFilePath);
        if (!uploadFile->open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "Failed to open body file:" << request.bodyFilePath;
            uploadFile.reset();
            removeTempFile(request.bodyFilePath, true);
            answerAtOnce(onResponse, request.requestId, 500, "Failed to open upload file");
            return;
        }
        qInfo().noquote() << "Uploading from file:" << request.bodyFilePath << "size:" << uploadFile->size() << "bytes";
    }

    QNetworkReply* reply = nullptr;
    if (method == "GET")
        reply = m_networkManager->get(networkRequest);
    else if (method == "DELETE")
        reply = m_networkManager->deleteResource(networkRequest);
    else if (method == "HEAD")
        reply = m_networkManager->head(networkRequest);
    else if (uploadFile) {
        if (method == "POST")
            reply = m_networkManager->post(networkRequest, uploadFile.get());
        else if (method == "PUT")
            reply = m_networkManager->put(networkRequest, uploadFile.get());
        else
            reply = m_networkManager->sendCustomRequest(networkRequest, method, uploadFile.get());
    } else {
        if (method == "POST")
            reply = m_networkManager->post(networkRequest, request.body);
        else if (method == "PUT")
            reply = m_networkManager->put(networkRequest, request.body);
        else
            reply = m_networkManager->sendCustomRequest(networkRequest, method, request.body);
    }

    if (!reply) {
        if (uploadFile)
            uploadFile->close();
        removeTempFile(request.bodyFilePath, true);
        answerAtOnce(onResponse, request.requestId, 500, "Failed to send request");
        return;
    }

    PendingRequest pending;
    pending.requestId = request.requestId;
    pending.onResponse = std::move(onResponse);
    pending.creditCallback = std::move(creditCallback);
    if (uploadFile) {
        uploadFile->setParent(reply);
        pending.uploadFile = uploadFile.release();
    }
    pending.tempFilePath = request.bodyFilePath;
    const bool streamed = bool(pending.creditCallback);
    m_pendingRequests.insert(reply, pending);
    m_replyByRequestId.insert(request.requestId, reply);
    connect(reply, &QNetworkReply::readyRead, this, &HttpHandler::onReplyReadyRead);
    connect(reply, &QNetworkReply::finished, this, &HttpHandler::onReplyFinished);
    if (streamed) {
        // The network layer stops reading while the phone grants no credit.
        reply->setReadBufferSize(kStreamReadBufferBytes);
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply]() { sendStreamHead(reply); });
    }
}

void HttpHandler::onReplyReadyRead()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    auto it = m_pendingRequests.find(reply);
    if (!reply || it == m_pendingRequests.end())
        return;
    if (it->creditCallback) {
        sendStreamHead(reply);
        it = m_pendingRequests.find(reply);
        if (it != m_pendingRequests.end() && it->headSent)
            pumpStream(reply);
        return;
    }

    Protocol::HttpResponse response;
    response.requestId = it->requestId;
    response.hasMore = true;
    if (!it->headSent) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.statusCode = status == 0 ? 200 : status;
        response.headers = replyHeaders(reply);
        it->contentLength = contentLengthOf(reply);
        response.body = reply->readAll();
        it->headSent = true;
    } else {
        response.body = reply->readAll();
        if (response.body.isEmpty())
            return;
        response.statusCode = 200;
    }
    it->receivedBytes += response.body.size();
    if (it->contentLength > 0)
        addProgress(response, it->receivedBytes, it->contentLength, progressText(it->receivedBytes, it->contentLength));
    const ResponseCallback deliver = it->onResponse;
    deliver(response);
}

void HttpHandler::onReplyFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    auto it = m_pendingRequests.find(reply);
    if (it == m_pendingRequests.end()) {
        reply->deleteLater();
        return;
    }
    if (it->creditCallback) {
        it->finished = true;
        sendStreamHead(reply);
        pumpStream(reply);
        if (m_pendingRequests.contains(reply) && reply->bytesAvailable() == 0)
            finishStream(reply);
        return;
    }

    PendingRequest pending = it.value();
    m_pendingRequests.erase(it);
    forgetRequestId(pending.requestId, reply);

    Protocol::HttpResponse response;
    response.requestId = pending.requestId;
    response.hasMore = false;
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "Network error:" << reply->errorString();
        if (pending.headSent) {
            response.statusCode = 0;
        } else {
            response.statusCode = 502;
            response.body = reply->errorString().toUtf8();
        }
    } else {
        response.body = reply->readAll();
        pending.receivedBytes += response.body.size();
        if (pending.headSent) {
            response.statusCode = 0;
        } else {
            response.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            response.headers = replyHeaders(reply);
            if (pending.contentLength < 1)
                pending.contentLength = contentLengthOf(reply);
        }
        if (pending.contentLength > 0)
            addProgress(response, pending.receivedBytes, pending.contentLength, QStringLiteral("100.00"));
    }
    releaseBody(pending, true);
    pending.onResponse(response);
    reply->deleteLater();
}

void HttpHandler::sendStreamHead(QNetworkReply* reply)
{
    auto it = m_pendingRequests.find(reply);
    if (it == m_pendingRequests.end() || !it->creditCallback || it->headSent)
        return;
    int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0) {
        if (!reply->isFinished() && reply->bytesAvailable() == 0)
            return;
        status = 200;
    }
    Protocol::HttpResponse response;
    response.requestId = it->requestId;
    response.statusCode = status;
    response.headers = replyHeaders(reply);
    it->contentLength = contentLengthOf(reply);
    if (it->contentLength > 0)
        response.headers.insert(QStringLiteral("X-Content-Length"), QString::number(it->contentLength));
    response.hasMore = true;
    it->headSent = true;
    const ResponseCallback deliver = it->onResponse;
    deliver(response);
}

void HttpHandler::pumpStream(QNetworkReply* reply)
{
    bool outOfCredit = false;
    for (;;) {
        auto it = m_pendingRequests.find(reply);
        if (it == m_pendingRequests.end())
            return;
        const qint64 available = reply->bytesAvailable();
        if (available < 1)
            break;
        const qint64 credit = it->creditCallback(it->requestId);
        if (credit <= 0) {
            outOfCredit = true;
            break;
        }
        const QByteArray data = reply->read(std::min({credit, available, kStreamChunkBytes}));
        if (data.isEmpty())
            break;
        it = m_pendingRequests.find(reply);
        if (it == m_pendingRequests.end())
            return;
        it->receivedBytes += data.size();
        Protocol::HttpResponse response;
        response.requestId = it->requestId;
        response.statusCode = 0;
        response.body = data;
        response.hasMore = true;
        if (it->contentLength > 0) {
            response.headers.insert(QStringLiteral("X-Content-Length"), QString::number(it->contentLength));
            response.headers.insert(QStringLiteral("X-Received-Bytes"), QString::number(it->receivedBytes));
        }
        const ResponseCallback deliver = it->onResponse;
        deliver(response);
    }
    if (outOfCredit)
        return;
    auto it = m_pendingRequests.find(reply);
    if (it != m_pendingRequests.end() && it->finished && reply->bytesAvailable() == 0)
        finishStream(reply);
}

void HttpHandler::finishStream(QNetworkReply* reply)
{
    auto it = m_pendingRequests.find(reply);
    if (it == m_pendingRequests.end())
        return;
    PendingRequest pending = it.value();
    m_pendingRequests.erase(it);
    forgetRequestId(pending.requestId, reply);

    Protocol::HttpResponse response;
    response.requestId = pending.requestId;
    response.statusCode = 0;
    response.hasMore = false;
    if (reply->error() != QNetworkReply::NoError)
        response.headers.insert(QStringLiteral("X-Proxy-Error"), reply->errorString());
    if (pending.contentLength > 0) {
        response.headers.insert(QStringLiteral("X-Content-Length"), QString::number(pending.contentLength));
        response.headers.insert(QStringLiteral("X-Received-Bytes"), QString::number(pending.receivedBytes));
    }
    releaseBody(pending, false);
    pending.onResponse(response);
    reply->deleteLater();
}

void HttpHandler::onCreditAvailable(quint32 requestId)
{
    QNetworkReply* reply = m_replyByRequestId.value(requestId);
    if (!reply)
        return;
    auto it = m_pendingRequests.find(reply);
    if (it == m_pendingRequests.end() || !it->creditCallback)
        return;
    sendStreamHead(reply);
    if (m_pendingRequests.contains(reply))
        pumpStream(reply);
}

void HttpHandler::cancelRequest(quint32 requestId)
{
    qDebug().noquote() << "Canceling request:" << requestId;
    QNetworkReply* reply = m_replyByRequestId.value(requestId);
    auto it = reply ? m_pendingRequests.find(reply) : m_pendingRequests.end();
    if (it == m_pendingRequests.end())
        return;
    PendingRequest pending = it.value();
    m_pendingRequests.erase(it);
    m_replyByRequestId.remove(requestId);
    reply->disconnect(this);
    reply->abort();
    releaseBody(pending, true);

    Protocol::HttpResponse response;
    response.requestId = requestId;
    response.statusCode = 0;
    response.headers.insert(QStringLiteral("X-Canceled"), QStringLiteral("true"));
    response.body = QByteArrayLiteral("Request canceled");
    response.hasMore = false;
    reply->deleteLater();
    pending.onResponse(response);
    qDebug().noquote() << "Request" << requestId << "canceled";
}

void HttpHandler::cancelAllRequests()
{
    if (m_pendingRequests.isEmpty())
        return;
    const qsizetype count = m_pendingRequests.size();
    qDebug().noquote() << "Canceling all requests, count:" << count;
    auto pending = m_pendingRequests;
    m_pendingRequests.clear();
    m_replyByRequestId.clear();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        QNetworkReply* reply = it.key();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        releaseBody(it.value(), true);
    }
    qDebug().noquote() << "All" << count << "requests canceled";
}
