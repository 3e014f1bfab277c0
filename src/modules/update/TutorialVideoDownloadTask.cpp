/*
 * Downloads one catalog entry through Qt's network classes, writing and hashing the bytes as they
 * arrive so that the file is not read again for its digest. start() prepares the save file and the
 * request, writeAvailableData() moves data from the reply to disk, and onReplyFinished() decides
 * how the attempt ended. m_running marks a live attempt and m_reply names the reply that belongs
 * to it; signals from an older reply are told apart by comparing with it. Failures go through
 * fail(), which resets the state before it emits.
 */
#include "modules/update/TutorialVideoDownloadTask.h"

#include "app/AppSettings.h"
#include "app/utils/SaveFileCommit.h"

#include <QDir>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

namespace {
// Serves both as the largest single read and as the limit of the reply's own buffer, so a large
// video is not held in memory when the disk is slower than the network.
constexpr qint64 kChunkBytes = 524288;
// Limits a stall, not the whole download: the timeout aborts a transfer in which no bytes move for
// this long.
constexpr int kTransferTimeoutMs = 60000;
}  // namespace

// A manager passed in is borrowed, not owned, and must still exist when start() is called. Without
// one the task uses its own.
TutorialVideoDownloadTask::TutorialVideoDownloadTask(const TutorialVideoEntry& entry, QObject* parent,
                                                     QNetworkAccessManager* manager)
    : QObject(parent)
    , m_entry(entry)
    , m_manager(manager ? manager : &m_ownManager)
{
}

TutorialVideoDownloadTask::~TutorialVideoDownloadTask()
{
    m_destroying = true;
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        // Its completion runs now and must find nothing left to report.
        m_running = false;
        // The order matters: abort() makes the reply emit finished, and without the disconnect
        // onReplyFinished() would run on a task that is being destroyed.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_reply = nullptr;
    discardSaveFile();
}

// Does nothing while an attempt is running. A bad address, folder or save file makes failed go out
// from inside this call, so slots must be connected before it.
void TutorialVideoDownloadTask::start()
{
    if (m_running)
        return;
    m_cancelRequested = false;
    m_bytesReceived = 0;
    // Count and digest belong to one attempt; leftovers from an earlier one would make a good file
    // fail both checks.
    m_hash.reset();

    const QUrl url(m_entry.url, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
        fail(tr("The video address is invalid."));
        return;
    }
    if (!AppSettings::instance().makePrivateFolder(tutorialVideoCacheDir())) {
        fail(tr("The video cache folder could not be created."));
        return;
    }
    // QSaveFile writes to a temporary file, so the cache path does not show a partial video while
    // the download runs.
    m_saveFile = std::make_unique<QSaveFile>(tutorialVideoCachePath(m_entry));
    if (!m_saveFile->open(QIODevice::WriteOnly)) {
        const QString error = m_saveFile->errorString();
        discardSaveFile();
        fail(tr("The video could not be written: %1").arg(error));
        return;
    }

    QNetworkRequest request(url);
    // Redirects are followed, but not from HTTPS down to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Asks for the bytes as stored. A compressed transfer would make the received count and the
    // digest differ from those of the published file.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    request.setTransferTimeout(kTransferTimeoutMs);

    m_running = true;
    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    reply->setReadBufferSize(kChunkBytes);
    // When a write fails, fail() has already reported it and cleared m_running. The abort then
    // just ends the transfer, and the finished signal it causes takes the early exit in
    // onReplyFinished().
    connect(reply, &QNetworkReply::readyRead, this, [this, reply]() {
        if (!writeAvailableData() && m_reply == reply)
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &TutorialVideoDownloadTask::onDownloadProgress);
    connect(reply, &QNetworkReply::finished, this, &TutorialVideoDownloadTask::onReplyFinished);
}

void TutorialVideoDownloadTask::cancel()
{
    if (!m_running)
        return;
    // Set before abort(), because onReplyFinished() needs it to tell a cancel by the user from a
    // timeout or a network error; an aborted reply carries an error in each case.
    m_cancelRequested = true;
    if (m_reply) {
        m_reply->abort();
        return;
    }
    m_running = false;
    discardSaveFile();
    if (!m_destroying)
        emit cancelled();
}

// Drains the reply into the save file in steps of at most kChunkBytes. A chunk is hashed and
// counted after it has been written in full, so both values describe what the file holds. A short
// write ends the attempt through fail().
bool TutorialVideoDownloadTask::writeAvailableData()
{
    if (!m_reply || !m_saveFile)
        return false;
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(qMin(m_reply->bytesAvailable(), kChunkBytes));
        if (chunk.isEmpty())
            break;
        if (m_saveFile->write(chunk) != chunk.size()) {
            fail(tr("The video could not be written: %1").arg(m_saveFile->errorString()));
            return false;
        }
        m_hash.addData(chunk);
        m_bytesReceived += chunk.size();
    }
    return true;
}

void TutorialVideoDownloadTask::onDownloadProgress(qint64 received, qint64 total)
{
    if (m_destroying)
        return;
    // The total is -1 when the server sends no length; the catalog size stands in so that a
    // percentage can still be shown.
    if (total <= 0)
        total = m_entry.size;
    emit progressChanged(received, total);
}

void TutorialVideoDownloadTask::onReplyFinished()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        reply = m_reply;
    // The reply of an attempt that already ended (a write failure, then a
    // new start) must not end the attempt that runs now.
    if (!m_running || reply != m_reply) {
        if (reply)
            reply->deleteLater();
        if (m_reply == reply)
            m_reply = nullptr;
        return;
    }
    // Bytes may still wait in the reply after the last readyRead, and they must reach the file
    // before size and digest are compared.
    if (!writeAvailableData() && !m_running) {
        // A write failure has ended the attempt with its own message.
        if (reply)
            reply->deleteLater();
        m_reply = nullptr;
        return;
    }
    const QNetworkReply::NetworkError error = reply ? reply->error() : QNetworkReply::UnknownNetworkError;
    const int status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    const QString errorText = reply ? reply->errorString() : QString();
    if (reply)
        reply->deleteLater();
    m_reply = nullptr;

    // Tested before the error, since the abort behind a cancel also leaves an error on the reply
    // and would be reported as a failed download.
    if (m_cancelRequested) {
        m_running = false;
        discardSaveFile();
        if (!m_destroying)
            emit cancelled();
        return;
    }
    if (error != QNetworkReply::NoError) {
        fail(tr("The video download failed: %1").arg(errorText));
        return;
    }
    // Other success codes, such as 204 or 206, pass the error test above but do not stand for the
    // whole file.
    if (status != 200) {
        fail(tr("The video server returned HTTP %1.").arg(status));
        return;
    }
    if (m_bytesReceived != m_entry.size) {
        fail(tr("The downloaded video size is incorrect."));
        return;
    }
    if (!m_destroying)
        emit verificationStarted();
    const QByteArray digest = m_hash.result().toHex();
    // toHex() gives lower-case digits; the comparison ignores case, so a catalog digest in
    // capitals matches too.
    if (QString::fromLatin1(digest).compare(QString::fromLatin1(m_entry.sha256.trimmed()), Qt::CaseInsensitive) != 0) {
        fail(tr("The downloaded video did not pass verification."));
        return;
    }
    if (!commitSaveFile(*m_saveFile, m_entry.size)) {
        // The message is copied first, because discardSaveFile() destroys the object that holds
        // it.
        const QString saveError = m_saveFile->errorString();
        discardSaveFile();
        fail(tr("The video cache could not be saved: %1").arg(saveError));
        return;
    }
    m_saveFile.reset();
    m_running = false;
    if (!m_destroying)
        emit succeeded(tutorialVideoCachePath(m_entry));
}

void TutorialVideoDownloadTask::fail(const QString& message)
{
    // State and save file are cleared before the signal, so a slot connected to failed already
    // finds isRunning() false.
    m_running = false;
    discardSaveFile();
    if (!m_destroying)
        emit failed(message);
}

void TutorialVideoDownloadTask::discardSaveFile()
{
    if (!m_saveFile)
        return;
    // Cancelling drops the temporary file and leaves whatever is at the cache path as it was.
    m_saveFile->cancelWriting();
    m_saveFile.reset();
}
