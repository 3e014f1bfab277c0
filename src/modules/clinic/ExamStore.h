#pragma once

#include "database/entities/ExamItemEntity.h"
#include "database/entities/FavoriteEntity.h"
#include "exam_views/CommonExamListRecords.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

// Whether the exam list is loading, and why the last load failed (empty on
// success).
struct ExamsState {
    bool loading = false;
    QString message;
};

// Two media items are the same for the workspace when everything it shows of
// them is equal; render details, orientation and the like do not count.
bool sameMediaItem(const CommonExamListMediaItem& a, const CommonExamListMediaItem& b);

// The observable exam state of one clinic workspace: current patient and
// exam, the exam's description, audio notes and favourite, the media item in
// the viewer, the patient's exam records, the ticked exams and the records
// the exam page shows side by side. It keeps them consistent and announces
// every change; it stores nothing and talks to no server. GUI thread only;
// receivers run inside the writer and see the new values.
class ExamStore : public QObject {
    Q_OBJECT
public:
    explicit ExamStore(QObject* parent = nullptr);
    ~ExamStore() override;

    QString currentPatientId() const { return m_currentPatientId; }
    QString currentExamId() const { return m_currentExamId; }
    QList<ExamItemEntity> currentExamAudios() const { return m_currentExamAudios; }
    FavoriteEntity currentExamFavorite() const { return m_currentExamFavorite; }
    CommonExamListMediaItem currentMediaItem() const { return m_currentMediaItem; }
    QList<CommonExamListExamRecord> examRecords() const { return m_examRecords; }
    QList<CommonExamListExamRecord> displayedExamRecords() const { return m_displayedExamRecords; }
    QSet<QString> checkedExamIds() const { return m_checkedExamIds; }
    ExamsState examsState() const { return m_examsState; }
    bool isCurrentExamFavorite() const { return !m_currentExamFavorite.id().isEmpty(); }
    QString currentExamDescription() const;

    void setCurrentPatientId(const QString& id);
    void setCurrentExamId(const QString& id);

    void setCurrentExamAudios(const QList<ExamItemEntity>& audios);
    void addCurrentExamAudio(const ExamItemEntity& audio);
    void removeCurrentExamAudio(const QString& id);
    void clearCurrentExamAudios();

    void setCurrentExamFavorite(const FavoriteEntity& favorite);
    void clearCurrentExamFavorite();

    void setCurrentMediaItem(const CommonExamListMediaItem& item);
    void clearCurrentMediaItem();

    void setExamRecords(const QList<CommonExamListExamRecord>& records);
    void clearExamRecords();
    void setExamChecked(const QString& examId, bool checked);
    void setExamDescription(const QString& examId, const QString& description);
    void addExamMediaItem(const QString& examId, const CommonExamListMediaItem& item);
    void removeExamMediaItem(const QString& examId, const QString& itemId);
    void setMediaItemDropoutGrade(const QString& itemId, int grade);
    void setMediaItemLabels(const QString& itemId, const QString& oculus, const QString& eyelid);
    void setMediaItemTbut(const QString& itemId, const QString& tbutCreatedAt, qint64 tbut);

    void setExamsState(const ExamsState& state);

signals:
    void currentPatientIdChanged();
    void currentExamIdChanged();
    void currentExamDescriptionChanged();
    void currentExamAudiosChanged();
    void currentExamFavoriteChanged();
    void currentMediaItemChanged();
    void examRecordsChanged();
    void checkedExamIdsChanged();
    void displayedExamRecordsChanged();
    void examsStateChanged();

private:
    CommonExamListExamRecord* findRecord(const QString& examId);
    void rebuildDisplayedRecords();

    QString m_currentPatientId;
    QString m_currentExamId;
    QList<ExamItemEntity> m_currentExamAudios;
    FavoriteEntity m_currentExamFavorite;
    CommonExamListMediaItem m_currentMediaItem;
    QList<CommonExamListExamRecord> m_examRecords;
    QSet<QString> m_checkedExamIds;
    QList<CommonExamListExamRecord> m_displayedExamRecords;
    ExamsState m_examsState;
};
