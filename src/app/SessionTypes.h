#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

// The signed-in user.
struct UserAccount
{
    QString account;
    QString email;
    QString firstName;
    QString lastName;
    QString role;
    bool isAdmin = false;
    qint32 uid = 0;

    // isAdmin holds exactly when the role is "admin" (case-sensitive).
    void setRole(const QString& newRole)
    {
        role = newRole;
        isAdmin = newRole == QLatin1String("admin");
    }
};

// The newest program version known from the remote version file.
struct VersionInfo
{
    QString version;
    QString buildTime;
    bool isSync = false;
    QString path;
    QStringList zhCNchanges;
    QStringList enUSchanges;
};

// The role of this PC in the clinic.
enum class ComputerRole {
    ServerComputer = 0,
    ClientComputer = 1,
};

// "server" gives the server computer, every other text the client computer.
inline ComputerRole computerRoleFromText(const QString& text)
{
    return text == QLatin1String("server") ? ComputerRole::ServerComputer : ComputerRole::ClientComputer;
}

inline QString computerRoleText(ComputerRole role)
{
    return role == ComputerRole::ServerComputer ? QStringLiteral("server") : QStringLiteral("client");
}

Q_DECLARE_METATYPE(UserAccount)
Q_DECLARE_METATYPE(VersionInfo)
Q_DECLARE_METATYPE(ComputerRole)
