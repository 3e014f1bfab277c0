#include "modules/template/TemplateStore.h"

TemplateStore::TemplateStore(QObject* parent)
    : QObject(parent)
{
}

void TemplateStore::setPage(const QList<TemplateEntity>& items, int total)
{
    m_items = items;
    m_total = total;
    emit templatesChanged();
}

void TemplateStore::setQuery(const TemplateListQuery& query)
{
    m_query = query;
    emit queryChanged();
}

void TemplateStore::setListState(const TemplateListState& state)
{
    m_listState = state;
    emit listStateChanged();
}

TemplateEntity TemplateStore::findById(const QString& id) const
{
    for (const TemplateEntity& item : m_items) {
        if (item.id() == id)
            return item;
    }
    return TemplateEntity();
}
