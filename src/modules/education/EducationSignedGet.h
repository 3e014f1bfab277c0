#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;

// Fetches one file from a complete, already signed address with a network
// manager of its own: no base address, token or extra headers. Redirects are
// followed except from HTTPS to HTTP.
class EducationSignedGet : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(int code, const QByteArray& body)>;

    explicit EducationSignedGet(QObject* parent = nullptr);

    // `done` runs once: at once with (0, empty) for a text that is not a
    // usable address, else when the reply finished, with the HTTP status (or
    // the network error number when there is none) and the body. Not at all
    // once this object is gone.
    void get(const QString& url, Done done);

private:
    QNetworkAccessManager* m_manager = nullptr;
};
