#include "modules/update/NimbrelUpgrader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace {

Q_LOGGING_CATEGORY(lcUpgrader, "tessara.update.firmware")

const QString kBadAnswer = QStringLiteral("服务器返回错误响应");

QByteArray queryValue(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

// A name that can stand in the quoted filename of the part header.
bool isSafePartFileName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// The head of an answer: the status code of its status line and the
// announced body length (-1 when none). False for a head that is not HTTP.
bool parseHead(const QByteArray& head, int* status, qint64* contentLength)
{
    const QList<QByteArray> lines = head.split('\n');
    const QByteArray statusLine = lines.value(0).trimmed();
    const QList<QByteArray> words = statusLine.split(' ');
    if (words.size() < 2 || (words.at(0) != "HTTP/1.1" && words.at(0) != "HTTP/1.0"))
        return false;
    bool ok = false;
    *status = words.at(1).toInt(&ok);
    if (!ok || words.at(1).size() != 3)
        return false;
    *contentLength = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        if (line.left(colon).trimmed().toLower() == "content-length") {
            const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
            if (!ok || length < 0)
                return false;
            *contentLength = length;
        }
    }
    return true;
}

}  // namespace

NimbrelUpgrader::NimbrelUpgrader(QObject* parent)
    : QObject(parent), m_socket(new QTcpSocket(this)), m_progressTimer(new QTimer(this)), m_connectTimer(new QTimer(this))
{
    m_progressTimer->setInterval(100);
    m_connectTimer->setSingleShot(true);
    m_connectTimer->setInterval(kConnectTimeoutMs);
    connect(m_socket, &QTcpSocket::connected, this, &NimbrelUpgrader::onSocketConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &NimbrelUpgrader::onSocketDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &NimbrelUpgrader::onSocketError);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &NimbrelUpgrader::onDataWritten);
    connect(m_socket, &QTcpSocket::readyRead, this, &NimbrelUpgrader::onDataReceived);
    connect(m_progressTimer, &QTimer::timeout, this, &NimbrelUpgrader::onProgressTimer);
    connect(m_connectTimer, &QTimer::timeout, this, &NimbrelUpgrader::onConnectionTimeout);
}

NimbrelUpgrader::~NimbrelUpgrader()
{
    m_active = false;
    m_socket->disconnect(this);
    reset();
}

void NimbrelUpgrader::setDeviceAddress(const QString& address)
{
    m_deviceAddress = address.trimmed();
    m_host = m_deviceAddress;
    m_port = kDefaultPort;
    const qsizetype colon = m_deviceAddress.lastIndexOf(QLatin1Char(':'));
    // One colon only: "host:port" (an IPv6 literal has several).
    if (colon > 0 && m_deviceAddress.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const int port = m_deviceAddress.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port <= 65535) {
            m_host = m_deviceAddress.left(colon);
            m_port = port;
        }
    }
}

void NimbrelUpgrader::setConnectTimeout(int milliseconds)
{
    m_connectTimer->setInterval(milliseconds);
}

void NimbrelUpgrader::reset()
{
    m_progressTimer->stop();
    m_connectTimer->stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    if (m_file) {
        m_file->close();
        m_file->deleteLater();
        m_file = nullptr;
    }
    m_confirmed = 0;
    m_offset = 0;
    m_total = 0;
    m_request.clear();
    m_answer.clear();
}

void NimbrelUpgrader::fail(int code, const QString& message)
{
    qCWarning(lcUpgrader) << "FirmwareUpgradeUploader::pushFirmwareUpgradeInfo:" << message;
    m_active = false;
    emit pushFailed(code, message);
}

void NimbrelUpgrader::pushFirmwareUpgradeInfo(const QString& filePath, const QString& model,
                                              const QString& softVersion)
{
    m_active = false;
    reset();
    if (m_host.isEmpty()) {
        fail(-1, QStringLiteral("设备IP地址未设置"));
        return;
    }
    m_filePath = filePath;
    m_model = model;
    m_softVersion = softVersion;
    if (!QFileInfo::exists(filePath)) {
        fail(-1, QStringLiteral("固件文件不存在: %1").arg(filePath));
        return;
    }
    m_file = new QFile(filePath, this);
    if (!m_file->open(QIODevice::ReadOnly)) {
        const QString error = m_file->errorString();
        delete m_file;
        m_file = nullptr;
        fail(-1, QStringLiteral("无法打开固件文件: %1").arg(error));
        return;
    }
    if (m_file->size() <= 0) {
        fail(-1, QStringLiteral("固件文件为空"));
        return;
    }
    const QString fileName = QFileInfo(filePath).fileName();
    if (!isSafePartFileName(fileName)) {
        fail(-1, QStringLiteral("固件文件名无效: %1").arg(fileName));
        return;
    }
    const QByteArray content = m_file->readAll();
    if (content.size() != m_file->size()) {
        fail(-1, QStringLiteral("无法打开固件文件: %1").arg(m_file->errorString()));
        return;
    }
    qCInfo(lcUpgrader) << "=== Socket模式固件上传 ===";
    qCInfo(lcUpgrader) << "设备IP:" << m_host << "端口:" << m_port;
    qCInfo(lcUpgrader) << "文件:" << fileName << "大小:" << content.size() << "字节";
    qCInfo(lcUpgrader) << "模型:" << model << "版本:" << softVersion;
    qCInfo(lcUpgrader) << "使用系统默认路由连接";
    m_active = true;
    startConnection(content);
}

QByteArray NimbrelUpgrader::buildRequest(const QByteArray& content, const QString& fileName,
                                         const QString& boundary) const
{
    QByteArray body;
    body += "--" + boundary.toUtf8() + "\r\n";
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName.toUtf8() + "\"\r\n";
    body += "Content-Type: application/octet-stream\r\n\r\n";
    body += content;
    body += "\r\n";
    body += "--" + boundary.toUtf8() + "--\r\n";

    QByteArray request;
    request += "POST /cgi-bin/camnet/checkupgradepktinfo.cgi?-model=" + queryValue(m_model) +
               "&-softversion=" + queryValue(m_softVersion) + "&-pktlen=" + QByteArray::number(content.size()) +
               " HTTP/1.1\r\n";
    request += "Host: " + m_host.toUtf8() + "\r\n";
    request += "User-Agent: Tessara-SocketUploader/1.0\r\n";
    request += "Accept: */*\r\n";
    request += "Connection: close\r\n";
    request += "Content-Type: multipart/form-data; boundary=" + boundary.toUtf8() + "\r\n";
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    qCInfo(lcUpgrader) << "HTTP请求构建完成，总大小:" << request.size();
    qCInfo(lcUpgrader) << "Multipart数据构建完成，文件大小:" << content.size();
    request += body;
    return request;
}

void NimbrelUpgrader::startConnection(const QByteArray& content)
{
    const QString boundary =
        QStringLiteral("----WebKitFormBoundary%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    m_request = buildRequest(content, QFileInfo(m_filePath).fileName(), boundary);
    m_total = m_request.size();
    m_confirmed = 0;
    m_offset = 0;
    qCInfo(lcUpgrader) << "构建HTTP请求完成，总大小:" << m_total << "字节";
    m_socket->setProxy(QNetworkProxy::NoProxy);
    qCInfo(lcUpgrader) << "已禁用网络代理，使用直连模式";
    qCInfo(lcUpgrader) << "连接到设备:" << m_host << ":" << m_port;
    m_connectTimer->start();
    qCInfo(lcUpgrader) << "启动连接超时定时器，超时时间:" << m_connectTimer->interval() / 1000 << "秒";
    m_socket->connectToHost(m_host, quint16(m_port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

bool NimbrelUpgrader::writeNextChunk()
{
    if (m_offset >= m_total)
        return true;
    const qint64 size = qMin<qint64>(kChunkBytes, m_total - m_offset);
    const qint64 written = m_socket->write(m_request.constData() + m_offset, size);
    if (written < 0) {
        qCWarning(lcUpgrader) << "写入数据失败:" << m_socket->errorString();
        const int code = int(m_socket->error());
        const QString message = m_socket->errorString();
        reset();
        fail(code, message);
        return false;
    }
    m_offset += written;
    return true;
}

void NimbrelUpgrader::onSocketConnected()
{
    qCInfo(lcUpgrader) << "Socket连接成功，开始发送HTTP请求";
    m_connectTimer->stop();
    if (!writeNextChunk())
        return;
    qCInfo(lcUpgrader) << "开始发送数据，首次写入:" << m_offset << "字节";
    m_progressTimer->start();
}

void NimbrelUpgrader::onDataWritten(qint64 bytes)
{
    m_confirmed += bytes;
    if (m_offset < m_total && !writeNextChunk())
        return;
    if (m_total > 0 && m_confirmed >= m_total) {
        qCInfo(lcUpgrader) << "所有数据发送完成:" << m_confirmed << "/" << m_total << "字节";
        m_progressTimer->stop();
    }
}

void NimbrelUpgrader::onProgressTimer()
{
    if (m_total > 0)
        emit uploadProgress(m_confirmed, m_total);
}

void NimbrelUpgrader::onDataReceived()
{
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    qCInfo(lcUpgrader) << "收到服务器响应:" << bytes.size() << "字节";
    m_answer += bytes;
    judgeAnswer(false);
}

void NimbrelUpgrader::judgeAnswer(bool connectionEnded)
{
    if (!m_active)
        return;
    const qsizetype headEnd = m_answer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        // The head is not complete yet; a connection that ended with it
        // incomplete gave no answer.
        if (connectionEnded) {
            qCWarning(lcUpgrader) << kBadAnswer;
            finish();
            fail(-1, kBadAnswer);
        }
        return;
    }
    int status = 0;
    qint64 contentLength = -1;
    if (!parseHead(m_answer.left(headEnd), &status, &contentLength) || status != 200) {
        qCWarning(lcUpgrader) << kBadAnswer << "status" << status;
        finish();
        fail(-1, kBadAnswer);
        return;
    }
    const QByteArray body = m_answer.mid(headEnd + 4);
    if (contentLength >= 0 && body.size() < contentLength && !connectionEnded)
        return;  // more body to come
    if (contentLength < 0 && !connectionEnded)
        return;  // the body ends with the connection
    const QByteArray document = contentLength >= 0 ? body.left(contentLength) : body;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    if ((contentLength >= 0 && body.size() < contentLength) || error.error != QJsonParseError::NoError ||
        !json.isObject()) {
        qCWarning(lcUpgrader) << kBadAnswer << "body is not a JSON object";
        finish();
        fail(-1, kBadAnswer);
        return;
    }
    qCInfo(lcUpgrader) << "固件上传成功！";
    finish();
    emit pushSuccess(json);
}

void NimbrelUpgrader::finish()
{
    // Ending the connection may report its end at once; the answer is
    // judged by then.
    m_active = false;
    m_progressTimer->stop();
    m_connectTimer->stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->disconnectFromHost();
}

void NimbrelUpgrader::onSocketDisconnected()
{
    qCInfo(lcUpgrader) << "Socket连接断开";
    m_progressTimer->stop();
    if (m_socket->bytesAvailable() > 0)
        m_answer += m_socket->readAll();
    judgeAnswer(true);
}

void NimbrelUpgrader::onSocketError(QAbstractSocket::SocketError error)
{
    qCWarning(lcUpgrader) << "Socket错误:" << error << m_socket->errorString();
    m_progressTimer->stop();
    m_connectTimer->stop();
    if (!m_active)
        return;
    if (error == QAbstractSocket::RemoteHostClosedError && m_confirmed >= m_total) {
        // The camera answered and closed: judge what it sent.
        if (m_socket->bytesAvailable() > 0)
            m_answer += m_socket->readAll();
        judgeAnswer(true);
        return;
    }
    const int code = int(error);
    const QString message = m_socket->errorString();
    fail(code, message);
}

void NimbrelUpgrader::onConnectionTimeout()
{
    qCWarning(lcUpgrader) << "连接超时: 5秒内未能建立连接到" << m_host << ":" << m_port;
    m_socket->abort();
    m_progressTimer->stop();
    fail(-1, QStringLiteral("连接超时: 5秒内未能建立连接到设备 %1:%2").arg(m_host).arg(m_port));
}
