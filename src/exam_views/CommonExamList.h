#pragma once

#include "exam_views/CommonExamListRecords.h"

#include <QList>
#include <QString>
#include <QWidget>

// The exam strip of the exam page: the patient's exams with their media
// rows. This form holds the records, the checked media and the current media
// row; drawing the rows comes with the exam list widget itself.
class CommonExamList : public QWidget
{
    Q_OBJECT
public:
    explicit CommonExamList(QWidget* parent = nullptr);

    void setExamRecords(const QList<CommonExamListExamRecord>& records);
    QList<CommonExamListExamRecord> examRecords() const { return m_records; }
    // The checked media of all exam rows, exam by exam in list order.
    QList<CommonExamListMediaItem> checkedMediaItemsInListOrder() const;
    // Makes the media row current; an empty id leaves no row current.
    void setCurrentMediaId(const QString& mediaId);
    QString currentMediaId() const { return m_currentMediaId; }

signals:
    void mediaItemActivated(const QString& examId, const QString& mediaId);
    void selectionChanged();

private:
    QList<CommonExamListExamRecord> m_records;
    QString m_currentMediaId;
};
