#pragma once

#include "audio/VoiceRecognition.h"

#include <QByteArray>
#include <QLibrary>
#include <QString>

#include <memory>
#include <optional>

// The speech library loaded at run time by file name, one model and one
// recogniser restricted to the grammar. Failures are thrown as
// std::runtime_error with the text.
class VoskEngine
{
public:
    // Throws with the reason when anything cannot be made.
    explicit VoskEngine(const VoiceVoskConfig& config);
    ~VoskEngine();
    VoskEngine(const VoskEngine&) = delete;
    VoskEngine& operator=(const VoskEngine&) = delete;

    const VoiceVoskConfig& config() const { return m_config; }
    std::optional<VoiceRecognitionResult> acceptWaveform(const QByteArray& pcm16);
    void reset();
    qint64 msSinceFinal() const;

    // The grammar as the recogniser gets it: a compact JSON array.
    static QByteArray grammarJson(const QStringList& grammar);

private:
    using ModelNew = void* (*)(const char*);
    using ModelFree = void (*)(void*);
    using RecognizerNewGrm = void* (*)(void*, float, const char*);
    using SetMaxAlternatives = void (*)(void*, int);
    using SetWords = void (*)(void*, int);
    using AcceptWaveform = int (*)(void*, const char*, int);
    using Result = const char* (*)(void*);
    using Reset = void (*)(void*);
    using RecognizerFree = void (*)(void*);
    using SetLogLevel = void (*)(int);

    VoiceVoskConfig m_config;
    QLibrary m_library;
    void* m_model = nullptr;
    void* m_recognizer = nullptr;
    qint64 m_samplesSinceFinal = 0;
    ModelFree m_modelFree = nullptr;
    AcceptWaveform m_accept = nullptr;
    Result m_result = nullptr;
    Reset m_reset = nullptr;
    RecognizerFree m_recognizerFree = nullptr;
};

VoiceRecognitionResult parseVoiceResult(const QByteArray& json);
