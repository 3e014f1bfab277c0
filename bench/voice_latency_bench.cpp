// How long a spoken command takes from its audio to keywordDetected: a
// private PulseAudio daemon with a fed pipe source, the shared capture over
// Qt Multimedia, the voice worker with denoising and the manager, and a
// stand-in speech library that answers every chunk with a final result at
// once (alternating "left" and "right", so no duplicate rule applies).
// Prints the age of each forwarded event's audio and how many accepted
// events the manager dropped for being older than 500 ms.
//   voice_latency_bench [seconds]

#include "../tests/audio/PulseAudioFixture.h"

#include "audio/VoiceControlManager.h"
#include "platform/NativeCaptureBackend.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    tessara::test::PulseAudioFixture pulse;
    if (!pulse.start() || pulse.loadPipeSource(QStringLiteral("mic")) < 0
        || !pulse.setDefaultSource(QStringLiteral("mic")) || !pulse.startFeeding(QStringLiteral("mic"))) {
        std::fprintf(stderr, "voice_latency_bench: no private sound server\n");
        return 1;
    }
    QTemporaryDir model;
    {
        QFile script(model.filePath(QStringLiteral("script.txt")));
        if (!script.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < seconds * 100; ++i) {
            script.write(i % 2 ? "final 1 {\"alternatives\":[{\"text\":\"left\",\"confidence\":0.95}]}\n"
                               : "final 1 {\"alternatives\":[{\"text\":\"right\",\"confidence\":0.95}]}\n");
        }
    }
    auto service = std::make_unique<MicrophoneCaptureService>(
        std::make_unique<NativeCaptureBackend>(), MicrophoneCaptureService::SteadyClock{},
        [](MicrophoneDeviceMonitor::EventCallback callback) -> std::unique_ptr<MicrophoneDeviceMonitor> {
            return std::make_unique<NativeCaptureBackend::Monitor>(std::move(callback));
        });
    auto manager = std::make_unique<VoiceControlManager>(service.get());
    std::vector<qint64> ages;
    int accepted = 0;
    QObject::connect(manager.get(), &VoiceControlManager::keywordDetected, [&](const VoiceKeywordEvent& event) {
        ages.push_back(service->nowMs() - event.audioTimestampMs);
    });
    QObject::connect(manager.get(), &VoiceControlManager::logMessage, [&](const QString& line) {
        accepted += line.startsWith(QLatin1String("Voice accepted"));
    });
    QObject::connect(manager.get(), &VoiceControlManager::errorOccurred, [&](const QString& text) {
        std::fprintf(stderr, "voice error: %s\n", qPrintable(text));
        app.exit(1);
    });
    manager->setRecognitionConfig(makeVoiceRecognitionConfig(model.path(), QStringLiteral(VOSK_STUB_PATH)));
    manager->enable();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    manager.reset();
    service.reset();
    if (rc != 0 || ages.empty()) {
        std::fprintf(stderr, "voice_latency_bench: no command arrived\n");
        return 1;
    }
    std::sort(ages.begin(), ages.end());
    const auto at = [&](double q) { return ages[std::min(ages.size() - 1, size_t(q * double(ages.size())))]; };
    std::printf("voice commands: %zu forwarded of %d accepted by the worker in %d s\n", ages.size(), accepted, seconds);
    std::printf("audio age at keywordDetected (ms): min %lld  median %lld  p95 %lld  max %lld\n",
                static_cast<long long>(ages.front()), static_cast<long long>(at(0.5)),
                static_cast<long long>(at(0.95)), static_cast<long long>(ages.back()));
    return 0;
}
