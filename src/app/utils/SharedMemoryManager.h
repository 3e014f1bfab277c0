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

    // True when this process is now the one that listens, or when there is
    // no name private to the account (it then runs unguarded: isListening()
    // is false).
    bool tryBecomePrimary();
    // Connects to the primary and writes the text; silent when nobody answers.
    void sendToPrimary(const QString& text);
    void release();

    bool isListening() const { return m_listening; }

    // The name of this account's instance (a socket path private to it):
    // in the session's runtime folder, else in privateFolder(); empty when
    // neither can be kept private.
    static QString defaultServerName();
    // The account's own folder for the name when the session has no
    // runtime folder.
    static QString privateFolder();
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
