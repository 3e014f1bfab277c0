#pragma once

#include "app/CommonWidget.h"
#include "audio/MicrophoneCaptureService.h"

#include <QDialog>

class AudioWaveWidget;
class CommonAudioManager;
class QComboBox;
class QPushButton;
class QWidget;

// Ties a settings page's device lists and test buttons to its manager; the
// context widget owns the connections and parents the warning box.
void connectAudioSettingWidget(CommonAudioManager* manager, QComboBox* microphoneList, QComboBox* speakerList,
                               QPushButton* microphoneTest, QPushButton* speakerTest, QWidget* context);
// "System default" first (empty id), then the devices; a selected id that
// is not listed stays as "Selected device unavailable". Emits no signal.
void fillAudioDeviceList(QComboBox* list, const QList<AudioDeviceInfo>& devices, const QByteArray& selectedId);
void refreshAudioSettingControls(CommonAudioManager* manager, QComboBox* microphoneList, QComboBox* speakerList,
                                 QPushButton* microphoneTest, QPushButton* speakerTest);
// The level display as both audio settings hosts show it.
void setUpAudioWaveWidget(AudioWaveWidget* wave, CommonAudioManager* manager);

// The standalone audio settings dialog.
class AudioSettingWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit AudioSettingWidget(QWidget* parent = nullptr);

    CommonAudioManager* manager() const { return m_manager; }
    AudioWaveWidget* waveDisplay() const { return m_wave; }

private:
    CommonAudioManager* m_manager = nullptr;
    AudioWaveWidget* m_wave = nullptr;
};
