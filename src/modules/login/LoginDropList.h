#pragma once

#include <QStringList>
#include <QWidget>

class QListView;
class QModelIndex;
class QStringListModel;

// The account history drop-down under the account field of the login window.
class LoginDropList : public QWidget
{
    Q_OBJECT
public:
    explicit LoginDropList(QWidget* parent = nullptr);

    // Replaces the entries by the given accounts, in their order.
    void setAccounts(const QStringList& accounts);
    QListView* listView() const { return m_view; }
    QStringListModel* model() const { return m_model; }

signals:
    void accountSelected(const QString& account);

public slots:
    // A click on a valid entry names its account.
    void onItemSelected(const QModelIndex& index);

private:
    QListView* m_view = nullptr;
    QStringListModel* m_model = nullptr;
};
