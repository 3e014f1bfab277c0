#pragma once

#include <QLocalServer>
#include <QObject>

class QLocalSocket;

namespace utils {

// Keeps one instance of the program per account. The first instance listens
// on a local socket of the account; a later one sends it a message
// ("activate") and ends.
class SharedMemoryManager : public QObject
{
    Q_OBJECT
public:
    static SharedMemoryManager& instance();

    // False only when a first instance answers on the name. True when this
    // process now listens, and also when there is no name private to the
    // account or the name cannot be listened on (it then runs unguarded:
    // isListening() is false).
    bool tryBecomePrimary();
    // Connects to the primary and writes the text; silent when nobody answers.
    void sendToPrimary(const QString& text);
    void release();

    bool isListening() const { return m_listening; }

    // The name of this account's instance (a socket path private to it):
    // in the session's runtime folder, else in privateFolder(); where the
    // runtime folder's path is too long for a socket, in
    // shortPrivateFolder(). Empty when none can be kept private.
    static QString defaultServerName();
    // The account's own folder for the name when the session has no
    // runtime folder: in its data folder, or shortPrivateFolder() where
    // that makes too long a socket path.
    static QString privateFolder();
    // "tessara-<account number>" in the temporary folder (else in /tmp),
    // short enough for a socket path; empty when even that is too long.
    static QString shortPrivateFolder();
    // Tests run several "instances" in one process under their own names.
    void setServerName(const QString& name) { m_serverName = name; }
    QString serverName() const { return m_serverName; }

signals:
    void activationRequested();

private slots:
    void onNewConnection();
    void onSocketError();

private:
    SharedMemoryManager();
    ~SharedMemoryManager() override;

    void onMessage(QLocalSocket* socket);

    QLocalServer m_server;
    bool m_listening = false;
    QString m_serverName;
};

}  // namespace utils
