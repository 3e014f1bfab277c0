#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>

// What the voice recogniser and the voice control manager share: the
// configuration, the phrase grammar, the command table and the rules that
// decide whether a recognised phrase counts as a command.

enum VoiceCommand : qint32 {
    NoCommand = 0,
    OpenNimbrel = 1,
    Capture = 2,
    TakePicture = 3,
    StartVideo = 4,
    StopRecording = 5,
    SlitMode = 6,
    DiffusionMode = 7,
    MeibographyMode = 8,
    Left = 9,
    Right = 10,
    Upper = 11,
    Lower = 12,
};
Q_DECLARE_METATYPE(VoiceCommand)

enum class VoiceControlStatus : int {
    Idle = 0,
    Loading = 1,
    Ready = 2,
    Listening = 3,
    Error = 5,
};
Q_DECLARE_METATYPE(VoiceControlStatus)

struct VoiceVoskConfig
{
    QString libraryPath;
    QString modelPath;
    QStringList grammar;
    qint32 sampleRate = 16000;
    qint32 maxAlternatives = 3;
    double confidenceThreshold = 0.55;
    double marginThreshold = 0.05;
    qint32 duplicateWindowMs = 750;
    bool enabled = true;

    bool operator==(const VoiceVoskConfig& other) const
    {
        return libraryPath == other.libraryPath && modelPath == other.modelPath && grammar == other.grammar
            && sampleRate == other.sampleRate && maxAlternatives == other.maxAlternatives
            && confidenceThreshold == other.confidenceThreshold && marginThreshold == other.marginThreshold
            && duplicateWindowMs == other.duplicateWindowMs && enabled == other.enabled;
    }
    bool operator!=(const VoiceVoskConfig& other) const { return !(*this == other); }
};
Q_DECLARE_METATYPE(VoiceVoskConfig)

struct VoiceRecognitionConfig : VoiceVoskConfig
{
    // Denoise at 48 kHz before recognition; the recogniser then runs at
    // 48000 Hz instead of sampleRate.
    bool denoise = true;

    bool operator==(const VoiceRecognitionConfig& other) const
    {
        return VoiceVoskConfig::operator==(other) && denoise == other.denoise;
    }
    bool operator!=(const VoiceRecognitionConfig& other) const { return !(*this == other); }
};
Q_DECLARE_METATYPE(VoiceRecognitionConfig)

// One final result of the recogniser.
struct VoiceRecognitionResult
{
    QString text;
    double confidence = 0.0;
    double margin = 0.0;
    bool hasConfidence = false;
    bool hasMargin = false;
};

// One accepted spoken command.
struct VoiceKeywordEvent
{
    QString rawText;
    VoiceCommand command = NoCommand;
    double confidence = 0.0;
    double margin = 0.0;
    QDateTime detectedAt;
    quint64 captureGeneration = 0;
    qint64 audioTimestampMs = 0;
};
Q_DECLARE_METATYPE(VoiceKeywordEvent)

// Defaults with the library and the model in the program folder unless
// given (a text that is empty after trimming counts as not given).
VoiceRecognitionConfig makeVoiceRecognitionConfig(const QString& modelFolder, const QString& libraryPath);
QStringList buildVoiceGrammar();
// White space, "_" and "-" removed, the rest upper-cased.
QString normalizeVoiceText(const QString& text);
VoiceCommand voiceCommandFromText(const QString& text);
// With a reason, it receives why a result was rejected, or is cleared.
bool acceptVoiceResult(VoiceCommand command, const VoiceRecognitionResult& result, const VoiceVoskConfig& config,
                       QString* reason = nullptr);
bool isDuplicateVoiceCommand(VoiceCommand command, const QDateTime& time, VoiceCommand lastCommand,
                             const QDateTime& lastTime, int windowMs);
// Registers the five voice meta-types.
void registerVoiceMetaTypes();
