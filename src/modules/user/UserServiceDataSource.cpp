#include "modules/user/UserServiceDataSource.h"

#include "app/DateTimeText.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QObject>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

// Connects the outcome handlers of a change. Exactly one runs, calls the
// callback once and releases the request; a request that ends without an
// answer fails with the default text, so the caller never waits for ever.
void attachChange(RestRequest* request, const QString& defaultText, bool carryCode,
                  UserDataSource::VoidCallback callback)
{
    if (!request) {
        callback(UseCaseVoidResult::fail(defaultText));
        return;
    }
    auto done = std::make_shared<bool>(false);
    QObject::connect(request, &RestRequest::success, request,
                     [request, done, defaultText, carryCode, callback](const QJsonDocument& document) {
                         if (*done)
                             return;
                         *done = true;
                         const QJsonObject reply = document.object();
                         if (isApiSuccess(reply)) {
                             callback(UseCaseVoidResult::ok(UseCaseVoid{}));
                         } else {
                             const int code = carryCode ? reply.value(QStringLiteral("code")).toInt() : 0;
                             callback(UseCaseVoidResult::fail(readResponseMessage(reply, defaultText), code));
                         }
                         request->deleteLater();
                     });
    QObject::connect(request, &RestRequest::failed, request,
                     [request, done, callback](int code, const QString& message) {
                         if (*done)
                             return;
                         *done = true;
                         // Nothing of a change is kept to be sent later.
                         callback(UseCaseVoidResult::fail(serverOnlyFailureText(code, message)));
                         request->deleteLater();
                     });
    QObject::connect(request, &QObject::destroyed, [done, defaultText, callback]() {
        if (*done)
            return;
        *done = true;
        callback(UseCaseVoidResult::fail(defaultText));
    });
}

}  // namespace

void UserServiceDataSource::fetchUsers(int serverPage, int limit, const QString& keyword, PageCallback callback)
{
    const QString defaultText = QObject::tr("Failed to fetch users.");
    RestRequest* request = RestApi::listUsers(serverPage, limit, keyword);
    if (!request) {
        callback(UseCaseResult<UserListPage>::fail(defaultText));
        return;
    }
    const int page = serverPage - 1;
    auto done = std::make_shared<bool>(false);
    // An answer that arrives after the session or the server changed belongs
    // to another account list and is not shown; the caller still hears of it
    // (as a dropped reply), so it does not wait for ever. The same holds when
    // the request ends without any answer.
    auto dropped = [defaultText]() { return UseCaseResult<UserListPage>::fail(defaultText, kReplyDropped); };
    QObject::connect(request, &RestRequest::success, request,
                     [request, done, page, defaultText, dropped, callback](const QJsonDocument& document) {
                         if (*done)
                             return;
                         *done = true;
                         const QJsonObject reply = document.object();
                         if (!request->isContextValid())
                             callback(dropped());
                         else if (isApiSuccess(reply))
                             callback(UseCaseResult<UserListPage>::ok(parseUserList(document, page)));
                         else
                             callback(UseCaseResult<UserListPage>::fail(readResponseMessage(reply, defaultText)));
                         request->deleteLater();
                     });
    QObject::connect(request, &RestRequest::failed, request,
                     [request, done, dropped, callback](int, const QString& message) {
                         if (*done)
                             return;
                         *done = true;
                         if (!request->isContextValid())
                             callback(dropped());
                         else
                             callback(UseCaseResult<UserListPage>::fail(message));
                         request->deleteLater();
                     });
    QObject::connect(request, &QObject::destroyed, [done, dropped, callback]() {
        if (*done)
            return;
        *done = true;
        callback(dropped());
    });
}

void UserServiceDataSource::addUser(const UserProfileRequest& request, VoidCallback callback)
{
    attachChange(RestApi::createUser(request.account, request.firstName, request.lastName, request.password,
                                     request.admin),
                 QObject::tr("Failed to add user."), true, std::move(callback));
}

void UserServiceDataSource::editUser(int id, const UserProfileRequest& request, VoidCallback callback)
{
    attachChange(RestApi::updateUser(quint32(id), request.account, request.password, request.firstName,
                                     request.lastName, request.admin, request.status),
                 QObject::tr("Failed to edit user."), false, std::move(callback));
}

void UserServiceDataSource::deleteUser(int id, VoidCallback callback)
{
    attachChange(RestApi::deleteUser(quint32(id)), QObject::tr("Failed to delete user."), false, std::move(callback));
}

void UserServiceDataSource::changePassword(const PasswordChangeRequest& request, VoidCallback callback)
{
    attachChange(RestApi::changePassword(request.currentPassword, request.newPassword, request.confirmPassword),
                 QObject::tr("Failed to update password."), false, std::move(callback));
}

UserListPage UserServiceDataSource::parseUserList(const QJsonDocument& document, int page)
{
    UserListPage result;
    result.page = page;
    const QJsonObject reply = document.object();
    if (!isApiSuccess(reply))
        return result;
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QJsonArray items = data.value(QStringLiteral("items")).toArray();
    for (const QJsonValue& value : items) {
        const QJsonObject object = value.toObject();
        UserListItem item;
        item.id = object.value(QStringLiteral("id")).toInt();
        item.account = object.value(QStringLiteral("account")).toString();
        item.firstName = object.value(QStringLiteral("firstName")).toString();
        item.lastName = object.value(QStringLiteral("lastName")).toString();
        item.admin = object.value(QStringLiteral("role")).toString() == QLatin1String("admin");
        const QJsonValue status = object.value(QStringLiteral("status"));
        item.status = status.isString() ? status.toString() : QStringLiteral("active");
        const QDateTime created = parseDateTimeText(object.value(QStringLiteral("createdAt")).toString());
        item.createdAt = created.isValid() ? created.toSecsSinceEpoch() : 0;
        // Listed, so that no account on the server is hidden from its
        // administrators, but marked so that the list offers no change of it.
        item.reserved = item.account == QLatin1String(kReservedServiceAccount);
        result.items.append(item);
    }
    result.total = data.value(QStringLiteral("pagination")).toObject().value(QStringLiteral("total")).toInt();
    return result;
}
