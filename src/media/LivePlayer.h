#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <thread>
#include <vector>

namespace media {

struct LiveSession;
class LiveRecorder;

// Shows an RTSP stream and records it. Reading and decoding run on a thread
// of the stream's own; the widget paints the newest decoded picture only, so
// a slow paint skips pictures instead of falling behind.
class LivePlayer : public QWidget
{
    Q_OBJECT
public:
    explicit LivePlayer(QWidget* parent = nullptr);
    ~LivePlayer() override;

    // Where the media layer writes "media.log": a new file is started once
    // the current one passes maxFileSize bytes, maxFiles files are kept, and
    // echoToConsole also copies every line to stderr.
    static void setLogDir(const QString& dir, int maxFileSize = 10485760, int maxFiles = 5,
                          bool echoToConsole = false);

    // false keeps the picture's aspect ratio (bars fill the rest).
    void setStretchMode(bool stretch);

    // Opens asynchronously (RTSP over TCP); ends with onOpenSuccess once the
    // first picture is decoded, or onOpenFailed.
    void open(const QString& url);
    // Returns at once; nothing of the closed stream is reported afterwards.
    void close();

    // Records the stream into an MP4 file (remuxed, no re-encoding) from the
    // next key frame on. False when a recording runs already or the path is
    // empty.
    bool startRecord(const QString& path);
    // Returns with the file complete. A stream lost or closed while recording
    // ends the file the same way, and a recording whose file cannot be begun
    // or written ends at once (onRecordFailed). False when the recording left
    // no playable file stored whole (no key frame came before the stop, a
    // full disk, or the file could not be written): then no file of it is
    // left.
    bool stopRecord();
    // Whether the last recording that left no file failed on the disk (its
    // file could not be made or written whole) rather than for want of a
    // picture; false after a recording that was stored.
    bool lastRecordNotStored() const;

    // Drawn over the picture, covering the widget; an empty image removes it.
    bool setPreviewOverlay(const QImage& image);

signals:
    void onOpenSuccess();
    void onOpenFailed();
    void onDisconnected();
    // The recording begun by the last startRecord() ended by itself: its
    // file could not be begun or written (lastRecordNotStored() tells
    // which). Not sent for a recording that a stop or a closed stream ended.
    void onRecordFailed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void endSession();
    void reapThreads(bool all);

    std::shared_ptr<LiveSession> m_session;
    std::shared_ptr<LiveRecorder> m_recorder;
    struct Retired
    {
        std::shared_ptr<LiveSession> session;
        std::thread thread;
    };
    std::vector<Retired> m_retired;
    std::thread m_thread;
    // The recorder's number of the recording begun by the last startRecord().
    int m_recordRun = 0;
    QImage m_frame;
    QImage m_overlay;
    bool m_stretch = false;
};

} // namespace media
