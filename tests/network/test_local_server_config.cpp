// The local server's configuration and storage, its paths and its
// automatic start. No server process runs here.
#include "LocalServerSandbox.h"

#include "app/AppSettings.h"
#include "app/InstallRole.h"
#include "app/utils/YamlConfigFile.h"
#include "network/LocalServerManager.h"
#include "platform/AutostartEntry.h"
#include "platform/FileOwnership.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using tessara::test::LocalServerSandbox;

namespace {
// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected text also fails when the file is missing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value comes back through the YAML parser, so quotes and escapes in the file are already
// resolved. The marker for a failed load can equal no absolute path, so a broken file shows up as
// a mismatch in the caller's comparison.
QString serverPathOf(const QString& configPath)
{
    YamlConfigFile config;
    return config.load(configPath) ? config.get("server.path") : QStringLiteral("<unreadable>");
}

// Days rather than seconds back: a file that is written again gets the current time, which then
// differs from this one however coarsely the file system stores times.
QDateTime pastTime()
{
    return QDateTime::currentDateTimeUtc().addDays(-3);
}

// The installation's keys of the sandbox: its role and the server's account
// ("@" for the account that runs the test).
void writeInstallation(const LocalServerSandbox& sandbox, const QString& role, const QString& account)
{
    QSettings store(sandbox.installationFile(), QSettings::IniFormat);
    store.setValue("Software.Halvane.Tessara/InstallRole", role);
    // "@" becomes the name of the account running the test. A name without "@", such as
    // "clinic-other", passes through as it is, and an empty one stays empty, which stands for an
    // installation that names nobody.
    store.setValue("Software.Halvane.Tessara/ServerAccount",
                   QString(account).replace('@', platform::accountName(platform::currentAccount())));
    // Puts the keys on disk now, before the code under test looks at the installation file.
    store.sync();
}

// Permission bits of the path itself, since lstat does not follow a link. The mask drops the file
// type: a folder with st_mode 040700 gives 0700. The -1 for a path that cannot be read matches no
// mode, so a missing file fails the comparison.
int modeOf(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
}  // namespace

// Most tests set up a LocalServerSandbox and then call free functions that take no sandbox
// argument, so what those functions see is process-wide state: settings, options and the files
// below the program folder. The sandbox therefore has to exist before the first such call in a
// test.
class TestLocalServerConfig : public QObject
{
    Q_OBJECT
private slots:
    void pathsLieInTheProgramFolder()
    {
        const QString program = QCoreApplication::applicationDirPath();
        QCOMPARE(localServerDirectory(), program + "/server");
        QCOMPARE(localServerExecutablePath(), program + "/server/QuorServer");
        QCOMPARE(localServerConfigPath(), program + "/server/configs/app.yaml");
        // Both paths are quoted, so a program folder with a space in its name still gives one
        // program and one argument after -config. The single arg() call fills both places marked
        // %1.
        QCOMPARE(localServerCommandLine(),
                 QString("\"%1/server/QuorServer\" -config \"%1/server/configs/app.yaml\"").arg(program));
    }

    void normalizeLocalPath_data()
    {
        QTest::addColumn<QString>("relative");  // below a temporary folder, "@" stands for it
        QTest::addColumn<QString>("expected");
        QTest::newRow("existing folder") << "@/real" << "@/real";
        // The whole path exists, so the link is resolved to the folder behind it.
        QTest::newRow("through a link") << "@/link/inner" << "@/real/inner";
        // Nothing called "missing" exists, so the dot parts are removed from the text alone:
        // "real/./missing/../gone/" becomes "real/gone", without the trailing slash.
        QTest::newRow("dot parts of a missing path") << "@/real/./missing/../gone/" << "@/real/gone";
        QTest::newRow("doubled separators") << "@//real///inner" << "@/real/inner";
        // The last part does not exist, so the path is cleaned but not resolved, not even for the
        // link that does exist. A caller that compares normalized paths must therefore do so in
        // the same state, before or after the folder is made.
        QTest::newRow("missing below a link keeps the link") << "@/link/none" << "@/link/none";
    }
    void normalizeLocalPath()
    {
        QFETCH(QString, relative);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The temporary folder itself may sit behind a link.
        const QString base = QFileInfo(dir.path()).canonicalFilePath();
        QVERIFY(QDir(base).mkpath("real/inner"));
        QVERIFY(QFile::link(base + "/real", base + "/link"));
        // The leading "::" is needed: inside this class the plain name means the test slot, not
        // the function under test.
        QCOMPARE(::normalizeLocalPath(QString(relative).replace('@', base)), QString(expected).replace('@', base));
    }

    void normalizeRelativeAndEmpty()
    {
        // An empty path stays empty and does not turn into the current folder, so callers can
        // still tell that nothing was given.
        QCOMPARE(::normalizeLocalPath(QString()), QString());
        // A relative path is taken from the current folder, and ".." removes "dir" although none
        // of these folders exists.
        QCOMPARE(::normalizeLocalPath("no/such/dir/.."), QDir::cleanPath(QDir::currentPath() + "/no/such"));
    }

    void freshInstallationGetsStorageAndPath()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.writeConfig());
        const QByteArray before = readAll(localServerConfigPath());

        QVERIFY(prepareLocalServerConfig(sandbox.storageRoot()));

        const QString root = ::normalizeLocalPath(sandbox.storageRoot());
        QVERIFY(QFileInfo(root + "/storage").isDir());
        // Without a template nothing makes a database: the server does that itself.
        QVERIFY(!QFileInfo::exists(root + "/storage/tessara.db"));
        QCOMPARE(serverPathOf(localServerConfigPath()), root);

        // Only the line of the key changed; comments and the other keys stay.
        const QList<QByteArray> oldLines = before.split('\n');
        const QList<QByteArray> newLines = readAll(localServerConfigPath()).split('\n');
        // Equal line counts mean that no line was added or dropped, which is what lets the loop
        // below compare old and new by index.
        QCOMPARE(newLines.size(), oldLines.size());
        int changed = 0;
        for (int i = 0; i < oldLines.size(); ++i) {
            if (oldLines.at(i) != newLines.at(i)) {
                ++changed;
                // The two leading spaces keep the key nested under its section; without them it
                // would become a key of the top level.
                QVERIFY(newLines.at(i).startsWith("  path: "));
            }
        }
        // Zero changed lines would mean that the path was never written, more than one that other
        // text was touched.
        QCOMPARE(changed, 1);
        QVERIFY(newLines.contains("# Local server of the test PC"));
        QVERIFY(newLines.contains("  # relative to the storage root"));
    }

    void templateDatabaseIsCopiedOnce()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.writeConfig());
        // The template lies beside the server's configuration, and its presence alone makes the
        // preparation create a database.
        QFile templ(localServerDirectory() + "/configs/tessara.db");
        QVERIFY(templ.open(QIODevice::WriteOnly));
        templ.write("template");
        templ.close();

        QVERIFY(prepareLocalServerConfig(sandbox.storageRoot()));
        const QString database = sandbox.storageRoot() + "/storage/tessara.db";
        QCOMPARE(readAll(database), QByteArray("template"));

        // A database that exists is the clinic's data: never replaced.
        QFile data(database);
        QVERIFY(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
        data.write("clinic data");
        data.close();
        QVERIFY(prepareLocalServerConfig(sandbox.storageRoot()));
        QCOMPARE(readAll(database), QByteArray("clinic data"));
    }

    void identicalPathIsNotRewritten()
    {
        LocalServerSandbox sandbox;
        // The folder is made before its path is normalized. Links are resolved for existing paths,
        // so otherwise the path in the configuration could differ from the one that the
        // preparation works out, and a rewrite would be right.
        QVERIFY(QDir().mkpath(sandbox.storageRoot()));
        const QString root = ::normalizeLocalPath(sandbox.storageRoot());
        // The hand-written comment and spacing would be the first things lost if the line were
        // written again with the same value.
        QVERIFY(sandbox.writeConfig("  path: " + root + "   # set by hand"));
        const QByteArray before = readAll(localServerConfigPath());
        {
            // setFileTime needs an open file. The inner block closes it again before the time is
            // read back.
            QFile file(localServerConfigPath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(pastTime(), QFileDevice::FileModificationTime));
        }
        // Read back from the disk rather than taken from pastTime(), so rounding by the file
        // system cannot cause a difference.
        const QDateTime stamp = QFileInfo(localServerConfigPath()).lastModified();

        QVERIFY(prepareLocalServerConfig(sandbox.storageRoot()));

        QCOMPARE(readAll(localServerConfigPath()), before);
        // Equal bytes do not show that the file was left alone, since a rewrite could produce the
        // same text. The unchanged time does.
        QCOMPARE(QFileInfo(localServerConfigPath()).lastModified(), stamp);
    }

    void pathInOtherLetterCaseIsRewrittenAndVerified()
    {
        LocalServerSandbox sandbox;
        QVERIFY(QDir().mkpath(sandbox.storageRoot()));
        const QString root = ::normalizeLocalPath(sandbox.storageRoot());
        // File names here are case-sensitive, so the upper-case path is a different folder. A
        // comparison that ignored case would take it as already set and leave the server pointed
        // at the wrong place.
        QVERIFY(sandbox.writeConfig("  path: " + root.toUpper()));

        QVERIFY(prepareLocalServerConfig(sandbox.storageRoot()));
        QCOMPARE(serverPathOf(localServerConfigPath()), root);
    }

    // Names with characters that mean something in YAML. Written without quotes, a path ending in
    // "data #2" would read back ending in "data", because a space and "#" start a comment; ": "
    // would likewise split the text into a key and a value. Inside double quotes, quote marks and
    // backslashes need escapes of their own.
    void awkwardFolderNamesRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << "Clinic Data";
        QTest::newRow("hash") << "data #2";
        QTest::newRow("colon") << "a: b";
        QTest::newRow("quote and backslash") << "say \"hi\" \\ there";
        QTest::newRow("leading ampersand") << "&anchor";
        QTest::newRow("keyword") << "yes";
    }
    void awkwardFolderNamesRoundTrip()
    {
        QFETCH(QString, name);
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.writeConfig());
        const QString folder = sandbox.tempFolder() + '/' + name;
        QVERIFY(prepareLocalServerConfig(folder));
        // Compares the parsed value, not the text of the line, so the way of quoting is free as
        // long as the same path comes back.
        QCOMPARE(serverPathOf(localServerConfigPath()), ::normalizeLocalPath(folder));
        QVERIFY(QFileInfo(folder + "/storage").isDir());
    }

    void emptyFolderUsesTheDatabaseSetting()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.writeConfig());
        const QString chosen = sandbox.tempFolder() + "/chosen";
        QVERIFY(AppSettings::instance().setDatabasePath(chosen));

        // An empty folder argument means the database folder from the settings, not the current
        // folder.
        QVERIFY(prepareLocalServerConfig(QString()));

        QCOMPARE(serverPathOf(localServerConfigPath()), ::normalizeLocalPath(chosen));
        QVERIFY(QFileInfo(chosen + "/storage").isDir());
        // The settings object lives as long as the process, so the chosen folder is taken out
        // again. serverDataFoldersArePrivate also passes an empty folder and expects the default
        // one.
        AppSettings::instance().removeValue("user_database_path");
    }

    // An installed program folder is root's: the live configuration is the
    // account's own, made once from what the folder holds, which stays as it
    // was. A configuration beside the server of this account's own is the
    // live one.
    void eachAccountKeepsItsOwnConfiguration_data()
    {
        // Three rows cover the cases: with no file beside the server there is no owner to tell
        // apart.
        QTest::addColumn<bool>("besideExists");
        QTest::addColumn<bool>("besideIsOwn");
        QTest::addColumn<QString>("madeFrom");  // "default", "beside", or "" for none (the one beside is live)
        QTest::newRow("shipped configuration only") << false << false << "default";
        QTest::newRow("earlier installation's configuration") << true << false << "beside";
        QTest::newRow("configuration of this account's own") << true << true << "";
    }
    void eachAccountKeepsItsOwnConfiguration()
    {
        QFETCH(bool, besideExists);
        QFETCH(bool, besideIsOwn);
        QFETCH(QString, madeFrom);
        LocalServerSandbox sandbox;
        const QString account = AppSettings::instance().serverConfigFolder() + "/app.yaml";
        // Starts without a configuration of the account's own, so one that exists afterwards was
        // made by this run.
        QDir(AppSettings::instance().serverConfigFolder()).removeRecursively();
        const QString configs = localServerDirectory() + "/configs";
        QVERIFY(QDir().mkpath(configs));
        auto writeFile = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        // The first lines of the two possible sources differ, and just the other one has a dsn
        // key. The text of the finished file therefore shows which source it was made from.
        QVERIFY(writeFile(configs + "/app.yaml.default", "# shipped\nserver:\n  path: \"\"\n"));
        if (besideExists) {
            QVERIFY(writeFile(configs + "/app.yaml",
                              "# earlier installation\nserver:\n  path: \"\"\ndatabase:\n  dsn: /disk2/clinic.db\n"));
            // An installed folder's file is root's; as root the test hands it
            // to an account that is not the one running it.
            if (!besideIsOwn)
                QVERIFY2(::chown(QFile::encodeName(configs + "/app.yaml").constData(), 4242, 4242) == 0,
                         "the test hands a file to another account and runs as root");
        }
        // Name, content and time of each file in the folder. The listing is sorted by name, so two
        // snapshots can be compared directly, and a file that was added, removed or rewritten with
        // the same bytes shows up as a difference.
        const auto stateOf = [&configs] {
            QStringList state;
            for (const QFileInfo& info : QDir(configs).entryInfoList(QDir::Files))
                state << info.fileName() + ' ' + readAll(info.filePath()).toHex() + ' '
                             + info.lastModified().toString(Qt::ISODateWithMs);
            return state;
        };
        // Taken after the change of owner and before the preparation, so what differs later comes
        // from the preparation.
        const QStringList before = stateOf();

        QVERIFY(prepareLocalServerConfig(sandbox.storageRoot()));

        const QString root = ::normalizeLocalPath(sandbox.storageRoot());
        // The account's own file beside the server is edited in place and no second copy appears.
        // The checks below concern a copy, so this row ends here.
        if (madeFrom.isEmpty()) {
            QCOMPARE(localServerConfigPath(), configs + "/app.yaml");
            QCOMPARE(serverPathOf(configs + "/app.yaml"), root);
            QVERIFY(!QFileInfo::exists(account));
            return;
        }
        QCOMPARE(localServerConfigPath(), account);
        QCOMPARE(stateOf(), before);
        QCOMPARE(serverPathOf(account), root);
        const QByteArray text = readAll(account);
        QVERIFY2(text.startsWith(madeFrom == "beside" ? "# earlier installation" : "# shipped"), text.constData());
        // The dsn must survive the copy: losing it would send the server to another database than
        // the one the earlier installation used.
        QCOMPARE(text.contains("dsn: /disk2/clinic.db"), madeFrom == "beside");
        // Qt's permission flags are hexadecimal digits, not octal ones: 0x0070 is the group and
        // 0x0007 everyone else. The folder with the account's configuration must grant neither of
        // them anything.
        QCOMPARE(QFileInfo(QFileInfo(account).absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());
        // The automatic start names the account's configuration.
        QCOMPARE(localServerCommandLine(), QString("\"%1\" -config \"%2\"").arg(localServerExecutablePath(), account));
        QDir(AppSettings::instance().serverConfigFolder()).removeRecursively();
    }

    void missingConfigurationFailsBeforeAnythingIsMade()
    {
        LocalServerSandbox sandbox;
        // The expected message is announced before the call that logs it. QTest also fails the
        // test if it never arrives, so the reason for the refusal is checked along with the
        // result.
        QTest::ignoreMessage(QtInfoMsg, qPrintable("QuorServer config not found: " + localServerConfigPath()));
        QVERIFY(!prepareLocalServerConfig(sandbox.storageRoot()));
        // The configuration is looked for before folders are made, so a failed preparation leaves
        // no empty storage behind.
        QVERIFY(!QFileInfo::exists(sandbox.storageRoot()));
    }

    void configurationWithoutTheKeyIsLeftAlone()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.writeConfig("  name: clinic"));
        const QByteArray before = readAll(localServerConfigPath());

        QTest::ignoreMessage(QtInfoMsg, "Save QuorServer config failed: Cannot locate YAML key: server.path");
        QVERIFY(!prepareLocalServerConfig(sandbox.storageRoot()));
        // A missing key is not appended. The setter needs an existing line to replace, and when
        // there is none the file keeps its bytes.
        QCOMPARE(readAll(localServerConfigPath()), before);
    }

    void brokenConfigurationFailsToLoad()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.writeConfig("  path: [unclosed"));
        // Matched by its beginning, because the rest is the parser's own wording.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Load QuorServer config failed: YAML parse error: "));
        QVERIFY(!prepareLocalServerConfig(sandbox.storageRoot()));
    }

    void autoStartFollowsTheRunValue()
    {
        LocalServerSandbox sandbox;
        const platform::AutostartEntry entry("QuorServer");
        QCOMPARE(entry.filePath(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/QuorServer.desktop");
        QVERIFY(!isServerInstallRole());

        QVERIFY(setLocalServerAutoStart(true));
        {
            QSettings store(sandbox.runKeyFile(), QSettings::IniFormat);
            // The registry path becomes the group of an INI file, with dots between its parts; the
            // slash separates the group from the value's name.
            QCOMPARE(store.value("Software.Microsoft.Windows.CurrentVersion.Run/QuorServer").toString(),
                     localServerCommandLine());
        }
        // The entry also names the account's server log, which nobody else
        // writes for a server that its desktop session starts.
        QCOMPARE(entry.command(), QStringList({localServerExecutablePath(), "-config", localServerConfigPath(),
                                               "--log", localServerLogPath()}));
        QVERIFY(readAll(entry.filePath()).contains("\nPath=" + localServerDirectory().toUtf8() + "\n"));
        // The role is not set here: registering the automatic start is what makes this a server
        // PC, and removing it below turns the PC back into a client.
        QVERIFY(isServerInstallRole());
        QCOMPARE(AppSettings::instance().computerRole(), QStringLiteral("server"));

        // Already registered: nothing is written again.
        {
            QFile file(entry.filePath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(pastTime(), QFileDevice::FileModificationTime));
        }
        const QDateTime stamp = QFileInfo(entry.filePath()).lastModified();
        QVERIFY(setLocalServerAutoStart(true));
        // An unchanged time shows that the second call compared the entry with what it would write
        // and stopped there.
        QCOMPARE(QFileInfo(entry.filePath()).lastModified(), stamp);

        QVERIFY(setLocalServerAutoStart(false));
        QVERIFY(!entry.exists());
        QVERIFY(!isServerInstallRole());
        QCOMPARE(AppSettings::instance().computerRole(), QStringLiteral("client"));
    }

    // Only the account whose server it is gets an automatic start: another
    // account (the installation names someone else), or any account of a
    // server PC that names nobody, would start a second server with a
    // clinic of its own. Such an account keeps no entry either, and saving
    // the server role in the login window registers none.
    void automaticStartOnlyForTheServersAccount_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("registered");
        QTest::newRow("this account named") << "server" << "@" << true;
        QTest::newRow("another account named") << "server" << "clinic-other" << false;
        QTest::newRow("another account named on a client PC") << "" << "clinic-other" << false;
        // With no account named, the role decides: a server PC refuses everyone, while the next
        // row, without that role, lets the account register.
        QTest::newRow("server PC naming nobody") << "server" << "" << false;
        QTest::newRow("client PC naming nobody") << "" << "" << true;
    }
    void automaticStartOnlyForTheServersAccount()
    {
        QFETCH(QString, role);
        QFETCH(QString, account);
        QFETCH(bool, registered);
        LocalServerSandbox sandbox;
        const platform::AutostartEntry entry("QuorServer");
        // Made while the installation still names nobody and no role, so it is accepted. The
        // refused rows then have a real entry and Run value to remove.
        QVERIFY(setLocalServerAutoStart(true));  // an entry from before
        writeInstallation(sandbox, role, account);
        QSettings run(sandbox.runKeyFile(), QSettings::IniFormat);
        const QString value = "Software.Microsoft.Windows.CurrentVersion.Run/QuorServer";

        // One column covers result and state: a refused call returns false and also takes away the
        // entry and the Run value that were there.
        QCOMPARE(setLocalServerAutoStart(true), registered);
        // This object stays open through the test, so it has to read the file again to see what
        // the calls wrote or removed.
        run.sync();
        QCOMPARE(entry.exists(), registered);
        QCOMPARE(run.contains(value), registered);
        // Switching the role to server passes the same check, so it must not bring back what the
        // refused call has just removed.
        QCOMPARE(stopLocalServerForClientRole(true), registered);
        run.sync();
        QCOMPARE(entry.exists(), registered);
        QCOMPARE(run.contains(value), registered);
        QCOMPARE(localServerRefusalNotice().isEmpty(), registered);
    }

    // A server PC that names no server account is nobody's: no account
    // prepares a server of its own, and each is told how to name one.
    void serverPcNamingNobodyPreparesNothing()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.writeConfig());
        const QByteArray before = readAll(localServerConfigPath());
        writeInstallation(sandbox, "server", "");
        QVERIFY(localServerAccountMissing());
        // Two separate reasons for a refusal: another account is named, or none is. In the second
        // case there is no other name to give, so the notice has to be the one about naming an
        // account.
        QCOMPARE(localServerOtherAccount(), QString());
        QCOMPARE(localServerRefusalNotice(), localServerNoAccountNotice());
        QVERIFY(localServerNoAccountNotice().contains("dpkg-reconfigure tessara"));

        QTest::ignoreMessage(QtInfoMsg, "QuorServer is not prepared: this server PC names no server account");
        QVERIFY(!prepareLocalServerConfig(sandbox.storageRoot()));
        // The refusal comes before the first write: neither the storage folder nor the
        // configuration is touched.
        QVERIFY(!QFileInfo::exists(sandbox.storageRoot()));
        QCOMPARE(readAll(localServerConfigPath()), before);

        // Naming the running account lifts the refusal within the same process, so the
        // installation's keys must be read anew and not remembered from the first call.
        writeInstallation(sandbox, "server", "@");
        QVERIFY(!localServerAccountMissing());
        QVERIFY(prepareLocalServerConfig(sandbox.storageRoot()));
    }

    // What Tessara makes for the server is private to the account, and the
    // default database folder and "storage" are narrowed where an older
    // program left them open; a database folder the user chose keeps its
    // mode.
    void serverDataFoldersArePrivate_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("default database folder") << false;
        QTest::newRow("chosen database folder") << true;
    }
    void serverDataFoldersArePrivate()
    {
        QFETCH(bool, chosen);
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.writeConfig());
        const QString root = chosen ? sandbox.storageRoot() : AppSettings::instance().defaultDatabasePath();
        QVERIFY(QDir().mkpath(root + "/storage"));
        // The modes are set explicitly because those from mkpath depend on the umask. 0755 is the
        // open state that has to be narrowed, or kept for a chosen folder.
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(root + "/storage").constData(), 0755) == 0);
        QFile templ(localServerDirectory() + "/configs/tessara.db");
        QVERIFY(templ.open(QIODevice::WriteOnly));
        templ.write("template");
        templ.close();
        // The template is readable by all, as 0644. A plain copy would carry that mode over to the
        // database, so the 0600 expected below shows that the copy was narrowed.
        QVERIFY(templ.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther));

        QVERIFY(prepareLocalServerConfig(chosen ? root : QString()));
        // Just the database folder itself depends on who chose it: a chosen one stays at 0755, the
        // default one goes to 0700. The "storage" folder inside belongs to the program and is
        // narrowed in both rows.
        QCOMPARE(modeOf(root), chosen ? 0755 : 0700);
        QCOMPARE(modeOf(root + "/storage"), 0700);
        QCOMPARE(modeOf(root + "/storage/tessara.db"), 0600);
        QCOMPARE(readAll(root + "/storage/tessara.db"), QByteArray("template"));

        // A chosen folder that is not there yet is made, and made private.
        const QString fresh = sandbox.tempFolder() + "/fresh/QuorDatabase";
        QVERIFY(prepareLocalServerConfig(fresh));
        QCOMPARE(modeOf(fresh), 0700);
        QCOMPARE(modeOf(fresh + "/storage"), 0700);
        QDir(AppSettings::instance().defaultDatabasePath()).removeRecursively();
    }

    // An automatic start that the disk cannot take (a full disk) is not
    // claimed: no empty entry stands for it; with room it is written whole.
    void autoStartEntryOnAFullDiskIsNotWritten()
    {
        tessara::test::SmallDisk disk(1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        // The second argument places the entry on the small disk instead of in the account's
        // autostart folder.
        const platform::AutostartEntry entry("QuorServer", disk.path());
        QVERIFY(disk.fill(0));
        // A failed write has to report false and leave no file, since exists() is what others take
        // as proof of an automatic start.
        QVERIFY(!entry.write(QStringLiteral("/opt/tessara/server/QuorServer"), {QStringLiteral("-config")}, QString()));
        QVERIFY(!entry.exists());
        QVERIFY(disk.release());
        QVERIFY(entry.write(QStringLiteral("/opt/tessara/server/QuorServer"), {QStringLiteral("-config")}, QString()));
        QCOMPARE(entry.command(), QStringList({"/opt/tessara/server/QuorServer", "-config"}));
    }

    void lostEntryIsWrittenAgain()
    {
        LocalServerSandbox sandbox;
        const platform::AutostartEntry entry("QuorServer");
        QVERIFY(setLocalServerAutoStart(true));
        // Removes the desktop entry but leaves the Run value, so the two records disagree.
        // Enabling has to check both of them before it decides that there is nothing to do.
        QVERIFY(QFile::remove(entry.filePath()));
        // The Run value alone would claim an automatic start that never happens.
        QVERIFY(setLocalServerAutoStart(true));
        QVERIFY(entry.exists());
        QVERIFY(isServerInstallRole());
    }

    void disablingWithoutAValueWritesNothing()
    {
        LocalServerSandbox sandbox;
        QVERIFY(setLocalServerAutoStart(false));
        // With nothing registered there is nothing to remove, and even the store's file must not
        // come into being.
        QVERIFY(!QFileInfo::exists(sandbox.runKeyFile()));
        QVERIFY(!platform::AutostartEntry("QuorServer").exists());
    }

    void unwritableEntryRegistersNothing()
    {
        LocalServerSandbox sandbox;
        LocalServerOptions options = localServerOptions();
        options.autostartFolder = sandbox.tempFolder() + "/blocked/autostart";
        setLocalServerOptions(options);
        // A regular file in the folder's place blocks its creation for root too, whom permission
        // bits would not stop.
        QFile blocker(sandbox.tempFolder() + "/blocked");
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder would go
        blocker.close();

        QTest::ignoreMessage(QtWarningMsg, "Cannot update QuorServer automatic startup");
        QVERIFY(!setLocalServerAutoStart(true));
        // The Run value must not be left behind when the entry fails, or the PC would count as a
        // server that never starts.
        QVERIFY(!isServerInstallRole());
    }

    void givenRunKeyIsUsedInsteadOfTheStore()
    {
        LocalServerSandbox sandbox;
        QSettings run(sandbox.tempFolder() + "/other-run.ini", QSettings::IniFormat);
        QVERIFY(setLocalServerAutoStart(true, &run));
        // The given object stands for the Run key itself, so the value has its bare name without
        // the group used in the store.
        QCOMPARE(run.value("QuorServer").toString(), localServerCommandLine());
        QVERIFY(isServerInstallRole(&run));
        QVERIFY(!QFileInfo::exists(sandbox.runKeyFile()));

        QVERIFY(setLocalServerAutoStart(false, &run));
        QVERIFY(!run.contains("QuorServer"));
        // A given object replaces just the store: the desktop entry is still the usual one, and
        // disabling has to remove it as well.
        QVERIFY(!platform::AutostartEntry("QuorServer").exists());
    }

    void roleSwitchWithoutARunningServer()
    {
        LocalServerSandbox sandbox;
        // The argument is the wanted role: true registers the automatic start and false removes
        // it. With no server running there is nothing to stop, which counts as success.
        QVERIFY(stopLocalServerForClientRole(true));
        QVERIFY(isServerInstallRole());
        QVERIFY(stopLocalServerForClientRole(false));
        QVERIFY(!isServerInstallRole());
        QVERIFY(!platform::AutostartEntry("QuorServer").exists());
    }

    // Two layers apply in turn: quoting of an argument, then escaping of the whole string for the
    // desktop file. Arguments without special characters stay bare.
    void execValueQuoting_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << QStringList{"/opt/tessara/server/QuorServer", "-config", "/opt/a.yaml"}
                               << "/opt/tessara/server/QuorServer -config /opt/a.yaml";
        QTest::newRow("space") << QStringList{"/opt/my app/QuorServer"} << "\"/opt/my app/QuorServer\"";
        // The quoting backslash is itself escaped as a string: "\\$" in the file is a "$".
        QTest::newRow("quote dollar backtick") << QStringList{"/a\"b$c`d"} << "\"/a\\\\\"b\\\\$c\\\\`d\"";
        // One backslash becomes two by quoting and four by string escaping; the C++ literal
        // doubles them once more.
        QTest::newRow("backslash") << QStringList{"/a\\b"} << "\"/a\\\\\\\\b\"";
        // A single "%" starts a field code in an Exec line, so it is doubled. It needs no quotes.
        QTest::newRow("percent") << QStringList{"/100%/x"} << "/100%%/x";
        // Without the quotes an empty argument would vanish from the line, and the command would
        // come back one argument shorter.
        QTest::newRow("empty argument") << QStringList{"/p", ""} << "/p \"\"";
        // A raw line break would end the Exec line. It is written as the string escape \n, which
        // has one backslash because it belongs to the outer layer alone.
        QTest::newRow("newline") << QStringList{"/a\nb"} << "\"/a\\nb\"";
        // These characters need the surrounding quotes but no backslash inside them.
        QTest::newRow("shell words") << QStringList{"/x;rm -rf ~|y&z"} << "\"/x;rm -rf ~|y&z\"";
    }
    void execValueQuoting()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, exec);
        QCOMPARE(platform::AutostartEntry::execValue(command), exec);
        // The way back must undo both layers in reverse order, so each row also proves that the
        // registered command can be read back and compared.
        QCOMPARE(platform::AutostartEntry::parseExecValue(exec), command);
    }
};

TESSARA_TEST_MAIN(TestLocalServerConfig)
#include "test_local_server_config.moc"
