/*
 * Keeps the education credential in a local JSON file, renews it through the REST layer and
 * fetches the list of materials with a token the caller passes in. Renewal writes the new
 * credential to disk and reports only success or failure, so the caller reads the file afterwards
 * to get the token. Both network calls answer later through a callback, and each request is
 * disconnected and released on its first answer, so a callback runs at most once.
 */
#include "modules/education/EducationCloudApi.h"

#include "app/utils/SaveFileCommit.h"
#include "app/AppSettings.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// "code" as a whole number; 0 when missing or not whole.
int wholeCode(const QJsonObject& object, bool* present = nullptr)
{
    const QJsonValue value = object.value(QStringLiteral("code"));
    // Cleared first, so that each early return below reports the code as absent. This lets a
    // caller tell a real 0 from a missing one.
    if (present)
        *present = false;
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The round trip through int detects fractions: 201.0 gives 201, while 200.5 gives 0 and
    // counts as absent. A code sent as a string was already turned away above.
    if (number != static_cast<double>(static_cast<int>(number)))
        return 0;
    if (present)
        *present = true;
    return static_cast<int>(number);
}

QString stringOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// Answers go to one handler; the request is freed once it has answered.
void finishRequest(RestRequest* request)
{
    QObject::disconnect(request, nullptr, nullptr, nullptr);
    // Deletion is deferred because this runs inside a signal of the request itself; deleting it at
    // once would destroy the sender during its own emission.
    request->deleteLater();
}

}  // namespace

QString educationDataFolder()
{
    // The location depends on the application and organization names, so these must be set before
    // the first use and stay the same, or a stored credential is no longer found.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/pe");
}

QString educationCredentialPath() { return educationDataFolder() + QStringLiteral("/credential"); }

// Never reports an error: a missing file, broken JSON or a field that is not a string simply
// leaves the fields concerned empty. The expiry is returned as stored and not checked here.
EducationCredential readEducationCredential()
{
    EducationCredential credential;
    QFile file(educationCredentialPath());
    if (!file.open(QIODevice::ReadOnly))
        return credential;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject object = document.object();
    credential.token = stringOf(object, "token");
    credential.expiresAt = stringOf(object, "expiresAt");
    credential.orgUid = stringOf(object, "orgUid");
    return credential;
}

bool writeEducationCredential(const EducationCredential& credential)
{
    if (!QDir().mkpath(educationDataFolder()))
        return false;
    QJsonObject object;
    object.insert(QStringLiteral("token"), credential.token);
    object.insert(QStringLiteral("expiresAt"), credential.expiresAt);
    object.insert(QStringLiteral("orgUid"), credential.orgUid);
    // The save file is created owner-only before the token is written, and
    // replaces the old file only when complete.
    QSaveFile file(educationCredentialPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!file.setPermissions(kOwnerOnly)) {
        file.cancelWriting();
        return false;
    }
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // A short or failed write returns false before the commit, and the save file then discards its
    // temporary copy, leaving the previous credential in place.
    return file.write(text) == text.size() && commitSaveFile(file, text.size());
}

// Reports true only once the new credential is on disk. Without a context it reports false at
// once, before any request is made. If the context is destroyed first, or the answer belongs to a
// session that has since changed, the callback is not called at all, so callers must not count on
// an answer.
void refreshEducationCredential(QObject* context, std::function<void(bool ok)> done)
{
    if (!context) {
        if (done)
            done(false);
        return;
    }
    RestRequest* request = RestApi::getEduToken();
    // Ties the request's life to the context, so destroying the context also ends a pending
    // request.
    request->setParent(context);
    // Both handlers need the same callback, so it is moved into shared storage instead of being
    // copied into each.
    auto callback = std::make_shared<std::function<void(bool)>>(std::move(done));
    QObject::connect(request, &RestRequest::failed, context, [request, callback](int, const QString&) {
        const bool current = request->isContextValid();
        finishRequest(request);
        if (current && *callback)
            (*callback)(false);
    });
    QObject::connect(request, &RestRequest::success, context, [request, callback](const QJsonDocument& document) {
        // An answer meant for another server, user or session is dropped.
        if (!request->isContextValid()) {
            finishRequest(request);
            return;
        }
        finishRequest(request);
        const QJsonObject object = document.object();
        bool present = false;
        const int code = wholeCode(object, &present);
        bool ok = false;
        // The code must really be present here, unlike in fetchMaterials, where a missing one is
        // accepted.
        if (present && (code == 200 || code == 201)) {
            const QJsonObject data = object.value(QStringLiteral("data")).toObject();
            EducationCredential credential;
            credential.token = stringOf(data, "token");
            // The reply's key is expireAt, while the local file uses expiresAt; the two must not
            // be merged.
            credential.expiresAt = stringOf(data, "expireAt");
            credential.orgUid = stringOf(data, "orgUid");
            // A blank token leaves the result false and the stored file untouched.
            if (!credential.token.trimmed().isEmpty())
                ok = writeEducationCredential(credential);
        }
        if (*callback)
            (*callback)(ok);
    });
}

QString educationCloudBaseUrl()
{
    return AppSettings::instance().programValue(QStringLiteral("cloud/educationBaseUrl"), QString()).toString().trimmed();
}

EducationCloudApi::EducationCloudApi(QObject* parent) : QObject(parent) {}

// The callback receives a success flag, the list and a code: 200 on success, otherwise the code
// from the failed request or from the reply body. Destroying this object drops a pending request
// without calling back.
void EducationCloudApi::fetchMaterials(const QString& token, MaterialsCallback done)
{
    // Made directly: a change of server or user does not drop this answer.
    auto* request = new RestRequest(this);
    request->setContextCheck(false);
    QString base = educationCloudBaseUrl();
    // Removes all trailing slashes, so the path added below is joined by exactly one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    request->setBaseUrl(base + QStringLiteral("/api/lic"));
    request->setToken(QString());
    request->setHeader(QStringLiteral("X-Client-Token"), token);
    auto callback = std::make_shared<MaterialsCallback>(std::move(done));
    connect(request, &RestRequest::failed, this, [request, callback](int code, const QString&) {
        finishRequest(request);
        if (*callback)
            (*callback)(false, {}, code);
    });
    connect(request, &RestRequest::success, this, [request, callback](const QJsonDocument& document) {
        finishRequest(request);
        const QJsonObject object = document.object();
        const int code = wholeCode(object);
        // A reply without a usable code counts as 0 and is accepted like 200. If its data is not
        // an array, the result is still a success, made from an empty array.
        if (code == 0 || code == 200) {
            const QJsonValue data = object.value(QStringLiteral("data"));
            const QList<EducationMaterial> list = materialsFromJson(data.isArray() ? data.toArray() : QJsonArray());
            if (*callback)
                (*callback)(true, list, 200);
        } else if (*callback) {
            (*callback)(false, {}, code);
        }
    });
    // Sent last, after both handlers are connected.
    request->get(QStringLiteral("/client/edu-materials"));
}
