// Extra trusted certificates named by the program setting
// "network/extraCaCertificates": before they are installed an HTTPS server
// signed by them is refused; afterwards it is reached. Unreadable entries
// are reported and the readable ones still count.
#include "support/CloudServerProcess.h"
#include "support/TestMain.h"

#include "app/AppSettings.h"
#include "network/ExtraCaCertificates.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using tessara::test::CloudServerProcess;

namespace {

// GET <origin>/control over a fresh access manager; the network error.
QNetworkReply::NetworkError fetch(const QString& origin)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(origin + QStringLiteral("/control"))));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(10000))
        return QNetworkReply::TimeoutError;
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    return error;
}

void setProgramValue(const QString& key, const QVariant& value)
{
    QSettings settings(AppSettings::instance().programSettingsFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

}  // namespace

class ExtraCaCertificatesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QFile::remove(AppSettings::instance().programSettingsFilePath()); }

    void namedCertificateIsTrustedOnlyOnceInstalled()
    {
        CloudServerProcess cloud;
        QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));

        // Without the setting nothing is added and the stand-in's
        // self-signed certificate is refused.
        QStringList problems;
        QCOMPARE(ExtraCaCertificates::install(&problems), 0);
        QVERIFY(problems.isEmpty());
        QCOMPARE(fetch(cloud.origin()), QNetworkReply::SslHandshakeFailedError);

        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.pem"));
        const QString notPem = dir.filePath(QStringLiteral("not.pem"));
        QFile bad(notPem);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a certificate\n");
        bad.close();
        setProgramValue(QStringLiteral("network/extraCaCertificates"),
                        QStringList{missing, CloudServerProcess::certificatePath(), notPem});

        QCOMPARE(ExtraCaCertificates::install(&problems), 1);
        QCOMPARE(problems.size(), 2);
        QVERIFY(problems.at(0).contains(missing));
        QVERIFY(problems.at(1).contains(notPem));
        QCOMPARE(fetch(cloud.origin()), QNetworkReply::NoError);
    }

    void singleEntryIsReadAsAFile()
    {
        setProgramValue(QStringLiteral("network/extraCaCertificates"), CloudServerProcess::certificatePath());
        QStringList problems;
        QCOMPARE(ExtraCaCertificates::install(&problems), 1);
        QVERIFY(problems.isEmpty());
    }
};

TESSARA_TEST_MAIN(ExtraCaCertificatesTest)
#include "test_extra_ca_certificates.moc"
