#pragma once

#include <QList>
#include <QObject>

class QComboBox;
class QPushButton;
class QWidget;

// The speaker and microphone choice of a settings page and their tests.
// This build has no audio back-end yet: the lists offer the system default
// device only and the tests cannot run, which the test buttons show by
// staying disabled. Deleting the manager ends a running test.
class CommonAudioManager : public QObject
{
    Q_OBJECT
public:
    explicit CommonAudioManager(QObject* parent = nullptr);
    ~CommonAudioManager() override;

    QStringList speakerDevices() const;
    QStringList microphoneDevices() const;
    // False while no audio back-end is built in.
    bool canTest() const { return false; }

signals:
    void audioDataUpdated(const QList<qreal>& samples);
    void audioVolumeLevelChanged(qreal level);
};

// Fills the two device lists and ties the test buttons to the manager.
void connectAudioSettingWidget(CommonAudioManager* manager, QComboBox* microphoneCombo, QComboBox* speakerCombo,
                               QPushButton* microphoneTest, QPushButton* speakerTest, QWidget* parent);
