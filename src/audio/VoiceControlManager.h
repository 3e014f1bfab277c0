#pragma once

#include "audio/VoiceKeywordEvent.h"

#include <QObject>
#include <QString>

// Voice control of the workstation, one per process. This is the least
// service the sign-in needs until the audio module brings speech
// recognition: it keeps the recognition configuration and whether voice
// control is wanted; there is no recogniser yet, so nothing listens.
class VoiceControlManager : public QObject
{
    Q_OBJECT
public:
    static VoiceControlManager& instance();

    // Empty texts select the default model folder and library.
    void configure(const QString& modelFolder, const QString& libraryPath);
    // Marks voice control as wanted; recognition starts when a recogniser
    // is available.
    void enable();

    bool isConfigured() const { return m_configured; }
    bool isEnabled() const { return m_enabled; }
    QString modelFolder() const { return m_modelFolder; }
    QString libraryPath() const { return m_libraryPath; }

    static QString defaultModelFolder();
    static QString defaultLibraryPath();

signals:
    // Once per accepted spoken command, on the GUI thread.
    void keywordDetected(const VoiceKeywordEvent& event);

private:
    VoiceControlManager() = default;
    ~VoiceControlManager() override = default;

    bool m_configured = false;
    bool m_enabled = false;
    QString m_modelFolder;
    QString m_libraryPath;
};
