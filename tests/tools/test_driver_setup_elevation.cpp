// "Install Drivers" through the real elevated starter: a stand-in pkexec
// answers the authentication prompt as each case says (granted, dismissed,
// not authorised), or no elevation is offered, or the program already runs
// as root. The setup program is a script that records where it ran and
// waits for the test, so the start is seen not to wait for it.
#include "app/CommonMessageBox.h"
#include "app/utils/UserLogManager.h"
#include "modules/main/TitleMenu.h"
#include "modules/tools/ToolsModuleHost.h"
#include "platform/ElevatedProgramStarter.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tessara::test;

namespace {

QString setupFolder()
{
    return QCoreApplication::applicationDirPath() + "/prerequisites";
}

bool writeScript(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QStringList lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

class TestDriverSetupElevation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(utils::UserLogManager::instance().initialize(QDir::homePath() + "/logs", 1 << 20, 30));
        // The stand-in prompt: records each call, then answers as told; a
        // granted prompt runs the command as pkexec would.
        QVERIFY(writeScript(path("pkexec"), "#!/bin/sh\n"
                                            "echo called >>\"$FAKE_PKEXEC_CALLS\"\n"
                                            "case \"$FAKE_PKEXEC_ANSWER\" in\n"
                                            "  dismiss) exit 126 ;;\n"
                                            "  deny) exit 127 ;;\n"
                                            "esac\n"
                                            "exec \"$@\"\n"));
        qputenv("FAKE_PKEXEC_CALLS", path("pkexec-calls").toUtf8());
        qputenv("SETUP_RAN_IN", path("setup-ran-in").toUtf8());
        qputenv("SETUP_RELEASE", path("setup-release").toUtf8());
        qputenv("SETUP_ENDED", path("setup-ended").toUtf8());
        // The setup program: where it ran, then it waits (bounded) until
        // the test lets it end.
        QVERIFY(QDir().mkpath(setupFolder()));
        QVERIFY(writeScript(setupFolder() + "/Tessara_Driver_Setup.exe",
                            "#!/bin/sh\n"
                            "pwd -P >\"$SETUP_RAN_IN\"\n"
                            "i=0\n"
                            "while [ ! -e \"$SETUP_RELEASE\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
                            "touch \"$SETUP_ENDED\"\n"));
    }

    void cleanupTestCase()
    {
        QDir(setupFolder()).removeRecursively();
    }

    void cleanup()
    {
        platform::ElevatedProgramStarter::setInstance(nullptr);
        QFile::remove(utils::UserLogManager::instance().currentFile());
        for (const char* name : {"pkexec-calls", "setup-ran-in", "setup-release", "setup-ended"})
            QFile::remove(path(QString::fromLatin1(name)));
    }

    void sessionTakesNoPkexecFromThePath()
    {
        // A program named pkexec first on the user's PATH (as ~/bin is in a
        // Debian profile) is never the one that elevates: it could keep the
        // administrator's password.
        const QByteArray path = qgetenv("PATH");
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + path);
        qputenv("DISPLAY", ":99");
        const platform::PkexecProgramStarter::Elevation elevation =
            platform::PkexecProgramStarter::sessionElevation(false);
        qputenv("PATH", path);
        if (display.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", display);
        QVERIFY2(!elevation.pkexecPath.startsWith(m_dir.path()), qPrintable(elevation.pkexecPath));
        QVERIFY(elevation.displayVariables.contains(QStringLiteral("DISPLAY=:99")));
    }

    void reportsWhatTheElevationAnswered_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("pkexecOffered");
        QTest::addColumn<QString>("answer");   // of the stand-in prompt
        QTest::addColumn<bool>("started");
        QTest::newRow("granted") << false << true << "grant" << true;
        QTest::newRow("prompt dismissed") << false << true << "dismiss" << false;
        QTest::newRow("not authorised") << false << true << "deny" << false;
        QTest::newRow("no elevation offered") << false << false << "grant" << false;
        QTest::newRow("already administrator") << true << false << "" << true;
    }
    void reportsWhatTheElevationAnswered()
    {
        QFETCH(bool, root);
        QFETCH(bool, pkexecOffered);
        QFETCH(QString, answer);
        QFETCH(bool, started);
        qputenv("FAKE_PKEXEC_ANSWER", answer.toUtf8());
        platform::PkexecProgramStarter::Elevation elevation;
        elevation.isRoot = root;
        elevation.pkexecPath = pkexecOffered ? path("pkexec") : QString();
        platform::PkexecProgramStarter starter(elevation);
        platform::ElevatedProgramStarter::setInstance(&starter);

        ToolsModuleHost host;
        MessageBoxScript boxes;
        if (!started)
            boxes.answer(CommonMessageBox::AcceptButton);
        host.openTool(ToolTipsActionType::InstallDrivers);

        QCOMPARE(boxes.unexpected(), 0);
        QCOMPARE(lines(path("pkexec-calls")).size(), pkexecOffered ? 1 : 0);
        const QStringList log = lines(utils::UserLogManager::instance().currentFile());
        QCOMPARE(log.size(), qsizetype(1));
        if (started) {
            QVERIFY(boxes.boxes().isEmpty());
            QVERIFY2(log.first().endsWith("Installed device driver — Success"), qPrintable(log.first()));
            // It runs from its own folder, and the start did not wait for it.
            QTRY_COMPARE(lines(path("setup-ran-in")), QStringList{QDir(setupFolder()).canonicalPath()});
            QVERIFY(!QFile::exists(path("setup-ended")));
            QFile release(path("setup-release"));
            QVERIFY(release.open(QIODevice::WriteOnly));
            release.close();
            QTRY_VERIFY(QFile::exists(path("setup-ended")));
        } else {
            QCOMPARE(boxes.boxes().size(), qsizetype(1));
            QCOMPARE(boxes.boxes().first().title, QStringLiteral("Install Drivers"));
            QCOMPARE(boxes.boxes().first().lines.join(' '),
                     QStringLiteral("Failed to start Tessara Prerequisites Setup with administrator privileges."));
            QVERIFY2(log.first().endsWith("Failed to install device driver — Failed"), qPrintable(log.first()));
            // Nothing ran, with or without rights.
            QVERIFY(!QFile::exists(path("setup-ran-in")));
        }
    }
};

TESSARA_TEST_MAIN(TestDriverSetupElevation)
#include "test_driver_setup_elevation.moc"
