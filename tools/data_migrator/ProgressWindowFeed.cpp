#include "data_migrator/ProgressWindowFeed.h"

#include "data_migrator/MigrationProgressWindow.h"

#include <QSocketNotifier>

namespace migrator {

QByteArray windowShowMessage()
{
    return QByteArrayLiteral("show");
}

QByteArray windowProgressMessage(qint64 copiedBytes, qint64 totalBytes)
{
    return QByteArrayLiteral("progress ") + QByteArray::number(copiedBytes) + ' ' + QByteArray::number(totalBytes);
}

ProgressWindowFeed::ProgressWindowFeed(platform::MessageChannel channel, QObject* parent)
    : QObject(parent)
    , m_channel(std::move(channel))
{
    if (!m_channel.isOpen()) {
        m_ended = true;
        return;
    }
    m_notifier = new QSocketNotifier(m_channel.descriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ProgressWindowFeed::receiveAll);
}

ProgressWindowFeed::~ProgressWindowFeed()
{
    delete m_window.data();
}

void ProgressWindowFeed::receiveAll()
{
    for (;;) {
        QByteArray message;
        switch (m_channel.receive(&message)) {
        case platform::MessageChannel::Received::Message:
            handle(message);
            continue;
        case platform::MessageChannel::Received::Nothing:
            return;
        case platform::MessageChannel::Received::Ended:
            m_notifier->setEnabled(false);
            m_channel.close();
            if (m_window) {
                m_window->setMigrationRunning(false);
                m_window->close();
            }
            m_ended = true;
            emit ended();
            return;
        }
    }
}

void ProgressWindowFeed::showWindow()
{
    if (m_window || m_ended)
        return;
    m_window = new MigrationProgressWindow;
    m_window->setMigrationRunning(true);
    m_window->show();
}

void ProgressWindowFeed::handle(const QByteArray& message)
{
    if (message == windowShowMessage()) {
        showWindow();
        return;
    }
    const QList<QByteArray> fields = message.split(' ');
    if (fields.size() != 3 || fields.at(0) != "progress" || !m_window)
        return;
    bool copiedOk = false;
    bool totalOk = false;
    const qint64 copied = fields.at(1).toLongLong(&copiedOk);
    const qint64 total = fields.at(2).toLongLong(&totalOk);
    if (copiedOk && totalOk)
        m_window->updateProgress(copied, total, QString());
}

}  // namespace migrator
