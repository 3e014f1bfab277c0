// The rules that turn a recognised phrase into an accepted voice command.
#include "audio/VoiceRecognition.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

// Commands travel through the tables as plain ints and are cast to VoiceCommand at the call, so
// the numbers in the rows pin the numeric values of the enum: renumbering it breaks these tests.
class TestVoiceRules : public QObject
{
    Q_OBJECT

private slots:
    void textToCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("command");
        QTest::newRow("grammar phrase") << "take picture" << 3;
        QTest::newRow("upper case") << "TAKE PICTURE" << 3;
        QTest::newRow("mixed case") << "Take Picture" << 3;
        // Underscore, hyphen and a missing space all give the command of the spoken phrase, so
        // separators carry no meaning in the match.
        QTest::newRow("underscore") << "take_picture" << 3;
        QTest::newRow("hyphen") << "take-picture" << 3;
        QTest::newRow("no space") << "takepicture" << 3;
        QTest::newRow("tab and spaces") << " take\t  picture " << 3;
        // The whole phrase has to match: "take pictures" begins with a known phrase and still
        // gives 0, the value for no command.
        QTest::newRow("plural") << "take pictures" << 0;
        QTest::newRow("unknown marker") << "[unk]" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("capture is its own id") << "capture" << 2;
        QTest::newRow("may bo") << "open may bo" << 8;
        QTest::newRow("switch to diffusion") << "switch to diffusion" << 7;
        QTest::newRow("lower") << "lower" << 12;
    }

    void textToCommand()
    {
        QFETCH(QString, text);
        QFETCH(int, command);
        QCOMPARE(int(voiceCommandFromText(text)), command);
    }

    void everyGrammarPhraseButUnknownHasACommand()
    {
        const QStringList grammar = buildVoiceGrammar();
        // 26 phrases that must have a command plus the "[unk]" marker at the end make 27. A new
        // phrase changes this count and the length passed to mid() below.
        QCOMPARE(grammar.size(), 27);
        QCOMPARE(grammar.first(), QStringLiteral("nimbrel"));
        QCOMPARE(grammar.last(), QStringLiteral("[unk]"));
        for (const QString& phrase : grammar.mid(0, 26))
            QVERIFY2(voiceCommandFromText(phrase) != NoCommand, qPrintable(phrase));
    }

    void acceptance_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("hasConfidence");
        QTest::addColumn<double>("confidence");
        QTest::addColumn<bool>("hasMargin");
        QTest::addColumn<double>("margin");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("reason");
        // The threshold is inclusive: 0.55 passes and 0.5499 does not. With hasMargin false the
        // margin of 0.0 is ignored, though as a real margin it would be refused.
        QTest::newRow("at the threshold, no second alternative") << 3 << true << 0.55 << false << 0.0 << true << "";
        QTest::newRow("just below the threshold") << 3 << true << 0.5499 << false << 0.0 << false
                                                  << "confidence below threshold";
        QTest::newRow("small margin") << 3 << true << 0.9 << true << 0.04 << false
                                      << "alternative margin below threshold";
        // The margin limit is inclusive too: 0.05 passes, while 0.04 in the row above is refused
        // despite a confidence of 0.9.
        QTest::newRow("margin at the threshold") << 3 << true << 0.9 << true << 0.05 << true << "";
        QTest::newRow("no confidence") << 3 << false << 0.0 << false << 0.0 << false << "missing confidence";
        // Full confidence and margin do not help without a command, and the reason names the
        // command.
        QTest::newRow("no command") << 0 << true << 1.0 << true << 1.0 << false << "unknown command";
    }

    void acceptance()
    {
        QFETCH(int, command);
        QFETCH(bool, hasConfidence);
        QFETCH(double, confidence);
        QFETCH(bool, hasMargin);
        QFETCH(double, margin);
        QFETCH(bool, accepted);
        QFETCH(QString, reason);
        VoiceRecognitionResult result;
        result.text = QStringLiteral("take picture");
        result.hasConfidence = hasConfidence;
        result.confidence = confidence;
        result.hasMargin = hasMargin;
        result.margin = margin;
        // Starts with a text that no row expects, so the comparison below fails unless the call
        // writes the reason itself, on acceptance as well as on refusal.
        QString why = QStringLiteral("stale");
        QCOMPARE(acceptVoiceResult(VoiceCommand(command), result, makeVoiceRecognitionConfig({}, {}), &why), accepted);
        QCOMPARE(why, reason);
    }

    void duplicates_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("lastCommand");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<int>("windowMs");
        QTest::addColumn<bool>("duplicate");
        // The window is open at its end: with 750 ms, a repeat after 0 or 749 ms is a duplicate
        // and one after exactly 750 ms is a new command.
        QTest::newRow("749 ms later") << 3 << 3 << 749 << 750 << true;
        QTest::newRow("750 ms later") << 3 << 3 << 750 << 750 << false;
        QTest::newRow("same instant") << 3 << 3 << 0 << 750 << true;
        QTest::newRow("another command") << 2 << 3 << 100 << 750 << false;
        // A negative elapsed time, as after the clock was set back, does not count as a repeat.
        QTest::newRow("earlier than the last") << 3 << 3 << -10 << 750 << false;
        QTest::newRow("no window") << 3 << 3 << 100 << 0 << false;
        QTest::newRow("no command") << 0 << 0 << 100 << 750 << false;
    }

    void duplicates()
    {
        QFETCH(int, command);
        QFETCH(int, lastCommand);
        QFETCH(int, elapsedMs);
        QFETCH(int, windowMs);
        QFETCH(bool, duplicate);
        const QDateTime last = QDateTime::currentDateTime();
        QCOMPARE(isDuplicateVoiceCommand(VoiceCommand(command), last.addMSecs(elapsedMs), VoiceCommand(lastCommand),
                                         last, windowMs),
                 duplicate);
        // Runs for every row with an invalid time, so even the rows that expect a duplicate must
        // give false here.
        QVERIFY(!isDuplicateVoiceCommand(VoiceCommand(command), QDateTime(), VoiceCommand(lastCommand), last, 750));
    }

    void defaultsAndProgramFolder()
    {
        // A path of blanks and a null path both count as not given, and the defaults below lie
        // beside the program.
        const VoiceRecognitionConfig config = makeVoiceRecognitionConfig(QStringLiteral("  "), QString());
        const QDir program(QCoreApplication::applicationDirPath());
        QCOMPARE(config.libraryPath, program.filePath(QStringLiteral("libvosk.so")));
        QCOMPARE(config.modelPath, program.filePath(QStringLiteral("models/vosk/vosk-model-small-en-us-0.15")));
        QCOMPARE(config.sampleRate, 16000);
        QCOMPARE(config.maxAlternatives, 3);
        QCOMPARE(config.duplicateWindowMs, 750);
        QVERIFY(config.denoise);
        QVERIFY(config.enabled);
        // A path with any content is kept exactly as given, its outer spaces included.
        const VoiceRecognitionConfig given = makeVoiceRecognitionConfig(QStringLiteral(" /m "), QStringLiteral("/l.so"));
        QCOMPARE(given.modelPath, QStringLiteral(" /m "));
        QCOMPARE(given.libraryPath, QStringLiteral("/l.so"));
        VoiceRecognitionConfig other = config;
        QVERIFY(other == config);
        other.denoise = false;
        QVERIFY(other != config);
        // The denoise setting lies outside the VoiceVoskConfig part, so two configurations that
        // differ in it alone still compare equal there.
        QVERIFY(static_cast<const VoiceVoskConfig&>(other) == static_cast<const VoiceVoskConfig&>(config));
    }
};

TESSARA_TEST_MAIN(TestVoiceRules)
#include "test_voice_rules.moc"
