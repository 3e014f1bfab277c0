// The texts the user administration shows must be visible to lupdate, in
// the contexts the translations use: a text built from a variable (for
// example a wrapper taking a char pointer) is left out of the translation
// files and stays English in every language.
#include "support/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Works in two stages: initTestCase runs lupdate once and fills m_found, then the data-driven test
// looks up one expected pair per row. When initTestCase fails, Qt Test skips the rows, so a tool
// that cannot run is not reported as a list of missing texts.
class TestUserTexts : public QObject
{
    Q_OBJECT

    // "context|source" of every message lupdate finds in the module.
    QSet<QString> m_found;

private slots:
    void initTestCase()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The directory and the file in it are deleted when this function returns, so whatever the
        // rows need has to be in m_found by then.
        const QString ts = dir.filePath("user.ts");
        QProcess lupdate;
        lupdate.start(QStringLiteral(TESSARA_LUPDATE),
                      {"-silent", "-I", QStringLiteral(TESSARA_SOURCE_DIR), QStringLiteral(TESSARA_USER_MODULE_DIR),
                       "-ts", ts});
        QVERIFY2(lupdate.waitForFinished(60000), qPrintable(lupdate.errorString()));
        QCOMPARE(lupdate.exitCode(), 0);

        QFile file(ts);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString context;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // The name element of a context comes before its messages, so the last name read
            // belongs to each source that follows.
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.name() == QLatin1String("source"))
                m_found.insert(context + QLatin1Char('|') + xml.readElementText());
        }
        // atEnd() is also true after a parse error; without this check a truncated file would pass
        // for a short one.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    }

    void shownTextsAreFound_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        const char* const rules[] = {
            "Please input the correct account name but not admin",
            "Account name, first name and last name cannot be empty",
            "The password can not be less than 6 characters. Please input again",
            "Oops! Your passwords don't match. Let's try that again?",
            "Old password and new password cannot be empty.",
            "Old password and new password cannot be the same.",
            "New password and confirm password do not match.",
            "Failed to fetch users.",
            "Failed to add user.",
            "Failed to edit user.",
            "Failed to delete user.",
            "Failed to update password.",
        };
        // The text doubles as the row name, so a failure shows which one is missing.
        for (const char* source : rules)
            QTest::newRow(source) << "QObject" << source;
        QTest::newRow("use cases") << "ServiceUserUseCases" << "User data source unavailable";
        QTest::newRow("coordinator") << "UserCoordinator" << "User operation is unavailable";
        QTest::newRow("host") << "UserModuleHost" << "Update User Account Success";
    }
    void shownTextsAreFound()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        // The key must be joined exactly as in initTestCase, for example "UserCoordinator|User
        // operation is unavailable". The match is exact, so even a changed full stop fails.
        QVERIFY2(m_found.contains(context + QLatin1Char('|') + source),
                 qPrintable(QStringLiteral("\"%1\" not found in context %2").arg(source, context)));
    }
};

TESSARA_TEST_MAIN(TestUserTexts)
#include "test_user_texts.moc"
