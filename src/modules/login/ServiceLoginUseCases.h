#pragma once

#include "modules/login/LoginUseCases.h"

class LoginDataSource;

// The login use cases over a data source (not owned): each operation is the
// data source's operation of the same name. Without a data source the
// sign-in calls fail at once, lists and texts are empty and the role is the
// client role.
class ServiceLoginUseCases : public LoginUseCases
{
    Q_OBJECT
public:
    explicit ServiceLoginUseCases(LoginDataSource* dataSource, QObject* parent = nullptr);

    void signIn(const QString& account, const QString& password, LoginSessionCallback callback) override;
    void refreshSession(const QString& refreshToken, LoginSessionCallback callback) override;
    void loadLoginCache() override;
    QString refreshToken() const override;
    void saveLoginCache(const LoginSessionPayload& payload) override;
    void clearSession() override;
    void addHistoryAccount(const QString& account) override;
    void saveServerConfiguration(ComputerRole role, const QString& address, const QString& port) override;
    QStringList serverAddressList() const override;
    QStringList historyAccounts() const override;
    QString currentServerAddress() const override;
    ComputerRole computerRole() const override;
    void setServerBaseUrl(const QString& address) override;

private:
    LoginDataSource* m_dataSource = nullptr;
};
