#pragma once

#include "exam_views/CommonExamListRecords.h"
#include "modules/education/EducationPhoto.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// Makes sure each selected photo's file is on this PC (downloading it
// through the exam media downloader when it is not), proves in the
// background that it decodes, and delivers one EducationPhoto per photo in
// selection order. Exactly one of loaded or failed ends each load that is
// not cancelled; neither is ever emitted from inside load(). GUI thread.
class EducationPhotoLoader : public QObject
{
    Q_OBJECT
public:
    explicit EducationPhotoLoader(QObject* parent = nullptr);
    ~EducationPhotoLoader() override;

    // Videos are left out. Supersedes a load under way.
    void load(const QList<CommonExamListMediaItem>& items);
    // Stops a load; nothing of it is delivered.
    void cancel();

    bool isIdle() const { return idle; }

signals:
    void loaded(const QList<EducationPhoto>& photos);
    void failed(const QString& message);

private:
    void start(quint64 loadGeneration);
    void startCheck(int slot, const QString& path);
    void onDownloadFinished(const QString& itemId, const QString& path);
    void onDownloadFailed(const QString& itemId, int code, const QString& message);
    void finish();
    void failAt(int slot);
    void failWith(const QString& message);

    QList<CommonExamListMediaItem> items;
    QList<EducationPhoto> photos;
    QHash<QString, int> pendingDownloads;
    int remaining = 0;
    bool idle = true;
    std::shared_ptr<std::atomic_bool> cancelFlag;
    quint64 generation = 0;
};
