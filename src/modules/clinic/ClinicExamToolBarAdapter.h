#pragma once

#include "exam_views/ExamMediaToolBar.h"

#include <QObject>
#include <QPointer>

class ClinicMediaToolHost;
class ExamMediaSession;

// Joins the exam media session to the workspace's tool bar: forwards the
// session's calls to the tool bar and the tool bar's actions to the
// session. Owned by the session's owner; either side may go first.
class ClinicExamToolBarAdapter : public QObject, public ExamMediaToolBar
{
    Q_OBJECT
public:
    ClinicExamToolBarAdapter(ClinicMediaToolHost* toolHost, ExamMediaSession* session, QObject* parent = nullptr);
    ~ClinicExamToolBarAdapter() override;

    void closeGradePanel() override;
    void setMeiboScaleVisible(bool visible) override;
    void setMeiboRescaleMode(bool on) override;
    QString currentOculusCode() const override;
    QString currentEyelidCode() const override;
    void setOculusAndEyelidIndex(int oculus, int eyelid) override;
    void setMetadataEditable(bool eyeEditable, bool eyelidEditable) override;
    void setTransferBusy(bool busy) override;
    void setSaveAvailable(bool available) override;
    void setSaveBlocked(bool blocked) override;
    int currentDrawingTool() const override;
    void setPlaying(bool playing) override;
    void setVideoDuration(qint64 ms) override;
    void setVideoPosition(int percent, qint64 currentMs) override;
    void setTbutEnabled(bool enabled) override;
    void finishTbut() override;
    void showTbutResult(qint64 recordedAtMs, qint64 durationMs) override;
    void resetTbut() override;

private:
    QPointer<ClinicMediaToolHost> m_toolHost;
    QPointer<ExamMediaSession> m_session;
};
