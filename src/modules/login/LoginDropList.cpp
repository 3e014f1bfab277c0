/*
 * Shows account names in a read-only list view and reports the clicked one through
 * accountSelected. The names go from setAccounts into a string list model that the view draws
 * from, and a click comes back through onItemSelected, which reads the text from the model again.
 */
#include "modules/login/LoginDropList.h"

#include <QAbstractItemView>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

LoginDropList::LoginDropList(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginDropList"));
    setWindowTitle(QStringLiteral("Form"));
    resize(259, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_model = new QStringListModel(this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("dropdownList"));
    m_view->setModel(m_model);
    // The items of a QStringListModel are editable by default, so without this a double click
    // would open an editor on the account name.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setStyleSheet(QStringLiteral(
        "QListView{ background: white; border: 1px solid #0078d7; color: rgba(49, 133, 199, 1); font-size: 14px; }"
        "QListView::item{ height: 30px; padding-left: 10px; padding-right: 10px; }"
        "QListView::item:hover{ background: #f0f8ff; }"
        "QListView::item:selected{ background: #e5f1fb; color: black; }"
        "QListView::item:selected:hover{ background: #d0e8ff; }"
        "QScrollBar:vertical{ width: 8px; }"));
    layout->addWidget(m_view);
    connect(m_view, &QListView::clicked, this, &LoginDropList::onItemSelected);
}

void LoginDropList::setAccounts(const QStringList& accounts)
{
    // Resets the model, so a selection made in the old list is gone afterwards.
    m_model->setStringList(accounts);
}

void LoginDropList::onItemSelected(const QModelIndex& index)
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0)
        return;
    emit accountSelected(index.data(Qt::DisplayRole).toString());
}
