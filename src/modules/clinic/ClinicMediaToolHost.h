#pragma once

#include "exam_views/ExamCompareLayoutMode.h"
#include "imaging/DrawingTool.h"
#include "modules/clinic/ClinicNavigationRules.h"

#include <QColor>
#include <QWidget>

#include <functional>

class MediaSlider;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

// The tool bar strip along the bottom of the clinic workspace. It shows the
// controls that fit what the media area shows (nothing, the live picture, a
// still or a video), turns every user action into one of its signals and
// takes the state of the capture, light, viewer and compare components back
// through its setters. It captures, records, plays and draws nothing itself.
// Setters change the controls with their signals blocked; where a change
// must be announced the host emits its own signal once. GUI thread only.
class ClinicMediaToolHost : public QWidget
{
    Q_OBJECT
public:
    using CaptureBlocker = std::function<bool()>;

    explicit ClinicMediaToolHost(QWidget* parent = nullptr);
    ~ClinicMediaToolHost() override;

    int mode() const { return m_mode; }
    void applyToolState(const ClinicMediaToolState& state);

    // Asked before a still capture or a recording starts; true refuses.
    void setCaptureBlocker(CaptureBlocker blocker);
    void requestCaptureImage();
    void requestRecordVideo(bool start);
    void setCapturePending(bool pending);
    bool isCapturePending() const { return m_capturePending; }
    bool isRecording() const { return m_recording; }
    void setRecording(bool on);

    QString currentOculusCode() const;
    QString currentEyelidCode() const;
    bool isEyelidVisible() const;
    void setOculusIndex(int index);
    void setEyelidIndex(int index);
    // Sets both groups without a signal; true when the eyelid combos changed.
    bool setOculusAndEyelidIndex(int oculus, int eyelid);
    // While locked the live eye box is greyed and shows the automatic code
    // (blank while there is none), the eye the next capture is stored with.
    void setOculusLocked(bool locked);
    void setAutoOculusCode(const QString& code);
    void setLiveEyelidVisible(bool visible);
    void setReviewClassificationVisible(bool oculusVisible, bool eyelidVisible);
    // Whether the still and video pages' eye and eyelid choices can be changed.
    void setMetadataEditable(bool eyeEditable, bool eyelidEditable);
    // The capture page's names: the eye and eyelid selectors of the image
    // and video tools, and Save following whether image editing is possible.
    void setCaptureSelectorsVisible(bool eye, bool eyelid) { setReviewClassificationVisible(eye, eyelid); }
    void setImageEditAvailable(bool available) { setSaveAvailable(available); }
    void setDiffusionModeIndex(int index);

    void setWhiteLightControls(bool buttonEnabled, bool sliderEnabled, bool checked, const QString& toolTip);
    bool isWhiteLightChecked() const;
    bool isWhiteLightButtonEnabled() const;
    bool isWhiteLightSliderEnabled() const;
    float whiteLightLevel() const;
    QString whiteLightToolTip() const;

    int currentDrawingTool() const;
    QColor penColor() const { return m_penColor; }
    void setSaveAvailable(bool available);
    void setSaveBlocked(bool blocked);
    void setTransferBusy(bool busy);

    void setCompareToolsOpen(bool open);
    void closeCompareTools();
    void setCompareLayoutMode(ExamCompareLayoutMode mode);
    void clearCompareLayoutChecks();

    void setMeiboScaleVisible(bool visible);
    void setMeiboRescaleMode(bool on);
    void closeGradePanel();

    void setTbutEnabled(bool enabled);
    void finishTbut();
    void resetTbut();
    void showTbutResult(qint64 recordedAtMs, qint64 durationMs);

    void setVideoDuration(qint64 ms);
    void setVideoPosition(int percent, qint64 currentMs);
    void setPlaying(bool playing);

    // Centres the compare tools, upload and download buttons on leftX, the
    // middle and rightX of the side panel beside the tool bar.
    void alignSharedActions(int containerWidth, int leftX, int rightX);

    // "%1:%2" minutes and seconds, minutes not wrapped (3 723 000 ms: 62:03).
    static QString mediaTimeText(qint64 ms);

signals:
    void oculusIndexChanged(int index);
    void eyelidIndexChanged(int index);
    void liveEyelidVisibleChanged(bool visible);
    void diffusionModeIndexChanged(int index);
    void whiteLightButtonActivated();
    void whiteLightSliderReleased();
    void captureImageRequested(const QString& oculus, const QString& eyelid);
    void recordVideoRequested(bool start, const QString& oculus, const QString& eyelid);
    void captureBlocked();
    void playVideoRequested(bool play);
    void playRequested();
    void pauseRequested();
    void videoSeekRequested(int percent);
    void seekRequested(int percent);
    void volumeChanged(int volume);
    void tbutRecorded(qlonglong startMs, qlonglong durationMs);
    void drawingToolSelected(DrawingTool tool);
    void undoRequested();
    void redoRequested();
    void saveRequested();
    void penColorChanged(const QColor& color);
    void compareToolsToggled(bool open);
    void compareLayoutRequested(ExamCompareLayoutMode mode);
    void compareSyncToggled(bool on);
    void uploadRequested();
    void downloadRequested();
    void gradePanelToggled(bool open);
    void meiboRescaleRequested();
    // The bar has taken a new language; texts set through its setters are
    // their callers' to set again.
    void retranslated();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Form;

    void buildForm();
    QList<QComboBox*> steppedOculusCombos() const;
    void showAutoOculusCode();
    void buildSharedActions();
    void connectControls();
    void retranslate();
    void showGradeButtonText();

    bool isBlocked() const;
    void onCaptureClicked();
    void onRecordClicked();
    void onRecordTimerClicked();
    void onRecordTick();
    void onTbutClicked(bool checked);
    void onTbutTick();
    void stopTbut();
    void showTbutMs(qint64 ms);
    void onColorClicked();
    void paintColorButton();
    void updateActionButtons();
    void onMeiboScaleClicked();

    Form* m_form = nullptr;
    QWidget* m_sharedActions = nullptr;
    QButtonGroup* m_toolGroup = nullptr;
    QButtonGroup* m_layoutGroup = nullptr;
    QTimer* m_recordClock = nullptr;
    QTimer* m_tbutClock = nullptr;

    int m_mode = ClinicMediaToolEmpty;
    bool m_capturePending = false;
    bool m_recording = false;
    qint64 m_recordStartMs = 0;
    qint64 m_tbutStartMs = 0;
    qint64 m_tbutShownMs = 0;
    bool m_transferBusy = false;
    bool m_uploadEnabled = false;
    bool m_downloadEnabled = false;
    bool m_saveAvailable = false;
    bool m_saveBlocked = false;
    bool m_rescaleMode = false;
    bool m_oculusLocked = false;
    QString m_autoOculusCode;
    bool m_liveEyelidShown = false;
    bool m_reviewEyelidShown = false;
    QColor m_penColor = Qt::red;
    CaptureBlocker m_blocker;
};
