// The translation files themselves: the Chinese one has a finished
// translation for every text and keeps each text's placeholders, links and
// accelerators; the English one carries the source texts; and both hold
// exactly the texts the code has now (lupdate run over a copy changes
// nothing).
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "vanished", "obsolete" or empty
};

QString sourceDir()
{
    return QString::fromUtf8(TESSARA_SOURCE_DIR);
}

QString tsPath(const QString& folder, const char* locale)
{
    return folder + QStringLiteral("/%1.ts").arg(QLatin1String(locale));
}

QList<Message> readMessages(const QString& path, QString* error)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            message = Message{context, QString(), QString(), QString()};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = xml.readElementText();
            messages.append(message);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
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

}  // namespace

class TestTranslationFiles : public QObject
{
    Q_OBJECT

    QList<Message> m_chinese;
    QList<Message> m_english;

private slots:
    void initTestCase()
    {
        QString error;
        m_chinese = readMessages(tsPath(sourceDir() + QStringLiteral("/resources/lan"), "zh_CN"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        m_english = readMessages(tsPath(sourceDir() + QStringLiteral("/resources/lan"), "en_US"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!m_chinese.isEmpty());
    }

    void everyChineseTextIsTranslated()
    {
        QStringList missing;
        for (const Message& message : std::as_const(m_chinese)) {
            if (!message.type.isEmpty() || message.translation.trimmed().isEmpty())
                missing << shown(message) +
                               (message.type.isEmpty() ? QString() : QStringLiteral(" [") + message.type + ']');
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 texts without a finished translation:\n")
                                                   .arg(missing.size()) + missing.join(QLatin1Char('\n'))));
    }

    void translationsKeepPlaceholdersLinksAndAccelerators()
    {
        QStringList broken;
        for (const Message& message : std::as_const(m_chinese)) {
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

    void englishCarriesTheSourceTexts()
    {
        QStringList differing;
        for (const Message& message : std::as_const(m_english)) {
            if (!message.type.isEmpty() || message.translation != message.source)
                differing << shown(message);
        }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char('\n'))));
        QSet<QString> english;
        for (const Message& message : std::as_const(m_english))
            english.insert(key(message));
        QSet<QString> chinese;
        for (const Message& message : std::as_const(m_chinese))
            chinese.insert(key(message));
        QCOMPARE(english, chinese);
    }

    // Someone who adds or changes a tr() text must run
    // scripts/update-translations (and translate): a copy brought up to date
    // now must come out byte for byte as committed.
    void filesHoldExactlyTheTextsOfTheCode()
    {
        QTemporaryDir copy;
        QVERIFY(copy.isValid());
        const QString committedDir = sourceDir() + QStringLiteral("/resources/lan");
        for (const char* locale : {"zh_CN", "en_US"})
            QVERIFY(QFile::copy(tsPath(committedDir, locale), tsPath(copy.path(), locale)));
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

        for (const char* locale : {"zh_CN", "en_US"}) {
            QString error;
            const QList<Message> committed = readMessages(tsPath(committedDir, locale), &error);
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
            QVERIFY2(added.isEmpty(),
                     qPrintable(QStringLiteral("%1.ts is not up to date, run scripts/update-translations:\n")
                                    .arg(QLatin1String(locale)) +
                                added.join(QLatin1Char('\n'))));
            QFile committedFile(tsPath(committedDir, locale));
            QFile updatedFile(tsPath(copy.path(), locale));
            QVERIFY(committedFile.open(QIODevice::ReadOnly) && updatedFile.open(QIODevice::ReadOnly));
            QVERIFY2(committedFile.readAll() == updatedFile.readAll(),
                     qPrintable(QStringLiteral("%1.ts is not as scripts/update-translations writes it")
                                    .arg(QLatin1String(locale))));
        }
    }
};

TESSARA_TEST_MAIN(TestTranslationFiles)
#include "test_translation_files.moc"
