#pragma once

#include "database/entities/ExamItemEntity.h"

#include <QWidget>

class QLabel;
class QPushButton;

// One spoken note in the audio conclusion panel: play button, creation
// time, duration (or "position/duration" while it plays) and delete button.
class ExamAudioWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ExamAudioWidget(QWidget* parent = nullptr);

    void setItem(const ExamItemEntity& item);
    ExamItemEntity item() const { return m_item; }
    // 1 while its note plays, 0 otherwise.
    void setPlaying(int state);
    int state() const { return m_state; }
    void setDuration(qint64 ms);
    void setProgress(qint64 positionMs, qint64 durationMs);
    qint64 duration() const { return m_duration; }
    qint64 position() const { return m_position; }
    // Only the delete button; the note stays playable.
    void setDeleteEnabled(bool enabled);

    QPushButton* playButton() const { return m_playButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* durationLabel() const { return m_durationLabel; }

    // "mm:ss" of whole seconds, minutes not wrapped into hours; below one
    // second "00:00".
    static QString formatMinutesSeconds(qint64 ms);

signals:
    void playClicked(const ExamItemEntity& item);
    void deleteClicked(const ExamItemEntity& item);

private:
    void updatePlayIcon();
    void updateDurationLabel();

    QPushButton* m_playButton = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
    QPushButton* m_deleteButton = nullptr;
    int m_state = 0;
    ExamItemEntity m_item;
    qint64 m_duration = 0;
    qint64 m_position = 0;
};
