#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QString>

#include <memory>

// A plain HTTP client for the server tests: one access manager, an optional
// bearer token and extra headers, calls that wait for their answer.
struct HttpResult
{
    int status = 0;  // HTTP status; 0 without an HTTP answer
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QJsonObject json;
    QByteArray contentType;
    // The server's own time for the request ("app;dur=<ms>").
    QByteArray serverTiming;

    int code() const { return json.value(QStringLiteral("code")).toInt(); }
    QJsonObject data() const { return json.value(QStringLiteral("data")).toObject(); }
    QJsonArray items() const { return data().value(QStringLiteral("items")).toArray(); }
    QJsonObject pagination() const { return data().value(QStringLiteral("pagination")).toObject(); }
    QString messageEn() const { return json.value(QStringLiteral("messageEn")).toString(); }
    QString messageCn() const { return json.value(QStringLiteral("messageCn")).toString(); }
    qint64 id() const { return data().value(QStringLiteral("id")).toInteger(); }
};

class ServerClient
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit ServerClient(const QString& baseUrl);

    void setToken(const QString& token) { m_token = token; }
    QString token() const { return m_token; }
    void setHeader(const QByteArray& name, const QByteArray& value);

    HttpResult get(const QString& path, const Headers& headers = {});
    HttpResult post(const QString& path, const QJsonObject& body, const Headers& headers = {});
    HttpResult put(const QString& path, const QJsonObject& body, const Headers& headers = {});
    HttpResult remove(const QString& path, const Headers& headers = {});
    // Any verb with a raw body (for malformed input).
    HttpResult send(const QByteArray& verb, const QString& path, const QByteArray& body,
                    const QByteArray& contentType = "application/json", const Headers& headers = {});
    // A multipart POST with one file part named partName.
    HttpResult upload(const QString& path, const QString& fileName, const QByteArray& content,
                      const QByteArray& contentType = "application/octet-stream", const Headers& headers = {},
                      const QByteArray& partName = "file");

    // Starts a call without waiting (for concurrent callers); wait with waitAll.
    QNetworkReply* start(const QByteArray& verb, const QString& path, const QByteArray& body,
                         const QByteArray& contentType = "application/json", const Headers& headers = {});
    static QList<HttpResult> waitAll(const QList<QNetworkReply*>& replies, int timeoutMs = 30000);

    // Signs in and keeps the access token; the result is the sign-in answer.
    HttpResult signIn(const QString& account, const QString& password, const QString& deviceType = "pc");

private:
    QNetworkRequest request(const QString& path, const Headers& headers) const;
    static HttpResult finish(QNetworkReply* reply, int timeoutMs = 15000);

    QString m_baseUrl;
    QString m_token;
    Headers m_headers;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
