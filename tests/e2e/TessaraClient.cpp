/*
 * Runs the test build of the program as a separate process and steers it as a user would, over a
 * local socket. A program folder and a profile give each run its own files and environment; the
 * client starts the program there and retries until the control socket answers. Each command is
 * one line of JSON answered by one line, and the window, click and table calls all go through that
 * single exchange. The calls block and report failure by their return value, with the reason kept
 * as the last error. The free functions at the end combine them into steps such as signing in.
 */
#include "TessaraClient.h"

#include "platform/FileOwnership.h"

#include "support/TestProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSettings>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>

namespace tessara::e2e {

// The condition is tested before the clock, so it is tried at least once even with a timeout of 0,
// and once more after the last pause. The call can overrun the timeout by a pause and by the time
// the condition itself takes.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs, int intervalMs)
{
    QElapsedTimer clock;
    clock.start();
    while (true) {
        if (condition())
            return true;
        if (clock.elapsed() >= timeoutMs)
            return false;
        // Events have to be handled here because QProcess learns of its child's end through them.
        // The sleep that follows keeps the loop from spinning when there are none.
        QCoreApplication::processEvents(QEventLoop::AllEvents, intervalMs);
        QThread::msleep(static_cast<unsigned long>(intervalMs));
    }
}

quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free one. The probe closes on return, so the server to be
    // started can bind it. If listening failed, the result is 0.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString randomPassword()
{
    QString password = QStringLiteral("Adm");
    // With the prefix this makes 3 + 12 = 15 characters; bounded(26) gives 0 to 25, which is a to
    // z.
    for (int i = 0; i < 12; ++i)
        password += QChar(QLatin1Char('a' + char(QRandomGenerator::global()->bounded(26))));
    return password;
}

// ---- Profile ------------------------------------------------------------------------------

Profile::Profile()
{
    for (const char* sub : {"home", "config", "data", "cache", "runtime", "state", "tmp"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
    // The XDG rules require the runtime folder to be accessible to its owner alone, and Qt checks
    // this when it uses the folder.
    QFile::setPermissions(m_dir.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The first start must not look for an older installation among this
    // machine's accounts.
    tessara::test::markLegacyMigrationChecked(appData());
}

QString Profile::path(const QString& sub) const
{
    return m_dir.path() + QLatin1Char('/') + sub;
}

void Profile::setUserSetting(const QString& key, const QVariant& value) const
{
    QDir().mkpath(appData());
    QSettings settings(appData() + QStringLiteral("/user_V2.ini"), QSettings::IniFormat);
    settings.setValue(key, value);
    // Written out at once, so a program started next finds the value in the file.
    settings.sync();
}

QProcessEnvironment Profile::environment() const
{
    // Starts from the test's own environment, so the search path and the like stay valid; the
    // inserts below then replace whatever would lead to the user's real folders.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
    // No display is needed, so the windows can be tested on a machine without a desktop.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tessara::test::useFakeAdb(env, path(QStringLiteral("adb")));
    return env;
}

// ---- ProgramFolder ------------------------------------------------------------------------

ProgramFolder::ProgramFolder(const QString& role)
{
    // The test build of the program, which has the control channel; in the
    // folder it is called Tessara as on a clinic PC.
    const QString built = tessara::test::binDir() + QStringLiteral("/TessaraTestHost");
    // An early return leaves the folder not ready, since m_ready is set only at the end. Ask for
    // it before using the folder.
    if (!m_dir.isValid() || !QFile::copy(built, program()))
        return;
    // What the installer writes: the PC's role in the installation store,
    // and on the server PC the account that runs its server (the one that
    // runs the test).
    QSettings installation(path() + QStringLiteral("/installation.ini"), QSettings::IniFormat);
    installation.setValue(QStringLiteral("Software.Halvane.Tessara/InstallRole"), role);
    if (role == QLatin1String("server"))
        installation.setValue(QStringLiteral("Software.Halvane.Tessara/ServerAccount"),
                              platform::accountName(platform::currentAccount()));
    // The status is meaningful only after the sync, because until then a failed write has not
    // shown up.
    installation.sync();
    m_ready = installation.status() == QSettings::NoError;
}

// To be called once per folder: QFile::copy does not replace an existing file, so a second call
// returns false. The port goes into the configuration, which makes the server listen on the
// loopback address only.
bool ProgramFolder::addServer(quint16 port)
{
    const QString built = tessara::test::binDir() + QStringLiteral("/QuorServer");
    if (!QDir().mkpath(path() + QStringLiteral("/server/configs")) || !QFile::copy(built, serverProgram()))
        return false;
    QFile config(serverConfig());
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral("server:\n  path: \"\"\n  host: 127.0.0.1\n  port: %1\n"
                                "database:\n  dsn: storage/tessara.db\n")
                     .arg(port)
                     .toUtf8());
    return true;
}

// Finds processes by the program file they run, not by parentage, so a server that the program
// started is found as well, even if its parent has ended.
QList<qint64> ProgramFolder::processes() const
{
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        // For a process whose link may not be read the target is empty, which does not match below
        // and leaves it out.
        const QString image = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        // The added slash keeps similar names apart: for a folder /tmp/a1, a program in /tmp/a12
        // would otherwise count as well.
        if (image.startsWith(path() + QLatin1Char('/')))
            pids << pid;
    }
    return pids;
}

// ---- TessaraClient ------------------------------------------------------------------------

TessaraClient::TessaraClient(QString name, const ProgramFolder& folder, const Profile& profile,
                             QMap<QString, QString> environment)
    : m_name(std::move(name))
    , m_program(folder.program())
    , m_workingDir(folder.path())
    , m_environment(profile.environment())
{
    // The socket lies in the profile, so clients with different profiles can run side by side.
    m_socketName = profile.path(QStringLiteral("tmp/tessara-control"));
    // The %1 stays open here and is filled with the run number at each start.
    m_outputFile = profile.path(QStringLiteral("tmp/output-%1.log"));
    // Entries given by the caller replace those of the profile. The socket name is inserted after
    // them, so it cannot be overridden and matches the one used to connect.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        m_environment.insert(it.key(), it.value());
    m_environment.insert(QStringLiteral("TESSARA_TEST_CONTROL_SOCKET"), m_socketName);
}

TessaraClient::~TessaraClient()
{
    m_socket.reset();
    // A program still running is ended and waited for, so that no test leaves a process behind
    // that holds the profile's files.
    if (isRunning()) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

bool TessaraClient::start(int timeoutMs)
{
    // connectControl takes any socket that is set for success, so the one from an earlier run must
    // go first.
    m_socket.reset();
    // Each run writes to a file of its own, so the output from before a restart is kept.
    ++m_runs;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(m_environment);
    m_process->setWorkingDirectory(m_workingDir);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Output goes to a file and not a pipe: a full pipe would block the program while the test is
    // busy elsewhere. The file also remains readable after the program has ended.
    m_process->setStandardOutputFile(m_outputFile.arg(m_runs));
    m_process->start(m_program, {});
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("%1 did not start: %2").arg(m_name, m_process->errorString());
        return false;
    }
    // Kept separately because QProcess gives 0 once the process has ended.
    m_pid = m_process->processId();
    return connectControl(timeoutMs);
}

bool TessaraClient::connectControl(int timeoutMs)
{
    const bool connected = waitUntil(
        [this]() {
            // Ends the wait early when the program has died. This is not success: the socket is
            // still empty then, and the check after the wait turns it into a failure.
            if (!isRunning())
                return true;
            // A new socket for each try, stored in the member only when connected. Early tries are
            // expected to fail, as the program opens its end some time after starting.
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(m_socketName);
            if (!socket->waitForConnected(200))
                return false;
            m_socket = std::move(socket);
            return true;
        },
        timeoutMs, 50);
    if (!connected || !m_socket) {
        m_error = QStringLiteral("%1: no control channel\n%2").arg(m_name, output());
        return false;
    }
    return true;
}

bool TessaraClient::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

// Ends the program without letting it close down, as in a crash or a power cut. On return it is
// gone, so it can be started again at once.
void TessaraClient::killHard()
{
    m_socket.reset();
    if (isRunning()) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

// Gives -1 when the program was never started, is still running after the timeout, or crashed.
// After a timeout the control channel stays open, so the client can still be used.
int TessaraClient::waitForExit(int timeoutMs)
{
    if (!m_process)
        return -1;
    if (isRunning() && !m_process->waitForFinished(timeoutMs))
        return -1;
    m_socket.reset();
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

QString TessaraClient::output() const
{
    QFile file(m_outputFile.arg(m_runs));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One command at a time: the reply is simply the next line, with nothing in it to say which
// command it belongs to.
QJsonObject TessaraClient::send(const QJsonObject& command, int timeoutMs)
{
    const auto fail = [this](const QString& error) {
        m_error = QStringLiteral("%1: %2").arg(m_name, error);
        // Has the same shape as a refusal from the program, so callers need to look only at ok.
        return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
    };
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState)
        return fail(QStringLiteral("not connected"));
    // Compact JSON contains no line breaks, so the newline marks the end of the command.
    m_socket->write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    m_socket->flush();
    QElapsedTimer clock;
    clock.start();
    // A complete line is looked for before the connection is checked, so a reply that arrived just
    // before the program closed is still read.
    while (!m_socket->canReadLine()) {
        if (clock.elapsed() > timeoutMs || m_socket->state() != QLocalSocket::ConnectedState)
            return fail(QStringLiteral("no reply to %1")
                            .arg(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact))));
        // Short waits let the timeout and the connection be checked about every 50 ms.
        m_socket->waitForReadyRead(50);
    }
    const QJsonObject reply = QJsonDocument::fromJson(m_socket->readLine()).object();
    // The last error is replaced on failure but not cleared on success, so read it only after a
    // call that failed. A reply that is not valid JSON gives an empty object and counts as a
    // failure too.
    if (!reply.value(QStringLiteral("ok")).toBool())
        m_error = QStringLiteral("%1: %2").arg(m_name, reply.value(QStringLiteral("error")).toString());
    return reply;
}

QStringList TessaraClient::windows()
{
    QStringList names;
    const QJsonArray list = send({{QStringLiteral("cmd"), QStringLiteral("windows")}})
                                .value(QStringLiteral("windows"))
                                .toArray();
    for (const QJsonValue& window : list) {
        const QJsonObject entry = window.toObject();
        names << entry.value(QStringLiteral("class")).toString() + QLatin1Char('/') +
                     entry.value(QStringLiteral("objectName")).toString();
    }
    return names;
}

// Accepts either the class or the object name, each as a whole: MainView does not match a window
// called MainViewPanel.
bool TessaraClient::hasWindow(const QString& name)
{
    const QStringList list = windows();
    for (const QString& window : list) {
        const QStringList parts = window.split(QLatin1Char('/'));
        if (parts.contains(name))
            return true;
    }
    return false;
}

bool TessaraClient::waitForWindow(const QString& name, int timeoutMs)
{
    // A program that has ended can show no window, so the wait stops then; the second isRunning
    // keeps that from passing as success.
    const bool shown = waitUntil([&]() { return hasWindow(name) || !isRunning(); }, timeoutMs) && isRunning();
    if (!shown)
        m_error = QStringLiteral("%1: no window %2; windows: %3").arg(m_name, name, windows().join(QLatin1Char(' ')));
    return shown;
}

bool TessaraClient::waitForNoWindow(const QString& name, int timeoutMs)
{
    // A failed command yields an empty window list, so a program that has ended counts as having
    // no window. Where it must still be alive, check isRunning as well.
    const bool gone = waitUntil([&]() { return !hasWindow(name); }, timeoutMs);
    if (!gone)
        m_error = QStringLiteral("%1: window %2 still shown").arg(m_name, name);
    return gone;
}

// A widget that is there but hidden counts as missing, and so does any failure to ask.
bool TessaraClient::exists(const QString& path)
{
    const QJsonObject reply = send({{QStringLiteral("cmd"), QStringLiteral("find")}, {QStringLiteral("path"), path}});
    return reply.value(QStringLiteral("found")).toBool() && reply.value(QStringLiteral("visible")).toBool();
}

QVariant TessaraClient::property(const QString& path, const QString& property)
{
    const QJsonObject reply = send({{QStringLiteral("cmd"), QStringLiteral("get")},
                                    {QStringLiteral("path"), path},
                                    {QStringLiteral("property"), property}});
    // An invalid QVariant stands for failure. Converted with toBool it reads as false, so a wait
    // for a true property simply goes on.
    return reply.value(QStringLiteral("ok")).toBool() ? reply.value(QStringLiteral("value")).toVariant() : QVariant();
}

bool TessaraClient::setText(const QString& path, const QString& text)
{
    return send({{QStringLiteral("cmd"), QStringLiteral("setText")},
                 {QStringLiteral("path"), path},
                 {QStringLiteral("text"), text}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool TessaraClient::type(const QString& path, const QString& text)
{
    return send({{QStringLiteral("cmd"), QStringLiteral("type")},
                 {QStringLiteral("path"), path},
                 {QStringLiteral("text"), text}})
        .value(QStringLiteral("ok"))
        .toBool();
}

// A true result means that the click was accepted; its effect may come later. Wait for the window
// or value it should bring.
bool TessaraClient::click(const QString& path)
{
    return send({{QStringLiteral("cmd"), QStringLiteral("click")}, {QStringLiteral("path"), path}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool TessaraClient::key(const QString& path, const QString& key)
{
    return send({{QStringLiteral("cmd"), QStringLiteral("key")},
                 {QStringLiteral("path"), path},
                 {QStringLiteral("key"), key}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool TessaraClient::select(const QString& path, int row, bool twice)
{
    return send({{QStringLiteral("cmd"), QStringLiteral("select")},
                 {QStringLiteral("path"), path},
                 {QStringLiteral("row"), row},
                 {QStringLiteral("double"), twice}})
        .value(QStringLiteral("ok"))
        .toBool();
}

QList<QStringList> TessaraClient::rows(const QString& path)
{
    QList<QStringList> result;
    const QJsonArray list =
        send({{QStringLiteral("cmd"), QStringLiteral("rows")}, {QStringLiteral("path"), path}})
            .value(QStringLiteral("rows"))
            .toArray();
    for (const QJsonValue& row : list) {
        QStringList cells;
        const QJsonArray array = row.toArray();
        // A cell that is not a JSON string becomes an empty text but keeps its place, so the
        // column numbers stay right.
        for (const QJsonValue& cell : array)
            cells << cell.toString();
        result << cells;
    }
    return result;
}

// Compares whole cells, so 12 does not find 123. The row number holds for the moment of reading; a
// table that is sorted or reloaded afterwards may have moved the row.
int TessaraClient::waitForRow(const QString& path, const QString& cellText, int timeoutMs)
{
    int found = -1;
    waitUntil(
        [&]() {
            const QList<QStringList> list = rows(path);
            for (int i = 0; i < list.size(); ++i) {
                if (list.at(i).contains(cellText)) {
                    found = i;
                    return true;
                }
            }
            return false;
        },
        timeoutMs, 100);
    // The result is judged by the row and not by the wait, which tells only whether the time ran
    // out.
    if (found < 0)
        m_error = QStringLiteral("%1: no row with \"%2\" in %3").arg(m_name, cellText, path);
    return found;
}

// Answers boxes one after another, as one may appear when another closes. Boxes with other titles
// are left alone, so an unexpected message stays visible for the test to fail on. The returned
// titles are in the order answered, and a title can occur twice.
QStringList TessaraClient::answerMessageBoxes(const QStringList& titles, const QString& button)
{
    QStringList answered;
    // At most five boxes are answered, so a box that keeps coming back cannot hold the test for
    // ever.
    for (int round = 0; round < 5; ++round) {
        const QJsonArray list = send({{QStringLiteral("cmd"), QStringLiteral("windows")}})
                                    .value(QStringLiteral("windows"))
                                    .toArray();
        bool clicked = false;
        for (const QJsonValue& window : list) {
            const QJsonObject entry = window.toObject();
            const QString title = entry.value(QStringLiteral("title")).toString();
            if (entry.value(QStringLiteral("class")).toString() != QLatin1String("CommonMessageBox") ||
                !titles.contains(title))
                continue;
            if (click(QStringLiteral("CommonMessageBox[%1]/%2").arg(title, button))) {
                answered << title;
                clicked = true;
                // The box closes once the click has been carried out.
                waitUntil([&]() { return !exists(QStringLiteral("CommonMessageBox[%1]").arg(title)); }, 3000);
            }
            // Only one box is handled per round, because after a click the list is out of date and
            // has to be fetched again.
            break;
        }
        if (!clicked)
            break;
    }
    return answered;
}

// ---- Steps of a user at a workstation ----------------------------------------------------

qint64 signIn(TessaraClient& client, const QString& account, const QString& password, int loginWindowMs)
{
    if (!client.waitForWindow(QStringLiteral("LoginWidget"), loginWindowMs))
        return -1;
    if (!client.setText(QStringLiteral("LoginWidget/accountEdit"), account) ||
        !client.setText(QStringLiteral("LoginWidget/passwordEdit"), password))
        return -1;
    // The clock starts after the fields are filled in, so the result covers the program's work
    // from the click until the main window is shown and the login window gone.
    QElapsedTimer clock;
    clock.start();
    if (!client.click(QStringLiteral("LoginWidget/signInButton")))
        return -1;
    if (!client.waitForWindow(QStringLiteral("MainView"), 20000) ||
        !client.waitForNoWindow(QStringLiteral("LoginWidget"), 5000))
        return -1;
    // Taken before the check of the account label, so that its polling is not counted.
    const qint64 elapsed = clock.elapsed();
    // The title bar names the signed-in account.
    if (!waitUntil([&]() { return client.text(QStringLiteral("MainView/labelAccount")) == account; }, 3000))
        return -1;
    return elapsed;
}

bool pickTitleMenu(TessaraClient& client, const QString& button, const QString& row)
{
    if (!client.click(QStringLiteral("MainView/%1").arg(button)))
        return false;
    // The menu row does not exist until the popup is shown, so clicking it straight away would
    // fail.
    if (!client.waitForWindow(QStringLiteral("TitleToolTips"), 3000))
        return false;
    return client.click(QStringLiteral("TitleToolTips/ToolTipsItem[%1]").arg(row));
}

bool openPatientList(TessaraClient& client, int timeoutMs)
{
    // A list that is already open is used as it is and not loaded again.
    if (client.hasWindow(QStringLiteral("LayeredPatientListDialog")))
        return true;
    return pickTitleMenu(client, QStringLiteral("btnPatient"), QStringLiteral("Patient List")) &&
           client.waitForWindow(QStringLiteral("LayeredPatientListDialog"), timeoutMs);
}

QString patientListTable()
{
    return QStringLiteral("LayeredPatientListDialog/tableView");
}

// Looks only in the first column, so the same text in another column does not match. Rows without
// cells are passed over, and -1 means not found.
int rowOfPatient(const QList<QStringList>& rows, const QString& id)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).isEmpty() && rows.at(i).first() == id)
            return i;
    }
    return -1;
}

bool waitForPatientListIdle(TessaraClient& client)
{
    QElapsedTimer clock;
    clock.start();
    // The table is taken as loading while it is disabled. A missing table also reads as not
    // enabled, so open the list first or this runs for the full 20 seconds.
    const bool idle = waitUntil(
        [&]() { return client.property(patientListTable(), QStringLiteral("enabled")).toBool(); }, 20000);
    if (clock.elapsed() > 500)
        qInfo().noquote() << client.name() << "patient list loading for" << clock.elapsed() << "ms";
    return idle;
}

QString failureText(TessaraClient& client)
{
    // Read first, because the commands sent below can replace the last error with one of their
    // own.
    const QString error = client.lastError();
    QString shown;
    // A program that has ended cannot be asked for its windows; the report then consists of the
    // error and the output.
    if (client.isRunning()) {
        const QJsonObject reply = client.send({{QStringLiteral("cmd"), QStringLiteral("windows")}});
        shown = QString::fromUtf8(
            QJsonDocument(reply.value(QStringLiteral("windows")).toArray()).toJson(QJsonDocument::Compact));
        for (const char* label : {"headlineLabel", "descriptionLabel"}) {
            const QString text = client.text(QStringLiteral("CommonMessageBox/") + QString::fromLatin1(label));
            if (!text.isEmpty())
                shown += QStringLiteral("\nmessage box: ") + text;
        }
    }
    // Only the last 4000 characters of the output are added, since the lines nearest the failure
    // tell the most.
    return error + QStringLiteral("\nshown: ") + shown + QStringLiteral("\n--- output of ") + client.name() +
           QStringLiteral(" ---\n") + client.output().right(4000);
}

}  // namespace tessara::e2e
