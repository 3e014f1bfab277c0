#pragma once

#include "network/RestClient.h"

#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

// One server call, or a few calls of one owner. Owns a RestClient, keeps the
// callbacks handed over with each call (by path), re-emits the client's
// outcomes as its own signals, and remembers the context it was made in:
// base URL, database generation, signed-in user and token.
//
// Outcomes: every call ends in exactly one outcome, delivered to its
// callbacks and to the signals below, after the call has returned (so signals
// connected right after the call still see it); this includes failures
// decided locally (no base URL, refused or too many redirects, unsupported
// verb, unreadable upload file), which carry the negative codes of
// RestClient::LocalError. Only cancel() and the destruction of the request
// end calls without any report; the owner, who does either, knows.
//
// Stale answers: the request itself never drops an answer. An answer is
// stale when, between setBaseUrl() and its arrival, the server address or the
// token of RestBuilder changed, another user signed in, or the local
// database was closed; isContextValid() then answers false. Every handler
// that writes an answer into the local cache or acts on the session must ask
// it and ignore the answer when it is false. The request applies that rule to
// its own health reports (a stale answer neither marks the server online nor
// asks for a health check), and RestBuilder applies it to its process-wide
// signals (a stale answer raises neither sessionReplaced nor
// dataVersionConflict).
//
// The owner keeps the request alive until the outcome arrives and then
// schedules its deletion; the request never deletes itself. GUI thread only.
class RestRequest : public QObject
{
    Q_OBJECT
public:
    using Query = RestClient::Query;
    using TextPairs = QList<QPair<QString, QString>>;
    using SuccessCallback = std::function<void(const QJsonDocument& document)>;
    using FailureCallback = std::function<void(int code, const QString& message)>;
    using FinishedCallback = std::function<void(const QString& localFile)>;
    using ProgressCallback = std::function<void(qint64 done, qint64 total)>;

    // Upload verbs.
    enum UploadVerb { UploadPost = RestClient::Post, UploadPut = RestClient::Put };

    explicit RestRequest(QObject* parent = nullptr);
    ~RestRequest() override;

    // Also takes the snapshot of database generation, online epoch and user
    // id (not of the token).
    void setBaseUrl(const QString& baseUrl);
    QString baseUrl() const;
    // Sets the bearer token and keeps it as the token snapshot.
    void setToken(const QString& token);
    void setHeader(const QString& name, const QString& value);
    // Whether the request takes part in the sync engine's health bookkeeping.
    void setContextCheck(bool enabled) { m_contextCheck = enabled; }
    bool contextCheck() const { return m_contextCheck; }
    void setTimeout(int milliseconds);
    void setAttribute(const QString& key, const QVariant& value) { m_attributes.insert(key, value); }
    QVariant attribute(const QString& key) const { return m_attributes.value(key); }

    // The client, for finer transfer settings (idle watch, redirects).
    RestClient* client() const { return m_client; }

    void get(const QString& path, const Query& query = {}, SuccessCallback onSuccess = {},
             FailureCallback onFailure = {});
    void post(const QString& path, const QJsonDocument& document, const Query& query = {},
              SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
    void put(const QString& path, const QJsonDocument& document, const Query& query = {},
             SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
    void putBytes(const QString& path, const QByteArray& bytes, const Query& query = {},
                  SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
    void deleteResource(const QString& path, const Query& query = {}, SuccessCallback onSuccess = {},
                        FailureCallback onFailure = {});
    void download(const QString& path, const QString& localFile, const Query& query = {},
                  ProgressCallback onProgress = {}, FinishedCallback onFinished = {},
                  FailureCallback onFailure = {});
    void upload(const QString& path, const QString& localFile, const QString& partName,
                const QMap<QString, QString>& fields, const Query& query = {}, ProgressCallback onProgress = {},
                SuccessCallback onSuccess = {}, FailureCallback onFailure = {}, int verb = UploadPost);

    // True while base URL and token equal RestBuilder's current ones, the
    // database generation and the signed-in user's id equal the snapshot.
    bool isContextValid() const;

    // Ends every call in flight without any report and forgets all
    // callbacks. The request stays usable.
    void cancel();

signals:
    void success(const QJsonDocument& document);
    void rawSuccess(const QByteArray& body);
    void failed(int code, const QString& message);
    void detailedFailed(int code, const QString& errorCode, const QString& message);
    void downloadProgress(qint64 received, qint64 total);
    void downloadFinished(const QString& localFile, const RestRequest::TextPairs& headers);
    void downloadFailed(int code, const QString& message);
    void uploadProgress(qint64 sent, qint64 total);
    void uploadFinished(const QString& localFile);

private:
    struct JsonCallbacks
    {
        SuccessCallback onSuccess;
        FailureCallback onFailure;
    };
    struct DownloadCallbacks
    {
        FailureCallback onFailure;
        FinishedCallback onFinished;
        ProgressCallback onProgress;
    };

    void reportSuccess(const QString& path, const QJsonDocument& document);
    void reportFailure(const QString& path, int code, const QString& message);
    void onDownloadProgress(const QString& path, qint64 received, qint64 total);
    void onDownloadFinished(const QString& path, const QString& localFile, const RestClient::HeaderPairs& headers);
    void onDownloadFailed(const QString& path, int code, const QString& message);
    void onUploadProgress(const QString& path, qint64 sent, qint64 total);
    // A current, context-checked request whose online epoch is still the
    // sync engine's.
    bool reportsHealth() const;

    QMap<QString, QVariant> m_attributes;
    RestClient* m_client = nullptr;
    bool m_contextCheck = false;
    quint64 m_databaseGeneration = 0;
    quint64 m_onlineEpoch = 0;
    qint32 m_userId = 0;
    QString m_token;
    QMap<QString, JsonCallbacks> m_jsonCallbacks;
    QMap<QString, DownloadCallbacks> m_downloadCallbacks;
    QMap<QString, ProgressCallback> m_uploadCallbacks;
};

Q_DECLARE_METATYPE(RestRequest::TextPairs)
