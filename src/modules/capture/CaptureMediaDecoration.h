#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

// Marks a picture on screen with its eye side ("OD" top left, "OS" top
// right) and eyelid (bottom right) in 20 px yellow text, each as the
// translated mark of its code (MediaMarks): a transparent
// child laid over its host. Over a live stream or a playing video, whose
// native surface would cover any child, the owner gives it a render target:
// the decoration then paints itself into an image, hands it to the target's
// sink and stays hidden while the target draws it.
class CaptureMediaDecoration : public QWidget
{
    Q_OBJECT
public:
    // Takes a rendered overlay (an empty image removes it); true when the
    // target draws it.
    using OverlaySink = std::function<bool(const QImage&)>;

    explicit CaptureMediaDecoration(QWidget* host);
    ~CaptureMediaDecoration() override;

    void setOculus(const QString& oculus);
    void setEyelid(const QString& eyelid);
    void setShown(bool shown);
    void setSuppressed(bool suppressed);
    // A null target: the widget draws itself.
    void attachTarget(QObject* target, OverlaySink sink);
    // Owners also call it after they resized or switched the host.
    void refresh();

    QString oculus() const { return m_oculus; }
    QString eyelid() const { return m_eyelid; }
    // The last rendered overlay.
    QImage overlayImage() const { return m_image; }
    // The target accepted the last image.
    bool isDrawnByTarget() const { return m_sinkActive; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    void retranslateUi();
    void scheduleRefresh();
    void updateWatchedWidgets();
    void flushRenderTarget();

    struct Ui;
    Ui* m_ui = nullptr;
    QPointer<QWidget> m_host;
    QList<QPointer<QWidget>> m_watched;
    QPointer<QObject> m_renderTarget;
    OverlaySink m_overlaySink;
    QImage m_image;
    bool m_shown = false;
    bool m_suppressed = false;
    bool m_refreshPending = false;
    bool m_inRefresh = false;
    bool m_dirty = true;
    bool m_sinkActive = false;
    QString m_oculus;
    QString m_eyelid;
};
