// Files and exam media against the real QuorServer process: the multipart
// upload, binding a file to an exam, the media lists the client reads, media
// updates and deletes, downloads under "storage/", and refusals of bad
// uploads.
#include "ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/RawHttp.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

using tessara::test::QuorServerProcess;
using tessara::test::RawHttpAnswer;
using tessara::test::measuredDownload;

namespace {

// The download path a client derives from a stored file reference: the part
// after "storage/files/", under "storage/".
QString downloadPath(const QString& storagePath)
{
    // A stored path such as "/storage/files/2024/05/a.jpg" has the marker at index 1; the marker
    // is 14 characters long, so mid(15) leaves "2024/05/a.jpg" and the result is
    // "storage/2024/05/a.jpg". A path without the marker is put behind "storage/" unchanged. The
    // result has no leading slash, so videoDownloadsAreStreamed adds one for its raw request.
    const QString marker = QStringLiteral("storage/files/");
    const int at = storagePath.indexOf(marker);
    return QStringLiteral("storage/") + (at >= 0 ? storagePath.mid(at + marker.size()) : storagePath);
}

// Gives repeatable content that starts with the two bytes of a JPEG start marker; it is no
// decodable image. The size must be at least 2, because the first two bytes are written without a
// check. Equal arguments give equal bytes, so a test can rebuild what it uploaded instead of
// keeping it.
QByteArray jpegLikeBytes(int size, char seed)
{
    QByteArray bytes(size, seed);
    bytes[0] = char(0xFF);
    bytes[1] = char(0xD8);
    // From index 2 on, the value depends on the position and the seed: with seed 'a' (97), index 2
    // holds 62 + 97 = 159 and index 3 holds 190. Two different ASCII seeds differ at each of these
    // positions, so a download that returned another file's content would be noticed.
    for (int i = 2; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xFF);
    return bytes;
}

// A bind request the server accepts as it stands, provided the exam exists and the file is not
// linked yet. Tests that expect a refusal change one field of it, so the refusal can be put down
// to that field. Several values (degree 2, tbutDuration 7, dropout 35, the createdAt text) are
// compared literally in the tests below; changing them here means changing them there.
QJsonObject mediaBody(qint64 examId, qint64 fileId)
{
    // Both ids go out as JSON numbers; bindRefusals shows that an exam id sent as text is refused.
    return {{"examId", examId},
            {"fileId", fileId},
            {"name", "left-upper.jpg"},
            {"direction", "up"},
            {"oculus", "os"},
            {"description", ""},
            {"createdAt", "2024-05-01T10:20:30.123+08:00"},
            {"imageMode", "meibo"},
            {"sourceType", "captured"},
            {"captureOrientation", "unknown"},
            {"degree", 2},
            {"tbutRectime", "2024-05-01T02:20:31.000Z"},
            {"tbutDuration", 7},
            {"isMeiboResult", false},
            {"estimatedDropoutPercent", 35}};
}

}  // namespace

// The tests share one server process, one signed-in client and one patient, and what a test stores
// stays there for the tests after it. Tests that count media therefore create their own exam with
// newExam() and look at that exam alone. configuredMediaQuirks needs other settings and runs a
// second server of its own.
class TestQuorServerMedia : public QObject
{
    Q_OBJECT

private:
    QuorServerProcess m_server;
    // Created in initTestCase, because the server's address is asked for after it has started. It
    // is declared after m_server, so it is destroyed before the server object.
    std::unique_ptr<ServerClient> m_client;
    qint64 m_patient = 0;

    // Valid once initTestCase has created the client; before that it would dereference a null
    // pointer.
    ServerClient& client() { return *m_client; }

    // Adds an empty exam to the shared patient and returns its id. The answer is not checked here,
    // so a failed creation shows up in the caller's first use of the id.
    qint64 newExam()
    {
        return client()
            .post(QString("api/v1/patients/%1/exams").arg(m_patient), {{"device", "Meibo"}, {"diagnosis", ""}, {"examDate", ""}})
            .id();
    }

    // Without headers the upload carries no operation id. A test that wants a repeated upload to
    // be recognised has to pass the same X-Tessara-Operation-Id both times.
    HttpResult uploadFile(const QString& name, const QByteArray& bytes, const QByteArray& type = "image/jpeg",
                          const ServerClient::Headers& headers = {})
    {
        return client().upload("api/v1/files/upload", name, bytes, type, headers);
    }

private slots:
    // Qt Test runs this once before the test functions and skips them if it fails, so they can
    // rely on the client and the patient. The order matters: start the server, then build the
    // client from its address, then sign in, then create the patient through the signed-in client.
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_client = std::make_unique<ServerClient>(m_server.baseUrl());
        QCOMPARE(m_client->signIn(m_server.adminAccount(), m_server.adminPassword()).code(), 200);
        m_patient = client()
                        .post("api/v1/patients", {{"externalId", "M-1"}, {"firstName", "A"}, {"lastName", "B"},
                                                  {"gender", "M"}, {"birthDate", "1990-01-01"}, {"notes", ""}})
                        .id();
        QVERIFY(m_patient > 0);
    }

    // Follows one file through its whole path: upload, bind, exam detail, media list, download,
    // and finally the same upload and bind repeated. The later steps use the ids and the storage
    // path that the first answers returned.
    void uploadBindAndDownload()
    {
        const qint64 exam = newExam();
        const QByteArray bytes = jpegLikeBytes(300000, 'a');
        const HttpResult uploaded = uploadFile("left-upper.jpg", bytes, "image/jpeg", {{"X-Tessara-Operation-Id", "op-media-1"}});
        // The HTTP status and the code inside the reply body are separate values and are both
        // checked, since they can differ: configuredMediaQuirks expects status 200 with code 409.
        QCOMPARE(uploaded.status, 201);
        QCOMPARE(uploaded.code(), 201);
        const qint64 fileId = uploaded.id();
        const QString storagePath = uploaded.data().value("storagePath").toString();
        QVERIFY(fileId >= 1);
        QVERIFY2(storagePath.startsWith("/storage/files/"), qPrintable(storagePath));
        QCOMPARE(uploaded.data().value("size").toInteger(), qint64(bytes.size()));

        // The bind carries the same operation id as the upload: they are
        // separate calls.
        const HttpResult bound = client().post("api/v1/media", mediaBody(exam, fileId), {{"X-Tessara-Operation-Id", "op-media-1"}});
        QCOMPARE(bound.status, 201);
        const QJsonObject media = bound.data();
        const qint64 mediaId = media.value("id").toInteger();
        QVERIFY(mediaId >= 1);
        QCOMPARE(media.value("fileId").toInteger(), fileId);
        QCOMPARE(media.value("sourceType").toString(), QString("captured"));
        QCOMPARE(media.value("storagePath").toString(), storagePath);
        // The text must come back exactly as sent, with its milliseconds and its +08:00 offset,
        // not converted to UTC.
        QCOMPARE(media.value("createdAt").toString(), QString("2024-05-01T10:20:30.123+08:00"));
        // The request did not send this field; an ordinary image gets version 0.
        QCOMPARE(media.value("resultRenderVersion").toInt(), 0);
        QCOMPARE(media.value("degree").toInt(), 2);
        QCOMPARE(media.value("estimatedDropoutPercent").toInt(), 35);

        // The exam detail lists it under "images" with the keys the client maps.
        const HttpResult detail = client().get(QString("api/v1/exams/%1").arg(exam));
        const QJsonArray images = detail.data().value("images").toArray();
        QCOMPARE(images.size(), 1);
        QCOMPARE(detail.data().value("videos").toArray().size(), 0);
        const QJsonObject listed = images.at(0).toObject();
        // contains() asks for the key alone, so a field without a value, such as the parent of an
        // ordinary image, still has to be present in the listing.
        for (const char* key : {"id", "direction", "oculus", "name", "tbutRectime", "tbutDuration", "storagePath", "fileId",
                                "createdAt", "updatedAt", "degree", "imageMode", "sourceType", "captureOrientation",
                                "isMeiboResult", "estimatedDropoutPercent", "renderSourceFileId",
                                "renderSourceStoragePath", "resultRenderVersion", "parentMediaId", "isDeleted"})
            QVERIFY2(listed.contains(key), key);
        QCOMPARE(listed.value("direction").toString(), QString("up"));
        QCOMPARE(listed.value("oculus").toString(), QString("os"));
        QCOMPARE(listed.value("tbutDuration").toInt(), 7);

        // The media list of the exam comes complete on one page.
        const HttpResult list = client().get(QString("api/v1/media?examId=%1").arg(exam));
        QCOMPARE(list.code(), 200);
        QCOMPARE(list.items().size(), 1);
        QCOMPARE(list.pagination().value("page").toInt(), 1);
        QCOMPARE(list.pagination().value("total").toInt(), 1);
        QVERIFY(list.pagination().value("limit").toInt() >= 1);
        QVERIFY(list.pagination().value("totalPages").toInt() <= 1);

        // Download what was uploaded, by the client's path rule.
        const HttpResult download = client().get(downloadPath(storagePath));
        QCOMPARE(download.status, 200);
        QCOMPARE(download.body.size(), bytes.size());
        // Comparing digests keeps a failure message short; comparing the 300000 bytes directly
        // would print part of the content instead.
        QCOMPARE(QCryptographicHash::hash(download.body, QCryptographicHash::Sha256),
                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        QVERIFY(download.contentType.startsWith("image/jpeg"));
        // A new client that has not signed in is turned away, so a known storage path is not
        // enough to fetch the file.
        QCOMPARE(ServerClient(m_server.baseUrl()).get(downloadPath(storagePath)).status, 401);

        // A repeated upload with the same operation id gives the same file.
        const HttpResult repeated = uploadFile("left-upper.jpg", bytes, "image/jpeg", {{"X-Tessara-Operation-Id", "op-media-1"}});
        QCOMPARE(repeated.id(), fileId);
        // Run as a new bind, this would meet the refusal that fileLinkedOnceAndSequenceNumbersGrow
        // expects for a file already linked. Getting the first media id back shows that the
        // operation id led to the earlier result.
        const HttpResult rebound = client().post("api/v1/media", mediaBody(exam, fileId), {{"X-Tessara-Operation-Id", "op-media-1"}});
        QCOMPARE(rebound.id(), mediaId);
    }

    // A video goes out as it is read: the server's memory does not grow
    // with it (the stored file is made far larger, sparse, on the disk).
    void videoDownloadsAreStreamed()
    {
        const HttpResult uploaded = uploadFile("long-exam.mp4", QByteArray(4096, 'v'), "video/mp4");
        QCOMPARE(uploaded.status, 201);
        const QString storagePath = uploaded.data().value("storagePath").toString();
        // The storage path already starts with "/storage/files/", so adding it to the server's
        // data folder gives the file's place on disk. The next check confirms this before the file
        // is resized.
        const QString onDisk = m_server.folder() + "/data" + storagePath;
        QVERIFY2(QFileInfo(onDisk).isFile(), qPrintable(onDisk));
        // 300 MiB, that is 314572800 bytes. The upload was 4096 bytes, so the length checks below
        // also show that the download follows the file's present size on disk and not the size at
        // upload.
        const qint64 size = 300LL * 1024 * 1024;
        QVERIFY(QFile::resize(onDisk, size));

        qint64 growth = 0;
        const RawHttpAnswer answer = measuredDownload(m_server.port(), "/" + downloadPath(storagePath).toUtf8(),
                                                      client().token(), m_server.processId(), &growth);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.contentLength(), size);
        QCOMPARE(answer.bodyBytes, size);
        QCOMPARE(answer.header("Content-Type"), QByteArray("video/mp4"));
        QVERIFY(answer.header("Content-Disposition").startsWith("attachment; filename="));
        // The limit of 48 MiB is less than a sixth of the file, which leaves room for ordinary
        // buffers but not for holding the video in memory. A negative growth fails as well. The
        // measured value is printed on failure.
        QVERIFY2(growth >= 0 && growth < 48LL * 1024 * 1024, qPrintable(QString::number(growth)));
        // Back to the uploaded length, so that the large file does not stay in the storage folder
        // for the remaining tests.
        QVERIFY(QFile::resize(onDisk, 4096));
    }

    void fileLinkedOnceAndSequenceNumbersGrow()
    {
        const qint64 exam = newExam();
        QList<qint64> sequences;
        qint64 firstFile = 0;
        for (int i = 0; i < 3; ++i) {
            // Seeds 'b', 'c' and 'd' give the three files different content. The bytes begin like
            // a JPEG although name and type say PNG; the bind is expected to succeed all the same.
            const qint64 file = uploadFile(QString("img%1.png").arg(i), jpegLikeBytes(100, char('b' + i)), "image/png").id();
            if (i == 0)
                firstFile = file;
            const HttpResult bound = client().post("api/v1/media", mediaBody(exam, file));
            QCOMPARE(bound.code(), 201);
            sequences.append(bound.data().value("sequenceNumber").toInteger());
        }
        QCOMPARE(sequences, QList<qint64>({1, 2, 3}));
        // The target is a fresh exam without media, so the conflict can come only from the file,
        // which the loop has already linked to the first exam.
        const HttpResult linked = client().post("api/v1/media", mediaBody(newExam(), firstFile));
        QCOMPARE(linked.status, 409);
        QVERIFY(linked.messageEn().contains("media file already linked to exam"));
    }

    // A server configured as one without source types and with a
    // sequence-number race: the capability is not advertised, the first bind
    // of each exam is answered with the conflict (in a successful HTTP
    // reply, not remembered under its operation id), and source types are
    // not kept.
    void configuredMediaQuirks()
    {
        QuorServerProcess quirky;
        // Both settings are made before start(), and on a separate process, so the shared server
        // keeps its normal behaviour for the other tests.
        quirky.setConfigValue("media", "source_type_capability", "false");
        quirky.setConfigValue("media", "sequence_conflicts", "1");
        QVERIFY2(quirky.start(), qPrintable(quirky.errorString()));
        ServerClient other(quirky.baseUrl());
        QCOMPARE(other.signIn(quirky.adminAccount(), quirky.adminPassword()).code(), 200);
        const QJsonArray capabilities = other.get("api/v1/system/version").data().value("capabilities").toArray();
        QVERIFY(!capabilities.contains(QJsonValue("mediaSourceTypeV1")));
        QVERIFY(capabilities.contains(QJsonValue("mediaRepeatedImportsV1")));

        // This server has its own data, so the shared patient and newExam() cannot be used here.
        const qint64 patient = other
                                   .post("api/v1/patients", {{"externalId", "Q-1"}, {"firstName", "A"}, {"lastName", "B"},
                                                             {"gender", "M"}, {"birthDate", "1990-01-01"}, {"notes", ""}})
                                   .id();
        const qint64 exam =
            other.post(QString("api/v1/patients/%1/exams").arg(patient), {{"device", "Meibo"}, {"diagnosis", ""}, {"examDate", ""}})
                .id();
        const qint64 file = other.upload("api/v1/files/upload", "q.jpg", jpegLikeBytes(500, 'q'), "image/jpeg").id();
        const ServerClient::Headers operation{{"X-Tessara-Operation-Id", "op-quirk-1"}};
        const HttpResult conflict = other.post("api/v1/media", mediaBody(exam, file), operation);
        // A caller that looked at the HTTP status alone would take this conflict for a success;
        // the refusal is in the body's code.
        QCOMPARE(conflict.status, 200);
        QCOMPARE(conflict.code(), 409);
        QVERIFY(conflict.messageCn().contains("sequence_number"));
        // The retry deliberately reuses the operation id. Had the conflict been stored under that
        // id, this call would return 409 again instead of binding the file.
        const HttpResult bound = other.post("api/v1/media", mediaBody(exam, file), operation);
        QCOMPARE(bound.code(), 201);
        // mediaBody sent "captured"; with the capability switched off the answer says "unknown".
        QCOMPARE(bound.data().value("sourceType").toString(), QString("unknown"));
        // The refused attempt used up no number: the exam's first stored medium still gets 1.
        QCOMPARE(bound.data().value("sequenceNumber").toInteger(), 1);
        // Another exam has a conflict of its own to answer first.
        const qint64 exam2 =
            other.post(QString("api/v1/patients/%1/exams").arg(patient), {{"device", "Meibo"}, {"diagnosis", ""}, {"examDate", ""}})
                .id();
        const qint64 file2 = other.upload("api/v1/files/upload", "q2.jpg", jpegLikeBytes(500, 'r'), "image/jpeg").id();
        // The setting of 1 counts for each exam separately: the first bind of exam2 conflicts
        // although the first exam has already had its conflict, and the second attempt succeeds.
        QCOMPARE(other.post("api/v1/media", mediaBody(exam2, file2)).code(), 409);
        QCOMPARE(other.post("api/v1/media", mediaBody(exam2, file2)).code(), 201);
        quirky.stop();
    }

    void videosAndAudiosGoToTheirLists()
    {
        const qint64 exam = newExam();
        // The type is the neutral application/octet-stream and the content is one repeated letter,
        // so the file name's ending (.mp4, .wav) is what tells a video from an audio here.
        const qint64 video = uploadFile("clip.mp4", QByteArray(2000, 'v'), "application/octet-stream").id();
        const qint64 audio = uploadFile("note.wav", QByteArray(500, 'w'), "application/octet-stream").id();
        QCOMPARE(client().post("api/v1/media", mediaBody(exam, video)).code(), 201);
        QCOMPARE(client().post("api/v1/media", mediaBody(exam, audio)).code(), 201);
        const QJsonObject detail = client().get(QString("api/v1/exams/%1").arg(exam)).data();
        QCOMPARE(detail.value("videos").toArray().size(), 1);
        QCOMPARE(detail.value("audios").toArray().size(), 1);
        QCOMPARE(detail.value("images").toArray().size(), 0);
        // An image mode belongs to images only.
        QCOMPARE(detail.value("videos").toArray().at(0).toObject().value("imageMode").toString(), QString());
    }

    // A result image refers to two other things: its parent, which is a media record, and its
    // render source, which is a file. The parent is therefore bound first and given by media id,
    // while the render file is only uploaded and given by file id.
    void resultKeepsItsRenderSourceAndParent()
    {
        const qint64 exam = newExam();
        const qint64 sourceFile = uploadFile("source.jpg", jpegLikeBytes(200, 's')).id();
        const qint64 source = client().post("api/v1/media", mediaBody(exam, sourceFile)).id();
        const qint64 renderFile = uploadFile("render.jpg", jpegLikeBytes(200, 'r')).id();
        const qint64 resultFile = uploadFile("result.jpg", jpegLikeBytes(200, 'q')).id();
        QJsonObject body = mediaBody(exam, resultFile);
        body.insert("isMeiboResult", true);
        body.insert("parentMediaId", source);
        body.insert("renderSourceFileId", renderFile);
        body.insert("resultRenderVersion", 1);
        const HttpResult result = client().post("api/v1/media", body);
        QCOMPARE(result.code(), 201);
        QCOMPARE(result.data().value("resultRenderVersion").toInt(), 1);
        QCOMPARE(result.data().value("renderSourceFileId").toInteger(), renderFile);
        QCOMPARE(result.data().value("parentMediaId").toInteger(), source);
        const QString renderPath = result.data().value("renderSourceStoragePath").toString();
        // Source, render and result files were made with the seeds 's', 'r' and 'q'. Matching the
        // 'r' bytes proves that the path leads to the render source and not to one of the other
        // two.
        QCOMPARE(client().get(downloadPath(renderPath)).body, jpegLikeBytes(200, 'r'));

        // Version 1 without a render source is taken as a result without one.
        QJsonObject without = mediaBody(exam, uploadFile("result2.jpg", jpegLikeBytes(50, 't')).id());
        without.insert("isMeiboResult", true);
        without.insert("resultRenderVersion", 1);
        QCOMPARE(client().post("api/v1/media", without).data().value("resultRenderVersion").toInt(), 0);

        // An unknown parent is answered with 400, unlike an unknown exam or file, which
        // bindRefusals expects to give 404.
        QJsonObject badParent = mediaBody(exam, uploadFile("result3.jpg", jpegLikeBytes(50, 'u')).id());
        badParent.insert("parentMediaId", 99999);
        QCOMPARE(client().post("api/v1/media", badParent).code(), 400);
    }

    void updateAndDeleteMedia()
    {
        const qint64 exam = newExam();
        const qint64 file = uploadFile("upd.jpg", jpegLikeBytes(80, 'x')).id();
        const qint64 media = client().post("api/v1/media", mediaBody(exam, file)).id();
        const HttpResult updated = client().put(QString("api/v1/media/%1").arg(media),
                                                {{"oculus", "od"}, {"direction", "down"}, {"degree", 4},
                                                 {"isMeiboResult", false}, {"captureOrientation", "landscape"}});
        QCOMPARE(updated.code(), 200);
        QCOMPARE(updated.data().value("oculus").toString(), QString("od"));
        QCOMPARE(updated.data().value("direction").toString(), QString("down"));
        QCOMPARE(updated.data().value("degree").toInt(), 4);
        QCOMPARE(updated.data().value("tbutDuration").toInt(), 7);  // not sent, kept
        QVERIFY(!updated.data().value("updatedAt").toString().isEmpty());
        // The direction is valid here, so it is the side "left" that is refused; the values
        // accepted in these tests are "os" and "od".
        QCOMPARE(client().put(QString("api/v1/media/%1").arg(media), {{"oculus", "left"}, {"direction", "up"}}).code(), 400);
        // The update above was accepted with degree 4, so this pins the upper limit: 4 passes and
        // 5 does not.
        QCOMPARE(client().put(QString("api/v1/media/%1").arg(media), {{"degree", 5}}).code(), 400);

        QCOMPARE(client().remove(QString("api/v1/media/%1").arg(media)).code(), 200);
        // Both requests are sent, in this order, while the list is built and before the loop body
        // runs. Deleting a second time is not a silent success: it gets the same 404, with the
        // same texts in both languages, as updating a deleted record.
        for (const HttpResult& gone : {client().remove(QString("api/v1/media/%1").arg(media)),
                                       client().put(QString("api/v1/media/%1").arg(media), {{"oculus", "od"}})}) {
            QCOMPARE(gone.status, 404);
            QVERIFY(gone.messageEn().contains("Media resource not found"));
            QVERIFY(gone.messageCn().contains("媒体资源不存在"));
        }
        QCOMPARE(client().get(QString("api/v1/media?examId=%1").arg(exam)).items().size(), 0);
        // The file of a deleted media record may be bound again.
        QCOMPARE(client().post("api/v1/media", mediaBody(exam, file)).code(), 201);
    }

    // Each row is a raw content type and body. In a correct body the parts start with "--XyZ123"
    // and the end is marked by "--XyZ123--"; the multipart rows each break one condition of a
    // usable upload.
    void badUploadsAndBinds_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        const QByteArray boundary = "XyZ123";
        QTest::newRow("not multipart") << QByteArray("application/json") << QByteArray("{}");
        // The body has delimiters, but the header does not name the boundary, so the server has
        // nothing to split the body by.
        QTest::newRow("no boundary") << QByteArray("multipart/form-data") << QByteArray("--x\r\n\r\n--x--");
        // The part begins correctly, but the body ends after "abc" without the closing delimiter.
        // Such a cut-off upload must not be stored as a three-byte file.
        QTest::newRow("truncated") << QByteArray("multipart/form-data; boundary=" + boundary)
                                   << QByteArray("--" + boundary +
                                                 "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n\r\nabc");
        // Well-formed multipart, but its one part is a plain field without a file name.
        QTest::newRow("field but no file") << QByteArray("multipart/form-data; boundary=" + boundary)
                                           << QByteArray("--" + boundary + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nabc\r\n--" +
                                                         boundary + "--\r\n");
        // The blank line after the part's header is followed directly by the line break and
        // closing delimiter, so the file has a name and zero bytes.
        QTest::newRow("empty file") << QByteArray("multipart/form-data; boundary=" + boundary)
                                    << QByteArray("--" + boundary +
                                                  "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n\r\n\r\n--" +
                                                  boundary + "--\r\n");
    }

    // Uses send() rather than uploadFile(), so that the row's header and body are what is posted.
    // The rows cover uploads; refused binds are tested in bindRefusals.
    void badUploadsAndBinds()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        const HttpResult result = client().send("POST", "api/v1/files/upload", body, contentType);
        QCOMPARE(result.status, 400);
        QCOMPARE(result.code(), 400);
    }

    // The same unbound file serves all the attempts. An unknown exam or file gives 404, while a
    // missing, wrongly typed or out-of-range field gives 400.
    void bindRefusals()
    {
        const qint64 exam = newExam();
        const qint64 file = uploadFile("ok.jpg", jpegLikeBytes(40, 'k')).id();
        QCOMPARE(client().post("api/v1/media", mediaBody(9999999, file)).code(), 404);
        QCOMPARE(client().post("api/v1/media", mediaBody(exam, 9999999)).code(), 404);
        QJsonObject noFile = mediaBody(exam, file);
        noFile.remove("fileId");
        QCOMPARE(client().post("api/v1/media", noFile).code(), 400);
        QJsonObject textId = mediaBody(exam, file);
        // The id is right but is sent as text, for example "12" instead of 12; it is refused
        // rather than converted.
        textId.insert("examId", QString::number(exam));
        QCOMPARE(client().post("api/v1/media", textId).code(), 400);
        QJsonObject badDegree = mediaBody(exam, file);
        badDegree.insert("degree", 7);
        QCOMPARE(client().post("api/v1/media", badDegree).code(), 400);
        QJsonObject badSide = mediaBody(exam, file);
        // The side is compared with its case: "os" is accepted elsewhere, "OS" is not.
        badSide.insert("oculus", "OS");
        QCOMPARE(client().post("api/v1/media", badSide).code(), 400);
        // Nothing of the refused binds was kept: the file binds now.
        QCOMPARE(client().post("api/v1/media", mediaBody(exam, file)).code(), 201);
        QCOMPARE(client().get(QString("api/v1/media?examId=%1").arg(exam)).items().size(), 1);
    }

    // The rows try to reach something other than a stored upload. Two of them use
    // percent-encoding: "%2F" stands for a slash and "%2e" for a dot, so both decode to a path
    // that climbs with "../../".
    void downloadsNameOnlyStoredFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown file") << "storage/2024/01/none.jpg";
        QTest::newRow("climbing out") << "storage/..%2F..%2Fconfigs%2Fapp.yaml";
        // The database lies in the storage folder beside the files folder, one level above the
        // uploads that "storage/" serves.
        QTest::newRow("database") << "storage/tessara.db";
        QTest::newRow("encoded dots") << "storage/%2e%2e/%2e%2e/configs/app.yaml";
    }

    void downloadsNameOnlyStoredFiles()
    {
        QFETCH(QString, path);
        const HttpResult result = client().get(path);
        // The client is signed in, so this is not the 401 of a missing login. A forbidden path
        // gets the same 404 as a file that does not exist.
        QCOMPARE(result.status, 404);
        // These two checks look at the content itself: the first text is a key of the server's
        // configuration, and an SQLite database file begins with "SQLite format 3".
        QVERIFY(!result.body.contains("admin_password"));
        QVERIFY(!result.body.contains("SQLite"));
    }
};

TESSARA_TEST_MAIN(TestQuorServerMedia)
#include "test_quor_server_media.moc"
