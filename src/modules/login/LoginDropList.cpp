#include "modules/login/LoginDropList.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QVBoxLayout>

LoginDropList::LoginDropList(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginDropList"));
    setWindowTitle(QStringLiteral("Form"));
    resize(259, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("accountList"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_list->setStyleSheet(QStringLiteral(
        "QListWidget{ background: white; border: 1px solid #0078d7; color: rgba(49, 133, 199, 1); font-size: 14px; }"
        "QListWidget::item{ height: 30px; padding-left: 10px; padding-right: 10px; }"
        "QListWidget::item:hover{ background: #f0f8ff; }"
        "QListWidget::item:selected{ background: #e5f1fb; color: black; }"
        "QListWidget::item:selected:hover{ background: #d0e8ff; }"
        "QScrollBar:vertical{ width: 8px; }"));
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        if (index.row() < 0 || index.column() < 0)
            return;
        emit accountSelected(index.data(Qt::DisplayRole).toString());
    });
}

void LoginDropList::setAccounts(const QStringList& accounts)
{
    m_list->clear();
    m_list->addItems(accounts);
}
