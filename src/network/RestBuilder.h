#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class RestRequest;

// What every call to the local server shares: base URL, bearer token, extra
// headers and the default time-out. Makes the requests of the server call
// catalogue and of the sync engine, and turns two server answers into
// process-wide signals:
//   - sessionReplaced: code 40103, in a successful answer's JSON object (with
//     its message) or as the code of a failed call (with the failure
//     message);
//   - dataVersionConflict: code 40901 of a failed call.
// Both are raised only for requests made by createRequest() whose context is
// still valid (RestRequest::isContextValid) when the answer arrives; a stale
// answer raises nothing here, although the request's own callbacks and
// signals still receive it.
//
// One instance per process; GUI thread only (the creation of the instance is
// thread-safe).
class RestBuilder : public QObject
{
    Q_OBJECT
public:
    static RestBuilder& instance();

    // Normalises the server address into the base URL (https without ":443"
    // for port 443, no ":80" for port 80, always a trailing "/"); a non-empty
    // token is stored too. An empty address is refused and changes nothing.
    bool initialize(const QString& address, const QString& token = QString());
    // That base URL of an address ("http://host:port"), without storing it.
    static QString baseUrlOf(const QString& address);
    // Stores the token unchanged; an empty text clears it.
    void setToken(const QString& token) { m_token = token; }
    QString baseUrl() const { return m_baseUrl; }
    QString token() const { return m_token; }

    // Extra headers copied, in name order, into every request made later.
    void setHeader(const QString& name, const QString& value) { m_headers.insert(name, value); }
    void removeHeader(const QString& name) { m_headers.remove(name); }
    QMap<QString, QString> headers() const { return m_headers; }

    // Transfer time-out of every request made later (default 10000 ms).
    void setDefaultTimeout(int milliseconds) { m_defaultTimeout = milliseconds; }
    int defaultTimeout() const { return m_defaultTimeout; }

    // A new request configured from the current values, with the context
    // check on and the builder's watchers connected before anything else.
    // The caller owns it.
    RestRequest* createRequest(QObject* parent = nullptr);

signals:
    void dataVersionConflict();
    void sessionReplaced(const QString& message);

private:
    RestBuilder() = default;
    ~RestBuilder() override = default;

    QString m_baseUrl;
    QString m_token;
    QMap<QString, QString> m_headers;
    int m_defaultTimeout = 10000;
};
