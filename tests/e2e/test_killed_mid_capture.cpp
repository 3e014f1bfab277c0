// The workstation killed with SIGKILL at each step of an examiner's capture,
// against the real programs: Tessara (its test build, driven through the
// control channel), the QuorServer stand-in and the camera simulator. After
// the restart and sign-in every still and video the program had shown as
// taken is in its exam and on the server exactly once, or offered back to the
// examiner (a quick capture's stills); nothing is lost, doubled or half a file.
// Each row runs with a fresh profile.

#include "TessaraClient.h"
#include "support/CameraSimProcess.h"
#include "support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

using tessara::e2e::failureText;
using tessara::e2e::freePort;
using tessara::e2e::Profile;
using tessara::e2e::randomPassword;
using tessara::e2e::ProgramFolder;
using tessara::e2e::TessaraClient;
using tessara::e2e::waitUntil;

namespace {
constexpr int kStartupMs = 30000;
constexpr int kUserWaitMs = 10000;
const QString kCameraMac = QStringLiteral("A4:5E:60:C2:10:01");
const QString kLightAddress = QStringLiteral("0A:1B:2C:3D:4E:5F");
const QString kMachineId = QStringLiteral("kill-test-pc");

// Between the workstation and the stand-in: forwards every connection, and
// once a request whose first line starts with `holdPrefix` has passed, keeps
// that connection's replies from the workstation. The stand-in has then
// done what was asked; the workstation does not know it yet.
class HoldingProxy : public QObject
{
public:
    explicit HoldingProxy(quint16 target) : m_target(target)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* client = m_server.nextPendingConnection())
                pair(client);
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    void setHoldPrefix(const QByteArray& prefix)
    {
        m_holdPrefix = prefix;
        m_held = 0;
    }
    // Requests held so far (each has reached the stand-in).
    int held() const { return m_held; }

private:
    void pair(QTcpSocket* client)
    {
        auto* upstream = new QTcpSocket(client);
        auto holding = std::make_shared<bool>(false);
        auto pending = std::make_shared<QByteArray>();
        upstream->connectToHost(QHostAddress::LocalHost, m_target);
        connect(upstream, &QTcpSocket::connected, client, [upstream, pending]() {
            upstream->write(*pending);
            pending->clear();
        });
        connect(client, &QTcpSocket::readyRead, client, [this, client, upstream, holding, pending]() {
            const QByteArray data = client->readAll();
            if (!m_holdPrefix.isEmpty() && !*holding) {
                // A request line starts the data or follows the blank line
                // of the one before.
                const int at = data.indexOf(m_holdPrefix);
                if (at == 0 || (at > 0 && data.mid(at - 2, 2) == "\r\n")) {
                    *holding = true;
                    ++m_held;
                }
            }
            if (upstream->state() == QAbstractSocket::ConnectedState)
                upstream->write(data);
            else
                *pending += data;
        });
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream, holding]() {
            const QByteArray data = upstream->readAll();
            if (!*holding)
                client->write(data);
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(upstream, &QTcpSocket::disconnected, client, [client, holding]() {
            if (!*holding)
                client->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    quint16 m_target = 0;
    QByteArray m_holdPrefix;
    int m_held = 0;
};

// An MP4 file whose top-level boxes fill it exactly and hold a "moov" (the
// index a player needs): what a finished recording is, and a killed one is not.
bool isCompleteMp4(const QByteArray& data)
{
    qint64 at = 0;
    bool hasMoov = false;
    bool hasFtyp = false;
    while (at + 8 <= data.size()) {
        quint64 size = qFromBigEndian<quint32>(data.constData() + at);
        const QByteArray type = data.mid(at + 4, 4);
        if (size == 1) {
            if (at + 16 > data.size())
                return false;
            size = qFromBigEndian<quint64>(data.constData() + at + 8);
        }
        if (size < 8 || at + qint64(size) > data.size())
            return false;
        hasMoov |= type == "moov";
        hasFtyp |= type == "ftyp";
        at += qint64(size);
    }
    return at == data.size() && hasMoov && hasFtyp;
}

// What a file of the exam must be: a still that decodes, or a whole video.
QString fileFault(const QString& name, const QByteArray& data)
{
    if (data.isEmpty())
        return QStringLiteral("%1 is empty").arg(name);
    if (name.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive))
        return isCompleteMp4(data) ? QString() : QStringLiteral("%1 is no complete video").arg(name);
    QImage image;
    return image.loadFromData(data) && !image.isNull() ? QString() : QStringLiteral("%1 is no valid image").arg(name);
}

enum class Step {
    StillTaken,
    Recording,
    StoringStills,
    QuickCapture,
    GlandAnalysis,
    UploadingFile,
    BindingMedia,
};
}  // namespace

Q_DECLARE_METATYPE(Step)

class TestKilledMidCapture : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_serverDir;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_camera;
    std::unique_ptr<HoldingProxy> m_proxy;
    std::unique_ptr<ProgramFolder> m_folder;
    quint16 m_port = 0;
    QString m_adminPassword;
    QString m_token;
    QString m_analysisLog;
    int m_patientNumber = 0;

    // ---- The stand-in through its REST API, as the administrator ------------------------

    QByteArray rawCall(const QByteArray& method, const QString& path, const QByteArray& body = {},
                       int* status = nullptr)
    {
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        if (!m_token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
        QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
        waitUntil([&]() { return reply->isFinished(); }, 10000, 10);
        if (status)
            *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray answer = reply->readAll();
        delete reply;
        return answer;
    }

    QJsonObject call(const QByteArray& method, const QString& path, const QJsonObject& body = {})
    {
        return QJsonDocument::fromJson(rawCall(method, path, QJsonDocument(body).toJson())).object();
    }

    static QJsonArray items(const QJsonObject& reply)
    {
        const QJsonValue data = reply.value(QStringLiteral("data"));
        return data.isArray() ? data.toArray() : data.toObject().value(QStringLiteral("items")).toArray();
    }

    bool signInToStandIn()
    {
        const QJsonObject login = call("POST", QStringLiteral("api/v1/auth/login"),
                                       {{QStringLiteral("account"), QStringLiteral("Admin")},
                                        {QStringLiteral("password"), m_adminPassword},
                                        {QStringLiteral("deviceType"), QStringLiteral("audit")}});
        m_token = login.value(QStringLiteral("data")).toObject().value(QStringLiteral("accessToken")).toString();
        return !m_token.isEmpty();
    }

    // The live media of the patient's exams on the server.
    QJsonArray serverMedia(const QString& externalId)
    {
        QJsonArray media;
        const QJsonArray patients = items(call("GET", QStringLiteral("api/v1/patients?page=1&limit=100")));
        for (const QJsonValue& patient : patients) {
            if (patient.toObject().value(QStringLiteral("externalId")).toString() != externalId)
                continue;
            const qint64 id = patient.toObject().value(QStringLiteral("id")).toInteger();
            const QJsonArray exams =
                items(call("GET", QStringLiteral("api/v1/patients/%1/exams?page=1&limit=100").arg(id)));
            for (const QJsonValue& exam : exams) {
                const qint64 examId = exam.toObject().value(QStringLiteral("id")).toInteger();
                const QJsonArray list =
                    items(call("GET", QStringLiteral("api/v1/media?examId=%1&page=1&limit=100").arg(examId)));
                for (const QJsonValue& item : list)
                    media.append(item);
            }
        }
        return media;
    }

    // ---- The workstation ------------------------------------------------------------------

    std::unique_ptr<TessaraClient> newClient(const Profile& profile, const QMap<QString, QString>& environment)
    {
        profile.setUserSetting(QStringLiteral("user_server_address_list"),
                               QStringList{QStringLiteral("127.0.0.1:%1").arg(m_proxy->port())});
        profile.setUserSetting(QStringLiteral("user_machine_id"), kMachineId);
        QMap<QString, QString> env = environment;
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse"));
        env.insert(QStringLiteral("FAKE_KV_LOG"), m_analysisLog);
        return std::make_unique<TessaraClient>(QStringLiteral("workstation"), *m_folder, profile, env);
    }

    // Starts the program and waits for the main window, signing in when the
    // login window asks.
    bool startAndSignIn(TessaraClient& client)
    {
        if (!client.start())
            return false;
        if (!waitUntil([&]() { return client.hasWindow(QStringLiteral("MainView")) ||
                                      client.hasWindow(QStringLiteral("LoginWidget")); },
                       kStartupMs))
            return false;
        if (client.hasWindow(QStringLiteral("LoginWidget"))) {
            if (!client.setText(QStringLiteral("LoginWidget/accountEdit"), QStringLiteral("Admin")) ||
                !client.setText(QStringLiteral("LoginWidget/passwordEdit"), m_adminPassword) ||
                !client.click(QStringLiteral("LoginWidget/signInButton")))
                return false;
        }
        return client.waitForWindow(QStringLiteral("MainView"), 20000) &&
               client.waitForNoWindow(QStringLiteral("LoginWidget"), kUserWaitMs) &&
               waitUntil([&]() { return client.text(QStringLiteral("MainView/labelAccount")) == QLatin1String("Admin"); },
                         kUserWaitMs);
    }

    // A new patient from the home page; the workspace opens on it.
    bool addPatient(TessaraClient& client, const QString& id)
    {
        const QString dialog = QStringLiteral("LayeredPatientProfileDialog");
        // A name of its own: the same name again would be asked about.
        const QString lastName = QStringLiteral("Vance") + QChar(QLatin1Char(char('a' + m_patientNumber % 26)));
        return client.click(QStringLiteral("MainView/newPatientWidget")) &&
               client.waitForWindow(dialog, kUserWaitMs) &&
               client.type(dialog + QStringLiteral("/birthDateLineEdit"), QStringLiteral("19800214")) &&
               client.setText(dialog + QStringLiteral("/idLineEdit"), id) &&
               client.setText(dialog + QStringLiteral("/firstNameLineEdit"), QStringLiteral("Kira")) &&
               client.setText(dialog + QStringLiteral("/lastNameLineEdit"), lastName) &&
               client.click(dialog + QStringLiteral("/saveButton")) && client.waitForNoWindow(dialog, kUserWaitMs) &&
               waitUntil([&]() { return client.text(QStringLiteral("MainView/labelId")) == id; }, kUserWaitMs);
    }

    // A new exam with the streaming camera: the capture page opens on it.
    bool startNewExam(TessaraClient& client)
    {
        return client.click(QStringLiteral("MainView/btnNavAddExam")) &&
               client.waitForWindow(QStringLiteral("ExamDeviceSelector"), kUserWaitMs) &&
               client.click(QStringLiteral("ExamDeviceSelector/btnNimbrel")) &&
               client.waitForNoWindow(QStringLiteral("ExamDeviceSelector"), kUserWaitMs) &&
               waitUntil([&]() { return client.exists(QStringLiteral("MainView/captureImageButton")); }, kUserWaitMs);
    }

    static QString strip() { return QStringLiteral("MainView/CaptureSessionMediaList/listView"); }

    // The media the capture page's strip shows (its first row is the
    // session's header).
    int stripCount(TessaraClient& client)
    {
        return qMax(0, int(client.rows(strip()).size()) - 1);
    }

    // The notices a capture without the light module brings: the camera's
    // binding asked again before the bindings are read (later), the light
    // module missing in Meibo mode, a recording or a still tried before the
    // stream runs.
    void answerNotices(TessaraClient& client)
    {
        client.answerMessageBoxes({QStringLiteral("Device Binding")}, QStringLiteral("btnCancel"));
        client.answerMessageBoxes({QStringLiteral("PLX-100 Unavailable"), QStringLiteral("Record Video"),
                                   QStringLiteral("Capture Image")});
    }

    // Starts a recording and waits until its file grows; the camera's stream
    // may still be opening, so the button is pressed again until it does.
    bool startRecording(TessaraClient& client, const Profile& profile)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            answerNotices(client);
            // A notice that came after the answers blocks the click; it is
            // answered on the next round.
            if (!client.click(QStringLiteral("MainView/recordButton")))
                continue;
            if (!growingRecording(profile).isEmpty())
                return true;
            QTest::qWait(500);
        }
        return false;
    }

    // Takes a still and waits until the strip shows it; the camera's stream
    // may still be opening, so the button is pressed again until it does.
    bool takeStill(TessaraClient& client)
    {
        const int before = stripCount(client);
        for (int attempt = 0; attempt < 10; ++attempt) {
            answerNotices(client);
            if (!waitUntil([&]() { return client.property(QStringLiteral("MainView/captureImageButton"),
                                                          QStringLiteral("enabled")).toBool(); },
                           kUserWaitMs))
                return false;
            // A notice that came after the answers blocks the click; it is
            // answered on the next round.
            if (!client.click(QStringLiteral("MainView/captureImageButton")))
                continue;
            if (waitUntil([&]() { return stripCount(client) > before; }, 2000, 25))
                return true;
        }
        return false;
    }

    // The capture store folder of a profile.
    static QString captureTemp(const Profile& profile)
    {
        return profile.appData() + QStringLiteral("/QuorClient/temp/clinic/capture");
    }

    static QStringList filesBelow(const QString& folder, const QStringList& patterns)
    {
        QStringList files;
        QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    // The file of a recording that is running and growing.
    QString growingRecording(const Profile& profile)
    {
        QString found;
        qint64 lastSize = -1;
        const bool grew = waitUntil([&]() {
            const QStringList videos = filesBelow(captureTemp(profile), {QStringLiteral("*.mp4")});
            if (videos.size() != 1)
                return false;
            const qint64 size = QFileInfo(videos.first()).size();
            const bool grew = lastSize > 0 && size > lastSize;
            lastSize = size;
            found = videos.first();
            return grew;
        }, 3000, 300);
        return grew ? found : QString();
    }

    // The live items of the patient's exams in a profile's cache: name -> local file.
    static QMap<QString, QString> cachedItems(const Profile& profile, const QString& patientId,
                                              QStringList* names = nullptr)
    {
        QMap<QString, QString> found;
        QDirIterator it(profile.appData(), {QStringLiteral("tessara_v113.db")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kill-cache"));
                db.setDatabaseName(file);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                if (db.open()) {
                    QSqlQuery query(db);
                    query.prepare(QStringLiteral("SELECT i.name, i.item_local_path FROM exam_items i"
                                                 " JOIN exams e ON e.id = i.exam_id JOIN patients p ON p.id = e.patient_id"
                                                 " WHERE i.is_deleted = 0 AND e.is_deleted = 0 AND p.external_id = :id"));
                    query.bindValue(QStringLiteral(":id"), patientId);
                    query.exec();
                    while (query.next()) {
                        found.insert(query.value(0).toString(), profile.appData() + QStringLiteral("/QuorClient/caches/") +
                                                                    query.value(1).toString());
                        if (names)
                            *names << query.value(0).toString();
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("kill-cache"));
        }
        return found;
    }

    void stopProcess(std::unique_ptr<QProcess>& process)
    {
        if (!process)
            return;
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        process.reset();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(tessara::test::binDir() + "/TessaraTestHost"), "TessaraTestHost is not built");
        QVERIFY2(QFile::exists(tessara::test::binDir() + "/QuorServer"), "QuorServer is not built");
        QVERIFY2(QFile::exists(tessara::test::binDir() + "/CameraSim"), "CameraSim is not built");
        const QString analysisLibrary = qEnvironmentVariable("FAKE_KV_LIB");
        QVERIFY2(QFile::exists(analysisLibrary), "the stand-in analysis library is not built");
        QVERIFY(m_serverDir.isValid());
        m_analysisLog = m_serverDir.filePath(QStringLiteral("analysis.log"));

        // The stand-in on a free port, with its own folder.
        m_port = freePort();
        m_adminPassword = randomPassword();
        QDir(m_serverDir.path()).mkpath(QStringLiteral("configs"));
        QFile config(m_serverDir.filePath(QStringLiteral("configs/app.yaml")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("server:\n  path: \"\"\n  host: 127.0.0.1\n  port: %1\n"
                                    "database:\n  dsn: storage/tessara.db\n").arg(m_port).toUtf8());
        config.close();
        m_server = std::make_unique<QProcess>();
        QProcessEnvironment serverEnv = QProcessEnvironment::systemEnvironment();
        serverEnv.insert(QStringLiteral("QUORSERVER_ADMIN_PASSWORD"), m_adminPassword);
        m_server->setProcessEnvironment(serverEnv);
        m_server->setWorkingDirectory(m_serverDir.path());
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        m_server->setStandardOutputFile(m_serverDir.filePath(QStringLiteral("server.log")));
        m_server->start(tessara::test::binDir() + "/QuorServer",
                        {QStringLiteral("-config"), config.fileName()});
        QVERIFY(m_server->waitForStarted(10000));
        QVERIFY2(waitUntil([&]() { return rawCall("GET", QStringLiteral("api/v1/system/health")).contains("healthy"); },
                           15000, 100),
                 "the stand-in did not answer");
        QVERIFY(signInToStandIn());
        m_proxy = std::make_unique<HoldingProxy>(m_port);
        QVERIFY(m_proxy->listen());

        // The camera, bound to this PC on the server as an installer would:
        // its fixed ports (RTSP 554, snapshot 6010, CGI 80) on this test's
        // own loopback address.
        const QString cameraHost = tessara::test::CameraSimProcess::ownHost();
        m_camera = std::make_unique<QProcess>();
        m_camera->setProcessChannelMode(QProcess::MergedChannels);
        m_camera->setStandardOutputFile(m_serverDir.filePath(QStringLiteral("camera.log")));
        QProcessEnvironment cameraEnv = QProcessEnvironment::systemEnvironment();
        cameraEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_camera->setProcessEnvironment(cameraEnv);
        m_camera->start(tessara::test::binDir() + "/CameraSim",
                        {QStringLiteral("--host"), cameraHost, QStringLiteral("--control"),
                         m_serverDir.filePath(QStringLiteral("camera.sock"))});
        QVERIFY(m_camera->waitForStarted(10000));
        QVERIFY2(waitUntil([&]() {
                     QFile log(m_serverDir.filePath(QStringLiteral("camera.log")));
                     return log.open(QIODevice::ReadOnly) && log.readAll().contains("\"ready\"");
                 }, 15000, 100),
                 "the camera simulator did not get ready");
        const QJsonObject bound = call("POST", QStringLiteral("api/v1/devices/bind"),
                                       {{QStringLiteral("ownerType"), QStringLiteral("pc")},
                                        {QStringLiteral("ownerId"), kMachineId},
                                        {QStringLiteral("model"), QStringLiteral("NMB-100")},
                                        {QStringLiteral("deviceId"), kCameraMac},
                                        {QStringLiteral("connType"), QStringLiteral("usb")}});
        QVERIFY2(bound.value(QStringLiteral("code")).toInt() == 201, qPrintable(QJsonDocument(bound).toJson()));
        // The light module of Meibo mode: the program's simulated Bluetooth
        // host and its one module, bound as well.
        const QJsonObject light = call("POST", QStringLiteral("api/v1/devices/bind"),
                                       {{QStringLiteral("ownerType"), QStringLiteral("pc")},
                                        {QStringLiteral("ownerId"), kMachineId},
                                        {QStringLiteral("model"), QStringLiteral("PLX-100")},
                                        {QStringLiteral("deviceId"), kLightAddress},
                                        {QStringLiteral("connType"), QStringLiteral("ble")}});
        QVERIFY2(light.value(QStringLiteral("code")).toInt() == 201, qPrintable(QJsonDocument(light).toJson()));

        // One program folder for every row: the camera's address, and the
        // stand-in analysis library with its model file.
        m_folder = std::make_unique<ProgramFolder>(QStringLiteral("client"));
        QVERIFY(m_folder->isReady());
        QSettings program(m_folder->path() + QStringLiteral("/Tessara.exe.ini"), QSettings::IniFormat);
        program.setValue(QStringLiteral("device/deviceVirtualIp"), cameraHost);
        program.setValue(QStringLiteral("debug/bluetoothBackend"), QStringLiteral("simulated"));
        program.sync();
        QVERIFY(QFile::copy(analysisLibrary, m_folder->path() + QStringLiteral("/libKalvoret.so")));
        QFile model(m_folder->path() + QStringLiteral("/models_onnx.ptm"));
        QVERIFY(model.open(QIODevice::WriteOnly));
        model.write("test models");
    }

    void cleanupTestCase()
    {
        stopProcess(m_camera);
        stopProcess(m_server);
    }

    void killedAtEachStep_data()
    {
        QTest::addColumn<Step>("step");
        QTest::newRow("a: right after a still is taken") << Step::StillTaken;
        QTest::newRow("b: during a recording") << Step::Recording;
        QTest::newRow("c: while stills are stored into the exam") << Step::StoringStills;
        QTest::newRow("d: during a quick capture before it is saved") << Step::QuickCapture;
        QTest::newRow("e: while a gland analysis runs") << Step::GlandAnalysis;
        QTest::newRow("f: while a still's file is uploaded") << Step::UploadingFile;
        QTest::newRow("g: while the uploaded still is bound to its exam") << Step::BindingMedia;
    }

    void killedAtEachStep()
    {
        QFETCH(Step, step);
        QElapsedTimer clock;
        clock.start();
        Profile profile;
        QMap<QString, QString> environment;
        // The analysis does not end before the kill.
        if (step == Step::GlandAnalysis)
            environment.insert(QStringLiteral("FAKE_KV_DELAY_MS"), QStringLiteral("120000"));
        std::unique_ptr<TessaraClient> client = newClient(profile, environment);
        TessaraClient& c = *client;
        m_proxy->setHoldPrefix({});
        QFile::remove(m_analysisLog);
        QVERIFY2(startAndSignIn(c), qPrintable(failureText(c)));

        const QString patientId = QStringLiteral("KILL-%1").arg(++m_patientNumber);
        int shown = 0;
        if (step == Step::QuickCapture) {
            // From the home page's tile: capture without a patient.
            QVERIFY2(c.click(QStringLiteral("MainView/quickCaptureWidget")), qPrintable(failureText(c)));
            QVERIFY2(waitUntil([&]() { return c.exists(QStringLiteral("MainView/btnQuickSaveNew")); }, kUserWaitMs),
                     qPrintable(failureText(c)));
            QVERIFY2(takeStill(c) && takeStill(c), qPrintable(failureText(c)));
            shown = stripCount(c);
        } else {
            QVERIFY2(addPatient(c, patientId), qPrintable(failureText(c)));
            QVERIFY2(startNewExam(c), qPrintable(failureText(c)));
            switch (step) {
            case Step::StillTaken:
                QVERIFY2(takeStill(c), qPrintable(failureText(c)));
                shown = stripCount(c);
                break;
            case Step::Recording: {
                QVERIFY2(takeStill(c), qPrintable(failureText(c)));
                shown = stripCount(c);
                QVERIFY2(startRecording(c, profile), qPrintable(failureText(c)));
                break;
            }
            case Step::StoringStills:
                // Three stills, and the examiner leaves the capture page: the
                // workspace stores what is not in the exam yet.
                for (int i = 0; i < 3; ++i)
                    QVERIFY2(takeStill(c), qPrintable(failureText(c)));
                shown = stripCount(c);
                QVERIFY2(c.click(QStringLiteral("MainView/btnNavExamList")), qPrintable(failureText(c)));
                break;
            case Step::GlandAnalysis: {
                // A meibography still: its analysis starts at once and is
                // stored into the exam once it has run.
                const int meibo = c.rows(QStringLiteral("MainView/diffusionModeCombo"))
                                      .indexOf(QStringList{QStringLiteral("Meibo")});
                QVERIFY2(meibo >= 0, qPrintable(failureText(c)));
                QVERIFY(c.select(QStringLiteral("MainView/diffusionModeCombo"), meibo));
                QVERIFY2(waitUntil([&]() { return c.property(QStringLiteral("MainView/diffusionModeCombo"),
                                                             QStringLiteral("currentIndex")).toInt() == meibo; },
                                   kUserWaitMs),
                         qPrintable(failureText(c)));
                QVERIFY2(takeStill(c), qPrintable(failureText(c)));
                shown = stripCount(c);
                // The examiner opens the still and its grade panel, clicking
                // the still again while its button is not there yet, as a
                // user would (the strip may still be taking the new still in).
                QVERIFY(c.select(strip(), 1));
                QVERIFY2(waitUntil([&]() {
                             const QJsonObject grade = c.send({{QStringLiteral("cmd"), QStringLiteral("find")},
                                                               {QStringLiteral("path"), QStringLiteral("MainView/btnGrade")}});
                             if (grade.value(QStringLiteral("visible")).toBool() &&
                                 grade.value(QStringLiteral("enabled")).toBool())
                                 return true;
                             answerNotices(c);
                             c.select(strip(), 1);
                             return false;
                         }, kUserWaitMs, 250),
                         qPrintable(failureText(c)));
                QVERIFY2(c.click(QStringLiteral("MainView/btnGrade")), qPrintable(failureText(c)));
                QVERIFY2(waitUntil([&]() {
                             QFile log(m_analysisLog);
                             return log.open(QIODevice::ReadOnly) && log.readAll().contains("process");
                         }, kUserWaitMs),
                         qPrintable(QStringLiteral("the analysis did not start\n") + failureText(c)));
                break;
            }
            case Step::UploadingFile:
            case Step::BindingMedia:
                // The stand-in has the file (or the bound medium); the reply
                // does not reach the workstation before the kill.
                m_proxy->setHoldPrefix(step == Step::UploadingFile ? QByteArrayLiteral("POST /api/v1/files/upload")
                                                                   : QByteArrayLiteral("POST /api/v1/media "));
                QVERIFY2(takeStill(c), qPrintable(failureText(c)));
                shown = stripCount(c);
                QVERIFY2(waitUntil([&]() { return m_proxy->held() > 0; }, 20000),
                         qPrintable(QStringLiteral("the upload was not seen\n") + failureText(c)));
                // What the stand-in does with the request is done by then.
                QTest::qWait(300);
                break;
            default:
                break;
            }
        }
        QVERIFY(shown > 0);
        c.killHard();
        QVERIFY(!c.isRunning());
        m_proxy->setHoldPrefix({});
        qInfo().noquote() << "killed with" << shown << "media shown after" << clock.elapsed() << "ms";

        // Never half a file kept: a recording cut off is no video anyone could play.
        QVERIFY2(startAndSignIn(c), qPrintable(failureText(c)));
        for (const QString& video : filesBelow(profile.appData(), {QStringLiteral("*.mp4")})) {
            QFile file(video);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(isCompleteMp4(file.readAll()), qPrintable(QStringLiteral("a half video is kept: ") + video));
        }
        if (step == Step::Recording) {
            // The examiner saw the recording's timer run: its loss is told
            // once the program is back, naming the patient.
            QString told;
            QVERIFY2(waitUntil([&]() {
                         told = c.text(QStringLiteral("CommonMessageBox[Record Video]/headlineLabel")) +
                                QLatin1Char(' ') +
                                c.text(QStringLiteral("CommonMessageBox[Record Video]/descriptionLabel"));
                         return told.contains(patientId);
                     }, kUserWaitMs),
                     qPrintable(QStringLiteral("the cut-off recording is not told: ") + told + failureText(c)));
            QVERIFY2(told.contains(QStringLiteral("cut off")), qPrintable(told));
            QCOMPARE(c.answerMessageBoxes({QStringLiteral("Record Video")}).size(), 1);
        }

        if (step == Step::QuickCapture) {
            // The stills are offered back: the quick capture is open again
            // with them, to be saved to a patient or discarded.
            QVERIFY2(waitUntil([&]() { return stripCount(c) == shown &&
                                              c.exists(QStringLiteral("MainView/btnQuickSaveNew")); },
                               kUserWaitMs),
                     qPrintable(QStringLiteral("the quick capture's %1 stills are not offered back\n").arg(shown) +
                                failureText(c)));
            c.killHard();
            return;
        }

        // Every still shown is in the exam once, locally and on the server.
        QStringList localNames;
        QMap<QString, QString> local;
        QVERIFY2(waitUntil([&]() {
                     localNames.clear();
                     local = cachedItems(profile, patientId, &localNames);
                     return local.size() >= shown;
                 }, 20000, 200),
                 qPrintable(QStringLiteral("%1 media shown, %2 in the exam: %3\n")
                                .arg(shown)
                                .arg(local.size())
                                .arg(localNames.join(QLatin1Char(' '))) +
                            failureText(c)));
        QCOMPARE(localNames.size(), local.size());
        for (auto it = local.cbegin(); it != local.cend(); ++it) {
            QFile file(it.value());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
            const QString fault = fileFault(it.key(), file.readAll());
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        QStringList serverNames;
        QJsonArray media;
        const auto settled = [&]() {
            media = serverMedia(patientId);
            serverNames.clear();
            for (const QJsonValue& item : std::as_const(media))
                serverNames << item.toObject().value(QStringLiteral("name")).toString();
            serverNames.sort();
            QStringList expected = local.keys();
            expected.sort();
            return serverNames == expected;
        };
        QVERIFY2(waitUntil(settled, 30000, 250),
                 qPrintable(QStringLiteral("on the server: %1; in the exam: %2\n")
                                .arg(serverNames.join(QLatin1Char(' ')), QStringList(local.keys()).join(QLatin1Char(' '))) +
                            failureText(c)));
        // Still once a little later: no retry sends a medium again.
        QTest::qWait(1500);
        QVERIFY2(settled(), qPrintable(serverNames.join(QLatin1Char(' '))));
        for (const QJsonValue& item : std::as_const(media)) {
            const QJsonObject medium = item.toObject();
            QString path = medium.value(QStringLiteral("storagePath")).toString();
            if (path.startsWith(QLatin1Char('/')))
                path.remove(0, 1);
            int status = 0;
            const QByteArray data = rawCall("GET", path, {}, &status);
            QCOMPARE(status, 200);
            const QString fault = fileFault(medium.value(QStringLiteral("name")).toString(), data);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        c.killHard();
        qInfo().noquote() << "row done in" << clock.elapsed() << "ms";
    }
};

TESSARA_TEST_MAIN(TestKilledMidCapture)
#include "test_killed_mid_capture.moc"
