#pragma once

#include "modules/template/TemplateTypes.h"

#include <QObject>

// The observable state of the template list: the current page, its total,
// the query that produced it and the list state. Every setter emits its
// signal, changed or not.
class TemplateStore : public QObject
{
    Q_OBJECT
public:
    explicit TemplateStore(QObject* parent = nullptr);

    QList<TemplateEntity> templates() const { return m_items; }
    int total() const { return m_total; }
    TemplateListQuery query() const { return m_query; }
    TemplateListState listState() const { return m_listState; }

    void setPage(const QList<TemplateEntity>& items, int total);
    void setQuery(const TemplateListQuery& query);
    void setListState(const TemplateListState& state);
    // A copy of the item with exactly this id; an empty entity otherwise.
    TemplateEntity findById(const QString& id) const;

signals:
    void templatesChanged();
    void queryChanged();
    void listStateChanged();

private:
    QList<TemplateEntity> m_items;
    int m_total = 0;
    TemplateListQuery m_query;
    TemplateListState m_listState;
};
