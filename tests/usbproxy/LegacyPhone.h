#pragma once

// A phone app as the proxy sees it: one TCP connection to 127.0.0.1 that
// sends legacy request frames and reads response frames. Frames are built
// and read here byte by byte, independently of the proxy's own codec, so a
// fault in the codec cannot hide itself.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

namespace tessara::test {

struct PhoneFrame
{
    quint32 streamId = 0;
    QJsonObject meta;
    QByteArray body;

    int status() const { return meta.value(QStringLiteral("statusCode")).toInt(); }
    bool hasMore() const { return meta.value(QStringLiteral("hasMore")).toBool(); }
    QString type() const { return meta.value(QStringLiteral("type")).toString(); }
    QString text(const QString& key) const { return meta.value(key).toString(); }
    QString header(const QString& name) const
    {
        return meta.value(QStringLiteral("headers")).toObject().value(name).toString();
    }
    bool isHeartbeat() const { return header(QStringLiteral("X-Heartbeat")) == QLatin1String("ping"); }
};

inline void appendU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    out.append(bytes, 4);
}

// One frame of the shared layout around a meta and a body.
inline QByteArray frameBytes(quint32 streamId, const QByteArray& meta, const QByteArray& body)
{
    QByteArray out;
    appendU32(out, quint32(8 + meta.size() + body.size()));
    appendU32(out, streamId);
    appendU32(out, quint32(meta.size()));
    return out + meta + body;
}

inline QByteArray requestFrame(quint32 id, const QString& method, const QString& url,
                               const QMap<QString, QString>& headers = {}, const QByteArray& body = {},
                               const QJsonObject& extra = {})
{
    QJsonObject meta = extra;
    meta.insert(QStringLiteral("type"), QStringLiteral("request"));
    meta.insert(QStringLiteral("method"), method);
    meta.insert(QStringLiteral("url"), url);
    QJsonObject headerObject;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        headerObject.insert(it.key(), it.value());
    meta.insert(QStringLiteral("headers"), headerObject);
    return frameBytes(id, QJsonDocument(meta).toJson(QJsonDocument::Compact), body);
}

// A framed protocol message from the phone: compact meta with its type.
inline QByteArray framedMessage(const QString& type, quint32 streamId, QJsonObject meta = {},
                                const QByteArray& body = {})
{
    meta.insert(QStringLiteral("type"), type);
    return frameBytes(streamId, QJsonDocument(meta).toJson(QJsonDocument::Compact), body);
}

class LegacyPhone
{
public:
    bool connectTo(quint16 port)
    {
        m_socket.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), port);
        return m_socket.waitForConnected(5000);
    }
    QTcpSocket& socket() { return m_socket; }

    void send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    // Reads what has arrived into frames; heartbeats are kept apart.
    void poll()
    {
        m_buffer += m_socket.readAll();
        while (m_buffer.size() >= 12) {
            const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
            if (m_buffer.size() < qint64(length) + 4)
                return;
            PhoneFrame frame;
            frame.streamId = qFromBigEndian<quint32>(m_buffer.constData() + 4);
            const quint32 metaLength = qFromBigEndian<quint32>(m_buffer.constData() + 8);
            frame.meta = QJsonDocument::fromJson(m_buffer.mid(12, metaLength)).object();
            frame.body = m_buffer.mid(12 + metaLength, length - 8 - metaLength);
            m_buffer.remove(0, length + 4);
            if (frame.isHeartbeat())
                m_heartbeats.append(frame);
            else
                m_frames.append(frame);
        }
    }

    // Waits for the frames of one whole answer (up to the part without
    // "hasMore") of stream `id`; empty on time-out.
    QList<PhoneFrame> answer(quint32 id, int timeoutMs = 15000)
    {
        QList<PhoneFrame> parts;
        const bool done = QTest::qWaitFor(
            [&] {
                poll();
                for (qsizetype i = 0; i < m_frames.size();) {
                    if (m_frames.at(i).streamId != id) {
                        ++i;
                        continue;
                    }
                    parts.append(m_frames.takeAt(i));
                    if (!parts.last().hasMore())
                        return true;
                }
                return false;
            },
            timeoutMs);
        return done ? parts : QList<PhoneFrame>();
    }

    // The body of a whole answer put together.
    static QByteArray bodyOf(const QList<PhoneFrame>& parts)
    {
        QByteArray body;
        for (const PhoneFrame& part : parts)
            body += part.body;
        return body;
    }

    // The next frame that is no heartbeat; an empty frame on time-out.
    PhoneFrame next(int timeoutMs = 10000)
    {
        PhoneFrame frame;
        (void)QTest::qWaitFor(
            [&] {
                poll();
                if (m_frames.isEmpty())
                    return false;
                frame = m_frames.takeFirst();
                return true;
            },
            timeoutMs);
        return frame;
    }

    QList<PhoneFrame>& frames() { return m_frames; }
    QList<PhoneFrame>& heartbeats() { return m_heartbeats; }
    bool waitForHeartbeat(int timeoutMs = 5000)
    {
        return QTest::qWaitFor(
            [&] {
                poll();
                return !m_heartbeats.isEmpty();
            },
            timeoutMs);
    }
    bool waitForDisconnect(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
    QList<PhoneFrame> m_frames;
    QList<PhoneFrame> m_heartbeats;
};

}  // namespace tessara::test
