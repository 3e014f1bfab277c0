/*
 * Sends HTTP calls through an owned RestClient and passes the results on: a call stores its
 * callbacks under its path, the client reports back with that path, and a handler runs the
 * matching callback before it emits the signal. setBaseUrl and setToken belong before the calls,
 * because they record the state against which isContextValid and reportsHealth judge an answer.
 * JSON calls and uploads share one callback map for success and failure, while downloads have
 * their own. Only the JSON handlers feed the session's health reports.
 */
#include "network/RestRequest.h"

#include "app/GlobalConfig.h"
#include "network/RequestSessionContext.h"
#include "network/RestBuilder.h"
#include "network/RestResponse.h"

#include <QDebug>
#include <QPointer>

RestRequest::RestRequest(QObject* parent)
    : QObject(parent)
    , m_client(new RestClient(this))
{
    // Queued connections can carry the header list of downloadFinished only when its type is
    // registered at run time.
    qRegisterMetaType<RestRequest::TextPairs>();
    connect(m_client, &RestClient::requestRawSuccess, this,
            [this](const QString&, const QByteArray& body) { emit rawSuccess(body); });
    connect(m_client, &RestClient::requestSuccess, this, &RestRequest::reportSuccess);
    connect(m_client, &RestClient::requestFailed, this, &RestRequest::reportFailure);
    connect(m_client, &RestClient::requestDetailedFailed, this,
            [this](const QString&, int code, const QString& errorCode, const QString& message) {
                emit detailedFailed(code, errorCode, message);
            });
    connect(m_client, &RestClient::downloadProgress, this, &RestRequest::onDownloadProgress);
    connect(m_client, &RestClient::downloadFinished, this, &RestRequest::onDownloadFinished);
    connect(m_client, &RestClient::downloadFailed, this, &RestRequest::onDownloadFailed);
    connect(m_client, &RestClient::uploadProgress, this, &RestRequest::onUploadProgress);
    connect(m_client, &RestClient::uploadFinished, this,
            [this](const QString&, const QString& localFile) { emit uploadFinished(localFile); });
}

RestRequest::~RestRequest()
{
    // The client is a child; cut its calls before the maps go away.
    m_client->abortAll();
}

// The request has one snapshot, not one per call: setting the URL again while a call is in flight
// makes that call's answer be judged by the new values.
void RestRequest::setBaseUrl(const QString& baseUrl)
{
    m_client->setBaseUrl(baseUrl);
    m_databaseGeneration = RequestSessionContext::databaseGeneration();
    m_onlineEpoch = RequestSessionContext::onlineEpoch();
    m_userId = GlobalConfig::instance().currentUserAccount().uid;
}

QString RestRequest::baseUrl() const
{
    return m_client->baseUrl();
}

void RestRequest::setToken(const QString& token)
{
    m_client->setAuthToken(token);
    m_token = token;
}

void RestRequest::setHeader(const QString& name, const QString& value)
{
    m_client->setHeader(name, value);
}

void RestRequest::setTimeout(int milliseconds)
{
    m_client->setTimeout(milliseconds);
}

// Callbacks are stored before the client is called, so its report finds them. The key is the path
// alone, without verb or query: a get and a put in flight on one path both end in the later call's
// callbacks. An entry is stored even when both callables are empty, which stops those of an
// earlier call from running for this one.
void RestRequest::get(const QString& path, const Query& query, SuccessCallback onSuccess, FailureCallback onFailure)
{
    m_jsonCallbacks.insert(path, {std::move(onSuccess), std::move(onFailure)});
    m_client->get(path, query);
}

void RestRequest::post(const QString& path, const QJsonDocument& document, const Query& query,
                       SuccessCallback onSuccess, FailureCallback onFailure)
{
    m_jsonCallbacks.insert(path, {std::move(onSuccess), std::move(onFailure)});
    m_client->postJson(path, document, query);
}

void RestRequest::put(const QString& path, const QJsonDocument& document, const Query& query,
                      SuccessCallback onSuccess, FailureCallback onFailure)
{
    m_jsonCallbacks.insert(path, {std::move(onSuccess), std::move(onFailure)});
    m_client->putJson(path, document, query);
}

void RestRequest::putBytes(const QString& path, const QByteArray& bytes, const Query& query,
                           SuccessCallback onSuccess, FailureCallback onFailure)
{
    m_jsonCallbacks.insert(path, {std::move(onSuccess), std::move(onFailure)});
    m_client->putBytes(path, bytes, query);
}

void RestRequest::deleteResource(const QString& path, const Query& query, SuccessCallback onSuccess,
                                 FailureCallback onFailure)
{
    m_jsonCallbacks.insert(path, {std::move(onSuccess), std::move(onFailure)});
    m_client->deleteResource(path, query);
}

void RestRequest::download(const QString& path, const QString& localFile, const Query& query,
                           ProgressCallback onProgress, FinishedCallback onFinished, FailureCallback onFailure)
{
    m_downloadCallbacks.insert(path, {std::move(onFailure), std::move(onFinished), std::move(onProgress)});
    m_client->downloadToFile(path, localFile, query);
}

void RestRequest::upload(const QString& path, const QString& localFile, const QString& partName,
                         const QMap<QString, QString>& fields, const Query& query, ProgressCallback onProgress,
                         SuccessCallback onSuccess, FailureCallback onFailure, int verb)
{
    // Has to be read before the moves below, which leave the callables in an unspecified state.
    const bool anyCallback = onProgress || onSuccess || onFailure;
    // Success and failure are read back by reportSuccess and reportFailure, so they go into the
    // JSON map; only progress has a map for uploads.
    if (onSuccess || onFailure)
        m_jsonCallbacks.insert(path, {std::move(onSuccess), std::move(onFailure)});
    if (anyCallback)
        m_uploadCallbacks.insert(path, std::move(onProgress));
    m_client->uploadFile(path, localFile, partName, fields, query, verb);
}

// If user 7 signs out and user 9 signs in on the same server, the address still matches but the
// uid does not, and the answer is stale. The online epoch is not compared here: a new epoch alone
// only bars the answer from health reports.
bool RestRequest::isContextValid() const
{
    const RestBuilder& builder = RestBuilder::instance();
    return m_client->baseUrl() == builder.baseUrl()
           && RequestSessionContext::databaseGeneration() == m_databaseGeneration
           && GlobalConfig::instance().currentUserAccount().uid == m_userId && builder.token() == m_token;
}

bool RestRequest::reportsHealth() const
{
    return m_contextCheck && isContextValid()
           && RequestSessionContext::onlineEpoch() == m_onlineEpoch;
}

void RestRequest::cancel()
{
    m_client->abortAll();
    // Clearing also releases whatever the callbacks captured; an outcome does not remove its
    // entry, which otherwise stays until replaced or until the request is destroyed.
    m_jsonCallbacks.clear();
    m_downloadCallbacks.clear();
    m_uploadCallbacks.clear();
}

// The callables are copied before they are called: a callable may start a
// new call on the same path (replacing its entry) or delete the request.

void RestRequest::reportSuccess(const QString& path, const QJsonDocument& document)
{
    // Turns null when the callback or a slot deletes this request, so members may be touched after
    // either one only once this is tested.
    const QPointer<RestRequest> self(this);
    // A path without an entry gives empty callables here, and the lookup adds nothing to the map.
    const SuccessCallback onSuccess = m_jsonCallbacks.value(path).onSuccess;
    if (onSuccess)
        onSuccess(document);
    if (!self)
        return;
    emit success(document);
    // Judged after the callback and the slots have run, so a token or user change they made
    // already makes this answer stale.
    if (self && reportsHealth())
        RequestSessionContext::reportServerAnswered();
}

void RestRequest::reportFailure(const QString& path, int code, const QString& message)
{
    const QPointer<RestRequest> self(this);
    const FailureCallback onFailure = m_jsonCallbacks.value(path).onFailure;
    if (onFailure)
        onFailure(code, message);
    if (!self)
        return;
    // Only codes 1 to 7 pass: a time-out (4) reports the server unreachable, but a 404 is itself
    // an answer and a negative code was decided locally. This precedes the signal, whose slots may
    // delete the request.
    if (isTransportFailure(code) && reportsHealth()) {
        qWarning() << "Server request failed; awaiting health confirmation" << path << "error:" << code << message;
        RequestSessionContext::reportServerUnreachable();
    }
    emit failed(code, message);
}

void RestRequest::onDownloadProgress(const QString& path, qint64 received, qint64 total)
{
    const QPointer<RestRequest> self(this);
    const ProgressCallback onProgress = m_downloadCallbacks.value(path).onProgress;
    if (onProgress)
        onProgress(received, total);
    if (self)
        emit downloadProgress(received, total);
}

void RestRequest::onDownloadFinished(const QString& path, const QString& localFile,
                                     const RestClient::HeaderPairs& headers)
{
    const QPointer<RestRequest> self(this);
    const FinishedCallback onFinished = m_downloadCallbacks.value(path).onFinished;
    if (onFinished)
        onFinished(localFile);
    if (!self)
        return;
    TextPairs texts;
    texts.reserve(headers.size());
    // A list of pairs keeps the order of the headers and any repeated name, which a map keyed by
    // name would merge.
    for (const auto& header : headers)
        texts.append(qMakePair(QString::fromUtf8(header.first), QString::fromUtf8(header.second)));
    emit downloadFinished(localFile, texts);
}

void RestRequest::onDownloadFailed(const QString& path, int code, const QString& message)
{
    const QPointer<RestRequest> self(this);
    const FailureCallback onFailure = m_downloadCallbacks.value(path).onFailure;
    if (onFailure)
        onFailure(code, message);
    if (self)
        emit downloadFailed(code, message);
}

void RestRequest::onUploadProgress(const QString& path, qint64 sent, qint64 total)
{
    const QPointer<RestRequest> self(this);
    // This map holds the callable itself, so a path without an entry gives an empty function and
    // only the signal goes out.
    const ProgressCallback onProgress = m_uploadCallbacks.value(path);
    if (onProgress)
        onProgress(sent, total);
    if (self)
        emit uploadProgress(sent, total);
}
