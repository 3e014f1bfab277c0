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

    // True when this process is now the one that listens.
    bool tryBecomePrimary();
    // Connects to the primary and writes the text; silent when nobody answers.
    void sendToPrimary(const QString& text);
    void release();

    bool isListening() const { return m_listening; }

    // The name of this account's instance (a socket path private to it).
    static QString defaultServerName();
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
