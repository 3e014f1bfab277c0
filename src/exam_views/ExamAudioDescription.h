#pragma once

#include "audio/MicphoneRecoder.h"
#include "database/entities/ExamItemEntity.h"

#include <QList>
#include <QMediaPlayer>
#include <QPointer>
#include <QString>
#include <QWidget>

class ExamAudioWidget;

class QAudioOutput;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The audio conclusion panel of the workspace: records a new spoken note
// as a WAV file with the microphone recorder, lists the notes newest first
// and plays one at a time on the chosen speaker, fetching a note missing on
// this PC first. It stores nothing itself: the host gives it the notes and
// the ids or folder to record into, attaches its recording sink to each new
// recorder (recordingCreated) and carries out the deletions it asks for.
class ExamAudioDescription : public QWidget
{
    Q_OBJECT
public:
    explicit ExamAudioDescription(QWidget* parent = nullptr);
    ~ExamAudioDescription() override;

    void setAudioItems(const QList<ExamItemEntity>& items);
    void setRecordingEnabled(bool enabled);
    void setPatientId(const QString& patientId);
    void setExamId(const QString& examId);
    // An explicit folder for new recordings; empty records below the ids.
    void setAudioFolder(const QString& folder);
    QString audioFolder() const { return m_audioFolder; }
    // The microphone service new recordings take their sound from; null (the
    // default) is the shared one. Tests give one over a scripted device.
    void setCaptureService(MicrophoneCaptureService* service) { m_captureService = service; }

    QWidget* rootView() const { return m_rootView; }
    QWidget* titleWidget() const { return m_titleWidget; }
    QPushButton* micButton() const { return m_micButton; }
    QLabel* recordHintLabel() const { return m_recordHintLabel; }
    QList<ExamAudioWidget*> rows() const { return m_rows; }
    ExamAudioWidget* currentRow() const { return m_currentRow; }
    MicphoneRecoder* recorder() const { return m_recorder; }
    QString recordingPath() const { return m_recordingPath; }
    QMediaPlayer* player() const { return m_player; }

signals:
    void audioRecorded(const QString& path);
    void recordingCreated(MicphoneRecoder* recorder, const QString& path);
    void audioDeleteRequested(const QString& itemId);

public slots:
    void onMicphoneRecord();
    void onAudioPlayClicked(const ExamItemEntity& item);
    void onAudioDeleteClicked(const ExamItemEntity& item);
    void onPlayStateChanged(QMediaPlayer::PlaybackState state);
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void onPlaybackPositionChanged(qint64 position);
    void onPlaybackDurationChanged(qint64 duration);
    void onRecordingStopped();
    // code: the recorder's errorCode() behind the message.
    void onRecordingError(const QString& message, int code = 0);
    void onRecordingStarted();
    void onRecordingDurationChanged(qint64 ms);

protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void startRecording();
    void stopRecorder();
    void forgetRecorder();
    void updateRecordUi(qint64 elapsedMs = -1);
    void updateMicButtonEnabled();
    void clearAudioRows();
    void rebuildAudioRows();
    void probeAudioDuration(ExamAudioWidget* row);
    ExamAudioWidget* findAudioRow(const QString& itemId) const;
    void playAudioRow(ExamAudioWidget* row);
    void stopPlayback();
    void applySpeakerChoice();
    void onDownloadFinished(const QString& itemId, const QString& path);
    static void showRecordingInterrupted(const QString& message);

    QWidget* m_rootView = nullptr;
    QWidget* m_titleWidget = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_micButton = nullptr;
    QLabel* m_recordHintLabel = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_scrollContent = nullptr;
    QVBoxLayout* m_listLayout = nullptr;

    QList<ExamItemEntity> m_items;
    QList<ExamAudioWidget*> m_rows;
    QString m_patientId;
    QString m_examId;
    QString m_audioFolder;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    QPointer<ExamAudioWidget> m_currentRow;
    QPointer<MicphoneRecoder> m_recorder;
    QPointer<MicrophoneCaptureService> m_captureService;
    QString m_recordingPath;
    QLabel* m_titleLabel = nullptr;
    bool m_recordingEnabled = true;
    bool m_confirmFallback = false;
    // The note whose file is being fetched to play it.
    QString m_awaitedDownloadId;
};
