/*
 * Holds the connection settings of the process and hands them to each request it creates, then
 * listens to that request's outcome. Settings are passed on once, at creation, so initialize() has
 * to run first and later changes do not reach existing requests. Two handlers per request turn
 * particular codes into signals of the one shared builder.
 */
#include "network/RestBuilder.h"

#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QDebug>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

namespace {

constexpr int SessionReplacedCode = 40103;
constexpr int DataVersionConflictCode = 40901;

}  // namespace

RestBuilder& RestBuilder::instance()
{
    static RestBuilder builder;
    return builder;
}

QString RestBuilder::baseUrlOf(const QString& address)
{
    const int port = QUrl(address, QUrl::TolerantMode).port(-1);
    QString text = address;
    if (port == 443) {
        text.replace(QLatin1String("http://"), QLatin1String("https://"));
        text.remove(QLatin1String(":443"));
    } else if (port == 80) {
        text.remove(QLatin1String(":80"));
    }
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text;
}

bool RestBuilder::initialize(const QString& address, const QString& token)
{
    if (address.isEmpty()) {
        qWarning() << "RestBuilder::initialize: 基础URL为空";
        return false;
    }
    m_baseUrl = baseUrlOf(address);
    // An empty token keeps the one already stored; only setToken() can clear it.
    if (!token.isEmpty())
        m_token = token;
    return true;
}

RestRequest* RestBuilder::createRequest(QObject* parent)
{
    auto* request = new RestRequest(parent);
    request->setBaseUrl(m_baseUrl);
    request->setContextCheck(true);
    if (!m_token.isEmpty())
        request->setToken(m_token);
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it)
        request->setHeader(it.key(), it.value());
    request->setTimeout(m_defaultTimeout);

    // The handlers belong to the builder, which outlives requests, so they hold the request
    // weakly.
    const QPointer<RestRequest> guard(request);
    connect(request, &RestRequest::success, this, [this, guard](const QJsonDocument& document) {
        if (!guard || !guard->isContextValid() || !document.isObject())
            return;
        const QJsonObject object = document.object();
        // A missing or non-numeric code reads as 0 and matches nothing.
        if (object.value(QLatin1String("code")).toInt(0) == SessionReplacedCode)
            emit sessionReplaced(readResponseMessage(object, QString()));
    });
    connect(request, &RestRequest::failed, this, [this, guard](int code, const QString& message) {
        if (!guard || !guard->isContextValid())
            return;
        if (code == DataVersionConflictCode)
            emit dataVersionConflict();
        else if (code == SessionReplacedCode)
            emit sessionReplaced(message);
    });
    return request;
}
