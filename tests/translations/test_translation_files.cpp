// The translation files themselves, of every language the program ships:
// each has a finished translation for every text and keeps each text's
// placeholders, links and accelerators; the English one carries the source
// texts; all hold the same texts, exactly those the code has now (lupdate
// run over a copy changes nothing).
#include "TranslationFiles.h"

#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

using Message = tessara::test::TranslationMessage;

QString sourceDir()
{
    return QString::fromUtf8(TESSARA_SOURCE_DIR);
}

QString tsPath(const QString& folder, const QString& locale)
{
    return folder + QStringLiteral("/%1.ts").arg(locale);
}

QList<Message> readMessages(const QString& path, QString* error)
{
    return tessara::test::readTranslationMessages(path, error);
}

QString key(const Message& message)
{
    return message.context + QStringLiteral(" | ") + message.source;
}

QString shown(const Message& message)
{
    return key(message).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// The parts of a text that a translation must carry over unchanged.
QStringList placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("%L?\\d+|%n"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

QStringList links(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("href=\"[^\"]*\""));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

int accelerators(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("&(?!&|[a-z]+;|#)\\S"));
    QString plain = text;
    plain.remove(QStringLiteral("&&"));
    return int(plain.count(pattern));
}

// Every language the program ships (resources/lan/CMakeLists.txt), the
// English source language first.
QStringList shippedLocales()
{
    return QString::fromUtf8(TESSARA_LOCALES).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString committedDir()
{
    return sourceDir() + QStringLiteral("/resources/lan");
}

}  // namespace

class TestTranslationFiles : public QObject
{
    Q_OBJECT

    QHash<QString, QList<Message>> m_files;
    QList<Message> m_english;

    // The rows: every shipped language but English, whose file is checked
    // against the source texts.
    static void translatedLocales()
    {
        QTest::addColumn<QString>("locale");
        for (const QString& locale : shippedLocales()) {
            if (locale != QLatin1String("en_US"))
                QTest::newRow(qPrintable(locale)) << locale;
        }
    }

    // The messages of one shipped language's file; fails when it is missing.
    bool messagesOf(const QString& locale, QList<Message>* messages)
    {
        if (!m_files.contains(locale)) {
            QString error;
            const QList<Message> read = readMessages(tsPath(committedDir(), locale), &error);
            if (!error.isEmpty()) {
                qWarning().noquote() << locale << "translation file:" << error;
                return false;
            }
            m_files.insert(locale, read);
        }
        *messages = m_files.value(locale);
        return !messages->isEmpty();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(shippedLocales().contains(QStringLiteral("en_US")));
        QVERIFY(shippedLocales().contains(QStringLiteral("zh_CN")));
        QVERIFY2(messagesOf(QStringLiteral("en_US"), &m_english), "en_US.ts cannot be read");
    }

    void everyTextIsTranslated_data() { translatedLocales(); }
    void everyTextIsTranslated()
    {
        QFETCH(QString, locale);
        QList<Message> messages;
        QVERIFY2(messagesOf(locale, &messages), qPrintable(locale + QStringLiteral(".ts is missing or empty")));
        QStringList missing;
        for (const Message& message : std::as_const(messages)) {
            if (!message.type.isEmpty() || message.translation.trimmed().isEmpty())
                missing << shown(message) +
                               (message.type.isEmpty() ? QString() : QStringLiteral(" [") + message.type + ']');
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 texts without a finished translation:\n")
                                                   .arg(missing.size()) + missing.join(QLatin1Char('\n'))));
    }

    void translationsKeepPlaceholdersLinksAndAccelerators_data() { translatedLocales(); }
    void translationsKeepPlaceholdersLinksAndAccelerators()
    {
        QFETCH(QString, locale);
        QList<Message> messages;
        QVERIFY2(messagesOf(locale, &messages), qPrintable(locale + QStringLiteral(".ts is missing or empty")));
        QStringList broken;
        for (const Message& message : std::as_const(messages)) {
            if (message.translation.isEmpty())
                continue;  // reported as untranslated
            if (placeholders(message.source) != placeholders(message.translation))
                broken << shown(message) + QStringLiteral(": placeholders ") +
                              placeholders(message.translation).join(' ');
            if (links(message.source) != links(message.translation))
                broken << shown(message) + QStringLiteral(": links ") + links(message.translation).join(' ');
            if (accelerators(message.source) != accelerators(message.translation))
                broken << shown(message) + QStringLiteral(": accelerators");
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // Rules every message of a language follows: one question mark at a
    // time; French puts a narrow no-break space (U+202F) before "%", ":",
    // ";", "?" and "!", so that a sign never starts a line alone, and a
    // no-break space (U+00A0) inside « »; German asks no
    // question after "Bitte"; European Portuguese writes OE for the left eye;
    // every opened quotation mark is closed ("„…“" in German, "“…”" elsewhere).
    void translationsFollowTheirLanguagesTypography_data() { translatedLocales(); }
    void translationsFollowTheirLanguagesTypography()
    {
        QFETCH(QString, locale);
        QList<Message> messages;
        QVERIFY2(messagesOf(locale, &messages), qPrintable(locale + QStringLiteral(".ts is missing or empty")));
        // A space before a sign; "%1", "%L1", "%n" and a progress bar's "%p",
        // "%v" and "%m" are placeholders, not signs.
        static const QRegularExpression spaceBeforeSign(QStringLiteral("[ \\x{00A0}](%(?!L?\\d|[npvm])|[:;?!])"));
        static const QRegularExpression guillemetOpened(QStringLiteral("\\x{00AB}(?!\\x{00A0})"));
        static const QRegularExpression guillemetClosed(QStringLiteral("(?<!\\x{00A0})\\x{00BB}"));
        const bool french = locale.startsWith(QLatin1String("fr"));
        const bool german = locale.startsWith(QLatin1String("de"));
        const bool portuguese = locale.startsWith(QLatin1String("pt"));
        static const QRegularExpression pleaseAsked(QStringLiteral("(^|[.!?\\n]\\s*)Bitte\\b[^.!?\\n]*\\?"));
        static const QRegularExpression leftEyeOS(QStringLiteral("\\bOS\\b"));
        const QList<QPair<QChar, QChar>> quotes = {
            {german ? QChar(0x201E) : QChar(0x201C), german ? QChar(0x201C) : QChar(0x201D)},
            {QChar(0x00AB), QChar(0x00BB)},
        };
        QStringList broken;
        for (const Message& message : std::as_const(messages)) {
            const QString& text = message.translation;
            if (text.contains(QLatin1String("??")) || text.contains(QStringLiteral("\uFF1F\uFF1F")))
                broken << shown(message) + QStringLiteral(": two question marks");
            if (french) {
                const QRegularExpressionMatch space = spaceBeforeSign.match(text);
                if (space.hasMatch())
                    broken << shown(message) + QStringLiteral(": breaking space before \"%1\"").arg(space.captured(1));
                // Guillemets hold their text with no-break spaces, never a plain
                // space or none at all.
                if (text.contains(guillemetOpened) || text.contains(guillemetClosed))
                    broken << shown(message) + QStringLiteral(": « » without no-break spaces inside");
            }
            // A request ("Bitte …") is no question.
            if (german && text.contains(pleaseAsked))
                broken << shown(message) + QStringLiteral(": \"Bitte …\" ends with a question mark");
            // European Portuguese names the left eye OE (olho esquerdo), never OS.
            if (portuguese && text.contains(leftEyeOS))
                broken << shown(message) + QStringLiteral(": OS for the left eye");
            for (const auto& [open, close] : quotes) {
                if (text.count(open) != text.count(close))
                    broken << shown(message) + QStringLiteral(": unclosed %1%2 in \"%3\"").arg(open, close, text);
            }
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    void englishCarriesTheSourceTexts()
    {
        QStringList differing;
        for (const Message& message : std::as_const(m_english)) {
            if (!message.type.isEmpty() || message.translation != message.source)
                differing << shown(message);
        }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char('\n'))));
    }

    // Each language has every text of the program, and no other.
    void everyFileHoldsTheSameTexts_data() { translatedLocales(); }
    void everyFileHoldsTheSameTexts()
    {
        QFETCH(QString, locale);
        QList<Message> messages;
        QVERIFY2(messagesOf(locale, &messages), qPrintable(locale + QStringLiteral(".ts is missing or empty")));
        QSet<QString> english;
        for (const Message& message : std::as_const(m_english))
            english.insert(key(message));
        QSet<QString> translated;
        for (const Message& message : std::as_const(messages))
            translated.insert(key(message));
        QStringList differences;
        for (const QString& text : english - translated)
            differences << QStringLiteral("missing: ") + text;
        for (const QString& text : translated - english)
            differences << QStringLiteral("not in en_US: ") + text;
        differences.sort();
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

    // Someone who adds or changes a tr() text must run
    // scripts/update-translations (and translate): a copy brought up to date
    // now must come out byte for byte as committed.
    void filesHoldExactlyTheTextsOfTheCode()
    {
        QTemporaryDir copy;
        QVERIFY(copy.isValid());
        // A missing file fails the test once the others have been checked.
        QStringList stale;
        QStringList locales;
        for (const QString& locale : shippedLocales()) {
            if (QFile::copy(tsPath(committedDir(), locale), tsPath(copy.path(), locale)))
                locales << locale;
            else
                stale << locale + QStringLiteral(".ts is missing");
        }
        QProcess update;
        update.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LUPDATE"), QString::fromUtf8(TESSARA_LUPDATE));
        update.setProcessEnvironment(environment);
        update.start(QStringLiteral("bash"),
                     {sourceDir() + QStringLiteral("/scripts/update-translations"), copy.path()});
        QVERIFY2(update.waitForFinished(60000), "the update script did not finish");
        const QString output = QString::fromUtf8(update.readAll());
        QVERIFY2(update.exitStatus() == QProcess::NormalExit && update.exitCode() == 0, qPrintable(output));

        for (const QString& locale : std::as_const(locales)) {
            QString error;
            const QList<Message> committed = readMessages(tsPath(committedDir(), locale), &error);
            const QList<Message> updated = readMessages(tsPath(copy.path(), locale), &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QSet<QString> before;
            for (const Message& message : committed)
                before.insert(shown(message));
            QStringList added;
            QSet<QString> after;
            for (const Message& message : updated) {
                after.insert(shown(message));
                if (!before.contains(shown(message)))
                    added << QStringLiteral("new: ") + shown(message);
            }
            for (const QString& text : std::as_const(before)) {
                if (!after.contains(text))
                    added << QStringLiteral("no longer in the code: ") + text;
            }
            if (!added.isEmpty()) {
                stale << QStringLiteral("%1.ts is not up to date, run scripts/update-translations:\n").arg(locale) +
                             added.join(QLatin1Char('\n'));
                continue;
            }
            QFile committedFile(tsPath(committedDir(), locale));
            QFile updatedFile(tsPath(copy.path(), locale));
            QVERIFY(committedFile.open(QIODevice::ReadOnly) && updatedFile.open(QIODevice::ReadOnly));
            if (committedFile.readAll() != updatedFile.readAll())
                stale << QStringLiteral("%1.ts is not as scripts/update-translations writes it").arg(locale);
        }
        QVERIFY2(stale.isEmpty(), qPrintable(stale.join(QLatin1Char('\n'))));
    }
};

TESSARA_TEST_MAIN(TestTranslationFiles)
#include "test_translation_files.moc"
