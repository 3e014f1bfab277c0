#include "audio/VoiceControlManager.h"

#include <QCoreApplication>
#include <QDebug>

VoiceControlManager& VoiceControlManager::instance()
{
    static VoiceControlManager manager;
    return manager;
}

QString VoiceControlManager::defaultModelFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/models/voice");
}

QString VoiceControlManager::defaultLibraryPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libvoice_recognizer.so");
}

void VoiceControlManager::configure(const QString& modelFolder, const QString& libraryPath)
{
    m_modelFolder = modelFolder.isEmpty() ? defaultModelFolder() : modelFolder;
    m_libraryPath = libraryPath.isEmpty() ? defaultLibraryPath() : libraryPath;
    m_configured = true;
}

void VoiceControlManager::enable()
{
    if (m_enabled)
        return;
    m_enabled = true;
    qInfo().noquote() << "Voice control wanted; no speech recogniser in this build";
}
