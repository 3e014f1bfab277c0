#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>

class QLocalSocket;

namespace tessara::e2e {

// Polls until the condition holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs, int intervalMs = 50);
// A port of 127.0.0.1 that nobody listens on at the moment.
quint16 freePort();
// An administrator password the stand-in accepts, new for every run.
QString randomPassword();

// The home, XDG and temporary folders of one workstation user. The
// program's settings file "user_V2.ini" lives in its application data folder.
class Profile
{
public:
    Profile();
    QString path(const QString& sub) const;
    QString appData() const { return path(QStringLiteral("data/Tessara")); }
    QString logsFolder() const { return appData() + QStringLiteral("/QuorClient/logs"); }
    void setUserSetting(const QString& key, const QVariant& value) const;
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
};

// The program folder of one PC: a copy of the built Tessara, the
// installation's role in "installation.ini" beside it, and on the server PC
// the QuorServer stand-in in its "server" folder with "configs/app.yaml".
class ProgramFolder
{
public:
    explicit ProgramFolder(const QString& role);
    QString path() const { return m_dir.path(); }
    QString program() const { return path() + QStringLiteral("/Tessara"); }
    QString serverProgram() const { return path() + QStringLiteral("/server/QuorServer"); }
    QString serverConfig() const { return path() + QStringLiteral("/server/configs/app.yaml"); }
    bool isReady() const { return m_ready; }
    // The stand-in listening on the port of 127.0.0.1.
    bool addServer(quint16 port);
    // Processes whose program lies in this folder.
    QList<qint64> processes() const;

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

// One run of the real Tessara, driven through its test control channel.
// Its output goes to a file (no pipe can fill up while the test waits).
class TessaraClient
{
public:
    TessaraClient(QString name, const ProgramFolder& folder, const Profile& profile,
                  QMap<QString, QString> environment = {});
    ~TessaraClient();

    QString name() const { return m_name; }
    // Starts the program and connects to its control channel.
    bool start(int timeoutMs = 20000);
    bool isRunning() const;
    qint64 pid() const { return m_pid; }
    // Ends the program at once, as a power cut would.
    void killHard();
    // Waits for the end; the exit code, or -1 when it crashed or did not end.
    int waitForExit(int timeoutMs);
    QString output() const;
    QString lastError() const { return m_error; }

    // One command of the control channel; the reply ({"ok":false,...} when
    // the program did not answer).
    QJsonObject send(const QJsonObject& command, int timeoutMs = 10000);
    // The visible windows as "Class/objectName" entries.
    QStringList windows();
    bool hasWindow(const QString& name);
    bool waitForWindow(const QString& name, int timeoutMs);
    bool waitForNoWindow(const QString& name, int timeoutMs);
    bool exists(const QString& path);
    QVariant property(const QString& path, const QString& property);
    QString text(const QString& path) { return property(path, QStringLiteral("text")).toString(); }
    bool setText(const QString& path, const QString& text);
    // Types the text key by key into the widget.
    bool type(const QString& path, const QString& text);
    bool click(const QString& path);
    bool key(const QString& path, const QString& key);
    bool select(const QString& path, int row, bool twice = false);
    // The display texts of an item view.
    QList<QStringList> rows(const QString& path);
    // Waits until some row of the view has a cell with the text; its index or -1.
    int waitForRow(const QString& path, const QString& cellText, int timeoutMs);
    // Clicks the button of every message box on screen whose title is one of
    // the given ones; the titles of the boxes answered.
    QStringList answerMessageBoxes(const QStringList& titles, const QString& button = QStringLiteral("btnOk"));

private:
    bool connectControl(int timeoutMs);

    QString m_name;
    QString m_program;
    QString m_workingDir;
    QString m_outputFile;
    QString m_socketName;
    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QLocalSocket> m_socket;
    qint64 m_pid = 0;
    int m_runs = 0;
    QString m_error;
};

// ---- Steps of a user at a workstation ----------------------------------------------------

// Signs in through the login window (waited for up to `loginWindowMs`); the
// time until the main window shows and names the account, or -1.
qint64 signIn(TessaraClient& client, const QString& account, const QString& password, int loginWindowMs);
// Opens a title-bar menu and picks one of its rows.
bool pickTitleMenu(TessaraClient& client, const QString& button, const QString& row);
// The patient list from the title bar's patient menu (or the one open).
bool openPatientList(TessaraClient& client, int timeoutMs);
QString patientListTable();
// The row of the list that shows the patient id first, or -1.
int rowOfPatient(const QList<QStringList>& rows, const QString& id);
// The list takes no input while it loads a page; true once it does.
bool waitForPatientListIdle(TessaraClient& client);
// What went wrong, what the program shows (windows, message box texts) and
// the end of its output.
QString failureText(TessaraClient& client);

}  // namespace tessara::e2e
