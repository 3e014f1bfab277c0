// The "Data not sent" notice of a push the server refused for good: the
// server's reason sits on a line of its own marked as the server's reply,
// and of a reply in the server's two languages the one of the program's
// language is shown. Every shipped language, with its built translation.
#include "app/AppSettings.h"
#include "modules/main/SyncNoticePresenter.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

const QString English = QStringLiteral("Exam not found");
const QString Chinese = QStringLiteral("\u68C0\u67E5\u8BB0\u5F55\u4E0D\u5B58\u5728");

}  // namespace

class TestSyncNoticeTexts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { AppSettings::instance().removeValue(QStringLiteral("user_language")); }

    void serverReplyLine_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        for (const QString& locale : tessara::test::shippedLocales()) {
            const bool zh = locale.startsWith(QLatin1String("zh"));
            const QByteArray row = locale.toLatin1();
            // The media store keeps the Chinese text as the record's error.
            QTest::newRow(row + " both texts") << locale << English << Chinese << Chinese << (zh ? Chinese : English);
            QTest::newRow(row + " Chinese only") << locale << QString() << Chinese << Chinese << Chinese;
            QTest::newRow(row + " English only") << locale << English << QString() << English << English;
            QTest::newRow(row + " reason only")
                << locale << QString() << QString() << QStringLiteral("HTTP 413") << QStringLiteral("HTTP 413");
        }
    }
    void serverReplyLine()
    {
        QFETCH(QString, locale);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        AppSettings::instance().setLanguage(locale);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        const QString text = SyncNoticePresenter::refusedText(QStringLiteral("exam_items"), QStringLiteral("m-7"),
                                                              stored, english, chinese);
        const QString line = QCoreApplication::translate("SyncNoticePresenter", "Server's reply: %1").arg(shown);
        QVERIFY2(text.split(QLatin1Char('\n')).contains(line), qPrintable(text));
        // The record is named as the user knows it, never by its id on this PC.
        QVERIFY2(!text.contains(QStringLiteral("m-7")), qPrintable(text));
        // The other language's text is not shown beside it.
        const QString other = shown == English ? chinese : english;
        if (!other.isEmpty() && other != shown)
            QVERIFY2(!text.contains(other), qPrintable(text));
    }
};

TESSARA_TEST_MAIN(TestSyncNoticeTexts)
#include "test_sync_notice_texts.moc"
