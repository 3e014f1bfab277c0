#pragma once

#include "database/entities/CaptureEntity.h"
#include "database/entities/ExamItemEntity.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class CaptureDao;
class MediaCopyBatch;

// The capture module's facade over the capture tables and over the media
// files that captures and exam items point to: resolving stored capture
// paths, verified copies of media into a storage root, turning captures
// into exam items (files and rows, the capture moved in the same local
// transaction) and deleting capture files nothing needs any more.
//
// Nothing here logs or reports a message; failures are false or an empty
// item. One instance per process; GUI thread only.
class CaptureService : public QObject
{
public:
    using MoveCallback = std::function<void(bool ok, const ExamItemEntity& item)>;

    static CaptureService& instance();

    // The absolute path of a stored capture path: a relative path below
    // "clinic/capture/" (any case, either separator) joined to the temp
    // folder; any other path with "/" separators but otherwise unchanged.
    static QString captureFolder(const QString& path);

    // Copies `source` to `relativeTarget` below the batch's root through a
    // temporary ".tessara-media-XXXXXX" file in the target folder, checking
    // size and SHA-256 before renaming it into place. A target that leaves
    // the root (by "..", or by a link on the way) is refused. An existing
    // target with the same content is a success that copies nothing and is
    // not recorded in the batch; one with other content is a failure and is
    // left untouched.
    static bool importMediaFile(MediaCopyBatch& batch, const QString& source, const QString& relativeTarget);

    // The exam item of one capture, created (files copied below the cache
    // root, "pending_create" registry row, capture marked moved, all in one
    // transaction), or the existing item of a capture already moved into
    // this exam. `inProgress` guards the recursion through result parents.
    ExamItemEntity buildExamItemFiles(const QString& captureId, const QString& examId, QSet<QString>& inProgress);
    void moveCaptureToExam(const QString& captureId, const QString& examId, MoveCallback callback);
    // Binds the session's live captures to the exam and turns each into an
    // exam item; the session is closed only when all of them succeeded, so
    // a failed commit can be repeated.
    bool commitSessionToExam(const QString& sessionId, const QString& examId);
    // Deletes capture-store files of moved captures once neither a live
    // capture nor an open session of theirs needs them.
    static void cleanupOrphanFiles();

    // What a program that ended in the middle of a capture left behind, put
    // right once the cache is open and before any capture runs: the open
    // sessions bound to an exam are stored into it (a gland-analysis still
    // whose analysis never ended included), and files in the capture store
    // that no capture names (a recording cut off, a still never recorded)
    // are removed. Answers the live captures, oldest first, of the newest
    // open session without exam (a quick capture not saved), for the
    // examiner to be offered; empty when there is none.
    // A recording cut off by the end of the program, removed by the
    // recovery: the patient it was recorded for (all empty: a capture
    // without patient) and when it started.
    struct CutOffRecording
    {
        QString patientId;
        QString patientName;  // first and last name
        QString patientExternalId;
        QDateTime startedAt;
    };
    // `cutOff`, when given, receives the recordings the recovery removed.
    QList<CaptureEntity> recoverInterruptedSessions(QList<CutOffRecording>* cutOff = nullptr);
    // Notes the exam a session stores into in "session-exam" in the
    // session's folder (removed with it), read by the recovery above.
    bool rememberSessionExam(const QString& sessionId, const QString& examId);
    // Notes the session's patient in "session-patient" beside it, so that a
    // recording cut off before anything else was stored can be named.
    bool rememberSessionPatient(const QString& sessionId, const QString& patientId);

    bool saveCapture(CaptureEntity& capture);
    bool updateCapture(CaptureEntity& capture);
    // Soft-deletes the capture and every result derived from it.
    bool deleteCapture(const QString& captureId);
    bool discardSession(const QString& sessionId);
    bool setSessionDiagnosis(const QString& sessionId, const QString& diagnosis);
    // The session was closed: saved into an exam or discarded. A session
    // with no row yet (nothing taken) is open.
    bool isSessionClosed(const QString& sessionId);

private:
    CaptureService();
    ~CaptureService() override = default;

    CaptureDao& m_dao;
};
