#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>

class QHttpMultiPart;
class QJsonDocument;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QSaveFile;
class QTimer;

// The HTTP work of one server call owner (a RestRequest creates one as its
// child). Builds URLs from a base URL, a path and a query, sends JSON, raw
// and multipart bodies, downloads into local files, and reports every outcome
// as a signal that carries the path of the call. All clients share one
// network access manager, so connections to the server are reused.
//
// Every call reports exactly one outcome, always after the call has returned
// (never from inside it), so receivers connected right after the call still
// see it:
//   - success: requestRawSuccess + requestSuccess (JSON calls),
//     requestSuccess + uploadFinished (uploads), downloadFinished (downloads);
//   - failure: requestDetailedFailed, then requestFailed (JSON calls and
//     uploads) or downloadFailed (downloads).
// Failures decided here rather than by the server carry one of the negative
// LocalError codes; all but SaveFailed are also announced on networkError.
// A download's body goes to disk as it arrives, through a save file beside
// the target, so the target changes only when the whole body has been
// stored; a failed download leaves neither a new target nor a partial file,
// and a write error midway aborts the transfer. Only an error answer's body
// (bounded) is held in memory, to read the server's code and message. The
// only calls
// that end without an outcome are those cut by abortAll() or by destroying
// the client.
//
// Redirects are never followed by the HTTP layer. The client follows them
// itself, at most maximumRedirects() per call, and only to the same origin
// (scheme, host and port), so the bearer token never leaves the server it
// was meant for and never travels over a downgraded connection. A GET (and a
// download) follows any such redirect as a GET; any other verb follows only
// 307 and 308, resent with its method and body; other redirects of a
// non-GET call fail it, because replaying it as a body-less GET would report
// a request that never reached the server as a success.
//
// GUI thread only.
class RestClient : public QObject
{
    Q_OBJECT
public:
    using Query = QMap<QString, QString>;
    using HeaderPairs = QList<QPair<QByteArray, QByteArray>>;

    // Verb codes of sendRequest; uploads take Post or Put.
    enum Verb { Get = 0, Post = 1, Put = 2, Patch = 3, Delete = 4 };

    // Codes of failures decided by the client. Server codes and HTTP status
    // are above 0, the HTTP layer's transport errors lie between 1 and 7
    // (isTransportFailure in RestResponse.h tells them).
    enum LocalError {
        SaveFailed = -1,          // a downloaded body could not be written
        NoBaseUrl = -2,           // nothing was sent: no base URL set
        TooManyRedirects = -3,    // more redirects than the maximum
        RedirectNotCreated = -4,  // the follow-up request could not be made
        UnsupportedVerb = -5,     // verb code outside the table
        RedirectRefused = -6,     // cross-origin, downgrading or method-changing redirect
        UploadFileUnreadable = -7 // the file of an upload could not be opened
    };

    explicit RestClient(QObject* parent = nullptr);
    ~RestClient() override;

    // The process-wide network access manager, created by the first client.
    static QNetworkAccessManager* networkManager();

    void setBaseUrl(const QString& baseUrl);
    QString baseUrl() const { return m_baseUrl; }
    void setHeader(const QString& name, const QString& value);
    QMap<QString, QString> headers() const { return m_headers; }
    // A non-empty token sets "Authorization: Bearer <token>"; an empty one
    // removes the header.
    void setAuthToken(const QString& token);

    // Transfer time-out: the HTTP layer aborts a transfer when no bytes move
    // for that long (default 30000 ms).
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    int timeout() const { return m_timeout; }
    // A download without received bytes for longer than this is aborted
    // (default 15000 ms; 0 or less switches the watch off). The watch looks
    // every idleCheckInterval() milliseconds (default 1000).
    void setIdleTimeout(int milliseconds) { m_idleTimeout = milliseconds; }
    int idleTimeout() const { return m_idleTimeout; }
    void setIdleCheckInterval(int milliseconds) { m_idleCheckInterval = qMax(1, milliseconds); }
    int idleCheckInterval() const { return m_idleCheckInterval; }
    void setMaximumRedirects(int count) { m_maxRedirects = qMax(0, count); }
    int maximumRedirects() const { return m_maxRedirects; }

    // Base URL + path (one leading "/" of the path dropped); a non-empty
    // query replaces any query written into the path, items in name order.
    QUrl buildUrl(const QString& path, const Query& query) const;

    void get(const QString& path, const Query& query = {});
    void postJson(const QString& path, const QJsonDocument& document, const Query& query = {});
    void putJson(const QString& path, const QJsonDocument& document, const Query& query = {});
    void putBytes(const QString& path, const QByteArray& bytes, const Query& query = {});
    void deleteResource(const QString& path, const Query& query = {});
    void sendRequest(int verb, const QString& path, const Query& query, const QByteArray& body,
                     const QByteArray& contentType);
    // The answer is written to localFile only when the call succeeds; a
    // failed call leaves an existing file as it was.
    void downloadToFile(const QString& path, const QString& localFile, const Query& query = {});
    // Multipart form data: the file as the part partName, then one part per
    // form field in name order. verb is Post or Put.
    void uploadFile(const QString& path, const QString& localFile, const QString& partName,
                    const QMap<QString, QString>& fields, const Query& query = {}, int verb = Post);

    // Ends every call in flight, including failures not yet reported, without
    // any signal.
    void abortAll();
    int callsInFlight() const { return int(m_calls.size() + m_pendingLocal.size()); }

signals:
    void requestRawSuccess(const QString& path, const QByteArray& body);
    void requestSuccess(const QString& path, const QJsonDocument& document);
    void requestFailed(const QString& path, int code, const QString& message);
    void requestDetailedFailed(const QString& path, int code, const QString& errorCode, const QString& message);
    void networkError(const QString& path, const QString& message);
    void downloadProgress(const QString& path, qint64 received, qint64 total);
    void downloadFinished(const QString& path, const QString& localFile, const RestClient::HeaderPairs& headers);
    void downloadFailed(const QString& path, int code, const QString& message);
    void uploadProgress(const QString& path, qint64 sent, qint64 total);
    void uploadFinished(const QString& path, const QString& localFile);

private:
    enum class Kind { Json, Download, Upload };

    // Everything needed to report a call and to send it again after a
    // redirect.
    struct Call
    {
        Kind kind = Kind::Json;
        QString path;
        int redirects = 0;
        QByteArray method;
        QByteArray body;
        QByteArray contentType;
        QString localFile;  // download target or uploaded file
        QString partName;
        QMap<QString, QString> fields;
        QElapsedTimer lastActivity;
        QPointer<QTimer> idleTimer;
        // Download body: the save file it streams into, the (bounded) body
        // of an answer that is not stored, and why storing failed.
        std::shared_ptr<QSaveFile> saveFile;
        QByteArray heldBody;
        QString saveError;
    };

    QNetworkRequest prepareRequest(const QUrl& url, const QByteArray& contentType) const;
    QHttpMultiPart* buildMultipart(const Call& call, QString* error) const;
    QNetworkReply* issue(const QNetworkRequest& request, const Call& call, QHttpMultiPart* multipart);
    void registerReply(QNetworkReply* reply, Call call);
    void releaseReply(QNetworkReply* reply);
    void startIdleWatch(QNetworkReply* reply, Call& call);
    void checkIdleTimeout(QNetworkReply* reply);
    void send(Call call, const QUrl& url);

    void onRequestFinished(QNetworkReply* reply);
    void onDownloadReadyRead(QNetworkReply* reply);
    // Writes what the reply holds to the call's save file (opened on first
    // use); false with call.saveError set when that fails.
    static bool storeAvailable(QNetworkReply* reply, Call& call);
    void onDownloadProgress(QNetworkReply* reply, qint64 received, qint64 total);
    void onUploadProgress(QNetworkReply* reply, qint64 sent, qint64 total);
    bool followRedirect(QNetworkReply* reply, int status, const QUrl& target);

    // Reports a failure decided by the client: networkError, then the
    // failure signals of the call's kind. Deferred failures are delivered on
    // the next turn of the event loop (the call has not returned yet).
    void failLocally(Kind kind, const QString& path, int code, const QString& message, bool deferred);
    void emitFailure(Kind kind, const QString& path, int code, const QString& errorCode, const QString& message);

    QString m_baseUrl;
    QMap<QString, QString> m_headers;
    QHash<QNetworkReply*, Call> m_calls;
    QSet<quint64> m_pendingLocal;
    quint64 m_nextLocalId = 0;
    int m_timeout = 30000;
    int m_idleTimeout = 15000;
    int m_idleCheckInterval = 1000;
    int m_maxRedirects = 5;
};

Q_DECLARE_METATYPE(RestClient::HeaderPairs)
