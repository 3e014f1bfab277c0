/*
 * Plays a camera on two HTTP ports and an RTSP stream, with a line-based JSON control channel
 * beside them. A request passes through two steps: its head is logged in m_requests on arrival,
 * and once the body is in, a reboot in progress, a matching script or the built-in pages decide
 * the reply, in that order. The built-in pages and the control commands work on the same state
 * fields, so a change made through one shows in the other. An accepted firmware upload pauses the
 * stream and starts a timer, and endReboot then installs the new version and drops the connections
 * held meanwhile. start() must have succeeded before readyInfo() can report the ports in use.
 */
#include "CameraSimulator.h"

#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>

namespace {

// These names tag each exchange with the endpoint it came in on. They are also the values a script
// command may give as "server", so changing one changes the control protocol.
const QString SnapServer = QStringLiteral("snap");
const QString CgiServer = QStringLiteral("cgi");

// The route of a request: its path without the query, percent-decoded. The
// direction-device page joins its value with "&" straight after ".cgi", so
// that part counts as query too.
QPair<QString, QByteArray> splitTarget(const QByteArray& target)
{
    QByteArray path = target;
    QByteArray query;
    qsizetype cut = path.indexOf('?');
    const qsizetype amp = path.indexOf(".cgi&");
    // The cut falls on whichever separator comes first, so a ".cgi&" inside an ordinary query does
    // not move it. For "/a/b.cgi&-value=on", amp is 4 and cut becomes 8, the index of the "&",
    // which gives the route "/a/b.cgi" and the query "-value=on".
    if (amp >= 0 && (cut < 0 || amp + 4 < cut))
        cut = amp + 4;
    if (cut >= 0) {
        query = path.mid(cut + 1);
        path.truncate(cut);
    }
    // Decoding comes after the cut, so an encoded "%3F" in the path stays part of the route. The
    // query stays encoded here, because queryValue must split it on "&" and "=" before it decodes
    // a value.
    return {QUrl::fromPercentEncoding(path), query};
}

// Returns the decoded value of the first pair with this key, or an empty array. A key that is
// absent and a key with an empty value therefore look the same to the callers. Only the first "="
// of a pair separates, so a value may contain more of them.
QByteArray queryValue(const QByteArray& query, const QByteArray& key)
{
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // Keys are compared as they were sent, without decoding. A pair with no "=" or with
        // nothing before it is passed over.
        if (eq > 0 && pair.left(eq) == key)
            return QUrl::fromPercentEncoding(pair.mid(eq + 1)).toUtf8();
    }
    return {};
}

ReplyPlan textReply(int status, const QByteArray& body, const QByteArray& type = "text/plain")
{
    ReplyPlan plan;
    plan.status = status;
    plan.body = body;
    plan.headers.append({"Content-Type", type});
    return plan;
}

// Reads a byte field that a test can give as text or, for binary data, as base64. The base64 key
// wins when both are there. The present flag tells a field given as empty from one left out, which
// the returned bytes alone cannot do.
QByteArray bytesOf(const QJsonObject& object, const QString& textKey, const QString& base64Key, bool* present)
{
    if (object.contains(base64Key)) {
        *present = true;
        return QByteArray::fromBase64(object.value(base64Key).toString().toLatin1());
    }
    if (object.contains(textKey)) {
        *present = true;
        return object.value(textKey).toString().toUtf8();
    }
    *present = false;
    return {};
}

// Turns the "reply" object of a script command into a plan. A field that is absent or of the wrong
// type falls back to the default given here, so an empty object yields a plain 200 with no body.
ReplyPlan planFromJson(const QJsonObject& reply)
{
    ReplyPlan plan;
    plan.raw = bytesOf(reply, QStringLiteral("raw"), QStringLiteral("rawBase64"), &plan.hasRaw);
    bool hasBody = false;
    plan.body = bytesOf(reply, QStringLiteral("body"), QStringLiteral("bodyBase64"), &hasBody);
    plan.status = reply.value(QStringLiteral("status")).toInt(200);
    const QJsonObject headers = reply.value(QStringLiteral("headers")).toObject();
    // A JSON object holds each key once and is walked in key order, so headers given this way come
    // out sorted by name and without repeats. A reply that needs another order or a repeated
    // header has to be given as "raw".
    for (auto it = headers.begin(); it != headers.end(); ++it)
        plan.headers.append({it.key().toUtf8(), it.value().toString().toUtf8()});
    plan.delayMs = reply.value(QStringLiteral("delayMs")).toInt(0);
    for (const QJsonValue& at : reply.value(QStringLiteral("splitAt")).toArray())
        plan.splitAt.append(at.toInt());
    plan.chunkDelayMs = reply.value(QStringLiteral("chunkDelayMs")).toInt(50);
    plan.closeAfterBytes = reply.value(QStringLiteral("closeAfterBytes")).toInt(-1);
    plan.silent = reply.value(QStringLiteral("silent")).toBool(false);
    return plan;
}

// The first part of a multipart body: its form name, file name and content.
bool multipartFile(const QByteArray& body, const QByteArray& boundary, QByteArray* partName, QByteArray* fileName,
                   QByteArray* content)
{
    // The body must begin with the delimiter line itself, so a body with text before the first
    // part is refused.
    const QByteArray open = "--" + boundary + "\r\n";
    if (boundary.isEmpty() || !body.startsWith(open))
        return false;
    const qsizetype headEnd = body.indexOf("\r\n\r\n", open.size());
    if (headEnd < 0)
        return false;
    const QByteArray partHead = body.mid(open.size(), headEnd - open.size());
    // The leading "; " keeps this search from matching the tail of "filename=". The 8 added below
    // is the length of the searched text, as the 10 is for "filename=" and its quote.
    const qsizetype formNameAt = partHead.indexOf("; name=\"");
    if (formNameAt >= 0) {
        const qsizetype formNameEnd = partHead.indexOf('"', formNameAt + 8);
        *partName = partHead.mid(formNameAt + 8, formNameEnd - formNameAt - 8);
    }
    const qsizetype nameAt = partHead.indexOf("filename=\"");
    if (nameAt >= 0) {
        const qsizetype nameEnd = partHead.indexOf('"', nameAt + 10);
        *fileName = partHead.mid(nameAt + 10, nameEnd - nameAt - 10);
    }
    const QByteArray close = "\r\n--" + boundary + "--";
    // The closing delimiter is searched from the end, so package bytes that happen to look like it
    // do not cut the content short.
    const qsizetype end = body.lastIndexOf(close);
    // Covers both a closing delimiter that was not found (-1) and one that overlaps the blank line
    // after the part's head. When end equals headEnd + 4 the part is valid but empty, and
    // serveFirmware reports that as its own problem.
    if (end < headEnd + 4)
        return false;
    *content = body.mid(headEnd + 4, end - headEnd - 4);
    return true;
}

}  // namespace

CameraSimulator::CameraSimulator(Options options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_snap(new HttpEndpoint(SnapServer, this)),
      m_cgi(new HttpEndpoint(CgiServer, this)),
      m_rebootTimer(new QTimer(this))
{
    // The starting answer of getdeviceinfo.cgi. The version is "NMB100V" followed by a package
    // version, the same form serveFirmware builds after an upload, so the two stay comparable.
    m_deviceInfo = QJsonObject{
        {QStringLiteral("model"), QStringLiteral("NMB100")},
        {QStringLiteral("version"), QStringLiteral("NMB100V1.0.0.5.20240115")},
        {QStringLiteral("sn"), QStringLiteral("NMB100-SIM-0001")},
        {QStringLiteral("macid"), QStringLiteral("A4:5E:60:C2:10:01")},
    };
    // A reboot ends once per start. An active timer is also the only sign that the camera is
    // rebooting: onRequestReceived and stateObject both ask isActive().
    m_rebootTimer->setSingleShot(true);
    connect(m_rebootTimer, &QTimer::timeout, this, &CameraSimulator::endReboot);
    // Both endpoints share the same handlers, and exchange->server() tells them apart later.
    for (HttpEndpoint* endpoint : {m_snap, m_cgi}) {
        connect(endpoint, &HttpEndpoint::headReceived, this, &CameraSimulator::onHeadReceived);
        connect(endpoint, &HttpEndpoint::requestReceived, this, &CameraSimulator::onRequestReceived);
    }
}

CameraSimulator::~CameraSimulator()
{
    // The streamer is a plain member, while the endpoints, the timer and the control server are
    // child objects deleted by the QObject base. Stopping it here ends streaming while the rest of
    // the simulator still exists.
    m_rtsp.stop();
}

// Brings the services up in a fixed order and gives up at the first failure, with the error
// pointer handed on to each step. The caller must pass a valid pointer, since the control channel
// branch writes through it unchecked.
bool CameraSimulator::start(QString* error)
{
    // The root path is always a mount. A suffix such as "live" adds "/live" beside it, so the
    // option is given without its slash.
    QStringList mounts{QStringLiteral("/")};
    if (!m_options.rtspSuffix.isEmpty())
        mounts.append(QLatin1Char('/') + m_options.rtspSuffix);
    // Set before the streamer starts, so the log is in place when the first picture is handed
    // over.
    if (!m_options.handoverLog.isEmpty() && !m_rtsp.setHandoverLog(m_options.handoverLog, error))
        return false;
    if (!m_snap->listen(m_options.host, m_options.snapPort, error) ||
        !m_cgi->listen(m_options.host, m_options.cgiPort, error) ||
        !m_rtsp.start(m_options.host.toString(), m_options.rtspPort, mounts, m_options.clipPath, error))
        return false;
    // The control channel is optional and opens last, so a test that manages to connect finds the
    // stream and both HTTP ports already started.
    if (!m_options.controlName.isEmpty()) {
        m_control = new QLocalServer(this);
        // On Unix a socket file left by a process that crashed would make listen() fail with the
        // address in use, so any leftover of that name is removed first.
        QLocalServer::removeServer(m_options.controlName);
        if (!m_control->listen(m_options.controlName)) {
            *error = QStringLiteral("control channel %1: %2").arg(m_options.controlName, m_control->errorString());
            return false;
        }
        connect(m_control, &QLocalServer::newConnection, this, &CameraSimulator::onControlConnection);
    }
    return true;
}

// Reports the ports the servers themselves give, not the ones asked for in the options. The second
// stream address is included only when a suffix is set, so a reader must expect that key to be
// absent.
QJsonObject CameraSimulator::readyInfo() const
{
    const QString host = m_options.host.toString();
    QJsonObject info{
        {QStringLiteral("event"), QStringLiteral("ready")},
        {QStringLiteral("host"), host},
        {QStringLiteral("rtspPort"), int(m_rtsp.port())},
        {QStringLiteral("snapPort"), int(m_snap->port())},
        {QStringLiteral("cgiPort"), int(m_cgi->port())},
        {QStringLiteral("rtspUrl"), QStringLiteral("rtsp://%1:%2/").arg(host).arg(m_rtsp.port())},
        {QStringLiteral("control"), m_options.controlName},
    };
    if (!m_options.rtspSuffix.isEmpty())
        info.insert(QStringLiteral("rtspSuffixUrl"),
                    QStringLiteral("rtsp://%1:%2/%3").arg(host).arg(m_rtsp.port()).arg(m_options.rtspSuffix));
    return info;
}

// Logs the request before its body has arrived. A client that breaks off in the middle of an
// upload thus still leaves an entry, recognisable by "complete" being false.
void CameraSimulator::onHeadReceived(HttpExchange* exchange)
{
    QJsonObject headers;
    QJsonArray headerList;
    for (const auto& [name, value] : exchange->headers()) {
        // This map is for easy lookup: names are lowercased, and when a header is repeated the
        // last value replaces the earlier ones. The list beside it keeps the original spelling,
        // order and repeats.
        headers.insert(QString::fromUtf8(name).toLower(), QString::fromUtf8(value));
        headerList.append(QJsonArray{QString::fromUtf8(name), QString::fromUtf8(value)});
    }
    const auto [route, query] = splitTarget(exchange->target());
    // The size before the append is the index the new entry will get. onRequestReceived uses it to
    // find and complete the same entry, so the two statements must stay in this order.
    exchange->logIndex = int(m_requests.size());
    m_requests.append(QJsonObject{
        {QStringLiteral("server"), exchange->server()},
        {QStringLiteral("method"), QString::fromUtf8(exchange->method())},
        {QStringLiteral("target"), QString::fromUtf8(exchange->target())},
        {QStringLiteral("path"), route},
        {QStringLiteral("query"), QString::fromUtf8(query)},
        {QStringLiteral("head"), QString::fromUtf8(exchange->head())},
        {QStringLiteral("headers"), headers},
        {QStringLiteral("headerList"), headerList},
        {QStringLiteral("bodySize"), 0},
        {QStringLiteral("complete"), false},
    });
}

void CameraSimulator::onRequestReceived(HttpExchange* exchange)
{
    // A clearRequests command may empty the log between head and body. An index past the end of
    // the log is skipped here, and the request is still answered.
    if (exchange->logIndex >= 0 && exchange->logIndex < m_requests.size()) {
        // QJsonArray hands out values, so the entry is taken out as a copy, changed and put back
        // with replace().
        QJsonObject entry = m_requests.at(exchange->logIndex).toObject();
        entry.insert(QStringLiteral("bodySize"), double(exchange->bodyReceived()));
        entry.insert(QStringLiteral("complete"), true);
        m_requests.replace(exchange->logIndex, entry);
    }
    // This check stands before the scripts, so a request during a reboot does not use up a
    // script's count. It has already been logged by then.
    if (m_rebootTimer->isActive()) {
        // A rebooting camera takes the connection and says nothing.
        m_held.append(exchange);
        ReplyPlan silence;
        silence.silent = true;
        exchange->respond(silence);
        return;
    }
    const auto [route, query] = splitTarget(exchange->target());
    // The list is searched from the oldest script on and the first match answers, so several
    // scripts for one route take effect one after another. With counts 2 and 1, the first script
    // serves two requests, the second serves the third, and the fourth reaches the built-in page.
    for (qsizetype i = 0; i < m_scripts.size(); ++i) {
        Script& script = m_scripts[i];
        if (script.route != route || (!script.server.isEmpty() && script.server != exchange->server()))
            continue;
        // The plan is copied because removeAt() below destroys the element that the script
        // reference points to.
        const ReplyPlan plan = script.plan;
        // Only positive counts run down: 2 becomes 1 and the script stays, then 1 becomes 0 and it
        // is removed. A count of -1 fails the first test and stays until it is cleared.
        if (script.remaining > 0 && --script.remaining == 0)
            m_scripts.removeAt(i);
        exchange->respond(plan);
        return;
    }
    serveDefault(exchange, route, query);
}

// The built-in pages, reached when no reboot is running and no script matched. The snapshot port
// answers anything it does not know, a wrong method included, with 404, while the CGI port tells a
// wrong method apart with 405.
void CameraSimulator::serveDefault(HttpExchange* exchange, const QString& route, const QByteArray& query)
{
    const bool get = exchange->method() == "GET";
    if (exchange->server() == SnapServer) {
        if (route == QLatin1String("/ap/reset") && get) {
            // The device's switch back to its own access point: it agrees,
            // refuses or (busy or gone) says nothing, as the test set.
            if (m_apReset == QLatin1String("silent")) {
                ReplyPlan silence;
                silence.silent = true;
                exchange->respond(silence);
            } else {
                // Of the remaining values only "success" agrees, so "refuse" is sent as a 200
                // reply with success false.
                const QJsonObject reply{{QStringLiteral("success"), m_apReset == QLatin1String("success")}};
                exchange->respond(textReply(200, QJsonDocument(reply).toJson(QJsonDocument::Compact), "application/json"));
            }
            return;
        }
        if (route == QLatin1String("/snap") && get) {
            // The picture is made before the counter is read, since snapshotJpeg() advances it.
            // The header therefore carries the same number that is drawn in the picture.
            ReplyPlan plan = textReply(200, snapshotJpeg(), "image/jpeg");
            plan.headers.append({"X-Snap-Counter", QByteArray::number(m_snapCounter)});
            exchange->respond(plan);
        } else {
            exchange->respond(textReply(404, "Not Found"));
        }
        return;
    }

    static const QString cgi = QStringLiteral("/cgi-bin/camnet/");
    // The upload page is the one CGI route that takes POST, so it is handled before the general
    // check for GET below.
    if (route == cgi + QLatin1String("checkupgradepktinfo.cgi")) {
        if (exchange->method() != "POST")
            exchange->respond(textReply(405, "Method Not Allowed"));
        else
            serveFirmware(exchange, query);
        return;
    }
    if (!get) {
        exchange->respond(textReply(405, "Method Not Allowed"));
        return;
    }
    if (route == cgi + QLatin1String("setusrstatus.cgi")) {
        const QString value = QString::fromUtf8(queryValue(query, "-value"));
        // A refused value is still answered with status 200. The text "failed" is what tells the
        // client, and the stored illumination stays as it was.
        if (queryValue(query, "-act") == "set" &&
            (value == QLatin1String("ir") || value == QLatin1String("diffusion") || value == QLatin1String("slit"))) {
            m_illumination = value;
            exchange->respond(textReply(200, "success"));
        } else {
            exchange->respond(textReply(200, "failed"));
        }
    } else if (route == cgi + QLatin1String("getdirectiondev.cgi")) {
        exchange->respond(textReply(200, m_directionDevice.toUtf8()));
    } else if (route == cgi + QLatin1String("setdirectiondev.cgi")) {
        // A request such as "setdirectiondev.cgi&-value=on" arrives here with the query
        // "-value=on", because splitTarget cuts at that "&".
        const QString value = QString::fromUtf8(queryValue(query, "-value"));
        if (value == QLatin1String("on") || value == QLatin1String("off")) {
            m_directionDevice = value;
            exchange->respond(textReply(200, "success"));
        } else {
            exchange->respond(textReply(200, "failed"));
        }
    } else if (route == cgi + QLatin1String("getdirectionstatus.cgi")) {
        // Sends the turn of the camera, "left" or "right", not the eye it faces. The client has to
        // work out the eye, as eyeFaced() does for the picture text and the state.
        exchange->respond(textReply(200, m_eyeSide.toUtf8()));
    } else if (route == cgi + QLatin1String("getdeviceinfo.cgi")) {
        exchange->respond(
            textReply(200, QJsonDocument(m_deviceInfo).toJson(QJsonDocument::Compact), "application/json"));
    } else {
        exchange->respond(textReply(404, "Not Found"));
    }
}

// Checks an uploaded package, records the outcome for the state command, answers, and starts the
// reboot if the package was accepted. The package bytes are only measured, not kept.
void CameraSimulator::serveFirmware(HttpExchange* exchange, const QByteArray& query)
{
    const QByteArray model = queryValue(query, "-model");
    const QByteArray softVersion = queryValue(query, "-softversion");
    bool lengthOk = false;
    // The conversion fails for an absent value as well as for one that is not a number, so
    // lengthOk covers both cases.
    const qint64 packetLength = queryValue(query, "-pktlen").toLongLong(&lengthOk);
    const QByteArray contentType = exchange->header("Content-Type");
    const qsizetype boundaryAt = contentType.indexOf("boundary=");
    // Everything after "boundary=" to the end of the header is taken as the boundary, quotes
    // included if there are any.
    const QByteArray boundary = boundaryAt >= 0 ? contentType.mid(boundaryAt + 9).trimmed() : QByteArray();
    QByteArray partName;
    QByteArray fileName;
    QByteArray content;
    const bool parsed = multipartFile(exchange->body(), boundary, &partName, &fileName, &content);
    // A package version is the four version numbers and the build date.
    static const QRegularExpression versionPattern(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+\\.\\d{8}$"));

    // The checks form one chain, so only the first problem is reported, and an empty text
    // afterwards means the package was accepted. The parse result must be tested before the part
    // name and size, which mean little when parsing failed.
    QString problem;
    if (model.isEmpty() || softVersion.isEmpty() || !lengthOk)
        problem = QStringLiteral("missing -model, -softversion or -pktlen");
    else if (model != "NMB")
        problem = QStringLiteral("-model %1 is not this camera's").arg(QString::fromUtf8(model));
    else if (!versionPattern.match(QString::fromUtf8(softVersion)).hasMatch())
        problem = QStringLiteral("-softversion %1 is not a package version").arg(QString::fromUtf8(softVersion));
    else if (!parsed)
        problem = QStringLiteral("no file part in the multipart body");
    else if (partName != "file")
        problem = QStringLiteral("the package part is named \"%1\", not \"file\"").arg(QString::fromUtf8(partName));
    else if (content.size() != packetLength)
        problem = QStringLiteral("file size %1 differs from -pktlen %2").arg(content.size()).arg(packetLength);
    else if (content.isEmpty())
        problem = QStringLiteral("empty package");

    // Written for refused packages too, and replaced at each upload, so a test can read why the
    // last one was turned down.
    m_lastUpgrade = QJsonObject{
        {QStringLiteral("model"), QString::fromUtf8(model)},
        {QStringLiteral("softVersion"), QString::fromUtf8(softVersion)},
        {QStringLiteral("pktlen"), double(packetLength)},
        {QStringLiteral("fileName"), QString::fromUtf8(fileName)},
        {QStringLiteral("fileSize"), double(content.size())},
        {QStringLiteral("accepted"), problem.isEmpty()},
        {QStringLiteral("problem"), problem},
    };
    // Acceptance is carried by "result", 0 or -1, while the HTTP status is 200 either way.
    QJsonObject answer{{QStringLiteral("result"), problem.isEmpty() ? 0 : -1}};
    if (!problem.isEmpty())
        answer.insert(QStringLiteral("message"), problem);
    exchange->respond(textReply(200, QJsonDocument(answer).toJson(QJsonDocument::Compact), "application/json"));
    // The reply is given before the reboot starts, so the uploading client gets its answer.
    // Requests completed after this point are held without one.
    if (problem.isEmpty()) {
        // The package version "1.0.0.6.20240301" becomes "NMB100V1.0.0.6.20240301". A nextVersion
        // set by a test takes precedence, which lets the camera come back with another version
        // than the one uploaded. It is not cleared after use, so it applies to later uploads too.
        const QString version =
            m_nextVersion.isEmpty() ? QStringLiteral("NMB100V") + QString::fromUtf8(softVersion) : m_nextVersion;
        startReboot(version);
    }
}

void CameraSimulator::startReboot(const QString& newVersion)
{
    // The new version is only put aside here. The device information keeps the old one until
    // endReboot().
    m_versionAfterReboot = newVersion;
    // The flag records that the pause belongs to the reboot. A stream already paused by a test is
    // left alone, so endReboot() does not resume it.
    if (!m_rtsp.isPaused()) {
        m_rtsp.setPaused(true);
        m_pausedByReboot = true;
    }
    // A negative rebootMs counts as 0, for which the timer fires on the next pass of the event
    // loop and not inside this call.
    m_rebootTimer->start(qMax(0, m_options.rebootMs));
}

void CameraSimulator::endReboot()
{
    // On a timeout the single-shot timer has already stopped. When the endReboot command comes
    // early it is still running, and without this it would fire a second time and keep requests
    // held until then.
    m_rebootTimer->stop();
    m_deviceInfo.insert(QStringLiteral("version"), m_versionAfterReboot);
    if (m_pausedByReboot)
        m_rtsp.setPaused(false);
    m_pausedByReboot = false;
    // Connections taken while rebooting die with the old firmware.
    for (const QPointer<HttpExchange>& held : std::as_const(m_held)) {
        // The list holds guarded pointers, which turn null when an exchange is deleted, for
        // instance while the reboot was still running. Those entries are skipped.
        if (held)
            held->abort();
    }
    m_held.clear();
}

QByteArray CameraSimulator::snapshotJpeg()
{
    ++m_snapCounter;
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 360);
    // Each snapshot shifts the hue by 37 degrees, so neighbouring pictures differ at a glance:
    // number 1 gives hues 37 and 157, number 10 gives 10 and 130. As 37 and 360 share no factor,
    // the hues repeat only after 360 pictures.
    gradient.setColorAt(0, QColor::fromHsv((m_snapCounter * 37) % 360, 160, 200));
    gradient.setColorAt(1, QColor::fromHsv((m_snapCounter * 37 + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(96);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("#%1").arg(m_snapCounter));
    font.setPixelSize(18);
    font.setBold(false);
    painter.setFont(font);
    // The four values are filled in by one arg() call, so a "%" in one of them could not be taken
    // for a placeholder of the next.
    painter.drawText(image.rect().adjusted(12, 12, -12, -12), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("NMB100 simulator  %1  camera turned %2 (patient's %3)  light %4")
                         .arg(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz")), m_eyeSide,
                              eyeFaced(), m_illumination));
    // Painting must be finished before the writer reads the image.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(85);
    writer.write(image);
    return bytes;
}

QString CameraSimulator::eyeFaced() const
{
    // "left" and "right" are the way the camera is turned, seen from the
    // camera: turned left it faces the patient's right eye (OD), turned right
    // the left eye (OS), as the workstation reads the direction page.
    return m_eyeSide == QLatin1String("right") ? QStringLiteral("OS") : QStringLiteral("OD");
}

QJsonObject CameraSimulator::stateObject() const
{
    return QJsonObject{
        {QStringLiteral("illumination"), m_illumination},
        {QStringLiteral("directionDevice"), m_directionDevice},
        {QStringLiteral("eyeSide"), m_eyeSide},
        {QStringLiteral("eyeFaced"), eyeFaced()},
        {QStringLiteral("deviceInfo"), m_deviceInfo},
        {QStringLiteral("version"), m_deviceInfo.value(QStringLiteral("version"))},
        {QStringLiteral("rebootMs"), m_options.rebootMs},
        {QStringLiteral("rebooting"), m_rebootTimer->isActive()},
        {QStringLiteral("lastUpgrade"), m_lastUpgrade},
        {QStringLiteral("snapCounter"), m_snapCounter},
        {QStringLiteral("streamPaused"), m_rtsp.isPaused()},
        {QStringLiteral("activeStreams"), m_rtsp.activeStreams()},
    };
}

// Runs one control command and returns its reply, which starts as ok and gains fields in some
// branches. Failures return at once through fail(), so they carry only ok and error. The call is
// synchronous, so a change is in force when the reply is returned.
QJsonObject CameraSimulator::handleCommand(const QJsonObject& command)
{
    const QString cmd = command.value(QStringLiteral("cmd")).toString();
    QJsonObject reply{{QStringLiteral("ok"), true}};
    auto fail = [&](const QString& message) {
        return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
    };
    // Nothing to do: the bare ok is the answer.
    if (cmd == QLatin1String("ping")) {
    } else if (cmd == QLatin1String("state")) {
        reply.insert(QStringLiteral("state"), stateObject());
    } else if (cmd == QLatin1String("set")) {
        // An absent key counts as accepted and leaves its target alone, so a test can set one
        // field without repeating the others.
        const auto choose = [&](const QString& key, const QStringList& allowed, QString* target) {
            if (!command.contains(key))
                return true;
            const QString value = command.value(key).toString();
            if (!allowed.contains(value))
                return false;
            *target = value;
            return true;
        };
        if (!choose(QStringLiteral("illumination"), {QStringLiteral("ir"), QStringLiteral("diffusion"), QStringLiteral("slit")},
                    &m_illumination) ||
            !choose(QStringLiteral("directionDevice"), {QStringLiteral("on"), QStringLiteral("off")}, &m_directionDevice) ||
            !choose(QStringLiteral("eyeSide"), {QStringLiteral("left"), QStringLiteral("right")}, &m_eyeSide) ||
            !choose(QStringLiteral("apReset"), {QStringLiteral("success"), QStringLiteral("refuse"), QStringLiteral("silent")},
                    &m_apReset))
            return fail(QStringLiteral("illumination is ir, diffusion or slit; directionDevice on or off; eyeSide left or right"
                                       " (the way the camera is turned, seen from the camera);"
                                       " apReset success, refuse or silent"));
        // The given object is merged into the device information, not put in its place. With
        // {"sn": null, "model": "X"} the serial number disappears from the reply, the model
        // changes and the other keys stay.
        const QJsonObject info = command.value(QStringLiteral("deviceInfo")).toObject();
        for (auto it = info.begin(); it != info.end(); ++it) {
            if (it.value().isNull())
                m_deviceInfo.remove(it.key());
            else
                m_deviceInfo.insert(it.key(), it.value());
        }
        // Applied after the merge, so this key wins over a version inside deviceInfo.
        if (command.contains(QStringLiteral("version")))
            m_deviceInfo.insert(QStringLiteral("version"), command.value(QStringLiteral("version")).toString());
        // Read when a reboot starts, so a reboot already running keeps its old duration.
        if (command.contains(QStringLiteral("rebootMs")))
            m_options.rebootMs = command.value(QStringLiteral("rebootMs")).toInt();
        if (command.contains(QStringLiteral("nextVersion")))
            m_nextVersion = command.value(QStringLiteral("nextVersion")).toString();
        reply.insert(QStringLiteral("state"), stateObject());
    } else if (cmd == QLatin1String("script")) {
        Script script;
        script.route = command.value(QStringLiteral("route")).toString();
        script.server = command.value(QStringLiteral("server")).toString();
        script.remaining = command.value(QStringLiteral("count")).toInt(-1);
        script.plan = planFromJson(command.value(QStringLiteral("reply")).toObject());
        // A count of 0 is refused because onRequestReceived only runs down positive counts, and a
        // script with 0 would answer without end. The route is compared with the decoded path, so
        // it must be given without a query.
        if (!script.route.startsWith(QLatin1Char('/')) || script.remaining == 0 ||
            (!script.server.isEmpty() && script.server != SnapServer && script.server != CgiServer))
            return fail(QStringLiteral("a script needs a route starting with \"/\", a count other than 0 and a server snap or cgi"));
        m_scripts.append(script);
    } else if (cmd == QLatin1String("announce")) {
        // One announcement datagram: "payload" (an object, sent as JSON, or
        // a text sent as it stands) to "to" (127.0.0.1) port "port" (6020).
        const QJsonValue payload = command.value(QStringLiteral("payload"));
        const QByteArray datagram = payload.isObject()
            ? QJsonDocument(payload.toObject()).toJson(QJsonDocument::Compact)
            : payload.toString().toUtf8();
        const QHostAddress to(command.value(QStringLiteral("to")).toString(QStringLiteral("127.0.0.1")));
        const auto port = quint16(command.value(QStringLiteral("port")).toInt(6020));
        // Sent from the address the camera serves on: receivers match an
        // announcement's sender with the device's address.
        QUdpSocket socket;
        // Port 0 lets the system pick a free sending port; only the address matters here.
        if (!socket.bind(m_options.host, 0))
            return fail(QStringLiteral("the announcement could not be sent: %1").arg(socket.errorString()));
        // The target must be a literal address, since QHostAddress does not resolve names and
        // stays null for one. A datagram sent only in part counts as a failure too.
        if (to.isNull() || socket.writeDatagram(datagram, to, port) != datagram.size())
            return fail(QStringLiteral("the announcement could not be sent: %1").arg(socket.errorString()));
    } else if (cmd == QLatin1String("clearScripts")) {
        const QString route = command.value(QStringLiteral("route")).toString();
        // Without a route all scripts go; with one, all scripts of that route go, whichever server
        // they were meant for.
        m_scripts.removeIf([&](const Script& s) { return route.isEmpty() || s.route == route; });
    } else if (cmd == QLatin1String("requests")) {
        reply.insert(QStringLiteral("requests"), m_requests);
    } else if (cmd == QLatin1String("clearRequests")) {
        m_requests = QJsonArray();
    } else if (cmd == QLatin1String("pauseStream")) {
        m_rtsp.setPaused(true);
        // During a reboot this hands the pause over to the test: with the flag cleared,
        // endReboot() leaves the stream paused until resumeStream.
        m_pausedByReboot = false;
    } else if (cmd == QLatin1String("resumeStream")) {
        m_rtsp.setPaused(false);
    } else if (cmd == QLatin1String("handovers")) {
        // [stream, sequence, picture, monotonic us] per picture handed to
        // the RTSP server, from the index "from" on.
        qint64 next = 0;
        const auto list = m_rtsp.handovers(qint64(command.value(QStringLiteral("from")).toDouble(0)), &next);
        QJsonArray entries;
        // JSON numbers are doubles, so the 64-bit counters are converted explicitly. They stay
        // exact up to 2 to the power of 53.
        for (const RtspStreamer::Handover& h : list)
            entries.append(QJsonArray{h.stream, double(h.sequence), double(h.picture), double(h.monotonicUs)});
        reply.insert(QStringLiteral("handovers"), entries);
        reply.insert(QStringLiteral("next"), double(next));
        reply.insert(QStringLiteral("clipPictures"), double(m_rtsp.clip().frameCount()));
    } else if (cmd == QLatin1String("dropClients")) {
        m_rtsp.dropClients();
    } else if (cmd == QLatin1String("endReboot")) {
        // Ends the reboot now through the same path as the timer, so a test need not wait for
        // rebootMs.
        endReboot();
    } else {
        return fail(QStringLiteral("unknown command \"%1\"").arg(cmd));
    }
    return reply;
}

void CameraSimulator::onControlConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QLocalSocket* socket = m_control->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A command is one line. An unfinished line stays in the socket's buffer until the
            // rest arrives, and several lines that arrive together are answered in their order.
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine().trimmed();
                if (line.isEmpty())
                    continue;
                QJsonParseError error;
                const QJsonDocument document = QJsonDocument::fromJson(line, &error);
                QJsonObject reply = document.isObject()
                    ? handleCommand(document.object())
                    : QJsonObject{{QStringLiteral("ok"), false},
                                  {QStringLiteral("error"), QStringLiteral("not a JSON object: %1").arg(error.errorString())}};
                // The id is copied back as it came, for failed commands too, so a client can match
                // replies to commands. A line that is not a JSON object gets its error without an
                // id.
                if (document.isObject() && document.object().contains(QStringLiteral("id")))
                    reply.insert(QStringLiteral("id"), document.object().value(QStringLiteral("id")));
                // Compact JSON contains no line breaks of its own, so the newline reliably marks
                // the end of a reply.
                socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
                socket->flush();
            }
        });
    }
}
