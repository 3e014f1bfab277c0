#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The stand-in of the maker's cloud content service: HTTPS on loopback, the
// education material list under "/api/lic/client/edu-materials" for an
// accepted "X-Client-Token", and the catalog's files at signed addresses
// under "/files/". Test switches are set with POST "/control" (JSON) and
// read, with the request counters, with GET "/control".
class CloudServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    CloudServer(const QString& folder, const QByteArray& secret, QObject* parent = nullptr);

    // The first port is the one the material list signs its addresses for.
    void setPorts(quint16 first, quint16 second);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        QByteArray location;
    };
    Reply materials(const QHttpServerRequest& request);
    Reply file(const QHttpServerRequest& request, quint16 localPort);
    Reply control(const QHttpServerRequest& request);
    // The update storage: version files, installers with their signatures
    // and firmware files under the folder "storage".
    Reply storage(const QHttpServerRequest& request);
    // "/tutorial/<name>": the three published tutorial videos, made from the
    // built-in clip, else a file of "storage/tutorial".
    Reply tutorial(const QHttpServerRequest& request);
    QJsonObject state() const;

    QString m_folder;
    QByteArray m_secret;
    quint16 m_firstPort = 0;
    quint16 m_secondPort = 0;

    // Switches.
    int m_refuseTokens = 0;         // the next N material requests answer 401
    qint64 m_urlLifetime = 3600;    // seconds; 0 or less signs expired addresses
    int m_bodyCode = 200;           // the body's "code"; -1 leaves "code" out
    QString m_redirectTo;           // file requests on the first port redirect to this origin

    // Counters.
    int m_storageRequests = 0;
    QString m_lastStorageTarget;  // path and query of the last storage request
    int m_materialRequests = 0;
    int m_fileRequests = 0;
};
