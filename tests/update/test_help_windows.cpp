// The About window and the two help documents. The documents run in a real
// web engine, so this test runs under Xvfb (see CMakeLists.txt).
#include "modules/update/AboutWidget.h"
#include "modules/update/InstructionForUseWidget.h"
#include "modules/update/QuickGuideWidget.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/LanguageManager.h"
#include "app/SessionTypes.h"
#include "support/LogCapture.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using tessara::test::LogCapture;

namespace {

// Takes the addresses that would go to the desktop's handlers.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Addresses are kept in order of arrival. Tests compare the whole list, so a second or
    // unexpected address fails a test as surely as a missing one.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name, given as the string "open" in initTestCase().
    // It must stay a slot that takes one QUrl, and a rename has to be made in both places because
    // the compiler does not check the string.
    void open(const QUrl& url) { urls << url; }
};

QString guideFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/guide"); }

// Puts one of the real PDFs from the source tree where the widgets look for it. Returns false when
// the source is absent or the copy fails, so callers wrap it in QVERIFY.
bool copyGuide(const QString& name, const QString& as)
{
    QDir().mkpath(guideFolder());
    // QFile::copy() refuses to overwrite, so a copy from an earlier run has to go first.
    QFile::remove(guideFolder() + QLatin1Char('/') + as);
    return QFile::copy(QStringLiteral(TESSARA_SOURCE_DIR "/src/modules/update/guide/") + name,
                       guideFolder() + QLatin1Char('/') + as);
}

// True only when the whole text was accepted. The folder must already exist, since opening a file
// creates no directories; an existing file is truncated.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace

class TestHelpWindows : public QObject
{
    Q_OBJECT

private:
    // A member, not a local, because the desktop handlers hold its address from initTestCase()
    // until cleanupTestCase() unsets them.
    UrlRecorder m_recorder;

private slots:
    void initTestCase()
    {
        // With these three schemes taken over, a click on a link ends in m_recorder and starts no
        // file manager or browser.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_recorder, "open");
    }

    // Each test begins with no recorded address, no guide folder and English texts.
    // missingGuideLeavesTheViewEmpty() depends on the removed folder, and the other document tests
    // copy in just the files they need.
    void init()
    {
        m_recorder.urls.clear();
        QDir(guideFolder()).removeRecursively();
        LanguageManager::instance()->setLanguage(QStringLiteral("en_US"));
    }

    void cleanupTestCase()
    {
        QDir(guideFolder()).removeRecursively();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    void aboutShowsVersionAndLogsLinkForAdministrators_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("logsShown");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("doctor") << "doctor" << false;
        // The role is compared with its case: "admin" shows the link, "Admin" does not.
        QTest::newRow("upper-case Admin") << "Admin" << false;
        QTest::newRow("no role") << "" << false;
    }
    void aboutShowsVersionAndLogsLinkForAdministrators()
    {
        QFETCH(QString, role);
        QFETCH(bool, logsShown);
        UserAccount account;
        account.setRole(role);
        // The account is in place before the widget is built and shown, so the row's role holds at
        // both moments.
        GlobalConfig::instance().setCurrentUserAccount(account);
        AboutWidget about;
        about.show();
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("labelVersion"))->text(),
                 QStringLiteral("Version: 2.1.0.22 20261005"));
        auto* logs = about.findChild<QLabel*>(QStringLiteral("labelLogs"));
        QCOMPARE(logs->text(), QStringLiteral("Open Logs Folder"));
        // isVisible() is also false for a child of a window that is not shown, so the rows
        // expecting true need the show() above.
        QCOMPARE(logs->isVisible(), logsShown);
        if (logsShown) {
            // A press without a release is enough to follow the link, and the address is expected
            // in the recorder as soon as the call returns.
            QTest::mousePress(logs, Qt::LeftButton, {}, logs->rect().center());
            QCOMPARE(m_recorder.urls, QList<QUrl>{QUrl::fromLocalFile(AppSettings::instance().logsPath())});
            QVERIFY(m_recorder.urls.first().isLocalFile());
        }
        // Drops the logs address of the administrator row, so that the next comparison expects one
        // entry for every role.
        m_recorder.urls.clear();
        auto* info = about.findChild<QLabel*>(QStringLiteral("labelInfo"));
        QTest::mousePress(info, Qt::LeftButton, {}, info->rect().center());
        QCOMPARE(m_recorder.urls, QList<QUrl>{QUrl(AboutWidget::makerWebAddress())});
        // GlobalConfig is a singleton shared by all tests here, so the role must not stay behind.
        GlobalConfig::instance().setCurrentUserAccount(UserAccount());
    }

    void quickGuideFallsBackToEnglish()
    {
        QVERIFY(copyGuide(QStringLiteral("en_US.pdf"), QStringLiteral("en_US.pdf")));
        QVERIFY(copyGuide(QStringLiteral("zh_CN.pdf"), QStringLiteral("zh_CN.pdf")));
        // No de_DE.pdf was copied, so the path falls back to en_US.pdf. zh_CN has its own file and
        // is used as it is.
        LanguageManager::instance()->setLanguage(QStringLiteral("de_DE"));
        QCOMPARE(QuickGuideWidget::guidePath(), guideFolder() + QStringLiteral("/en_US.pdf"));
        LanguageManager::instance()->setLanguage(QStringLiteral("zh_CN"));
        QCOMPARE(QuickGuideWidget::guidePath(), guideFolder() + QStringLiteral("/zh_CN.pdf"));
        // A code that is not a plain language code never names another file.
        QVERIFY(writeText(guideFolder() + QStringLiteral("/../escape.pdf"), "%PDF-1.4"));
        // Joined to the folder, this code would give guide/../escape.pdf, which exists at this
        // moment. Getting en_US.pdf therefore shows that the code itself was refused, not that its
        // file was missing.
        LanguageManager::instance()->setLanguage(QStringLiteral("../escape"));
        QCOMPARE(QuickGuideWidget::guidePath(), guideFolder() + QStringLiteral("/en_US.pdf"));
        // The file lies beside the guide folder, out of reach of the removal in init().
        QFile::remove(guideFolder() + QStringLiteral("/../escape.pdf"));

        LanguageManager::instance()->setLanguage(QStringLiteral("de_DE"));
        QuickGuideWidget guide;
        // Connected before show(), so a load that finishes early is not missed.
        QSignalSpy loads(guide.webView(), &QWebEngineView::loadFinished);
        guide.show();
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 30000);
        const QUrl url = guide.webView()->url();
        // The fragment asks the PDF viewer to hide its toolbar and navigation pane. It is part of
        // the URL but not of the file path, so the next check compares the plain path.
        QVERIFY2(url.toString().endsWith(QStringLiteral("/guide/en_US.pdf#toolbar=0&navpanes=0")),
                 qPrintable(url.toString()));
        QCOMPARE(url.toLocalFile(), guideFolder() + QStringLiteral("/en_US.pdf"));
        // A second show loads nothing.
        QSignalSpy starts(guide.webView(), &QWebEngineView::loadStarted);
        guide.hide();
        guide.show();
        // Leaves time for a load that would start late, after show() has returned.
        QTest::qWait(300);
        QCOMPARE(starts.count(), 0);
    }

    void missingGuideLeavesTheViewEmpty()
    {
        LanguageManager::instance()->setLanguage(QStringLiteral("de_DE"));
        // Capture starts before the widget exists, so warnings from its construction and from
        // show() are both counted.
        LogCapture log;
        QuickGuideWidget guide;
        guide.show();
        QTest::qWait(200);
        const QString english = guideFolder() + QStringLiteral("/en_US.pdf");
        const QStringList warnings = log.containing(QtWarningMsg, QStringLiteral("PDF file does not exist:"));
        // One warning for the whole attempt, and it names the English file: the path reported is
        // the one after the fallback, not de_DE.pdf.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(english), qPrintable(warnings.first()));
        // An empty URL shows that no load was tried, so the view holds no error page.
        QVERIFY(guide.webView()->url().isEmpty());
    }

    void instructionsLoadTheirOwnFile()
    {
        QVERIFY(copyGuide(QStringLiteral("InstructionForUse.pdf"), QStringLiteral("InstructionForUse.pdf")));
        InstructionForUseWidget instructions;
        QCOMPARE(instructions.pdfPath(), guideFolder() + QStringLiteral("/InstructionForUse.pdf"));
        QSignalSpy loads(instructions.webView(), &QWebEngineView::loadFinished);
        instructions.show();
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 30000);
        // loadFinished carries a success flag. Waiting for the signal alone would also accept a
        // failed load.
        QVERIFY(loads.first().first().toBool());
        QCOMPARE(instructions.webView()->url().fragment(), QStringLiteral("toolbar=0&navpanes=0"));
    }

    // Web links go to the system browser and the view stays; other links
    // are followed in the view.
    void linksToTheWebOpenTheBrowser()
    {
        // init() has removed the folder, and writeText() does not create it.
        QDir().mkpath(guideFolder());
        const QString page = guideFolder() + QStringLiteral("/links.html");
        const QString next = guideFolder() + QStringLiteral("/next.html");
        QVERIFY(writeText(page, "<html><body><a id=\"web\" href=\"https://example.test/help\">web</a>"
                                "<a id=\"inside\" href=\"next.html\">next</a></body></html>"));
        QVERIFY(writeText(next, "<html><body>second page</body></html>"));
        // show() loads this document first. The test waits for that load and clears the spy, so
        // the next signal belongs to links.html.
        QVERIFY(copyGuide(QStringLiteral("InstructionForUse.pdf"), QStringLiteral("InstructionForUse.pdf")));
        InstructionForUseWidget window;
        QSignalSpy loads(window.webView(), &QWebEngineView::loadFinished);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 30000);
        loads.clear();
        window.loadPdf(page);
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 30000);
        const QUrl shown = window.webView()->url();
        QCOMPARE(shown.toLocalFile(), page);

        // The script runs asynchronously in the page's process, so its effect has to be waited
        // for.
        window.webView()->page()->runJavaScript(QStringLiteral("document.getElementById('web').click();"));
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.test/help"))}, 10000);
        // The address can reach the recorder before a navigation would show in the view; the pause
        // makes the unchanged URL meaningful.
        QTest::qWait(300);
        QCOMPARE(window.webView()->url(), shown);

        loads.clear();
        window.webView()->page()->runJavaScript(QStringLiteral("document.getElementById('inside').click();"));
        // The relative link resolves against links.html to next.html in the same folder.
        QTRY_COMPARE_WITH_TIMEOUT(window.webView()->url().toLocalFile(), next, 10000);
        // Still the one web address from before: the local link was not handed to the desktop as
        // well.
        QCOMPARE(m_recorder.urls.size(), 1);
    }
};

// The order matters. The profile is isolated before anything can read settings, the web engine
// reads its flags from the environment when it starts, and context sharing has to be set before
// the QApplication is constructed.
int main(int argc, char** argv)
{
    tessara::test::isolateProfile();
    // The web engine refuses its sandbox when run as root in a container.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestHelpWindows tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_help_windows.moc"
