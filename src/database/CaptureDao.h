#pragma once

#include "database/QuorDBDao.h"
#include "database/entities/CaptureEntity.h"

// The media of capture sessions not yet part of an exam (table captures)
// and the sessions themselves (table capture_sessions: diagnosis text and
// closed state). A session is open while it has no row or its row has
// is_deleted = 0.
//
// Every writing operation except markSessionClosed runs in a transaction of
// its own and answers false, leaving nothing behind, when another
// transaction is open, a check fails or a statement fails. Nothing is
// logged here and operationFailed is never emitted: callers see the bool.
class CaptureDao : public quordb::QuorDBDao<CaptureEntity>
{
public:
    static CaptureDao& instance();

    bool createTable() override;
    // Removes the capture and, transitively, every capture derived from it.
    bool remove(const QString& id, bool hardDelete = false) override;

    bool insertCapture(CaptureEntity& capture);
    bool updateCapture(CaptureEntity& capture);
    bool setSessionDiagnosis(const QString& sessionId, const QString& diagnosis);
    // Binds the session's live captures to the exam (carrying the session's
    // diagnosis into it); true without writing for a session that was
    // already saved completely into this exam.
    bool attachSessionToExam(const QString& sessionId, const QString& examId);
    // The live captures bound to an exam, of every session.
    QList<CaptureEntity> findAttachedCaptures(bool* ok = nullptr);
    // Every live capture of every session, oldest first.
    QList<CaptureEntity> findLiveCaptures(bool* ok = nullptr);
    // The stored paths (file and render source) of every capture row, live
    // or moved.
    QStringList allStoredPaths(bool* ok = nullptr);
    // Closes the session once all its captures have moved into the exam.
    bool closeSessionAfterSave(const QString& sessionId, const QString& examId);
    bool discardSession(const QString& sessionId);
    // Closes the session row (creating it closed when missing); inside the
    // caller's transaction or in one of its own.
    bool markSessionClosed(const QString& sessionId);

    bool isSessionOpen(const QString& sessionId);
    // The session's row is there and closed (saved or discarded); false when
    // it could not be read.
    bool isSessionClosed(const QString& sessionId);
    // An empty id, or a live exam of a live patient, both in the current
    // sync context.
    bool isExamWritable(const QString& examId);
    // No parent, or a live capture or exam item other than itself that is
    // not an analysis result.
    bool hasValidParent(const CaptureEntity& capture);

private:
    CaptureDao();

    // "Open" answers true also when the session has no row; `exists` tells.
    bool readSession(const QString& sessionId, bool& exists, bool& closed, QString& diagnosis);
    // The captures a whole query (no bound values) selects.
    QList<CaptureEntity> findCaptures(const QString& sql, bool* ok);
};
