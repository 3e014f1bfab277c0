#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace tessara::test {

// The cloud content service stand-in for tests: starts the CloudServer
// program (TESSARA_BIN_DIR) on two free HTTPS ports of 127.0.0.1 with the
// certificate made at build time, over a catalog folder of its own. The token
// secret is made per instance and handed over through the environment; a
// QuorServerProcess that is to mint tokens for it gets the same one.
//
//     CloudServerProcess cloud;
//     CloudServerProcess::trustCertificate();
//     cloud.addMaterial({{"materialId", "m1"}, ...}, "cover.png", coverBytes, "deck.pdf", pdfBytes);
//     QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
class CloudServerProcess
{
public:
    CloudServerProcess();
    ~CloudServerProcess();
    CloudServerProcess(const CloudServerProcess&) = delete;
    CloudServerProcess& operator=(const CloudServerProcess&) = delete;

    // Adds one material to the catalog folder (read at every request, so
    // this works while the server runs too). Empty file names leave that file
    // out; the sizes are the files' unless the entry declares its own.
    void addMaterial(const QJsonObject& entry, const QString& coverFile, const QByteArray& cover,
                     const QString& contentFile, const QByteArray& content);
    void clearMaterials();

    bool start(int timeoutMs = 15000);
    void stop();
    bool isRunning() const;

    QString origin() const;        // "https://127.0.0.1:<first port>"
    QString secondOrigin() const;  // "https://127.0.0.1:<second port>"
    QString folder() const;        // the catalog folder: "catalog.json", "files/"
    // Writes a file of the update storage ("tessara/prod/windows/version.json",
    // ...), served at that path; false when it cannot be written.
    bool putStorageFile(const QString& relativePath, const QByteArray& content);
    QByteArray secret() const { return m_secret; }
    QString errorString() const { return m_error; }

    // POST "/control" with these switches ("refuseTokens", "urlLifetime",
    // "bodyCode", "redirectTo", "resetCounters"); answers the server's state
    // with its counters ("materialRequests", "fileRequests"). Empty on failure.
    QJsonObject control(const QJsonObject& switches = {});

    // Adds the build-time certificate to the default TLS configuration of
    // this process, so every new connection trusts the stand-in.
    static bool trustCertificate();
    static QString certificatePath();
    static QString programPath();

private:
    bool writeCatalog();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    QList<QJsonObject> m_entries;
    QByteArray m_secret;
    QByteArray m_output;
    QString m_error;
    quint16 m_firstPort = 0;
    quint16 m_secondPort = 0;
};

}  // namespace tessara::test
