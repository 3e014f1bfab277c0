#pragma once

#include "modules/update/TutorialVideoCatalog.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

#include <memory>

class QNetworkReply;
class QSaveFile;

// Fetches one tutorial video over HTTPS into the cache. The data goes to a
// save file and is committed under the final cache name only when its byte
// count equals the catalog size and its SHA-256 equals the catalog digest;
// every other ending discards it. Each attempt ends with exactly one of
// succeeded, failed or cancelled, unless the task is destroyed first, which
// emits nothing. GUI thread only.
class TutorialVideoDownloadTask : public QObject
{
    Q_OBJECT
public:
    TutorialVideoDownloadTask(const TutorialVideoEntry& entry, QObject* parent = nullptr,
                              QNetworkAccessManager* manager = nullptr);
    ~TutorialVideoDownloadTask() override;

    void start();
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void progressChanged(qint64 bytesReceived, qint64 bytesTotal);
    void verificationStarted();
    void succeeded(const QString& filePath);
    void failed(const QString& message);
    void cancelled();

private:
    bool writeAvailableData();
    void onDownloadProgress(qint64 received, qint64 total);
    void onReplyFinished();
    void fail(const QString& message);
    void discardSaveFile();

    TutorialVideoEntry m_entry;
    QNetworkAccessManager m_ownManager;
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_saveFile;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_bytesReceived = 0;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_destroying = false;
};
