// CloudServer: the cloud content service stand-in for tests and demos.
//
//     CloudServer --folder <dir> --cert <cert.pem> --key <key.pem>
//                 [--port N] [--second-port N]
//
// The shared token secret comes from the environment variable
// CLOUDSERVER_EDU_SECRET (never from the command line, which other users of
// the machine can read). It listens on 127.0.0.1 only; the first line on
// standard output names both ports: "CloudServer listening on <p1> <p2>".

#include "cloud_server/CloudServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("catalog folder"), QStringLiteral("dir"));
    const QCommandLineOption cert(QStringLiteral("cert"), QStringLiteral("certificate (PEM)"), QStringLiteral("file"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("private key (PEM)"), QStringLiteral("file"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("first port"), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption second(QStringLiteral("second-port"), QStringLiteral("second port"), QStringLiteral("n"),
                                    QStringLiteral("0"));
    parser.addOptions({folder, cert, key, port, second});
    parser.process(app);

    const QByteArray secret = qgetenv("CLOUDSERVER_EDU_SECRET");
    if (!parser.isSet(folder) || !parser.isSet(cert) || !parser.isSet(key) || secret.isEmpty()) {
        std::fprintf(stderr, "CloudServer: --folder, --cert, --key and CLOUDSERVER_EDU_SECRET are required\n");
        return 2;
    }
    QFile certFile(parser.value(cert));
    QFile keyFile(parser.value(key));
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "CloudServer: cannot read the certificate or the key\n");
        return 1;
    }
    const QSslCertificate certificate(certFile.readAll(), QSsl::Pem);
    const QSslKey privateKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    if (certificate.isNull() || privateKey.isNull()) {
        std::fprintf(stderr, "CloudServer: the certificate or the key does not parse\n");
        return 1;
    }

    CloudServer server(parser.value(folder), secret);
    server.sslSetup(certificate, privateKey);
    const quint16 first = server.listen(QHostAddress::LocalHost, quint16(parser.value(port).toUInt()));
    const quint16 secondPort = first ? server.listen(QHostAddress::LocalHost, quint16(parser.value(second).toUInt())) : 0;
    if (!first || !secondPort) {
        std::fprintf(stderr, "CloudServer: cannot listen\n");
        return 1;
    }
    server.setPorts(first, secondPort);
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::printf("CloudServer listening on %u %u\n", unsigned(first), unsigned(secondPort));
    std::fflush(stdout);
    return app.exec();
}
