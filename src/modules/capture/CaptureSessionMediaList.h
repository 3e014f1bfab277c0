#pragma once

#include "database/entities/CaptureEntity.h"
#include "exam_views/CommonExamListRecords.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class CommonExamList;

// The two-line title of an exam row: the creation time in local time (or the
// text as given when it cannot be read) and "Device: <name>"; either line is
// left out when its input is empty.
QString examListTitle(const QString& date, const QString& device);

// The capture record that an item already stored in the session's exam
// stands for in the strip and the viewer: the item's own creation time,
// grade, estimated dropout, analysis-result flag and parent.
CaptureEntity storedSessionCapture(const CommonExamListMediaItem& item, const QString& examId,
                                   const QString& sessionId, const QString& device);

// The capture page's strip: the running session's captures shown in the exam
// list as one pseudo exam "capture-session", headed by the session's date and
// device.
class CaptureSessionMediaList : public QWidget
{
    Q_OBJECT
public:
    static inline const QString sessionExamId = QStringLiteral("capture-session");

    explicit CaptureSessionMediaList(QWidget* parent = nullptr);

    // `storedItems`: the exam's own items of the captures already stored, by
    // id; their address and name are shown.
    void setCaptures(const QList<CaptureEntity>& captures,
                     const QMap<QString, CommonExamListMediaItem>& storedItems);
    void setCurrentCapture(const QString& captureId);
    void setSessionHeader(const QString& date, const QString& device);
    QList<CommonExamListMediaItem> checkedMediaItems() const;

    CommonExamList* list() const { return m_list; }
    QString currentCaptureId() const { return m_currentCaptureId; }
    // The item the strip shows for a capture.
    CommonExamListMediaItem mediaItemFor(const CaptureEntity& capture) const;

signals:
    void captureActivated(const QString& captureId);
    void capturesDeleteRequested(const QStringList& captureIds);
    void selectionChanged();

private:
    void rebuild();

    CommonExamList* m_list = nullptr;
    QList<CaptureEntity> m_captures;
    QMap<QString, CommonExamListMediaItem> m_storedItems;
    QString m_currentCaptureId;
    QString m_headerDate;
    QString m_headerDevice = QStringLiteral("Nimbrel");
};
