#include "ExtraCaCertificates.h"

#include "app/AppSettings.h"

#include <QDebug>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace ExtraCaCertificates {

int installFiles(const QStringList& files, QStringList* problems)
{
    QList<QSslCertificate> added;
    for (const QString& raw : files) {
        const QString path = raw.trimmed();
        if (path.isEmpty())
            continue;
        QFile file(path);
        QList<QSslCertificate> certificates;
        if (file.open(QIODevice::ReadOnly))
            certificates = QSslCertificate::fromDevice(&file, QSsl::Pem);
        if (certificates.isEmpty()) {
            const QString problem = QStringLiteral("no certificate could be read from %1").arg(path);
            qWarning().noquote() << "ExtraCaCertificates:" << problem;
            if (problems)
                problems->append(problem);
            continue;
        }
        added += certificates;
    }
    if (added.isEmpty())
        return 0;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(added);
    QSslConfiguration::setDefaultConfiguration(configuration);
    qInfo().noquote() << "ExtraCaCertificates: trusting" << added.size() << "extra certificate(s)";
    return int(added.size());
}

int install(QStringList* problems)
{
    const QVariant value =
        AppSettings::instance().programValue(QStringLiteral("network/extraCaCertificates"), QStringList());
    // QSettings gives a single entry as a text, several as a list.
    const QStringList files =
        value.typeId() == QMetaType::QStringList ? value.toStringList() : QStringList{value.toString()};
    return installFiles(files, problems);
}

} // namespace ExtraCaCertificates
