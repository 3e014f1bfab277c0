#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The account name that the server keeps for its own service use. It is
// listed to administrators, marked reserved, and can be neither edited nor
// deleted from the list.
inline constexpr const char* kReservedServiceAccount = "SupperOstrel";

// One server account as the user list shows it.
struct UserListItem
{
    qint32 id = 0;  // 0: no such item
    QString account;
    QString firstName;
    QString lastName;
    bool admin = false;
    // The server's word for whether the account may sign in: "active" or
    // "inactive"; "active" when the reply has none.
    QString status = QStringLiteral("active");
    qint64 createdAt = 0;  // seconds since 1970-01-01 UTC; 0 when the server gave no valid time
    bool reserved = false;  // the server's own service account: read-only
};

// One fetched page of accounts.
struct UserListPage
{
    QList<UserListItem> items;
    qint32 total = 0;  // all matching accounts on the server
    qint32 page = 0;   // 0-based page that was asked for
};

// The add/edit form.
struct UserProfileRequest
{
    qint32 id = 0;  // 0 when adding
    QString account;
    QString firstName;
    QString lastName;
    QString password;
    QString confirmPassword;
    bool admin = false;
    // The form does not change the status: a new account is active, an
    // edited one keeps the status it had.
    QString status = QStringLiteral("active");
};

// The own-account form.
struct PasswordChangeRequest
{
    QString currentPassword;
    QString newPassword;
    QString confirmPassword;
};

enum AccountDialogMode { NoAccountMode = 0, OwnAccount = 1, AddAccount = 2, EditAccount = 3 };
