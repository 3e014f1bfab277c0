#pragma once

#include "network/LocalServerManager.h"
#include "platform/InstallRegistry.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tessara::test {

// The test program's own folder as the client sees it on a "server" PC: its
// "server" subfolder gets a copy of a program (the real QuorServer, or the
// scripting fixture) and the configuration "configs/app.yaml" that points
// the server at a free loopback port, and the health URL follows that port.
// The installation store is a pair of temporary files. Whatever runs from
// the program folder or the temporary folders when the sandbox ends is
// stopped, killed if need be, and the options and store are restored.
class LocalServerSandbox
{
public:
    // port: the server's port; 0 takes a free one.
    explicit LocalServerSandbox(quint16 port = 0);
    ~LocalServerSandbox();
    LocalServerSandbox(const LocalServerSandbox&) = delete;
    LocalServerSandbox& operator=(const LocalServerSandbox&) = delete;

    bool isValid() const { return m_dir.isValid(); }

    // A copy of the built QuorServer, or of the fixture, as the server program.
    bool installStandIn();
    bool installFixture();
    // The configuration of the server folder, with the port of the sandbox
    // and serverPathLine as the line of "server.path".
    bool writeConfig(const QString& serverPathLine = QStringLiteral("  path: \"\""));

    quint16 port() const { return m_port; }
    QString tempFolder() const { return m_dir.path(); }
    // A storage root inside the temporary folder (not created).
    QString storageRoot() const { return m_dir.path() + QStringLiteral("/QuorDatabase"); }
    QString runKeyFile() const { return m_dir.path() + QStringLiteral("/registry.ini"); }
    QString installationFile() const { return m_dir.path() + QStringLiteral("/installation.ini"); }
    QString adminPassword() const { return m_adminPassword; }

    // Signs in as the first administrator of the running stand-in and
    // returns the access token, or an empty text.
    QString signIn() const { return signIn(m_adminPassword); }
    QString signIn(const QString& password) const;

    // Stops every process whose program lies in the program folder or the
    // temporary folders, without grace.
    void killStragglers() const;

    // Copies a program to a path of the caller's choice (made executable).
    static bool copyProgram(const QString& source, const QString& target);
    static QString standInProgram();
    static QString fixtureProgram();
    static quint16 freePort();

private:
    QTemporaryDir m_dir;
    platform::IniInstallRegistry m_registry;
    LocalServerOptions m_savedOptions;
    QString m_adminPassword;
    quint16 m_port = 0;
};

}  // namespace tessara::test
