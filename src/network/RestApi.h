#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class RestRequest;

// The catalogue of the local server's REST calls: one builder per call. A
// builder takes the call's values as plain arguments, makes its request
// through RestBuilder::createRequest (base URL, bearer token, extra headers,
// time-out and context check of that moment), sets path, query, JSON body
// and special headers, starts the call and returns the request. The call is
// in flight when the builder returns; its outcome arrives through the event
// loop, so signals connected right after the builder returns see it. The
// caller owns the request (see RestRequest).
//
// Ids are the server's integer ids, not the local text ids. Every text put
// into a path or a query travels percent-encoded, so a value can never add
// path segments, query items or a fragment of its own.
//
// Builders keep no state and check no input; GUI thread only.
namespace RestApi {

// ---- Supporting functions ---------------------------------------------------

// Header name of the caller's operation id, which lets the server recognise a
// create that is sent again.
inline constexpr const char* OperationIdHeader = "X-Tessara-Operation-Id";

// Empty when the trimmed id is empty, else the header with the trimmed id.
QMap<QString, QString> operationIdHeaders(const QString& operationId);
void applyOperationId(RestRequest* request, const QString& operationId);

// UTF-8 bytes of the text, every byte but the unreserved characters
// (letters, digits, "-", ".", "_", "~") written as "%" and two hex digits.
QString percentEncoded(const QString& text);

// Server path of a stored file reference: "storage/" + the part after the
// first "storage/files/" (at the start or after a "/") or after a leading
// "storage/", back slashes turned into "/" and leading "/" dropped.
QString normalizeStoragePath(const QString& reference);

QJsonObject buildMediaBody(qint64 examId, qint64 fileId, const QString& name, const QString& direction,
                           const QString& oculus, const QString& tbutRecordTime, qint64 tbutDuration,
                           const QString& creationTime, const QString& imageMode, qint32 degree,
                           bool isMeiboResult, qint64 parentMediaId, const QString& captureOrientation,
                           qint32 estimatedDropoutPercent, qint64 renderSourceFileId,
                           qint32 resultRenderVersion, const QString& sourceType);
QJsonObject buildMediaUpdateBody(const QString& oculus, const QString& direction, const QString& tbutRecordTime,
                                 qint64 tbutDuration, qint32 degree, bool isMeiboResult, qint64 parentMediaId,
                                 const QString& captureOrientation, qint64 fileId);

// {"configs": [{"key", "value"}, ...]} with every value a JSON string.
QJsonObject buildSystemConfigsBody(bool autoBackupEnabled, qint32 fullInterval, qint32 incrementalInterval,
                                   const QString& storagePath);
void appendConfigEntry(QJsonArray& array, const QString& key, const QString& value);

// ---- Patients ---------------------------------------------------------------

RestRequest* createPatient(const QString& externalId, const QString& firstName, const QString& lastName,
                           const QString& gender, const QString& birthDate, const QString& notes,
                           const QString& operationId);
// Empty names, gender, birth date and notes are left out of the body.
RestRequest* updatePatient(qint64 patientId, const QString& externalId, const QString& firstName,
                           const QString& lastName, const QString& gender, const QString& birthDate,
                           const QString& notes, bool isShared);
RestRequest* deletePatient(qint64 patientId);
RestRequest* getPatient(qint64 patientId);
RestRequest* listPatients(qint32 page, qint32 limit);
// Newest activity first; the search text is sent also when empty.
RestRequest* searchPatients(qint32 page, qint32 limit, const QString& search);

// ---- Exams ------------------------------------------------------------------

RestRequest* createPatientExam(qint64 patientId, const QString& device, const QString& diagnosis,
                               const QString& operationId, const QString& examDate);
RestRequest* listPatientExams(qint64 patientId, qint32 page, qint32 limit);
RestRequest* getExam(qint64 examId);
RestRequest* updateExam(qint64 examId, const QString& device, const QString& diagnosis, const QString& examDate);
RestRequest* deleteExam(qint64 examId);

// ---- Exam media and files ---------------------------------------------------

// Multipart upload of the local file as the part "file".
RestRequest* uploadFile(const QString& localFilePath, const QString& operationId);
RestRequest* createMedia(qint64 examId, qint64 fileId, const QString& name, const QString& direction,
                         const QString& oculus, const QString& tbutRecordTime, qint64 tbutDuration,
                         const QString& creationTime, const QString& imageMode, qint32 degree, bool isMeiboResult,
                         qint64 parentMediaId, const QString& captureOrientation, const QString& operationId,
                         qint32 estimatedDropoutPercent, qint64 renderSourceFileId, qint32 resultRenderVersion,
                         const QString& sourceType);
RestRequest* updateMedia(qint64 mediaId, const QString& oculus, const QString& direction,
                         const QString& tbutRecordTime, qint64 tbutDuration, qint32 degree, bool isMeiboResult,
                         qint64 parentMediaId, const QString& captureOrientation, qint64 fileId);
RestRequest* deleteMedia(qint64 mediaId);
// Download of normalizeStoragePath(reference) into the save path; context
// check off.
RestRequest* downloadStorageFile(const QString& reference, const QString& localSavePath);

// ---- Favourites (the server's favourites are exams) --------------------------

RestRequest* addFavorite(qint64 examId, const QString& title, const QString& description,
                         const QString& operationId);
RestRequest* listFavorites(qint32 page, qint32 limit);
RestRequest* updateFavoriteDescription(qint64 favoriteId, const QString& description);
RestRequest* removeFavoriteByExam(qint64 examId);

// ---- Diagnosis templates ----------------------------------------------------

// The creator id is the owner of the local row; the server takes the owner
// from the session, so it is not sent.
RestRequest* createTemplate(const QString& diagnosticType, const QString& diagCode, const QString& diagnosistemp,
                            qint64 creatorId = 0);
RestRequest* updateTemplate(qint64 templateId, const QString& diagnosticType, const QString& diagCode,
                            const QString& diagnosistemp);
RestRequest* deleteTemplate(qint64 templateId);
RestRequest* listTemplates(qint32 page, qint32 limit, const QString& orderBy, const QString& sortOrder,
                           const QString& keyword);

// ---- Hospital information ---------------------------------------------------

RestRequest* getHospitalInfo();
RestRequest* updateHospitalInfo(const QString& reportTitle, const QString& addressLine1, const QString& addressLine2,
                                const QString& email, const QString& phone, const QString& website,
                                const QString& hospitalName, const QString& logo);

// ---- Sign-in, session and own account ----------------------------------------

RestRequest* login(const QString& account, const QString& password);
RestRequest* refreshSession(const QString& refreshToken);
RestRequest* getSession();
RestRequest* getUserProfile();
RestRequest* changePassword(const QString& currentPassword, const QString& newPassword,
                            const QString& confirmPassword);
RestRequest* verifyPassword(const QString& password);

// ---- User administration ----------------------------------------------------

RestRequest* listUsers(qint32 page, qint32 limit, const QString& keyword);
RestRequest* createUser(const QString& account, const QString& firstName, const QString& lastName,
                        const QString& password, bool isAdmin);
// An empty password leaves the password unchanged (no "password" key). The
// status is sent as given, so an edit passes on the account's own status.
RestRequest* updateUser(quint32 userId, const QString& account, const QString& password, const QString& firstName,
                        const QString& lastName, bool isAdmin, const QString& status = QStringLiteral("active"));
RestRequest* deleteUser(quint32 userId);

// ---- System information and settings ----------------------------------------

RestRequest* getSystemVersion();
RestRequest* getSystemHealth();
RestRequest* getDataVersion();
RestRequest* getSystemConfigs();
RestRequest* updateSystemConfigs(bool autoBackupEnabled, qint32 fullInterval, qint32 incrementalInterval,
                                 const QString& storagePath);

// ---- Backups, archive exports, data import and tasks --------------------------

RestRequest* createBackup(const QString& description, bool fullBackup);
RestRequest* listBackups(qint32 page, qint32 limit);
RestRequest* downloadBackup(const QString& backupId, const QString& localSavePath);
RestRequest* previewArchiveExport(qint32 months, bool includeVideos);
RestRequest* startArchiveExport(const QString& password, bool includeVideos, bool cleanupAfterSuccess, qint32 months,
                                const QString& startDate, const QString& endDate, const QString& cutoffDate,
                                const QString& previewToken);
RestRequest* listArchiveExports(qint32 page, qint32 limit);
RestRequest* getArchiveExportProgress(const QString& exportId);
RestRequest* downloadArchiveExport(const QString& exportId, const QString& localSavePath);
// A time-out above 0 replaces the builder's default for this call (it has to
// be set before the call is sent).
RestRequest* startDataImport(qint64 sourceId, const QString& sourceType, int timeoutMs = 0);
RestRequest* getTaskProgress(const QString& taskId);

// ---- Device bindings ----------------------------------------------------------

RestRequest* bindDevice(const QString& ownerType, const QString& ownerId, const QString& model,
                        const QString& deviceId, const QString& connType, const QString& serialNumber);
RestRequest* unbindDevice(const QString& ownerType, const QString& ownerId, const QString& model,
                          const QString& deviceId);
RestRequest* reportDeviceConnected(const QString& ownerType, const QString& ownerId, const QString& deviceId,
                                   const QString& connType);
RestRequest* listBindableDevices(const QString& ownerType, const QString& ownerId);
RestRequest* listDeviceBindings(const QString& ownerType, const QString& ownerId);
// The device ids travel as one comma-joined value.
RestRequest* getDeviceBindingStatus(const QString& ownerType, const QString& ownerId, const QStringList& deviceIds);

// ---- Patient education --------------------------------------------------------

RestRequest* getEduCatalog();
RestRequest* getEduToken();

// ---- Calls to another base URL ------------------------------------------------

// GET of the path at another base URL: RestBuilder's extra headers and
// time-out, but never the session's bearer token; context check off.
RestRequest* getFromUrl(const QString& baseUrl, const QString& path);
// Download from another base URL with a bare request (nothing of
// RestBuilder on it, no parent); context check off.
RestRequest* downloadFromUrl(const QString& baseUrl, const QString& path, const QString& localSavePath);

}  // namespace RestApi
