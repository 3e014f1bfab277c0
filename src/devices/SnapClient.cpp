#include "devices/SnapClient.h"

#include "app/utils/SaveFileCommit.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QNetworkProxy>
#include <QPointer>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

SnapClient::SnapClient(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnapClient::onTimeout);
}

SnapClient::~SnapClient()
{
    dropSocket();
    QList<QFuture<void>> tasks;
    {
        QMutexLocker locker(&m_taskMutex);
        tasks.swap(m_saveTasks);
    }
    // A save task reports to this object, so none may outlive it; what it
    // posts is discarded with the object.
    for (QFuture<void>& task : tasks)
        task.waitForFinished();
}

void SnapClient::setSnapUrl(const QString& url)
{
    m_url = url;
    const QUrl parsed(url, QUrl::TolerantMode);
    m_host = parsed.host(QUrl::FullyDecoded);
    m_port = parsed.port(80);
    m_path = parsed.path(QUrl::FullyDecoded);
    if (m_path.isEmpty())
        m_path = QStringLiteral("/");
}

void SnapClient::requestSnapshot(const QString& savePath)
{
    m_savePath = savePath;
    if (m_url.isEmpty()) {
        emit snapFailed(QStringLiteral("Snap URL is not set"), Failure::Camera);
        return;
    }
    dropSocket();
    m_buffer.clear();
    m_headersParsed = false;
    m_status = 0;
    m_contentLength = -1;
    m_bodyOffset = -1;

    m_socket = new QTcpSocket(this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::connected, this, &SnapClient::writeRequest);
    connect(m_socket, &QTcpSocket::readyRead, this, &SnapClient::readReply);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &SnapClient::onSocketError);
    m_timer->start(m_timeoutMs);
    m_socket->connectToHost(m_host, quint16(m_port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void SnapClient::writeRequest()
{
    if (!m_socket)
        return;
    const QByteArray request = "GET " + m_path.toUtf8() + " HTTP/1.1\r\n" + "Host: " + m_host.toUtf8() + "\r\n" +
        "Connection: close\r\n" + "\r\n";
    m_socket->write(request);
}

void SnapClient::readReply()
{
    if (!m_socket)
        return;
    m_buffer += m_socket->readAll();
    if (!m_headersParsed) {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        m_headersParsed = true;
        m_bodyOffset = int(end + 4);
        const QList<QByteArray> lines = m_buffer.left(m_bodyOffset).split('\n');
        // "HTTP/1.1 200 OK": the code is the second word; 0 when unreadable.
        m_status = lines.value(0).trimmed().split(' ').value(1).toInt();
        for (const QByteArray& raw : lines) {
            const QByteArray line = raw.trimmed().toLower();
            if (line.startsWith("content-length:")) {
                m_contentLength = line.mid(15).trimmed().toInt();
                break;
            }
        }
    }
    if (m_contentLength > 0 && m_buffer.size() - m_bodyOffset >= m_contentLength)
        finishReply();
}

void SnapClient::finishReply()
{
    const QByteArray body = m_buffer.mid(m_bodyOffset, m_contentLength);
    const QString savePath = m_savePath;
    const int status = m_status;
    dropSocket();
    QMutexLocker locker(&m_taskMutex);
    m_saveTasks.append(QtConcurrent::run(&SnapClient::save, this, status, body, savePath));
}

void SnapClient::save(SnapClient* client, int status, const QByteArray& body, const QString& savePath)
{
    // Queued on the client: emitted on its thread, dropped with the client.
    auto post = [client](auto emitOne) {
        QMetaObject::invokeMethod(client, [client, emitOne] { emitOne(client); }, Qt::QueuedConnection);
    };
    auto fail = [&](const QString& message, Failure failure) {
        post([message, failure](SnapClient* to) { emit to->snapFailed(message, failure); });
    };

    // The camera reports its own failures as a JSON object.
    const QJsonDocument json = QJsonDocument::fromJson(body);
    if (json.isObject() && json.object().contains(QStringLiteral("success")) &&
        !json.object().value(QStringLiteral("success")).toBool(false)) {
        fail(json.object().value(QStringLiteral("message")).toString(), Failure::Camera);
        return;
    }
    // An error page or anything but a JPEG is no capture.
    if (status < 200 || status > 299) {
        fail(tr("Snapshot failed (HTTP %1)").arg(status), Failure::Camera);
        return;
    }
    if (!body.startsWith("\xFF\xD8")) {
        fail(tr("The camera did not send a JPEG image"), Failure::Camera);
        return;
    }

    const QString folder = QFileInfo(savePath).absolutePath();
    QDir().mkpath(folder);
    // Written beside the target and renamed into place, so a failed or short
    // write (a full disk, also for a still that fits the file's buffer)
    // never leaves a file that looks like a capture.
    QSaveFile file(savePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !commitSaveFile(file, body.size())) {
        file.cancelWriting();
        fail(tr("Failed to save image"), Failure::Storage);
        return;
    }
    post([savePath](SnapClient* to) { emit to->snapSuccess(savePath); });
}

void SnapClient::onSocketError()
{
    if (!m_socket)
        return;
    const QString message = m_socket->errorString();
    dropSocket();
    emit snapFailed(message, Failure::Camera);
}

void SnapClient::onTimeout()
{
    if (!m_socket)
        return;
    dropSocket();
    emit snapFailed(tr("Snapshot timed out"), Failure::Camera);
}

void SnapClient::dropSocket()
{
    m_timer->stop();
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}
