/*
 * Turns recognised speech into commands and holds the rules for accepting them. The grammar limits
 * what the recogniser may hear, voiceCommandFromText maps a heard phrase to a command,
 * acceptVoiceResult weighs its confidence, and isDuplicateVoiceCommand filters quick repeats. The
 * functions keep no state between calls: the previous command and its time are passed in by the
 * caller.
 */
#include "audio/VoiceRecognition.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace {

QString inProgramFolder(const QString& given, const QString& fallback)
{
    // The given path is returned untrimmed; trimming serves just to detect a blank one.
    if (!given.trimmed().isEmpty())
        return given;
    return QDir(QCoreApplication::applicationDirPath()).filePath(fallback);
}

}  // namespace

VoiceRecognitionConfig makeVoiceRecognitionConfig(const QString& modelFolder, const QString& libraryPath)
{
    VoiceRecognitionConfig config;
    config.libraryPath = inProgramFolder(libraryPath, QStringLiteral("libvosk.so"));
    config.modelPath = inProgramFolder(modelFolder, QStringLiteral("models/vosk/vosk-model-small-en-us-0.15"));
    config.grammar = buildVoiceGrammar();
    return config;
}

QStringList buildVoiceGrammar()
{
    // Each phrase needs its normalised form as a key in voiceCommandFromText, or it is heard
    // without effect. "[unk]" has no key on purpose: it lets the recogniser label other speech as
    // unknown instead of forcing it onto the nearest phrase.
    return {QStringLiteral("nimbrel"),        QStringLiteral("open nimbrel"),   QStringLiteral("capture"),
            QStringLiteral("picture"),        QStringLiteral("take picture"),   QStringLiteral("photo"),
            QStringLiteral("take photo"),     QStringLiteral("video"),          QStringLiteral("start video"),
            QStringLiteral("stop"),           QStringLiteral("stop recording"), QStringLiteral("slit"),
            QStringLiteral("slit mode"),      QStringLiteral("switch to slit"), QStringLiteral("diffusion"),
            QStringLiteral("diffusion mode"), QStringLiteral("switch to diffusion"), QStringLiteral("meibo"),
            QStringLiteral("may bo"),         QStringLiteral("open may bo"),    QStringLiteral("orvanta"),
            QStringLiteral("open orvanta"),   QStringLiteral("left"),           QStringLiteral("right"),
            QStringLiteral("upper"),          QStringLiteral("lower"),          QStringLiteral("[unk]")};
}

QString normalizeVoiceText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Dropping separators makes "take picture", "Take-Picture" and "TAKE_PICTURE" the same
        // key, TAKEPICTURE.
        if (c.isSpace() || c == QLatin1Char('_') || c == QLatin1Char('-'))
            continue;
        out.append(c.toUpper());
    }
    return out;
}

VoiceCommand voiceCommandFromText(const QString& text)
{
    static const QHash<QString, VoiceCommand> keys = {
        {QStringLiteral("NIMBREL"), OpenNimbrel},           {QStringLiteral("OPENNIMBREL"), OpenNimbrel},
        {QStringLiteral("CAPTURE"), Capture},               {QStringLiteral("PICTURE"), TakePicture},
        {QStringLiteral("TAKEPICTURE"), TakePicture},       {QStringLiteral("PHOTO"), TakePicture},
        {QStringLiteral("TAKEPHOTO"), TakePicture},         {QStringLiteral("VIDEO"), StartVideo},
        {QStringLiteral("STARTVIDEO"), StartVideo},         {QStringLiteral("STOP"), StopRecording},
        {QStringLiteral("STOPRECORDING"), StopRecording},   {QStringLiteral("SLIT"), SlitMode},
        {QStringLiteral("SLITMODE"), SlitMode},             {QStringLiteral("SWITCHTOSLIT"), SlitMode},
        {QStringLiteral("DIFFUSION"), DiffusionMode},       {QStringLiteral("DIFFUSIONMODE"), DiffusionMode},
        {QStringLiteral("SWITCHTODIFFUSION"), DiffusionMode}, {QStringLiteral("MEIBO"), MeibographyMode},
        {QStringLiteral("MAYBO"), MeibographyMode},         {QStringLiteral("OPENMAYBO"), MeibographyMode},
        {QStringLiteral("ORVANTA"), MeibographyMode},       {QStringLiteral("OPENORVANTA"), MeibographyMode},
        {QStringLiteral("LEFT"), Left},                     {QStringLiteral("RIGHT"), Right},
        {QStringLiteral("UPPER"), Upper},                   {QStringLiteral("LOWER"), Lower},
    };
    // The keys must be written in normalised form, upper case without spaces, since the lookup is
    // exact. Part of a phrase or extra words give NoCommand.
    return keys.value(normalizeVoiceText(text), NoCommand);
}

bool acceptVoiceResult(VoiceCommand command, const VoiceRecognitionResult& result, const VoiceVoskConfig& config,
                       QString* reason)
{
    const auto reject = [reason](const char* why) {
        if (reason)
            *reason = QString::fromLatin1(why);
        return false;
    };
    // The order of the checks decides which reason is reported when several apply.
    if (command == NoCommand)
        return reject("unknown command");
    if (!result.hasConfidence)
        return reject("missing confidence");
    // A confidence equal to the threshold passes: with 0.55 set, 0.55 is accepted and 0.54 is not.
    if (config.confidenceThreshold > result.confidence)
        return reject("confidence below threshold");
    // A result without a second alternative has no margin and is not rejected for it.
    if (result.hasMargin && config.marginThreshold > result.margin)
        return reject("alternative margin below threshold");
    if (reason)
        reason->clear();
    return true;
}

bool isDuplicateVoiceCommand(VoiceCommand command, const QDateTime& time, VoiceCommand lastCommand,
                             const QDateTime& lastTime, int windowMs)
{
    // A window of zero or less switches the duplicate check off, and an invalid time means there
    // is nothing to compare with.
    if (command == NoCommand || command != lastCommand || windowMs <= 0 || !time.isValid() || !lastTime.isValid())
        return false;
    // With a window of 750 ms, a repeat after 749 ms is a duplicate and one after 750 ms is not. A
    // negative difference, as after the clock was set back, counts as no duplicate.
    const qint64 elapsed = lastTime.msecsTo(time);
    return elapsed >= 0 && elapsed < windowMs;
}

// Needed before these types travel through queued signal connections between threads, where Qt
// copies the arguments by meta-type.
void registerVoiceMetaTypes()
{
    qRegisterMetaType<VoiceControlStatus>("VoiceControlStatus");
    qRegisterMetaType<VoiceCommand>("VoiceCommand");
    qRegisterMetaType<VoiceVoskConfig>("VoiceVoskConfig");
    qRegisterMetaType<VoiceRecognitionConfig>("VoiceRecognitionConfig");
    qRegisterMetaType<VoiceKeywordEvent>("VoiceKeywordEvent");
}
