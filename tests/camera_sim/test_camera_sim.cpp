/*
 * Drives a camera simulator process from outside, over plain TCP, RTSP and UDP, and compares what
 * clients receive with the state and logs read through its control channel. Small blocking helpers
 * send one request and collect the raw bytes, so header spelling, timing and closing can be
 * checked exactly. One simulator serves most cases, with scripts, stream pause and request log
 * reset before each of them. The numbered-picture cases share a second simulator, started on first
 * use, whose stream is decoded once with FFmpeg and then compared picture by picture and against
 * its hand-over record.
 */
#include "TestClips.h"
#include "support/CameraSimProcess.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <time.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using tessara::test::CameraSimProcess;

namespace {

// What a plain TCP client saw of one HTTP exchange.
struct Received
{
    QByteArray bytes;
    QList<qint64> arrivals;  // ms after the request, one per read
    // Stays false when the time ran out or the connection was never made, so a silent peer can be
    // told from one that hung up.
    bool closedByPeer = false;
};

// Sends the request and reads until the peer closes or waitMs has passed. It does not parse the
// answer, so a peer that keeps the connection open costs the full waitMs. A failed connect gives
// an empty result.
Received exchange(quint16 port, const QByteArray& request, int waitMs = 3000)
{
    Received received;
    QTcpSocket socket;
    // A proxy configured on the machine must not come between the test and loopback.
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(3000))
        return received;
    socket.write(request);
    socket.flush();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < waitMs) {
        // A closed connection may still have unread bytes in the socket, so the loop ends only
        // when those are gone too.
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0) {
            received.closedByPeer = true;
            break;
        }
        // The wait is kept at 1 ms or more, because time passes between the loop condition and
        // this line, and a negative value would mean waiting without limit.
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(int(qMax<qint64>(1, waitMs - clock.elapsed())))) {
            const QByteArray data = socket.readAll();
            if (!data.isEmpty()) {
                received.bytes += data;
                received.arrivals.append(clock.elapsed());
            }
        } else if (socket.state() != QAbstractSocket::ConnectedState) {
            // The wait failed because the peer closed, not because the time ran out.
            received.closedByPeer = true;
            break;
        }
    }
    return received;
}

// Asking for the connection to be closed lets exchange() return when the answer is complete
// instead of waiting out its time.
QByteArray get(const QByteArray& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

// Everything after the first blank line, or empty when the head never ended. The 4 skips the
// "\r\n\r\n" itself.
QByteArray bodyOf(const QByteArray& reply)
{
    const qsizetype end = reply.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : reply.mid(end + 4);
}

// Gives the value of the first header with that name, whatever its case, or an empty text when
// there is none.
QByteArray headerOf(const QByteArray& reply, const QByteArray& name)
{
    // The name must follow a line break, so neither the status line nor the tail of a longer
    // header name can match.
    const QRegularExpression pattern(QStringLiteral("\\r\\n%1:\\s*([^\\r]*)\\r\\n").arg(QString::fromLatin1(name)),
                                     QRegularExpression::CaseInsensitiveOption);
    // The + 2 keeps the line break that ends the last header, which the pattern needs. For
    // "X\r\nA: 1\r\n\r\n" the searched text is "X\r\nA: 1\r\n". The body is cut off, so text in it
    // cannot pass for a header.
    return pattern.match(QString::fromLatin1(reply.left(reply.indexOf("\r\n\r\n") + 2))).captured(1).toLatin1();
}

// A minimal RTSP client over TCP: one request, the whole answer.
class RtspClient
{
public:
    bool connect(quint16 port)
    {
        m_port = port;
        m_socket.setProxy(QNetworkProxy::NoProxy);
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return m_socket.waitForConnected(3000);
    }

    // Returns head and body of the answer, or an empty text after 5 s or on a lost connection, so
    // a check with startsWith fails cleanly. The session id from an answer is sent along with the
    // requests that follow it.
    QByteArray request(const QByteArray& method, const QByteArray& url, const QByteArray& extra = QByteArray())
    {
        ++m_cseq;
        QByteArray text = method + ' ' + url + " RTSP/1.0\r\nCSeq: " + QByteArray::number(m_cseq) + "\r\n" + extra;
        if (!m_session.isEmpty())
            text += "Session: " + m_session + "\r\n";
        m_socket.write(text + "\r\n");
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            // Media frames may stand before the answer on the same connection, so the status line
            // is searched for rather than expected at the start.
            const qsizetype start = m_buffer.indexOf("RTSP/1.0 ");
            const qsizetype end = start < 0 ? -1 : m_buffer.indexOf("\r\n\r\n", start);
            if (end >= 0) {
                QByteArray head = m_buffer.mid(start, end + 4 - start);
                const int length = headerOf(head, "Content-Length").toInt();
                // The head can arrive ahead of its body, as with the SDP text of DESCRIBE. Until
                // both are complete the buffer is left untouched and the loop reads on.
                if (m_buffer.size() >= end + 4 + length) {
                    const QByteArray whole = m_buffer.mid(start, end + 4 + length - start);
                    // Removes the answer and whatever stood before it. Bytes after it stay, as
                    // they may be the first media frames following PLAY.
                    m_buffer.remove(0, end + 4 + length);
                    // The header may carry parameters, as in "1234;timeout=60", and the id sent
                    // back is just the part before the semicolon.
                    const QByteArray session = headerOf(whole, "Session").split(';').value(0);
                    if (!session.isEmpty())
                        m_session = session;
                    return whole;
                }
            }
            // A wait of 200 ms without data is no failure; the loop gives up early only when the
            // connection is gone.
            if (!m_socket.waitForReadyRead(200) && m_socket.state() != QAbstractSocket::ConnectedState)
                break;
            m_buffer += m_socket.readAll();
        }
        return {};
    }

    // Bytes of RTP (interleaved channel 0) that arrive within the given
    // time; the RTCP reports on channel 1 go on while the stream is paused.
    qint64 mediaBytesWithin(int ms)
    {
        // Counts payload without the 4-byte frame headers, starting with frames that request() or
        // an earlier call left in the buffer.
        qint64 count = 0;
        QElapsedTimer clock;
        clock.start();
        while (true) {
            while (m_buffer.size() >= 4 && m_buffer.at(0) == '$') {
                // An interleaved frame is '$', a channel byte, a big-endian 16-bit length and the
                // payload. Length bytes 0x05 0x78 give 5 * 256 + 120 = 1400.
                const int length = (uchar(m_buffer.at(2)) << 8) | uchar(m_buffer.at(3));
                // The rest of this frame is still to come; it stays in the buffer, so a later call
                // can finish it.
                if (m_buffer.size() < 4 + length)
                    break;
                if (m_buffer.at(1) == 0)
                    count += length;
                m_buffer.remove(0, 4 + length);
            }
            if (!m_buffer.isEmpty() && m_buffer.at(0) != '$') {
                // An RTSP message between the frames: skip its head.
                const qsizetype end = m_buffer.indexOf("\r\n\r\n");
                if (end >= 0) {
                    m_buffer.remove(0, end + 4);
                    // Parses again without reading, since whole frames may already follow the
                    // message.
                    continue;
                }
            }
            // Checked after the parsing, so frames read in the last wait are still counted.
            if (clock.elapsed() >= ms)
                break;
            if (m_socket.waitForReadyRead(int(qMax<qint64>(1, ms - clock.elapsed()))))
                m_buffer += m_socket.readAll();
            else if (m_socket.state() != QAbstractSocket::ConnectedState)
                break;
        }
        return count;
    }

    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // The socket works without an event loop here, so a case that waits for the peer's close has
    // to pump it through this reference.
    QTcpSocket& socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    // Received but not yet consumed bytes, shared by request() and mediaBytesWithin(). Both read
    // the same connection, so neither may discard what the other needs.
    QByteArray m_buffer;
    QByteArray m_session;
    quint16 m_port = 0;
    int m_cseq = 0;
};

QByteArray multipartBody(const QByteArray& boundary, const QByteArray& content)
{
    // Each part opens with "--" and the boundary, and the closing line has a further "--" at its
    // end. The line breaks around the content belong to the framing and not to the file.
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"fw.bin\"\r\n" +
        "Content-Type: application/octet-stream\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
}

// The packet length is a parameter of its own so that a case can announce a size that differs from
// the content.
QByteArray firmwarePost(const QByteArray& content, qint64 packetLength)
{
    const QByteArray boundary = "----WebKitFormBoundary0123456789abcdef0123456789abcdef";
    const QByteArray body = multipartBody(boundary, content);
    // The version in the query is what the camera reports after its reboot, with "NMB100V" in
    // front. Content-Length covers the whole multipart body and is therefore larger than -pktlen.
    return "POST /cgi-bin/camnet/checkupgradepktinfo.cgi?-model=NMB&-softversion=1.0.0.6.20240201&-pktlen=" +
        QByteArray::number(packetLength) +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: multipart/form-data; boundary=" + boundary +
        "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

// The frame numbers of the first `count` pictures of an RTSP stream (over
// TCP), read from the decoded pictures' luma; -1 for a picture that carries
// none. Fewer when the stream ends or fails.
QList<int> decodedFrameNumbers(const QString& url, int count)
{
    QList<int> numbers;
    AVFormatContext* input = nullptr;
    AVDictionary* options = nullptr;
    // Over TCP no packets are lost, which the check for an unbroken sequence depends on. The
    // timeout is in microseconds, here 5 s.
    av_dict_set(&options, "rtsp_transport", "tcp", 0);
    av_dict_set(&options, "timeout", "5000000", 0);
    const int opened = avformat_open_input(&input, url.toUtf8().constData(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed on
    // success and on failure. When opening fails the context has already been freed, and returning
    // at once leaks nothing.
    av_dict_free(&options);
    if (opened < 0)
        return numbers;
    // A failure from here on leaves the decoder null: the read loop is skipped, the clean-up below
    // copes with null pointers, and the result is an empty list.
    const int video = avformat_find_stream_info(input, nullptr) >= 0
        ? av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
        : -1;
    const AVCodec* codec = video >= 0 ? avcodec_find_decoder(input->streams[video]->codecpar->codec_id) : nullptr;
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (decoder && (avcodec_parameters_to_context(decoder, input->streams[video]->codecpar) < 0
                    || avcodec_open2(decoder, codec, nullptr) < 0))
        avcodec_free_context(&decoder);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // The count is tested before av_read_frame, so no further packet is awaited once enough
    // pictures are there.
    while (decoder && numbers.size() < count && av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == video && avcodec_send_packet(decoder, packet) >= 0) {
            // A packet can yield no picture or several, so the decoder is emptied after each one.
            while (numbers.size() < count && avcodec_receive_frame(decoder, frame) >= 0) {
                // The image refers to the frame's first plane without copying it, with linesize as
                // the row stride. It has to be read before the frame is unreferenced.
                const QImage luma(frame->data[0], frame->width, frame->height, frame->linesize[0],
                                  QImage::Format_Grayscale8);
                numbers.append(mediatest::frameNumberOf(luma));
                av_frame_unref(frame);
            }
        }
        // Needed for packets of other streams as well, since av_read_frame hands over a new
        // reference each time.
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return numbers;
}

// The HTTP, RTSP and control cases use m_camera and the picture cases use m_numbered. Settings
// made through set() outlive a case, so a case that relies on one sets it first.
class TestCameraSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void rtspDescribe_data();
    void rtspDescribe();
    void rtspStreamPausesAndDrops();
    void snapshotCounterRises();
    void scriptedReplies_data();
    void scriptedReplies();
    void scriptCountRunsOut();
    void cgiPagesFollowTheState();
    void controlRefusesBadValues();
    void requestLogKeepsWhatWasAsked();
    void firmwareUploadRebootsIntoTheNewVersion();
    void firmwarePacketLengthIsChecked();
    void announcementComesFromTheServedAddress();
    void numberedPicturesReadBack_data();
    void numberedPicturesReadBack();
    void handoverRecordHasOnePerPicture();

private:
    // The numbered clip's camera, one stream received from it and its
    // hand-over file, shared by the numbered-clip cases.
    bool receiveNumberedStream();

    std::unique_ptr<CameraSimProcess> m_camera;
    // Null until receiveNumberedStream() first runs.
    std::unique_ptr<CameraSimProcess> m_numbered;
    QTemporaryDir m_dir;
    // Kept for the later rows and cases. Fewer entries than NumberedPicturesReceived mean that the
    // reception failed.
    QList<int> m_numbers;
};

void TestCameraSim::initTestCase()
{
    CameraSimProcess::Options options;
    // The suffix decides which paths rtspDescribe may find.
    options.rtspSuffix = QStringLiteral("live");
    options.rebootMs = 600;
    m_camera = std::make_unique<CameraSimProcess>(options);
    QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
}

// Undoes what an earlier case, perhaps a failed one, left behind: scripted replies, a paused
// stream and logged requests. requestLogKeepsWhatWasAsked expects exactly two entries and depends
// on the last step.
void TestCameraSim::init()
{
    QVERIFY(m_camera->isRunning());
    QVERIFY(m_camera->command(QJsonObject{{"cmd", "clearScripts"}}).value("ok").toBool());
    QVERIFY(m_camera->command(QJsonObject{{"cmd", "resumeStream"}}).value("ok").toBool());
    QVERIFY(m_camera->clearRequests());
}

void TestCameraSim::rtspDescribe_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    // The stream answers at the root and at the configured suffix, with or without a closing
    // slash. Anything else is refused, including a path below the suffix.
    QTest::newRow("root") << "" << true;
    QTest::newRow("suffix") << "live" << true;
    QTest::newRow("suffix with slash") << "live/" << true;
    QTest::newRow("unknown path") << "bogus" << false;
    QTest::newRow("below the suffix") << "live/more" << false;
}

void TestCameraSim::rtspDescribe()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    RtspClient client;
    QVERIFY(client.connect(m_camera->rtspPort()));
    const QByteArray answer = client.request("DESCRIBE", m_camera->rtspUrl(path).toUtf8(), "Accept: application/sdp\r\n");
    if (found) {
        QVERIFY2(answer.startsWith("RTSP/1.0 200"), answer.constData());
        QVERIFY2(answer.contains("m=video") && answer.contains("H264/90000"), answer.constData());
    } else {
        QVERIFY2(answer.startsWith("RTSP/1.0 404"), answer.constData());
    }
}

void TestCameraSim::rtspStreamPausesAndDrops()
{
    RtspClient client;
    QVERIFY(client.connect(m_camera->rtspPort()));
    const QByteArray url = m_camera->rtspUrl().toUtf8();
    QVERIFY(client.request("DESCRIBE", url, "Accept: application/sdp\r\n").startsWith("RTSP/1.0 200"));
    // The track name is joined on without a separator, so the address has to end in a slash.
    // Asking for channels 0 and 1 puts RTP on channel 0, the one mediaBytesWithin() counts.
    const QByteArray setup = client.request("SETUP", url + "stream=0", "Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n");
    QVERIFY2(setup.startsWith("RTSP/1.0 200"), setup.constData());
    QVERIFY(client.request("PLAY", url).startsWith("RTSP/1.0 200"));

    // About 2 Mbit/s flow while playing.
    QVERIFY(client.mediaBytesWithin(600) > 20000);
    QCOMPARE(m_camera->state().value("activeStreams").toInt(), 1);

    QVERIFY(m_camera->command(QJsonObject{{"cmd", "pauseStream"}}).value("ok").toBool());
    client.mediaBytesWithin(200);  // what was already on its way
    // The pause stops the media but keeps the connection, which the next check confirms.
    QCOMPARE(client.mediaBytesWithin(500), 0);
    QVERIFY(client.isConnected());

    QVERIFY(m_camera->command(QJsonObject{{"cmd", "resumeStream"}}).value("ok").toBool());
    QVERIFY(client.mediaBytesWithin(600) > 20000);

    QVERIFY(m_camera->command(QJsonObject{{"cmd", "dropClients"}}).value("ok").toBool());
    // The comma expression services the socket and throws the data away; just its last operand is
    // tested. Without the reads the client would not notice the close.
    QTRY_VERIFY_WITH_TIMEOUT((client.socket().waitForReadyRead(50), client.socket().readAll(), !client.isConnected()),
                             3000);
    // The camera's own count is awaited separately, as it may drop to zero later than the client
    // sees the close.
    QTRY_COMPARE_WITH_TIMEOUT(m_camera->state().value("activeStreams").toInt(), 0, 3000);
}

void TestCameraSim::snapshotCounterRises()
{
    const Received first = exchange(m_camera->snapPort(), get("/snap"));
    const Received second = exchange(m_camera->snapPort(), get("/snap"));
    QVERIFY2(first.bytes.startsWith("HTTP/1.1 200"), first.bytes.left(200).constData());
    QVERIFY(second.bytes.startsWith("HTTP/1.1 200"));
    QVERIFY(first.closedByPeer);
    QCOMPARE(headerOf(first.bytes, "Content-Type"), QByteArray("image/jpeg"));
    const QByteArray firstJpeg = bodyOf(first.bytes);
    QCOMPARE(headerOf(first.bytes, "Content-Length").toInt(), firstJpeg.size());
    // A JPEG file begins with the bytes FF D8.
    QVERIFY(firstJpeg.startsWith("\xFF\xD8"));
    const QImage image = QImage::fromData(firstJpeg, "JPG");
    QCOMPARE(image.size(), QSize(640, 360));
    // The counter rises by one per snapshot and the picture changes with it, so a client that
    // shows an old still can be found out.
    QCOMPARE(headerOf(second.bytes, "X-Snap-Counter").toInt(), headerOf(first.bytes, "X-Snap-Counter").toInt() + 1);
    QVERIFY(bodyOf(second.bytes) != firstJpeg);

    // The still lives on the snapshot port only.
    QVERIFY(exchange(m_camera->cgiPort(), get("/snap")).bytes.startsWith("HTTP/1.1 404"));
}

void TestCameraSim::scriptedReplies_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QByteArray>("expected");  // all bytes the client gets
    QTest::addColumn<int>("minFirstMs");       // earliest first byte
    QTest::addColumn<int>("minReads");         // at least so many separate arrivals
    QTest::addColumn<bool>("closed");          // the camera closes the connection

    // With status and body given, the camera adds the reason phrase, the length (4 for "busy") and
    // the closing header itself.
    QTest::newRow("status and body")
        << QJsonObject{{"status", 503}, {"body", "busy"}}
        << QByteArray("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4\r\nConnection: close\r\n\r\nbusy") << 0 << 1
        << true;
    // Raw bytes go out exactly as given, odd spacing included. The head announces 7 bytes while 10
    // follow, and nothing corrects that.
    QTest::newRow("raw bytes")
        << QJsonObject{{"raw", "HTTP/1.1 200 OK\r\nContent-LENGTH:  7 \r\n\r\n0123456789"}}
        << QByteArray("HTTP/1.1 200 OK\r\nContent-LENGTH:  7 \r\n\r\n0123456789") << 0 << 1 << true;
    // The first byte may come 20 ms before the scripted 400 ms, which allows for timer tolerance.
    QTest::newRow("delay") << QJsonObject{{"body", "late"}, {"delayMs", 400}}
                           << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate") << 380
                           << 1 << true;
    // The reply has 40 bytes. Cuts at 10 and 36 make pieces of 10, 26 and 4 bytes: one ends inside
    // the status code, the next just before the blank line. At 150 ms apart they arrive as three
    // reads.
    QTest::newRow("split writes")
        << QJsonObject{{"raw", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}, {"splitAt", QJsonArray{10, 36}},
                       {"chunkDelayMs", 150}}
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok") << 0 << 3 << true;
    // The limit counts from the first byte of the head: the status line with its line break has
    // 17, so 3 more give "Con".
    QTest::newRow("early close") << QJsonObject{{"body", "0123456789"}, {"closeAfterBytes", 20}}
                                 << QByteArray("HTTP/1.1 200 OK\r\nCon") << 0 << 1 << true;
    // The request is taken and neither answered nor closed, so the client leaves only when its own
    // time is up.
    QTest::newRow("silence") << QJsonObject{{"silent", true}} << QByteArray() << 0 << 0 << false;
}

void TestCameraSim::scriptedReplies()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QByteArray, expected);
    QFETCH(int, minFirstMs);
    QFETCH(int, minReads);
    QFETCH(bool, closed);
    // Both servers have to follow the script alike, so each row runs against the snapshot port and
    // the CGI port.
    for (const auto& [port, route] : {std::pair{m_camera->snapPort(), QStringLiteral("/snap")},
                                      std::pair{m_camera->cgiPort(), QStringLiteral("/cgi-bin/camnet/getdeviceinfo.cgi")}}) {
        QVERIFY2(m_camera->script(route, reply), qPrintable(m_camera->errorString()));
        // The silent row waits its full time on both ports, so it gets 800 ms instead of 3000.
        const Received received = exchange(port, get(route.toUtf8()), closed ? 3000 : 800);
        QCOMPARE(received.bytes, expected);
        QVERIFY(received.arrivals.size() >= minReads);
        if (!received.arrivals.isEmpty())
            QVERIFY2(received.arrivals.first() >= minFirstMs, qPrintable(QString::number(received.arrivals.first())));
        QCOMPARE(received.closedByPeer, closed);
        // Cleared before the other port has its turn, so one script cannot answer for the other.
        QVERIFY(m_camera->command(QJsonObject{{"cmd", "clearScripts"}}).value("ok").toBool());
    }
}

void TestCameraSim::scriptCountRunsOut()
{
    // The last argument limits the script to one request; the next request for the page gets the
    // normal answer again.
    QVERIFY(m_camera->script("/cgi-bin/camnet/getdirectionstatus.cgi", QJsonObject{{"status", 500}}, 1));
    QVERIFY(exchange(m_camera->cgiPort(), get("/cgi-bin/camnet/getdirectionstatus.cgi")).bytes.startsWith("HTTP/1.1 500"));
    const Received next = exchange(m_camera->cgiPort(), get("/cgi-bin/camnet/getdirectionstatus.cgi"));
    QVERIFY(next.bytes.startsWith("HTTP/1.1 200"));
    // A script for one port leaves the other alone.
    QVERIFY(m_camera->script("/snap", QJsonObject{{"status", 500}}, -1, "cgi"));
    QVERIFY(exchange(m_camera->snapPort(), get("/snap")).bytes.startsWith("HTTP/1.1 200"));
    // This path normally gives 404 on the CGI port, so the 500 proves that scripts are looked up
    // before the camera's own pages.
    QVERIFY(exchange(m_camera->cgiPort(), get("/snap")).bytes.startsWith("HTTP/1.1 500"));
}

void TestCameraSim::cgiPagesFollowTheState()
{
    const quint16 port = m_camera->cgiPort();
    // Opens a new connection per page and returns the body alone.
    auto page = [&](const QByteArray& target) { return bodyOf(exchange(port, get(target)).bytes); };

    QCOMPARE(page("/cgi-bin/camnet/setusrstatus.cgi?-act=set&-value=ir"), QByteArray("success"));
    QCOMPARE(m_camera->state().value("illumination").toString(), QStringLiteral("ir"));
    // An unknown value is answered with "failed", and the state keeps the previous setting.
    QCOMPARE(page("/cgi-bin/camnet/setusrstatus.cgi?-act=set&-value=meibo"), QByteArray("failed"));
    QCOMPARE(m_camera->state().value("illumination").toString(), QStringLiteral("ir"));

    // Here the parameter follows the page name with "&" and no "?". The camera has to find both
    // the page and the value in this form.
    QCOMPARE(page("/cgi-bin/camnet/setdirectiondev.cgi&-value=on"), QByteArray("success"));
    QCOMPARE(page("/cgi-bin/camnet/getdirectiondev.cgi"), QByteArray("on"));
    QCOMPARE(page("/cgi-bin/camnet/setdirectiondev.cgi&-value=off"), QByteArray("success"));
    QCOMPARE(page("/cgi-bin/camnet/getdirectiondev.cgi"), QByteArray("off"));

    QVERIFY(m_camera->set(QJsonObject{{"eyeSide", "right"}}));
    QCOMPARE(page("/cgi-bin/camnet/getdirectionstatus.cgi"), QByteArray("right"));
    QVERIFY(m_camera->set(QJsonObject{{"eyeSide", "left"}, {"directionDevice", "on"}}));
    QCOMPARE(page("/cgi-bin/camnet/getdirectionstatus.cgi"), QByteArray("left"));
    QCOMPARE(page("/cgi-bin/camnet/getdirectiondev.cgi"), QByteArray("on"));

    // The deviceInfo object is merged: it names only sn, and the model and the id checked below
    // remain from before.
    QVERIFY(m_camera->set(QJsonObject{{"version", "NMB100V1.0.0.7.20240301"}, {"deviceInfo", QJsonObject{{"sn", "SN-42"}}}}));
    const QJsonObject info = QJsonDocument::fromJson(page("/cgi-bin/camnet/getdeviceinfo.cgi")).object();
    QCOMPARE(info.value("version").toString(), QStringLiteral("NMB100V1.0.0.7.20240301"));
    QCOMPARE(info.value("sn").toString(), QStringLiteral("SN-42"));
    QCOMPARE(info.value("model").toString(), QStringLiteral("NMB100"));
    QVERIFY(!info.value("macid").toString().isEmpty());

    QVERIFY(exchange(port, get("/cgi-bin/camnet/nosuchpage.cgi")).bytes.startsWith("HTTP/1.1 404"));
}

void TestCameraSim::controlRefusesBadValues()
{
    QVERIFY(!m_camera->set(QJsonObject{{"eyeSide", "up"}}));
    QVERIFY(!m_camera->set(QJsonObject{{"directionDevice", "maybe"}}));
    // A route without its leading slash is refused.
    QVERIFY(!m_camera->script("snap", QJsonObject{}));
    QVERIFY(!m_camera->command(QJsonObject{{"cmd", "fly"}}).value("ok").toBool());
    // The id of a command comes back in its answer, so answers can be matched to commands.
    QVERIFY(m_camera->command(QJsonObject{{"cmd", "ping"}, {"id", 7}}).value("id").toInt() == 7);
}

void TestCameraSim::requestLogKeepsWhatWasAsked()
{
    // No "Connection: close" is sent, so that the logged head is exactly this text. The exchange
    // ends when the camera closes or after 3 s.
    exchange(m_camera->snapPort(), "GET /snap?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Probe: yes\r\n\r\n");
    exchange(m_camera->cgiPort(), "POST /cgi-bin/camnet/getdeviceinfo.cgi HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello");
    const QJsonArray log = m_camera->requests();
    QCOMPARE(log.size(), 2);
    const QJsonObject first = log.at(0).toObject();
    QCOMPARE(first.value("server").toString(), QStringLiteral("snap"));
    QCOMPARE(first.value("method").toString(), QStringLiteral("GET"));
    // The path is logged without the query, while the target keeps it.
    QCOMPARE(first.value("path").toString(), QStringLiteral("/snap"));
    QCOMPARE(first.value("target").toString(), QStringLiteral("/snap?x=1"));
    // Header names are logged in lower case, so "X-Probe" is looked up as "x-probe". The raw head
    // keeps the original spelling.
    QCOMPARE(first.value("headers").toObject().value("x-probe").toString(), QStringLiteral("yes"));
    QCOMPARE(first.value("head").toString(), QStringLiteral("GET /snap?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Probe: yes\r\n\r\n"));
    const QJsonObject second = log.at(1).toObject();
    QCOMPARE(second.value("method").toString(), QStringLiteral("POST"));
    QCOMPARE(second.value("bodySize").toInt(), 5);
    QVERIFY(second.value("complete").toBool());
}

void TestCameraSim::firmwareUploadRebootsIntoTheNewVersion()
{
    QVERIFY(m_camera->set(QJsonObject{{"version", "NMB100V1.0.0.5.20240115"}, {"rebootMs", 600}}));
    QByteArray package(300000, '\0');
    // As 31 is odd, the products run through all 256 byte values before repeating. The file thus
    // contains zeros, line breaks and hyphens, which the multipart reading must not take for its
    // own marks.
    for (int i = 0; i < package.size(); ++i)
        package[i] = char(i * 31);
    const Received answer = exchange(m_camera->cgiPort(), firmwarePost(package, package.size()));
    QVERIFY2(answer.bytes.startsWith("HTTP/1.1 200"), answer.bytes.constData());
    // The default of -99 makes a missing result fail instead of passing as success.
    QCOMPARE(QJsonDocument::fromJson(bodyOf(answer.bytes)).object().value("result").toInt(-99), 0);
    const QJsonObject upgrade = m_camera->state().value("lastUpgrade").toObject();
    // The size of the file alone, so the multipart framing was removed before counting.
    QCOMPARE(upgrade.value("fileSize").toInt(), package.size());
    QCOMPARE(upgrade.value("fileName").toString(), QStringLiteral("fw.bin"));

    // Rebooting: the camera takes the connection and says nothing.
    QElapsedTimer clock;
    clock.start();
    const Received during = exchange(m_camera->cgiPort(), get("/cgi-bin/camnet/getdeviceinfo.cgi"), 2000);
    QVERIFY(during.bytes.isEmpty());
    // The reboot lasts 600 ms and part of it may have passed before this request, so 300 ms of
    // silence is the least to expect.
    QVERIFY(clock.elapsed() >= 300);

    // The request before this one ended with the reboot, so the camera answers normally again and
    // reports the version named in the upload.
    const Received after = exchange(m_camera->cgiPort(), get("/cgi-bin/camnet/getdeviceinfo.cgi"));
    QCOMPARE(QJsonDocument::fromJson(bodyOf(after.bytes)).object().value("version").toString(),
             QStringLiteral("NMB100V1.0.0.6.20240201"));
}

void TestCameraSim::firmwarePacketLengthIsChecked()
{
    QVERIFY(m_camera->set(QJsonObject{{"version", "NMB100V1.0.0.5.20240115"}}));
    const QByteArray package(1000, 'x');
    // 1001 bytes are announced and 1000 sent. The refusal comes as result -1 inside a normal 200
    // answer, so the HTTP status alone does not show it.
    const Received answer = exchange(m_camera->cgiPort(), firmwarePost(package, package.size() + 1));
    QVERIFY(answer.bytes.startsWith("HTTP/1.1 200"));
    // The default 0 would mean success, so a missing result fails here.
    QCOMPARE(QJsonDocument::fromJson(bodyOf(answer.bytes)).object().value("result").toInt(0), -1);
    QVERIFY(!m_camera->state().value("rebooting").toBool());
    const Received after = exchange(m_camera->cgiPort(), get("/cgi-bin/camnet/getdeviceinfo.cgi"));
    QCOMPARE(QJsonDocument::fromJson(bodyOf(after.bytes)).object().value("version").toString(),
             QStringLiteral("NMB100V1.0.0.5.20240115"));
}

// A camera on an address of its own announces itself from that address,
// which is how a receiver tells which device spoke.
void TestCameraSim::announcementComesFromTheServedAddress()
{
    CameraSimProcess::Options options;
    options.host = QStringLiteral("127.0.0.3");
    CameraSimProcess camera(options);
    QVERIFY2(camera.start(), qPrintable(camera.errorString()));

    QUdpSocket receiver;
    // Port 0 lets the system pick a free port, which is then passed to the camera in the command.
    QVERIFY(receiver.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const QJsonObject payload{{"mac", "00:11:22:33:44:55"}, {"ip", "127.0.0.3"}, {"sn", "NMB-1"}};
    const QJsonObject answer = camera.command(QJsonObject{
        {"cmd", "announce"}, {"payload", payload}, {"port", int(receiver.localPort())}});
    QVERIFY2(answer.value("ok").toBool(), qPrintable(QJsonDocument(answer).toJson()));

    QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingDatagrams(), 5000);
    // Sized from the waiting datagram, so it is read whole.
    QByteArray datagram(int(receiver.pendingDatagramSize()), Qt::Uninitialized);
    QHostAddress sender;
    receiver.readDatagram(datagram.data(), datagram.size(), &sender);
    QCOMPARE(sender, QHostAddress(QStringLiteral("127.0.0.3")));
    QCOMPARE(QJsonDocument::fromJson(datagram).object(), payload);
}

TESSARA_TEST_MAIN(TestCameraSim)
#include "test_camera_sim.moc"

static constexpr int NumberedPicturesReceived = 61;

// Starts the numbered camera and receives its stream on the first call; later calls just report
// whether that succeeded.
bool TestCameraSim::receiveNumberedStream()
{
    // The pointer is set before the start is tried, so a failed attempt is not repeated for each
    // row, and those rows fail at once.
    if (m_numbered)
        return m_numbers.size() == NumberedPicturesReceived;
    CameraSimProcess::Options options;
    options.clipPath = CameraSimProcess::numberedClipPath();
    // Has to be set before the start, so that the file holds the hand-overs from the first one on.
    options.handoverLog = m_dir.filePath(QStringLiteral("handovers.txt"));
    m_numbered = std::make_unique<CameraSimProcess>(options);
    if (!m_numbered->start()) {
        qWarning().noquote() << m_numbered->errorString();
        return false;
    }
    m_numbers = decodedFrameNumbers(m_numbered->rtspUrl(), NumberedPicturesReceived);
    return m_numbers.size() == NumberedPicturesReceived;
}

// The stream starts at the clip's first picture and sends every picture in
// order; the number painted into each reads back from the decoded picture,
// across key frames (every 25th) and between them.
void TestCameraSim::numberedPicturesReadBack_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("first key frame") << 0;
    QTest::newRow("second picture") << 1;
    QTest::newRow("last before a key frame") << 24;
    QTest::newRow("second key frame") << 25;
    QTest::newRow("between key frames") << 37;
    QTest::newRow("third key frame") << 50;
    // Position 60, as counting starts at 0. The 61 pictures take in the key frames at 0, 25 and 50
    // and ten pictures after the last.
    QTest::newRow("last received") << NumberedPicturesReceived - 1;
}

void TestCameraSim::numberedPicturesReadBack()
{
    QFETCH(int, position);
    QVERIFY(m_dir.isValid());
    QVERIFY2(receiveNumberedStream(), qPrintable(QStringLiteral("%1 pictures received").arg(m_numbers.size())));
    // In range for all rows, since the line above has made sure that 61 numbers are there.
    QCOMPARE(m_numbers.at(position), position);
}

// One hand-over per picture sent, in order, about a frame time apart, the
// same over the control channel and in the file the camera was told to write.
void TestCameraSim::handoverRecordHasOnePerPicture()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(receiveNumberedStream());
    const QJsonObject reply = m_numbered->command(QJsonObject{{"cmd", "handovers"}, {"from", 0}});
    QVERIFY2(reply.value("ok").toBool(), qPrintable(m_numbered->errorString()));
    const int clipPictures = reply.value("clipPictures").toInt();
    QCOMPARE(clipPictures, 250);
    const QJsonArray entries = reply.value("handovers").toArray();
    // `next` is the index to continue from. Asked from 0, it equals the number of entries
    // returned.
    QCOMPARE(qint64(reply.value("next").toDouble()), qint64(entries.size()));
    // Every picture decoded was handed over first.
    QVERIFY2(entries.size() >= NumberedPicturesReceived, qPrintable(QString::number(entries.size())));
    // An entry holds the stream number, the sequence number in that stream, the picture's index in
    // the clip and the time in microseconds. The checks follow the stream of the first entry.
    const int stream = entries.first().toArray().at(0).toInt();
    QVERIFY(stream >= 1);
    qint64 previousUs = -1;
    int inStream = 0;
    for (const QJsonValue& value : entries) {
        const QJsonArray entry = value.toArray();
        QCOMPARE(entry.size(), 4);
        if (entry.at(0).toInt() != stream)
            continue;
        // JSON numbers are doubles, which hold whole numbers up to 2^53 exactly, far more than a
        // time in microseconds needs. toInt() would be too narrow for the time.
        const qint64 sequence = qint64(entry.at(1).toDouble());
        QCOMPARE(sequence, qint64(inStream));
        // The clip repeats: hand-over 249 is its last picture and hand-over 250 is picture 0
        // again.
        QCOMPARE(entry.at(2).toInt(), inStream % clipPictures);
        const qint64 us = qint64(entry.at(3).toDouble());
        // Equal times fail as well. Starting from -1 lets the first entry pass.
        QVERIFY2(us > previousUs, qPrintable(QStringLiteral("hand-over %1 not after the one before").arg(sequence)));
        previousUs = us;
        ++inStream;
    }
    QVERIFY(inStream >= NumberedPicturesReceived);
    // Paced at 25 pictures a second, on the machine's monotonic clock.
    const qint64 firstUs = qint64(entries.first().toArray().at(3).toDouble());
    // n hand-overs have n - 1 gaps between them, so 61 pictures make 60 intervals. At 25 a second
    // the mean should be 40 ms, and 10 ms either way is allowed.
    const double intervalMs = double(previousUs - firstUs) / 1000.0 / (inStream - 1);
    QVERIFY2(intervalMs > 30 && intervalMs < 50, qPrintable(QString::number(intervalMs)));
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds are brought to microseconds. The comparison works across processes
    // because the monotonic clock is one for the whole machine. The last hand-over must lie in the
    // past, by less than 60 s.
    const qint64 nowUs = qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    QVERIFY2(previousUs <= nowUs && nowUs - previousUs < 60000000,
             qPrintable(QStringLiteral("last hand-over at %1 us, now %2 us").arg(previousUs).arg(nowUs)));

    // The file holds the same hand-overs, a line each, up to the ones made
    // since the control channel answered.
    QFile file(m_dir.filePath(QStringLiteral("handovers.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting text that ends in a newline gives one empty piece at the end, so 61 finished lines
    // make 62 pieces. Requiring more pieces than entries ensures that the last compared line was
    // written in full.
    QVERIFY(lines.size() > entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonArray entry = entries.at(i).toArray();
        // A line has the four values of an entry separated by single blanks, such as "1 0 0
        // 123456". All entries are compared here, whichever stream they belong to.
        const QByteArray expected = QByteArray::number(entry.at(0).toInt()) + ' '
            + QByteArray::number(qint64(entry.at(1).toDouble())) + ' ' + QByteArray::number(entry.at(2).toInt())
            + ' ' + QByteArray::number(qint64(entry.at(3).toDouble()));
        QCOMPARE(lines.at(i), expected);
    }
}
