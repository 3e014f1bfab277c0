#include "quor_server/ServerApplication.h"
#include "quor_server/ServerConfig.h"

#include <QCoreApplication>
#include <QTextStream>

// QuorServer: the local server of the clinic. Exit codes: 0 after a normal
// stop, 1 when the server cannot start, 2 for a bad command line or
// configuration.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QuorServer"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    QTextStream out(stdout);
    QTextStream err(stderr);

    quorserver::ServerConfig config;
    QString message;
    switch (quorserver::ServerConfig::load(QCoreApplication::applicationDirPath(), app.arguments().mid(1), &config,
                                           &message)) {
    case quorserver::ServerConfig::LoadResult::Help:
        out << message;
        return 0;
    case quorserver::ServerConfig::LoadResult::Error:
        err << message << Qt::endl;
        return 2;
    case quorserver::ServerConfig::LoadResult::Ok:
        break;
    }

    quorserver::ServerApplication server(config);
    QString error;
    if (!server.start(&error)) {
        err << "QuorServer cannot start: " << error << Qt::endl;
        return 1;
    }
    // The line that tells a starter which port was taken (with port 0).
    out << "QuorServer listening on http://" << config.host.toString() << ':' << server.port() << '/' << Qt::endl;
    out << "QuorServer database " << config.databasePath << Qt::endl;
    return app.exec();
}
