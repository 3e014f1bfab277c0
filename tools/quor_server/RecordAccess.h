#pragma once

#include "quor_server/ApiRequest.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QString>

namespace quorserver {

class ServerDatabase;

// Rules and row mappings shared by the record calls: who sees which patient,
// the JSON form of patients, exams and media, the cascades of deletions and
// the last-activity time of patients.
//
// Visibility: an administrator sees every live patient; any other user sees
// the patients that user created and the shared ones. Exams, media and
// favourites follow the visibility of their patient.
namespace records {

// SELECT list and FROM clause for patients ("p"), exams ("e") and media ("m").
extern const char* const kPatientColumns;
extern const char* const kExamColumns;
extern const char* const kMediaColumns;

// An SQL condition on "p" that holds for the patients the user may see; it
// uses the bound value ":viewer" (bind viewerValue).
QString patientVisibleCondition(const AuthUser& user);
qint64 viewerValue(const AuthUser& user);

QJsonObject patientFromRow(const QSqlQuery& row);
QJsonObject examFromRow(const QSqlQuery& row);
QJsonObject mediaFromRow(const QSqlQuery& row);

bool patientVisible(ServerDatabase& db, const AuthUser& user, qint64 patientId);
// The patient of a live exam whose patient the user may see, or 0.
qint64 visibleExamPatient(ServerDatabase& db, const AuthUser& user, qint64 examId);

// The exam object with its "images", "videos" and "audios" arrays.
QJsonObject examDetail(ServerDatabase& db, qint64 examId);
QJsonObject examObject(ServerDatabase& db, qint64 examId);
QJsonObject mediaObject(ServerDatabase& db, qint64 mediaId);

void touchPatient(ServerDatabase& db, qint64 patientId, const QString& now);
void deleteExamCascade(ServerDatabase& db, qint64 examId, const QString& now);
void deletePatientCascade(ServerDatabase& db, qint64 patientId, const QString& now);

// The pattern for LIKE with "\" as escape character, so that "%" and "_"
// typed by a user match themselves.
QString likePattern(const QString& text);

}  // namespace records
}  // namespace quorserver
