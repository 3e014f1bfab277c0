#pragma once

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tessara::test {

// Keeps the log messages of the test process, with their levels, while it
// lives (and still hands them to the handler before it). One at a time.
// Messages come from every thread of the process, so the list is guarded.
class LogCapture
{
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<QPair<QtMsgType, QString>> messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    QStringList lines() const
    {
        QStringList all;
        for (const auto& message : messages())
            all << message.second;
        return all;
    }
    // The messages at `type`, and those of them that contain `text`.
    QStringList at(QtMsgType type) const { return containing(type, QString()); }
    QStringList containing(QtMsgType type, const QString& text) const
    {
        QStringList found;
        for (const auto& [level, message] : messages()) {
            if (level == type && message.contains(text))
                found << message;
        }
        return found;
    }
    // Lines that start with the prefix, and the index of the first, or -1.
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const auto& message : messages())
            n += message.second.startsWith(prefix) ? 1 : 0;
        return n;
    }
    int indexOf(const QString& prefix) const
    {
        const auto all = messages();
        for (int i = 0; i < all.size(); ++i) {
            if (all.at(i).second.startsWith(prefix))
                return i;
        }
        return -1;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!s_current)
            return;
        {
            QMutexLocker lock(&s_current->m_mutex);
            s_current->m_messages.append({type, message});
        }
        if (s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline LogCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QList<QPair<QtMsgType, QString>> m_messages;
};

}  // namespace tessara::test
