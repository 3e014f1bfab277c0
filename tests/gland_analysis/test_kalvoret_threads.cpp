// The library's calls run OpenCV's parallel work on 4 threads and give the
// host its own thread setting back after every call, also after one that
// fails. OpenCV's parallel back end is replaced, before the library is
// loaded, by one that runs the work in the calling thread and notes the
// thread count in force at each parallel step.

#include "KalvoretTestSupport.h"
#include "support/TestMain.h"

#include "Kalvoret.h"

#include <opencv2/core.hpp>
#include <opencv2/core/parallel/parallel_backend.hpp>

#include <QDir>
#include <QTest>

#include <dlfcn.h>

#include <memory>
#include <set>

using namespace kvtest;

namespace {

class RecordingBackend : public cv::parallel::ParallelForAPI {
public:
    void parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) override
    {
        ++steps;
        counts.insert(threads);
        body(0, tasks, data);
    }
    int getThreadNum() const override { return 0; }
    int getNumThreads() const override { return threads; }
    int setNumThreads(int n) override
    {
        const int previous = threads;
        threads = n;
        return previous;
    }
    const char* getName() const override { return "recording"; }

    int threads = 1;
    int steps = 0;
    std::set<int> counts; // thread counts seen by parallel steps
};

int threadsOfThisProcess()
{
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

using InitFn = int32_t (*)(const char*);
using ProcessFn = int32_t (*)(uint8_t*, int32_t, int32_t, GlandAnalysisResult*);
using DestroyFn = void (*)();

} // namespace

class TestKalvoretThreads : public QObject {
    Q_OBJECT

private:
    int32_t init(const QString& name)
    {
        return m_init(QFile::encodeName(dataPath("containers/" + name + ".ptm")).constData());
    }

    int32_t analyse()
    {
        std::vector<std::uint8_t> pixels = lidPicture(640, 480);
        GlandAnalysisResult result {};
        return m_process(pixels.data(), 640, 480, &result);
    }

    std::shared_ptr<RecordingBackend> m_backend = std::make_shared<RecordingBackend>();
    void* m_handle = nullptr;
    InitFn m_init = nullptr;
    ProcessFn m_process = nullptr;
    DestroyFn m_destroy = nullptr;

private slots:
    void initTestCase()
    {
        cv::parallel::setParallelForBackend(m_backend);
        const QString library = QDir(QString::fromLocal8Bit(qgetenv("TESSARA_BIN_DIR"))).filePath("libKalvoret.so");
        m_handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(m_handle, dlerror());
        m_init = reinterpret_cast<InitFn>(dlsym(m_handle, "kv_init"));
        m_process = reinterpret_cast<ProcessFn>(dlsym(m_handle, "kv_process_image"));
        m_destroy = reinterpret_cast<DestroyFn>(dlsym(m_handle, "kv_destroy"));
        QVERIFY(m_init && m_process && m_destroy);
    }

    void cleanupTestCase()
    {
        if (m_destroy)
            m_destroy();
        if (m_handle)
            dlclose(m_handle);
    }

    void init()
    {
        cv::setNumThreads(7); // the host's own setting
        m_backend->steps = 0;
        m_backend->counts.clear();
    }

    void analysisRunsOnFourThreadsAndKeepsTheHostsSetting()
    {
        QCOMPARE(init("scale2_pair"), 0);
        QCOMPARE(cv::getNumThreads(), 7);
        const int threadsBefore = threadsOfThisProcess();
        QCOMPARE(analyse(), 0);
        QCOMPARE(analyse(), 0);
        QCOMPARE(cv::getNumThreads(), 7);
        QVERIFY2(m_backend->steps > 0, "the analysis made no parallel step");
        QCOMPARE(m_backend->counts, std::set<int> {4});
        // The library's own threads for its steps are kept for the next
        // call: three beside the caller, not one per thread of the host's
        // setting; the gland path's thread has ended with the call.
        const int added = threadsOfThisProcess() - threadsBefore;
        QVERIFY2(added <= 3, qPrintable(QString("%1 threads more after the analyses").arg(added)));
    }

    void failedAnalysisKeepsTheHostsSetting()
    {
        QCOMPARE(init("small_output"), 0);
        StderrCapture err;
        QCOMPARE(analyse(), -3);
        err.finish();
        QCOMPARE(cv::getNumThreads(), 7);
        QVERIFY(m_backend->steps > 0);
        QCOMPARE(m_backend->counts, std::set<int> {4});
    }
};

TESSARA_TEST_MAIN(TestKalvoretThreads)
#include "test_kalvoret_threads.moc"
