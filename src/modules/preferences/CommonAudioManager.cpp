/*
 * Supplies the device lists for a settings page and puts them into its combo boxes. The free
 * function asks the manager for the lists and for canTest(), and leaves out controls passed as
 * null.
 */
#include "modules/preferences/CommonAudioManager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSignalBlocker>

CommonAudioManager::CommonAudioManager(QObject* parent)
    : QObject(parent)
{
}

CommonAudioManager::~CommonAudioManager() = default;

QStringList CommonAudioManager::speakerDevices() const
{
    return {QCoreApplication::translate("CommonAudioManager", "System default")};
}

QStringList CommonAudioManager::microphoneDevices() const
{
    return {QCoreApplication::translate("CommonAudioManager", "System default")};
}

void connectAudioSettingWidget(CommonAudioManager* manager, QComboBox* microphoneCombo, QComboBox* speakerCombo,
                               QPushButton* microphoneTest, QPushButton* speakerTest, QWidget*)
{
    if (!manager)
        return;
    const auto fill = [](QComboBox* combo, const QStringList& devices) {
        if (!combo)
            return;
        // Clearing and refilling would otherwise report index changes to listeners as if the user
        // had picked a device.
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItems(devices);
    };
    fill(microphoneCombo, manager->microphoneDevices());
    fill(speakerCombo, manager->speakerDevices());
    // Both buttons follow the same answer, so they are enabled or disabled together.
    for (QPushButton* button : {microphoneTest, speakerTest}) {
        if (button)
            button->setEnabled(manager->canTest());
    }
}
