#pragma once

#include "usbproxy/Protocol.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// Carries out the HTTP requests that the phone sends through the proxy: each
// goes to the local server through Qt's network access manager, and what
// comes back is handed to the caller's callback as one or more response
// parts. Two delivery modes per request:
//  - buffered (no credit callback): body parts as they arrive, with progress
//    headers, and a final part when the reply has finished;
//  - streamed (a credit callback): a head with status and headers, then
//    chunks of at most 32 KiB as far as the caller grants credit, then an
//    empty final part.
// Only the configured server (its scheme, host and port) is ever contacted:
// this PC must not become a relay to other hosts for whatever reaches the
// proxy's loopback port.
class HttpHandler : public QObject
{
    Q_OBJECT
public:
    using ResponseCallback = std::function<void(const Protocol::HttpResponse&)>;
    using CreditCallback = std::function<qint64(quint32)>;

    static constexpr int kTransferTimeoutMs = 600000;
    static constexpr qint64 kStreamReadBufferBytes = 262144;
    static constexpr qint64 kStreamChunkBytes = 32768;

    explicit HttpHandler(QObject* parent = nullptr);
    ~HttpHandler() override;

    void setServerUrl(const QString& url);
    QString serverUrl() const { return m_serverUrl; }

    // Every answer, immediate errors included, goes to onResponse. A
    // request's bodyFilePath belongs to the handler from here on and is
    // removed however the request ends.
    void handleRequest(const Protocol::HttpRequest& request, ResponseCallback onResponse,
                       CreditCallback creditCallback = CreditCallback());
    void onCreditAvailable(quint32 requestId);
    // Aborts one request and answers it as cancelled; unknown or finished
    // ids send nothing.
    void cancelRequest(quint32 requestId);
    // Aborts every request without answering.
    void cancelAllRequests();

    int pendingCount() const { return int(m_pendingRequests.size()); }

private slots:
    void onReplyReadyRead();
    void onReplyFinished();

private:
    struct PendingRequest
    {
        quint32 requestId = 0;
        ResponseCallback onResponse;
        CreditCallback creditCallback;
        bool headSent = false;
        bool finished = false;
        qint64 receivedBytes = 0;
        qint64 contentLength = -1;
        // Owned by the reply (its child): the network layer may still read
        // from it after an abort, until the reply itself is deleted.
        QPointer<QFile> uploadFile;
        QString tempFilePath;
    };

    void sendStreamHead(QNetworkReply* reply);
    void pumpStream(QNetworkReply* reply);
    void finishStream(QNetworkReply* reply);
    void forgetRequestId(quint32 requestId, QNetworkReply* reply);
    bool targetAllowed(const QUrl& target) const;
    static void answerAtOnce(const ResponseCallback& onResponse, quint32 requestId, int status, const char* text);
    static void releaseBody(PendingRequest& pending, bool logRemoval);
    static void removeTempFile(const QString& path, bool logRemoval);

    QNetworkAccessManager* m_networkManager = nullptr;
    QString m_serverUrl = QStringLiteral("http://localhost:1234");
    QMap<QNetworkReply*, PendingRequest> m_pendingRequests;
    QMap<quint32, QNetworkReply*> m_replyByRequestId;
};
