/*
 * Loads the gland-analysis library at run time, runs image files through it and keeps the painted
 * results in a private folder. An asynchronous request goes to a pool thread, where the file is
 * decoded, handed to the engine as packed RGB rows and turned into a job result, which is then
 * posted to the application object's thread. The engine takes no lock itself: the service guards
 * it with its mutex, and initialisation must have succeeded before an analysis can give values.
 * The overlay functions work apart from the engine and draw a text box on a copy of a picture.
 */
#include "imaging/MeiboAnalysisService.h"

#include "Kalvoret.h"
#include "app/AppSettings.h"
#include "app/utils/SaveFileCommit.h"
#include "imaging/MeiboOverlayHtml.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPainter>
#include <QSaveFile>
#include <QTextDocument>
#include <QThreadPool>
#include <QtMath>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kOverlayMarkKey[] = "Tessara.MeiboStatusOverlay";
const char kLibraryFile[] = "libKalvoret.so";
const char kModelFile[] = "models_onnx.ptm";

// The folder of the painted copies: below the per-user data root, made 0700
// and used only when it is a real folder of ours. Patients' pictures must not
// land where other accounts can read them or plant links under the names.
QString privateOverlayFolder()
{
    const QString folder = AppSettings::instance().tempPath() + QStringLiteral("/meibo");
    QDir().mkpath(folder);
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    // lstat looks at the entry itself, so a link to a folder fails the directory test instead of
    // being followed. A failed mkpath also ends here when there is nothing to find.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        qWarning() << "MeiboAnalysisService: overlay folder refused:" << folder;
        return QString();
    }
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        qWarning() << "MeiboAnalysisService: overlay folder refused:" << folder;
        return QString();
    }
    return folder;
}

// The cast drops the fraction, so half is added away from zero first: 12.5 becomes 13.0 and gives
// 13, 12.4 becomes 12.9 and gives 12, -2.5 becomes -3.0 and gives -3.
int roundHalfAwayFromZero(float v)
{
    return v >= 0 ? int(v + 0.5f) : int(v - 0.5f);
}

}  // namespace

MeiboAnalysisJobResult toMeiboAnalysisJobResult(const GlandAnalysisResult& record)
{
    MeiboAnalysisJobResult result;
    result.glandQualityScore = record.glandQualityScore;
    // A score of exactly 50 still counts as confident; 49.9 does not, and its dropout is then
    // replaced by -1 below.
    result.lowConfidence = record.glandQualityScore < 50.0f;
    // The label may fill its array with no terminating zero, so the search stops at the array's
    // size and the whole array is taken when none is found.
    const void* end = std::memchr(record.lidLabel, 0, sizeof record.lidLabel);
    const qsizetype length = end ? static_cast<const char*>(end) - record.lidLabel : qsizetype(sizeof record.lidLabel);
    result.lidLabel = QString::fromUtf8(record.lidLabel, length);
    result.missingRate = result.lowConfidence ? -1 : roundHalfAwayFromZero(record.dropoutPercent);
    return result;
}

QString meiboOverlayTempPath(const QString& imagePath)
{
    const QString folder = privateOverlayFolder();
    if (folder.isEmpty())
        return QString();
    const QByteArray digest = QCryptographicHash::hash(imagePath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/tessara_meibo_") + QString::fromLatin1(digest.left(16)) + QStringLiteral(".jpg");
}

MeiboOverlayMetrics meiboOverlayMetrics(const QSize& size)
{
    // A 1280 × 1024 picture has s = 1024: type 32 px, margin 42, padding 12 * 32 / 14 = 27 and 18.
    // With s = 300 the type would be 9 px and is raised to 12, and the padding stays at its floors
    // of 12 and 8. From s = 1536 on, type and margin stand at 48 and 64.
    const int s = qMin(size.width(), size.height());
    MeiboOverlayMetrics m;
    m.fontPx = qBound(12, s / 32, 48);
    m.margin = qBound(4, s / 24, 64);
    m.padX = qMax(12, 12 * m.fontPx / 14);
    m.padY = qMax(8, 8 * m.fontPx / 14);
    return m;
}

QImage renderMeiboOverlay(const QImage& image, int missingRate, int grade, bool rateUnavailable)
{
    if (image.isNull())
        return QImage();
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    const auto [fontPx, margin, padX, padY] = meiboOverlayMetrics(copy.size());

    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPixelSize(fontPx);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(buildMeiboOverlayHtml(false, missingRate, grade, rateUnavailable, fontPx + 2));
    document.adjustSize();
    const int w = qCeil(document.size().width());
    const int h = qCeil(document.size().height());

    {
        // The painter lives in this inner block so that it has finished with the copy before the
        // mark is set.
        QPainter painter(&copy);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const QRect box(margin, margin, w + 2 * padX, h + 2 * padY);
        painter.fillRect(box, QColor(0, 0, 0, 179));
        painter.translate(box.left() + padX, box.top() + padY);
        document.drawContents(&painter);
    }
    copy.setText(QString::fromLatin1(kOverlayMarkKey), QStringLiteral("1"));
    return copy;
}

bool isMeiboOverlayImage(const QImage& image)
{
    return image.text(QString::fromLatin1(kOverlayMarkKey)) == QLatin1String("1");
}

// ---------------------------------------------------------------------------

MeiboAnalysisEngine::~MeiboAnalysisEngine()
{
    unload();
}

bool MeiboAnalysisEngine::load(const QString& libraryPath)
{
    // A library already loaded is kept and the given path is not looked at.
    if (m_library.isLoaded())
        return m_process != nullptr;
    if (!QFileInfo::exists(libraryPath)) {
        qWarning() << "MeiboAnalysisEngine: library not found:" << libraryPath;
        return false;
    }
    m_library.setFileName(libraryPath);
    if (!m_library.load()) {
        qWarning() << "MeiboAnalysisEngine: failed to load" << libraryPath << "error:" << m_library.errorString()
                   << "(check libopencv_core.so, libopencv_imgproc.so, libopencv_dnn.so beside libKalvoret.so)";
        return false;
    }
    m_init = reinterpret_cast<InitFn>(m_library.resolve("kv_init"));
    m_destroy = reinterpret_cast<DestroyFn>(m_library.resolve("kv_destroy"));
    m_device = reinterpret_cast<DeviceFn>(m_library.resolve("kv_device"));
    m_process = reinterpret_cast<ProcessFn>(m_library.resolve("kv_process_image"));
    // kv_destroy and kv_device may be missing, and the code that calls them tests for that.
    // Without the other two nothing can be analysed, so the library is let go and the pointers
    // into it are cleared.
    if (!m_init || !m_process) {
        qWarning() << "MeiboAnalysisEngine: missing exports in" << libraryPath;
        m_library.unload();
        m_init = nullptr;
        m_destroy = nullptr;
        m_device = nullptr;
        m_process = nullptr;
        return false;
    }
    return true;
}

bool MeiboAnalysisEngine::init(const QString& modelPath)
{
    if (!m_init || m_initialised)
        return m_initialised;
    if (!QFileInfo::exists(modelPath)) {
        qWarning() << "MeiboAnalysisEngine: model not found:" << modelPath;
        return false;
    }
    const QByteArray path = QFile::encodeName(QFileInfo(modelPath).absoluteFilePath());
    if (m_init(path.constData()) != 0) {
        qWarning() << "MeiboAnalysisEngine: kv_init failed for" << modelPath;
        return false;
    }
    m_initialised = true;
    return true;
}

QString MeiboAnalysisEngine::deviceName() const
{
    if (!m_initialised || !m_device)
        return QString();
    const char* name = m_device();
    return name ? QString::fromUtf8(name) : QString();
}

bool MeiboAnalysisEngine::isReady() const
{
    return m_initialised && m_process;
}

// Not locked here; the caller must keep other threads out for the whole call. Gives nothing for a
// null image, an engine that is not ready or a non-zero return from the library.
std::optional<MeiboAnalysisEngine::Result> MeiboAnalysisEngine::processImage(const QImage& image)
{
    if (!isReady() || image.isNull())
        return std::nullopt;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    // A picture 101 pixels wide has rows of 303 bytes here against 304 in the QImage.
    const qsizetype rowBytes = qsizetype(width) * 3;
    // The library wants rows of exactly width × 3 bytes; QImage pads its
    // scan lines to four bytes.
    QByteArray pixels(rowBytes * height, Qt::Uninitialized);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + rowBytes * y, rgb.constScanLine(y), size_t(rowBytes));

    GlandAnalysisResult record;
    std::memset(&record, 0, sizeof record);
    // The buffer goes both ways: the library reads the picture from it and paints into the same
    // bytes, which are copied out below.
    if (m_process(reinterpret_cast<unsigned char*>(pixels.data()), width, height, &record) != 0)
        return std::nullopt;

    Result result;
    result.values = toMeiboAnalysisJobResult(record);
    QImage painted(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        std::memcpy(painted.scanLine(y), pixels.constData() + rowBytes * y, size_t(rowBytes));
    result.painted = painted;
    return result;
}

void MeiboAnalysisEngine::unload()
{
    // kv_destroy belongs to a successful kv_init and lives in the library, so it runs before the
    // unload. Clearing the pointers afterwards makes isReady false and lets unload be called
    // twice.
    if (m_initialised && m_destroy) {
        m_destroy();
        m_initialised = false;
    }
    m_initialised = false;
    if (m_library.isLoaded())
        m_library.unload();
    m_init = nullptr;
    m_destroy = nullptr;
    m_device = nullptr;
    m_process = nullptr;
}

// ---------------------------------------------------------------------------

namespace {
MeiboAnalysisService* g_service = nullptr;
QBasicMutex g_serviceMutex;
}  // namespace

MeiboAnalysisService& MeiboAnalysisService::instance()
{
    QMutexLocker lock(&g_serviceMutex);
    if (!g_service) {
        g_service = new MeiboAnalysisService;
        // Ended with the application object, not among the exit handlers:
        // the library's own statics are destroyed there first (it was loaded
        // after us), and kv_destroy must run while they still exist.
        if (QCoreApplication::instance()) {
            qAddPostRoutine([] {
                // Pool jobs hold a bare pointer to the service, so they must end before it is
                // deleted. The wait comes before the lock: a job calling instance() would block on
                // that mutex while this thread waited for the job.
                QThreadPool::globalInstance()->waitForDone();
                QMutexLocker lock(&g_serviceMutex);
                delete g_service;
                g_service = nullptr;
            });
        }
    }
    return *g_service;
}

MeiboAnalysisService::MeiboAnalysisService() = default;

MeiboAnalysisService::~MeiboAnalysisService()
{
    QMutexLocker lock(&m_mutex);
    m_engine.unload();
}

QString MeiboAnalysisService::defaultLibraryPath()
{
    return AppSettings::instance().applicationDirPath() + QLatin1Char('/') + QLatin1String(kLibraryFile);
}

QString MeiboAnalysisService::defaultModelPath()
{
    return AppSettings::instance().applicationDirPath() + QLatin1Char('/') + QLatin1String(kModelFile);
}

bool MeiboAnalysisService::ensureReady()
{
    {
        // The lock is released before initialize takes it again, as QMutex is not recursive. Two
        // threads may both get that far; once the first has succeeded, the second just reports
        // readiness.
        QMutexLocker lock(&m_mutex);
        if (m_engine.isReady())
            return true;
    }
    return initialize();
}

bool MeiboAnalysisService::initialize(const QString& libraryPath, const QString& modelPath)
{
    QMutexLocker lock(&m_mutex);
    // Set after full success alone, so a failed attempt can be repeated. If just the model was
    // missing, the library is still loaded, load returns at once and init is tried anew.
    if (m_initialisedOnce)
        return m_engine.isReady();
    const QString library = libraryPath.isEmpty() ? defaultLibraryPath() : libraryPath;
    const QString model = modelPath.isEmpty() ? defaultModelPath() : modelPath;
    if (!m_engine.load(library)) {
        qWarning() << "MeiboAnalysisService: libKalvoret.so not loaded from" << library;
        return false;
    }
    if (!m_engine.init(model)) {
        qWarning() << "MeiboAnalysisService: kv_init failed for model" << model;
        return false;
    }
    m_initialisedOnce = true;
    qInfo().noquote() << "MeiboAnalysisService ready, device=" + m_engine.deviceName() << "library=" + library
                      << "model=" + model;
    return true;
}

// Runs on the calling thread and does not start the engine: without an earlier successful
// ensureReady or initialize the result carries an error. On each early return ok stays false and
// missingRate stays -1.
MeiboAnalysisJobResult MeiboAnalysisService::analyzeImageFile(const QString& imagePath)
{
    MeiboAnalysisJobResult result;
    result.imagePath = imagePath;
    {
        // The lock is not held while the file is decoded, so other threads can use the engine
        // meanwhile; processImage tests readiness again.
        QMutexLocker lock(&m_mutex);
        if (!m_engine.isReady()) {
            result.errorMessage = tr("Meibo analysis engine unavailable");
            return result;
        }
    }
    QImageReader reader(imagePath);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        result.errorMessage = tr("Failed to read image: %1").arg(imagePath);
        return result;
    }
    std::optional<MeiboAnalysisEngine::Result> analysed;
    {
        QMutexLocker lock(&m_mutex);
        analysed = m_engine.processImage(image);
    }
    if (!analysed) {
        result.errorMessage = tr("Meibo analysis failed");
        return result;
    }
    result.missingRate = analysed->values.missingRate;
    result.glandQualityScore = analysed->values.glandQualityScore;
    result.lowConfidence = analysed->values.lowConfidence;
    result.lidLabel = analysed->values.lidLabel;
    if (!result.lowConfidence && !analysed->painted.isNull()) {
        result.overlayImage = analysed->painted;
        const QString target = meiboOverlayTempPath(imagePath);
        // Written beside its final name and renamed into place, so a reader
        // never sees half a picture and an older copy survives a failure.
        // Whatever stands under the name and is not a plain file of ours
        // (a link, say) is taken away rather than written through.
        struct stat st {};
        if (!target.isEmpty() && ::lstat(QFile::encodeName(target).constData(), &st) == 0
            && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()))
            ::unlink(QFile::encodeName(target).constData());
        QSaveFile file(target);
        // The chain stops at the first failure, and an empty target is never opened. A failed
        // write is logged and leaves overlayTempPath empty; the result is still ok and holds the
        // picture in overlayImage.
        const bool written = !target.isEmpty() && file.open(QIODevice::WriteOnly)
            && result.overlayImage.save(&file, "JPG") && commitSaveFile(file);
        if (written) {
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            result.overlayTempPath = target;
        } else {
            qWarning() << "MeiboAnalysisService: failed to write overlay temp" << target;
        }
    }
    result.ok = true;
    return result;
}

void MeiboAnalysisService::analyzeImageFileAsync(const QString& imagePath,
                                                 std::function<void(const MeiboAnalysisJobResult&)> callback)
{
    // Returns without ever calling back, so a caller must not wait for an answer to an empty path.
    if (imagePath.isEmpty() || !callback)
        return;
    QThreadPool::globalInstance()->start([this, imagePath, callback = std::move(callback)] {
        const MeiboAnalysisJobResult result = analyzeImageFile(imagePath);
        // Queued to the application object, so the callback runs in its thread once the event loop
        // gets there, for failed results as well. The result is captured by value because the pool
        // job may have ended by then.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [callback, result] { callback(result); },
                                  Qt::QueuedConnection);
    });
}
