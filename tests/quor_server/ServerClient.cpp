/*
 * Sends HTTP requests through one QNetworkAccessManager and turns a reply into an HttpResult by
 * running a local event loop until it finishes. Requests are built in one place, which adds the
 * token and the stored headers, and finish() reads a reply and schedules its deletion. start()
 * hands out a reply that is still running, so calls can overlap, and waitAll() collects them
 * later. A successful sign-in stores the token that later requests carry.
 */
#include "ServerClient.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTimer>

ServerClient::ServerClient(const QString& baseUrl)
    : m_baseUrl(baseUrl), m_manager(std::make_unique<QNetworkAccessManager>())
{
    // Without this the manager would follow an application-wide proxy, and requests could go there
    // first.
    m_manager->setProxy(QNetworkProxy::NoProxy);
}

void ServerClient::setHeader(const QByteArray& name, const QByteArray& value)
{
    // Names are compared byte for byte here. A repeated name replaces its value, so a test can
    // change a header between calls.
    for (auto& header : m_headers) {
        if (header.first == name) {
            header.second = value;
            return;
        }
    }
    m_headers.append({name, value});
}

QNetworkRequest ServerClient::request(const QString& path, const Headers& headers) const
{
    // Base URL and path are joined as they are: with paths such as "api/v1/auth/login" the base
    // has to end in a slash.
    QNetworkRequest request(QUrl(m_baseUrl + path));
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    for (const auto& header : m_headers)
        request.setRawHeader(header.first, header.second);
    // Set last, because setRawHeader replaces an earlier value: a header given for one call wins
    // over the stored ones, and an "Authorization" here over the token.
    for (const auto& header : headers)
        request.setRawHeader(header.first, header.second);
    // Aborts the transfer after 15 s without any data, also for replies from start() that nobody
    // waits on yet.
    request.setTransferTimeout(15000);
    return request;
}

HttpResult ServerClient::finish(QNetworkReply* reply, int timeoutMs)
{
    // A reply given to waitAll may have finished during the wait for an earlier one. Its signal is
    // gone by then, and the loop would run until the timer ends it.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        loop.exec();
        if (!reply->isFinished())
            reply->abort();
    }
    HttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    // A body that is not a JSON object gives an empty object, so code() is then 0.
    result.json = QJsonDocument::fromJson(result.body).object();
    result.contentType = reply->rawHeader("Content-Type");
    result.serverTiming = reply->rawHeader("Server-Timing");
    // The reply belongs to this call from here on: callers must not use the pointer again or pass
    // it twice.
    reply->deleteLater();
    return result;
}

HttpResult ServerClient::get(const QString& path, const Headers& headers)
{
    return finish(m_manager->get(request(path, headers)));
}

HttpResult ServerClient::post(const QString& path, const QJsonObject& body, const Headers& headers)
{
    return send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", headers);
}

HttpResult ServerClient::put(const QString& path, const QJsonObject& body, const Headers& headers)
{
    return send("PUT", path, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", headers);
}

HttpResult ServerClient::remove(const QString& path, const Headers& headers)
{
    return finish(m_manager->deleteResource(request(path, headers)));
}

QNetworkReply* ServerClient::start(const QByteArray& verb, const QString& path, const QByteArray& body,
                                   const QByteArray& contentType, const Headers& headers)
{
    QNetworkRequest r = request(path, headers);
    if (!contentType.isEmpty())
        r.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return m_manager->sendCustomRequest(r, verb, body);
}

HttpResult ServerClient::send(const QByteArray& verb, const QString& path, const QByteArray& body,
                              const QByteArray& contentType, const Headers& headers)
{
    return finish(start(verb, path, body, contentType, headers));
}

HttpResult ServerClient::upload(const QString& path, const QString& fileName, const QByteArray& content,
                                const QByteArray& contentType, const Headers& headers, const QByteArray& partName)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(QString::fromLatin1(partName), fileName));
    part.setBody(content);
    multipart->append(part);
    QNetworkReply* reply = m_manager->post(request(path, headers), multipart);
    // The parts must live until the upload has ended; as a child of the reply they are deleted
    // with it.
    multipart->setParent(reply);
    return finish(reply);
}

QList<HttpResult> ServerClient::waitAll(const QList<QNetworkReply*>& replies, int timeoutMs)
{
    QList<HttpResult> results;
    // The timeout starts anew for each reply, so waits can add up. The other requests go on
    // meanwhile, and results keep the order of the list.
    for (QNetworkReply* reply : replies)
        results.append(finish(reply, timeoutMs));
    return results;
}

HttpResult ServerClient::signIn(const QString& account, const QString& password, const QString& deviceType)
{
    const QString saved = m_token;
    // The sign-in request goes out without the old bearer token. If no new token comes back, the
    // old one is restored, so a refused sign-in leaves the client as it was.
    m_token.clear();
    const HttpResult result = post(QStringLiteral("api/v1/auth/login"),
                                   {{QStringLiteral("account"), account},
                                    {QStringLiteral("password"), password},
                                    {QStringLiteral("deviceType"), deviceType}});
    const QString token = result.data().value(QStringLiteral("accessToken")).toString();
    m_token = token.isEmpty() ? saved : token;
    return result;
}
