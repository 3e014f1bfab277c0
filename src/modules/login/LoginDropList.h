#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;

// The account history drop-down under the account field of the login window.
class LoginDropList : public QWidget
{
    Q_OBJECT
public:
    explicit LoginDropList(QWidget* parent = nullptr);

    // Replaces the entries by the given accounts, in their order.
    void setAccounts(const QStringList& accounts);
    QListWidget* listWidget() const { return m_list; }

signals:
    void accountSelected(const QString& account);

private:
    QListWidget* m_list = nullptr;
};
