#pragma once

#include <QImage>
#include <QLibrary>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct GlandAnalysisResult;

// One analysis of one image file.
struct MeiboAnalysisJobResult {
    bool ok = false;
    QString errorMessage;
    // The dropout rounded half away from zero; -1 for a low-confidence
    // picture or when there is no result.
    int missingRate = -1;
    float glandQualityScore = 0.0f;
    bool lowConfidence = false;
    QString lidLabel;
    QString imagePath;
    // The library-painted picture, only for a confident result.
    QImage overlayImage;
    QString overlayTempPath;
};

// The four values the workstation keeps of the library's record.
MeiboAnalysisJobResult toMeiboAnalysisJobResult(const GlandAnalysisResult& record);

// Where the painted copy of `imagePath` is kept: one name per source image,
// in a folder only this user can enter. Empty when that folder cannot be
// made safe (it is a link, or not ours).
QString meiboOverlayTempPath(const QString& imagePath);

// The type size and spacing of the overlay box on a picture of `size`:
// they grow with the picture's shorter side, within limits.
struct MeiboOverlayMetrics {
    int fontPx = 0;
    int margin = 0;
    int padX = 0;
    int padY = 0;
};
MeiboOverlayMetrics meiboOverlayMetrics(const QSize& size);

// A copy of `image` with the dropout and grade box drawn in and the overlay
// mark set; null for a null image.
QImage renderMeiboOverlay(const QImage& image, int missingRate, int grade, bool rateUnavailable);
bool isMeiboOverlayImage(const QImage& image);

// The binding to the gland-analysis library, loaded at run time.
class MeiboAnalysisEngine {
public:
    struct Result {
        MeiboAnalysisJobResult values;
        QImage painted;
    };

    ~MeiboAnalysisEngine();

    bool load(const QString& libraryPath);
    bool init(const QString& modelPath);
    QString deviceName() const;
    bool isReady() const;
    std::optional<Result> processImage(const QImage& image);
    void unload();

private:
    using InitFn = int (*)(const char*);
    using DestroyFn = void (*)();
    using DeviceFn = const char* (*)();
    using ProcessFn = int (*)(unsigned char*, int, int, GlandAnalysisResult*);

    QLibrary m_library;
    bool m_initialised = false;
    InitFn m_init = nullptr;
    DestroyFn m_destroy = nullptr;
    DeviceFn m_device = nullptr;
    ProcessFn m_process = nullptr;
};

// The workstation's one point of contact with the gland-analysis library:
// loads it lazily from the program folder, analyses files on pool threads
// (the library itself is entered by one thread at a time) and hands results
// back on the GUI thread. Without the library analysis is simply off.
class MeiboAnalysisService : public QObject {
    Q_OBJECT
public:
    static MeiboAnalysisService& instance();

    bool ensureReady();
    bool initialize(const QString& libraryPath = QString(), const QString& modelPath = QString());
    void analyzeImageFileAsync(const QString& imagePath, std::function<void(const MeiboAnalysisJobResult&)> callback);
    MeiboAnalysisJobResult analyzeImageFile(const QString& imagePath);

    static QString defaultLibraryPath();
    static QString defaultModelPath();

private:
    MeiboAnalysisService();
    ~MeiboAnalysisService() override;

    QMutex m_mutex;
    MeiboAnalysisEngine m_engine;
    bool m_initialisedOnce = false;
};
