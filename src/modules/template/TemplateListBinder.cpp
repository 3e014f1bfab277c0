/*
 * Connects the store's change signals to one render() and the dialog's paging signal to the
 * coordinator. A page request does not touch the dialog directly: the coordinator fills the store,
 * and the store's signals bring the rows back here.
 */
#include "modules/template/TemplateListBinder.h"

#include "modules/template/DiagnosticTemplateList.h"
#include "modules/template/TemplateCoordinator.h"
#include "modules/template/TemplateStore.h"

TemplateListBinder::TemplateListBinder(DiagnosticTemplateList* dialog, TemplateStore* store,
                                       TemplateCoordinator* coordinator, QObject* parent)
    : UiBinderBase(parent)
    , m_dialog(dialog)
    , m_store(store)
    , m_coordinator(coordinator)
{
}

void TemplateListBinder::bind()
{
    // A second bind() would double the connections and so render twice per change.
    if (m_bound || !m_dialog || !m_store || !m_coordinator)
        return;
    connect(m_store, &TemplateStore::templatesChanged, this, &TemplateListBinder::render);
    connect(m_store, &TemplateStore::queryChanged, this, &TemplateListBinder::render);
    connect(m_store, &TemplateStore::listStateChanged, this, &TemplateListBinder::render);
    connect(m_dialog, &DiagnosticTemplateList::onPageChanged, this, &TemplateListBinder::onPageRequested);
    render();
    m_bound = true;
}

void TemplateListBinder::unbind()
{
    if (!m_bound)
        return;
    // Drops all connections from the dialog to this binder; other listeners of the dialog keep
    // theirs.
    if (m_dialog)
        disconnect(m_dialog, nullptr, this, nullptr);
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_bound = false;
}

// Pushes rows, total and page together whichever signal fired, so the pager and the rows come from
// the same store state.
void TemplateListBinder::render()
{
    if (!m_dialog || !m_store)
        return;
    m_dialog->setTemplates(m_store->templates());
    m_dialog->setTotalCount(m_store->total());
    m_dialog->setCurrentPage(m_store->query().page);
}

void TemplateListBinder::onPageRequested(int page, int pageSize, const QString& keyword)
{
    if (!m_coordinator || !m_dialog)
        return;
    // The query is built afresh, with the sorting read from the dialog at this moment, so nothing
    // carries over from the stored query.
    TemplateListQuery query;
    query.page = page;
    query.pageSize = pageSize;
    query.sortBy = m_dialog->sortBy();
    query.sortOrder = m_dialog->sortOrder();
    query.keyword = keyword;
    m_coordinator->loadTemplates(false, query);
}
