/*
 * Serves signed-in users their profile, password change and password check, and administrators the
 * management of accounts. Passwords are stored as hashes in the users table, and the queries
 * behind the account answers do not select them. Rules that span the routes are that an account
 * name is used once, that changing or deleting an account must leave an active administrator, and
 * that sessions end when an account is deleted, made inactive or given a new password. Handlers
 * that take a body check it completely before they write.
 */
#include "quor_server/UserApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/AuthApi.h"
#include "quor_server/BodyReader.h"
#include "quor_server/Pagination.h"
#include "quor_server/PasswordHasher.h"
#include "quor_server/RecordAccess.h"
#include "quor_server/ServerConfig.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"
#include "quor_server/SessionStore.h"

namespace quorserver {

namespace {

// Compared with QString::size(), which counts UTF-16 units, so a character outside the basic plane
// counts as two. It applies where a password is set, not where one is verified.
const int kMinPasswordLength = 6;

// The order matters: userFromRow reads by position, so add new columns just before FROM.
// password_hash is left out on purpose of the answers, which are built from this list.
const char* const kUserColumns =
    "id, account, email, first_name, last_name, role, status, created_at, updated_at FROM users";

// Expects a query over kUserColumns that already stands on a row. The two timestamps, at positions
// 7 and 8, are handed to userToJson beside the user.
QJsonObject userFromRow(const QSqlQuery& row)
{
    AuthUser user;
    user.id = row.value(0).toLongLong();
    user.account = row.value(1).toString();
    user.email = row.value(2).toString();
    user.firstName = row.value(3).toString();
    user.lastName = row.value(4).toString();
    user.role = row.value(5).toString();
    user.status = row.value(6).toString();
    return userToJson(user, row.value(7).toString(), row.value(8).toString());
}

// Reads the account afresh, so an answer after a write shows what the table now holds. An id
// without a row gives an empty object.
QJsonObject userObject(ServerDatabase& db, qint64 id)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT ") + QString::fromLatin1(kUserColumns) + QStringLiteral(" WHERE id = :id"),
                           {{QStringLiteral(":id"), id}});
    return row.next() ? userFromRow(row) : QJsonObject();
}

// Shared by the password change and the password check, so that a client can treat a wrong
// password the same way in both.
ApiResponse incorrectCurrentPassword()
{
    return ApiResponse::error(40102, QStringLiteral("INVALID_PASSWORD"), QStringLiteral("Incorrect password"),
                              QStringLiteral("密码错误"));
}

ApiResponse accountExists()
{
    return ApiResponse::error(409, QStringLiteral("ACCOUNT_EXISTS"), QStringLiteral("Account already exists"),
                              QStringLiteral("账号已存在"));
}

// Answered by PUT and DELETE when the account concerned is the last active administrator.
ApiResponse lastAdministrator()
{
    return ApiResponse::error(409, QStringLiteral("LAST_ADMINISTRATOR"),
                              QStringLiteral("At least one active administrator must remain"),
                              QStringLiteral("至少需要保留一个启用的管理员"));
}

// Looks at accounts of either status, so an inactive account still holds its name. exceptId leaves
// out the account being changed; a create passes 0, having no id yet.
bool accountTaken(ServerDatabase& db, const QString& account, qint64 exceptId)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM users WHERE account = :a AND id != :id"),
                     {{QStringLiteral(":a"), account}, {QStringLiteral(":id"), exceptId}})
        .isValid();
}

// Tells how many active administrators would remain without the account exceptId. With 1 and 2
// active, leaving out 1 gives 1; with only 1 active it gives 0. Inactive administrators are not
// counted, since they cannot sign in to manage anything.
qint64 otherActiveAdmins(ServerDatabase& db, qint64 exceptId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM users WHERE role = 'admin' AND status = 'active' AND id != :id"),
                     {{QStringLiteral(":id"), exceptId}})
        .toLongLong();
}

// Returns the text of the refusal, or an empty string for a role that is allowed. The spelling
// must match exactly, so "Admin" is refused.
QString checkRole(const QString& role)
{
    return role == QLatin1String("admin") || role == QLatin1String("doctor")
        ? QString()
        : QStringLiteral("Field 'role' must be \"admin\" or \"doctor\"");
}

// The two states of an account as the clients show them: "active" signs in,
// "inactive" does not.
QString checkStatus(const QString& status)
{
    return status == QLatin1String("active") || status == QLatin1String("inactive")
        ? QString()
        : QStringLiteral("Field 'status' must be \"active\" or \"inactive\"");
}

}  // namespace

void registerUserRoutes(ApiRouter& router, ServerContext& context)
{
    ServerDatabase& db = context.db;

    RouteOptions signedIn;
    // The id comes from the session and not from the request, so callers can only reach their own
    // account.
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/users/profile"), signedIn, [&db](const ApiRequest& request) {
        return ApiResponse::ok(userObject(db, request.user().id));
    });

    RouteOptions signedInJson;
    signedInJson.body = BodyKind::Json;
    router.add(QStringLiteral("PUT"), QStringLiteral("api/v1/users/password"), signedInJson,
               [&context](const ApiRequest& request) {
                   BodyReader body(request.json);
                   const QString current = body.requiredString(QStringLiteral("currentPassword"), 256);
                   const QString next = body.requiredString(QStringLiteral("newPassword"), 256);
                   const QString confirmation = body.requiredString(QStringLiteral("confirmPassword"), 256);
                   if (!body.ok())
                       return body.error();
                   // This check and the length check need neither the database nor a hash, so they
                   // come before the verification.
                   if (next != confirmation)
                       return errors::badRequest(QStringLiteral("The new password and its confirmation differ"));
                   if (next.size() < kMinPasswordLength)
                       return errors::badRequest(
                           QStringLiteral("The new password must have at least %1 characters").arg(kMinPasswordLength));
                   const QString stored = context.db
                                              .scalar(QStringLiteral("SELECT password_hash FROM users WHERE id = :id"),
                                                      {{QStringLiteral(":id"), request.user().id}})
                                              .toString();
                   // Being signed in is not enough to change the password; the caller must also
                   // know the present one.
                   if (!PasswordHasher::verify(current, stored))
                       return incorrectCurrentPassword();
                   // Comparing the two plain texts is enough because current has just been
                   // verified against the stored hash.
                   if (next == current)
                       return errors::badRequest(QStringLiteral("The new password must differ from the current one"));
                   // Written before the sessions are removed, so a device that has to sign in
                   // again meets the new password. The iteration count comes from the
                   // configuration at the time of hashing, so a changed count reaches an account
                   // when its password is next set.
                   context.db.run(QStringLiteral("UPDATE users SET password_hash = :h, updated_at = :t WHERE id = :id"),
                                  {{QStringLiteral(":h"), PasswordHasher::hash(next, context.config.pbkdf2Iterations)},
                                   {QStringLiteral(":t"), ServerDatabase::now()},
                                   {QStringLiteral(":id"), request.user().id}});
                   // Other devices signed in with the old password must sign in again.
                   context.db.run(QStringLiteral("DELETE FROM sessions WHERE user_id = :u AND id != :s"),
                                  {{QStringLiteral(":u"), request.user().id},
                                   {QStringLiteral(":s"), request.session->sessionId}});
                   return ApiResponse::ok(QJsonObject{{QStringLiteral("updated"), true}});
               });

    // Only confirms the password of the signed-in account; neither the account nor its sessions
    // change.
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/users/me/verify-password"), signedInJson,
               [&db](const ApiRequest& request) {
                   BodyReader body(request.json);
                   const QString password = body.requiredString(QStringLiteral("password"), 256);
                   if (!body.ok())
                       return body.error();
                   const QString stored = db.scalar(QStringLiteral("SELECT password_hash FROM users WHERE id = :id"),
                                                    {{QStringLiteral(":id"), request.user().id}})
                                              .toString();
                   if (!PasswordHasher::verify(password, stored))
                       return incorrectCurrentPassword();
                   return ApiResponse::ok(QJsonObject{{QStringLiteral("verified"), true}});
               });

    RouteOptions admin;
    admin.adminOnly = true;
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/admin/users"), admin, [&db](const ApiRequest& request) {
        ApiResponse error;
        // When the paging values are refused, page is empty and error holds the answer.
        const auto page = PageRequest::fromQuery(request.query, &error, 10);
        if (!page)
            return error;
        const QString keyword = request.queryValue(QStringLiteral("keyword")).trimmed();
        // A condition that is true for every row, so the keyword part can simply be added with
        // AND.
        QString where = QStringLiteral(" WHERE 1 = 1");
        QVariantMap values;
        // A blank keyword adds no condition, and accounts of either status are then listed.
        // Otherwise one bound pattern is compared with four columns, and a match in one of them is
        // enough.
        if (!keyword.isEmpty()) {
            where += QStringLiteral(" AND (account LIKE :k ESCAPE '\\' OR first_name LIKE :k ESCAPE '\\'"
                                    " OR last_name LIKE :k ESCAPE '\\' OR email LIKE :k ESCAPE '\\')");
            values.insert(QStringLiteral(":k"), records::likePattern(keyword));
        }
        const qint64 total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM users") + where, values).toLongLong();
        // These belong to the page query alone; the count has already run with just the filter.
        values.insert(QStringLiteral(":limit"), page->limit);
        values.insert(QStringLiteral(":offset"), page->offset());
        // The id is unique, so this order is fixed and an account does not appear on two pages
        // while the table stays the same.
        QSqlQuery rows = db.run(QStringLiteral("SELECT ") + QString::fromLatin1(kUserColumns) + where +
                                    QStringLiteral(" ORDER BY id LIMIT :limit OFFSET :offset"),
                                values);
        QJsonArray items;
        while (rows.next())
            items.append(userFromRow(rows));
        return ApiResponse::ok(pageData(items, *page, total));
    });

    RouteOptions adminJson = admin;
    adminJson.body = BodyKind::Json;
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/admin/users"), adminJson,
               [&context](const ApiRequest& request) {
                   BodyReader body(request.json);
                   const QString account = body.requiredNonEmpty(QStringLiteral("account"), 64);
                   const QString firstName = body.requiredString(QStringLiteral("firstName"), 100, true);
                   const QString lastName = body.requiredString(QStringLiteral("lastName"), 100, true);
                   const QString password = body.requiredString(QStringLiteral("password"), 256);
                   const QString role = body.requiredString(QStringLiteral("role"), 16, true);
                   // An account is created active, and without an email, unless the request says
                   // otherwise.
                   const QString status =
                       body.optionalString(QStringLiteral("status"), QStringLiteral("active"), 16, true);
                   const QString email = body.optionalString(QStringLiteral("email"), QString(), 254, true);
                   if (!body.ok())
                       return body.error();
                   // Each check runs only while problem is still empty, so the first one found is
                   // the one answered. A role "nurse" with the password "abc" is refused for the
                   // role, and the length is not looked at.
                   QString problem = checkRole(role);
                   if (problem.isEmpty())
                       problem = checkStatus(status);
                   if (problem.isEmpty() && password.size() < kMinPasswordLength)
                       problem = QStringLiteral("The password must have at least %1 characters").arg(kMinPasswordLength);
                   if (!problem.isEmpty())
                       return errors::badRequest(problem);
                   if (accountTaken(context.db, account, 0))
                       return accountExists();
                   const QString now = ServerDatabase::now();
                   // The password enters the table only as a hash. :t is bound once for both
                   // timestamps, so they are equal on a new account.
                   const qint64 id = context.db.insert(
                       QStringLiteral("INSERT INTO users (account, email, first_name, last_name, role, status,"
                                      " password_hash, created_at, updated_at)"
                                      " VALUES (:a, :e, :f, :l, :r, :s, :h, :t, :t)"),
                       {{QStringLiteral(":a"), account},
                        {QStringLiteral(":e"), email},
                        {QStringLiteral(":f"), firstName},
                        {QStringLiteral(":l"), lastName},
                        {QStringLiteral(":r"), role},
                        {QStringLiteral(":s"), status},
                        {QStringLiteral(":h"), PasswordHasher::hash(password, context.config.pbkdf2Iterations)},
                        {QStringLiteral(":t"), now}});
                   return ApiResponse::created(userObject(context.db, id));
               });

    // Changes an account in fixed steps: load the row, fill in what the body leaves out, check,
    // write, then end sessions. The checks come before the first write, so a refusal leaves the
    // account as it was.
    router.add(QStringLiteral("PUT"), QStringLiteral("api/v1/admin/users/{id}"), adminJson,
               [&context](const ApiRequest& request) {
                   ServerDatabase& db = context.db;
                   const qint64 id = request.idParam();
                   // The row is needed three times: to answer an unknown id before the body is
                   // looked at, as the source of values for fields left out, and for the former
                   // role and status in the administrator check.
                   QSqlQuery row = db.run(QStringLiteral("SELECT account, email, first_name, last_name, role, status"
                                                         " FROM users WHERE id = :id"),
                                          {{QStringLiteral(":id"), id}});
                   if (!row.next())
                       return errors::userNotFound();
                   BodyReader body(request.json);
                   const QString account = body.requiredNonEmpty(QStringLiteral("account"), 64);
                   // The account name must be sent each time, while the fields from here on keep
                   // their stored value when left out. A body of {"account": "desk1", "status":
                   // "inactive"} sets the name and the status and leaves the names, email and role
                   // alone.
                   const QString email = body.optionalString(QStringLiteral("email"), row.value(1).toString(), 254, true);
                   const QString firstName =
                       body.optionalString(QStringLiteral("firstName"), row.value(2).toString(), 100, true);
                   const QString lastName =
                       body.optionalString(QStringLiteral("lastName"), row.value(3).toString(), 100, true);
                   const QString role = body.optionalString(QStringLiteral("role"), row.value(4).toString(), 16, true);
                   const QString status =
                       body.optionalString(QStringLiteral("status"), row.value(5).toString(), 16, true);
                   // There is no stored value to fall back on, as only the hash is kept. Empty
                   // therefore means that the password stays, whether the field was left out or
                   // sent empty.
                   const QString password = body.optionalString(QStringLiteral("password"), QString(), 256);
                   if (!body.ok())
                       return body.error();
                   // Role and status may come from the stored row here; they pass through the same
                   // checks as values that were sent.
                   QString problem = checkRole(role);
                   if (problem.isEmpty())
                       problem = checkStatus(status);
                   // An empty password skips the length check because it asks for no change.
                   if (problem.isEmpty() && !password.isEmpty() && password.size() < kMinPasswordLength)
                       problem = QStringLiteral("The password must have at least %1 characters").arg(kMinPasswordLength);
                   if (!problem.isEmpty())
                       return errors::badRequest(problem);
                   // The account's own id is left out, or saving it under its present name would
                   // be refused.
                   if (accountTaken(db, account, id))
                       return accountExists();
                   // The state before the change comes from the stored row, the one after it from
                   // the values just merged.
                   const bool wasActiveAdmin = row.value(4).toString() == QLatin1String("admin") &&
                       row.value(5).toString() == QLatin1String("active");
                   const bool staysActiveAdmin = role == QLatin1String("admin") && status == QLatin1String("active");
                   // Only a change that takes an active administrator away needs the count. If the
                   // sole administrator is made a doctor, the first is true, the second false and
                   // the count 0, so the change is refused. Renaming that administrator passes,
                   // and for other accounts the count is not even queried.
                   if (wasActiveAdmin && !staysActiveAdmin && otherActiveAdmins(db, id) == 0)
                       return lastAdministrator();
                   // Leaves password_hash out, so an ordinary edit cannot overwrite it; the
                   // separate statement below sets it when a password was given.
                   db.run(QStringLiteral("UPDATE users SET account = :a, email = :e, first_name = :f, last_name = :l,"
                                         " role = :r, status = :s, updated_at = :t WHERE id = :id"),
                          {{QStringLiteral(":a"), account},
                           {QStringLiteral(":e"), email},
                           {QStringLiteral(":f"), firstName},
                           {QStringLiteral(":l"), lastName},
                           {QStringLiteral(":r"), role},
                           {QStringLiteral(":s"), status},
                           {QStringLiteral(":t"), ServerDatabase::now()},
                           {QStringLiteral(":id"), id}});
                   if (!password.isEmpty()) {
                       db.run(QStringLiteral("UPDATE users SET password_hash = :h WHERE id = :id"),
                              {{QStringLiteral(":h"), PasswordHasher::hash(password, context.config.pbkdf2Iterations)},
                               {QStringLiteral(":id"), id}});
                   }
                   // An inactive account or a password set by an administrator
                   // ends the sessions of that account (but not the caller's own).
                   if (status != QLatin1String("active") || !password.isEmpty()) {
                       // Sparing the session :s matters when administrators change their own
                       // account: without it, setting their own password would sign them out of
                       // the session they are using. For another account it excludes nothing, as
                       // the caller's session belongs to the caller. A changed name or role alone
                       // ends no session.
                       db.run(QStringLiteral("DELETE FROM sessions WHERE user_id = :u AND id != :s"),
                              {{QStringLiteral(":u"), id}, {QStringLiteral(":s"), request.session->sessionId}});
                   }
                   return ApiResponse::ok(userObject(db, id));
               });

    router.add(QStringLiteral("DELETE"), QStringLiteral("api/v1/admin/users/{id}"), admin,
               [&context](const ApiRequest& request) {
                   ServerDatabase& db = context.db;
                   const qint64 id = request.idParam();
                   // Role and status are read before anything is removed, because the
                   // administrator check needs them and an unknown id must be answered as not
                   // found.
                   QSqlQuery row = db.run(QStringLiteral("SELECT role, status FROM users WHERE id = :id"),
                                          {{QStringLiteral(":id"), id}});
                   if (!row.next())
                       return errors::userNotFound();
                   const bool activeAdmin = row.value(0).toString() == QLatin1String("admin") &&
                       row.value(1).toString() == QLatin1String("active");
                   // The deleted account is left out of the count, so the result is what would
                   // remain. With two active administrators the first deletion finds 1 and passes;
                   // deleting the remaining one finds 0 and is refused. Doctors and inactive
                   // administrators are deleted without this query.
                   if (activeAdmin && otherActiveAdmins(db, id) == 0)
                       return lastAdministrator();
                   // Sessions go before the user they belong to, so that none is left for an
                   // account that no longer exists. Unlike in PUT, the caller's session is not
                   // spared when administrators delete their own account.
                   context.sessions.removeUserSessions(id);
                   // Removes the row itself, unlike setting the status to "inactive" through PUT,
                   // so the account name can be used again.
                   db.run(QStringLiteral("DELETE FROM users WHERE id = :id"), {{QStringLiteral(":id"), id}});
                   return ApiResponse::ok(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("deleted"), true}});
               });
}

}  // namespace quorserver
