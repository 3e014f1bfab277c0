/*
 * Loads the Vosk library at run time, builds a model and a recogniser from the configuration, and
 * turns PCM16 audio into recognition results. The constructor either completes all steps or
 * throws, so a constructed engine has both handles. acceptWaveform feeds audio and, when the
 * library reports the end of an utterance, passes the JSON to parseVoiceResult. A sample counter
 * runs alongside, so that msSinceFinal can tell how much audio has gone in since the last final
 * result or reset.
 */
#include "audio/VoskEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>
#include <stdexcept>

namespace {

[[noreturn]] void raise(const QString& text)
{
    throw std::runtime_error(text.toLocal8Bit().toStdString());
}

}  // namespace

// Blank phrases are left out and the others trimmed, so {" stop ", ""} becomes ["stop"].
QByteArray VoskEngine::grammarJson(const QStringList& grammar)
{
    QJsonArray phrases;
    for (const QString& phrase : grammar) {
        const QString trimmed = phrase.trimmed();
        if (!trimmed.isEmpty())
            phrases.append(trimmed);
    }
    return QJsonDocument(phrases).toJson(QJsonDocument::Compact);
}

VoskEngine::VoskEngine(const VoiceVoskConfig& config)
    : m_config(config)
{
    if (!config.enabled)
        raise(QStringLiteral("Vosk backend is disabled"));
    // Requires an existing file, so a bare library name that the system loader would search for is
    // refused here.
    if (!QFileInfo(config.libraryPath).isFile())
        raise(QStringLiteral("Vosk library not found: %1").arg(config.libraryPath));
    if (!QFileInfo(config.modelPath).isDir())
        raise(QStringLiteral("Vosk model directory not found: %1").arg(config.modelPath));
    m_library.setFileName(config.libraryPath);
    if (!m_library.load())
        raise(QStringLiteral("Failed to load Vosk library: %1").arg(m_library.errorString()));
    const auto modelNew = reinterpret_cast<ModelNew>(m_library.resolve("vosk_model_new"));
    m_modelFree = reinterpret_cast<ModelFree>(m_library.resolve("vosk_model_free"));
    const auto recognizerNew = reinterpret_cast<RecognizerNewGrm>(m_library.resolve("vosk_recognizer_new_grm"));
    const auto setMax = reinterpret_cast<SetMaxAlternatives>(m_library.resolve("vosk_recognizer_set_max_alternatives"));
    const auto setWords = reinterpret_cast<SetWords>(m_library.resolve("vosk_recognizer_set_words"));
    m_accept = reinterpret_cast<AcceptWaveform>(m_library.resolve("vosk_recognizer_accept_waveform"));
    m_result = reinterpret_cast<Result>(m_library.resolve("vosk_recognizer_result"));
    m_reset = reinterpret_cast<Reset>(m_library.resolve("vosk_recognizer_reset"));
    m_recognizerFree = reinterpret_cast<RecognizerFree>(m_library.resolve("vosk_recognizer_free"));
    const auto setLogLevel = reinterpret_cast<SetLogLevel>(m_library.resolve("vosk_set_log_level"));
    // All entry points used later are required here, which lets the other methods call them
    // without a null test. The log level function is optional and not part of the check.
    if (!modelNew || !m_modelFree || !recognizerNew || !setMax || !setWords || !m_accept || !m_result || !m_reset
        || !m_recognizerFree)
        raise(QStringLiteral("Failed to resolve required Vosk symbols"));
    if (setLogLevel)
        setLogLevel(-1);
    m_model = modelNew(QDir::toNativeSeparators(config.modelPath).toLocal8Bit().constData());
    if (!m_model)
        raise(QStringLiteral("Failed to create Vosk model"));
    m_recognizer = recognizerNew(m_model, float(config.sampleRate), grammarJson(config.grammar).constData());
    // The destructor does not run when a constructor throws, so the model has to be freed by hand
    // before raising.
    if (!m_recognizer) {
        m_modelFree(m_model);
        m_model = nullptr;
        raise(QStringLiteral("Failed to create Vosk recognizer"));
    }
    // Word details carry the per-word "conf" values that parseVoiceResult uses when the result has
    // no alternatives.
    setWords(m_recognizer, 1);
    setMax(m_recognizer, config.maxAlternatives);
    m_samplesSinceFinal = 0;
}

VoskEngine::~VoskEngine()
{
    // The recogniser was built on the model, so it is released first.
    if (m_recognizer)
        m_recognizerFree(m_recognizer);
    if (m_model)
        m_modelFree(m_model);
    // The library stays loaded until the process ends.
}

std::optional<VoiceRecognitionResult> VoskEngine::acceptWaveform(const QByteArray& pcm16)
{
    if (!m_recognizer || pcm16.isEmpty())
        return std::nullopt;
    // A sample takes two bytes; an odd length would shift the samples that follow by one byte.
    if (pcm16.size() % 2 != 0)
        raise(QStringLiteral("Incomplete Vosk PCM16 frame"));
    // Counted in samples, before the library call: 3200 bytes add 1600.
    m_samplesSinceFinal += pcm16.size() / 2;
    const int answer = m_accept(m_recognizer, pcm16.constData(), int(pcm16.size()));
    if (answer < 0)
        raise(QStringLiteral("Vosk accept_waveform returned an error"));
    // Zero means the utterance is still going on; the audio is kept in the recogniser and the
    // counter goes on growing.
    if (answer == 0)
        return std::nullopt;
    // Cleared before the text is looked at, so silence or unknown speech also restarts the count.
    m_samplesSinceFinal = 0;
    const char* text = m_result(m_recognizer);
    const VoiceRecognitionResult result = parseVoiceResult(QByteArray(text ? text : ""));
    if (result.text.isEmpty() || result.text == QLatin1String("[unk]"))
        return std::nullopt;
    return result;
}

void VoskEngine::reset()
{
    if (m_recognizer)
        m_reset(m_recognizer);
    m_samplesSinceFinal = 0;
}

// At 16000 Hz, 8000 samples give 500 ms. This measures audio fed in, not time passed.
qint64 VoskEngine::msSinceFinal() const
{
    return m_config.sampleRate > 0 ? m_samplesSinceFinal * 1000 / m_config.sampleRate : 0;
}

VoiceRecognitionResult parseVoiceResult(const QByteArray& json)
{
    VoiceRecognitionResult result;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Malformed JSON gives an empty result without confidence, which acceptWaveform turns into no
    // result.
    if (!document.isObject())
        return result;
    const QJsonObject root = document.object();
    const QJsonArray alternatives = root.value(QStringLiteral("alternatives")).toArray();
    if (!alternatives.isEmpty()) {
        const QJsonObject first = alternatives.at(0).toObject();
        result.text = first.value(QStringLiteral("text")).toString().trimmed();
        if (first.value(QStringLiteral("confidence")).isDouble()) {
            result.confidence = first.value(QStringLiteral("confidence")).toDouble();
            result.hasConfidence = true;
        }
        // The margin is the lead of the first alternative over the second: 0.80 against 0.70 gives
        // 0.10. With a single alternative hasMargin stays false.
        if (alternatives.size() > 1 && result.hasConfidence) {
            const QJsonValue second = alternatives.at(1).toObject().value(QStringLiteral("confidence"));
            if (second.isDouble()) {
                // Clamped at zero in case the second alternative scores higher than the first.
                result.margin = std::max(0.0, result.confidence - second.toDouble());
                result.hasMargin = true;
            }
        }
        return result;
    }
    result.text = root.value(QStringLiteral("text")).toString().trimmed();
    // The weakest word decides for the phrase: 0.9 and 0.6 give 0.6. Without any "conf" value
    // hasConfidence stays false, and acceptVoiceResult rejects the result.
    double lowest = std::numeric_limits<double>::max();
    for (const QJsonValue& word : root.value(QStringLiteral("result")).toArray()) {
        const QJsonValue conf = word.toObject().value(QStringLiteral("conf"));
        if (conf.isDouble()) {
            lowest = std::min(lowest, conf.toDouble());
            result.hasConfidence = true;
        }
    }
    if (result.hasConfidence)
        result.confidence = lowest;
    return result;
}
