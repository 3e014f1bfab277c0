#pragma once

#include <QString>

// What the exam media session drives of the workspace's media tool bar. The
// tool bar itself lives with the workspace, above the viewers; the
// workspace hands the session an adapter that forwards these calls and
// feeds the tool bar's signals to the session's handlers.
class ExamMediaToolBar
{
public:
    virtual ~ExamMediaToolBar() = default;

    virtual void closeGradePanel() = 0;
    virtual void setMeiboScaleVisible(bool visible) = 0;
    virtual void setMeiboRescaleMode(bool on) = 0;
    // "OD" or "OS"; "U", "L" or empty.
    virtual QString currentOculusCode() const = 0;
    virtual QString currentEyelidCode() const = 0;
    // Entry 1 is OD and U, entry 0 OS and L; set without signals.
    virtual void setOculusAndEyelidIndex(int oculus, int eyelid) = 0;
    virtual void setMetadataEditable(bool eyeEditable, bool eyelidEditable) = 0;
    virtual void setTransferBusy(bool busy) = 0;
    virtual void setSaveAvailable(bool available) = 0;
    virtual void setSaveBlocked(bool blocked) = 0;
    virtual int currentDrawingTool() const = 0;
    virtual void setPlaying(bool playing) = 0;
    virtual void setVideoDuration(qint64 ms) = 0;
    virtual void setVideoPosition(int percent, qint64 currentMs) = 0;
    virtual void setTbutEnabled(bool enabled) = 0;
    // Stops a running measurement and reports it like a normal stop.
    virtual void finishTbut() = 0;
    virtual void showTbutResult(qint64 recordedAtMs, qint64 durationMs) = 0;
    virtual void resetTbut() = 0;
};
