/*
 * Wires the template store, use cases and coordinator together and runs the two dialogs on top of
 * them. A user action leaves the list as a signal and goes either to the coordinator or to a
 * deferred editor; the outcome comes back through onTemplateMutationCompleted or
 * onTemplateOperationFailed. The store's query is shared state: the delete handler may change its
 * page, and the reload after a mutation starts from it. Both dialogs run in exec(), so binding,
 * first load and connections have to be done before that call.
 */
#include "modules/template/DiagnosticTemplateModuleHost.h"

#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "modules/template/DiagnosticTemplateEditor.h"
#include "modules/template/DiagnosticTemplateList.h"
#include "modules/template/ServiceTemplateUseCases.h"
#include "modules/template/TemplateCoordinator.h"
#include "modules/template/TemplateListBinder.h"
#include "modules/template/TemplateServiceDataSource.h"
#include "modules/template/TemplateStore.h"
#include "modules/template/TemplateValidator.h"

#include <QTimer>
#include <QVariant>

// Members are initialised in the order the header declares them, and the later objects take
// pointers to earlier ones, so reordering the declarations would pass on pointers that are not set
// yet. The data source and the validator are held by unique_ptr; the store, use cases and
// coordinator get the host as parent.
DiagnosticTemplateModuleHost::DiagnosticTemplateModuleHost(QObject* parent)
    : QObject(parent)
    , m_store(new TemplateStore(this))
    , m_dataSource(std::make_unique<TemplateServiceDataSource>())
    , m_useCases(new ServiceTemplateUseCases(m_dataSource.get(), this))
    , m_validator(std::make_unique<TemplateValidator>())
    , m_coordinator(new TemplateCoordinator(m_store, m_useCases, m_validator.get(), this))
{
    connect(m_coordinator, &TemplateCoordinator::templateMutationCompleted, this,
            &DiagnosticTemplateModuleHost::onTemplateMutationCompleted);
    connect(m_coordinator, &TemplateCoordinator::templateOperationFailed, this,
            &DiagnosticTemplateModuleHost::onTemplateOperationFailed);
}

DiagnosticTemplateModuleHost::~DiagnosticTemplateModuleHost()
{
    // The binder goes first, while the store and coordinator it points at still exist.
    m_binder.reset();
    // The coordinator and the use cases still point at the data source;
    // they are deleted with the host's children right after, and nothing
    // calls them in between.
    m_dataSource.reset();
}

DiagnosticTemplateList* DiagnosticTemplateModuleHost::list() const
{
    return m_list;
}

DiagnosticTemplateEditor* DiagnosticTemplateModuleHost::editor() const
{
    return m_editor;
}

void DiagnosticTemplateModuleHost::openTemplateList()
{
    // A second list would replace m_binder and m_list while the first dialog is still open, so an
    // open one is only brought to the front.
    if (m_list) {
        m_list->raise();
        m_list->activateWindow();
        return;
    }
    auto* list = new DiagnosticTemplateList(nullptr);
    list->setAttribute(Qt::WA_DeleteOnClose);
    m_list = list;

    // Binding before the load lets the dialog follow the store from the start; bind() also renders
    // at once, so rows left by a preload show immediately.
    m_binder = std::make_unique<TemplateListBinder>(list, m_store, m_coordinator, this);
    m_binder->bind();

    // The list's own loads use its page size, so that the first fill and
    // the pager agree on what a page is.
    TemplateListQuery query = TemplateCoordinator::defaultQuery();
    query.pageSize = list->pageSize();
    m_coordinator->loadTemplates(true, query);

    connect(list, &DiagnosticTemplateList::addTemplate, this, [this]() {
        // openEditor() blocks in exec(). The zero timer lets the list's signal handler return
        // first, and the id is captured by value because the reference is gone by then.
        QTimer::singleShot(0, this, [this]() { openEditor(QString(), QString()); });
    });
    connect(list, &DiagnosticTemplateList::editTemplate, this, [this](const QString& id) {
        QTimer::singleShot(0, this, [this, id]() { openEditor(id, QString()); });
    });
    connect(list, &DiagnosticTemplateList::deleteTemplate, this, [this](const QString& id) {
        if (!m_coordinator)
            return;
        // Deleting the only row of a page would leave the reload on an empty page. With one row on
        // page 2 the query moves to page 1 first, and the reload after the deletion reads that
        // query; page 0 stays as it is.
        if (m_store->templates().size() == 1 && m_store->query().page > 0) {
            TemplateListQuery previous = m_store->query();
            previous.page -= 1;
            m_store->setQuery(previous);
        }
        m_coordinator->deleteTemplate(id);
    });
    connect(list, &DiagnosticTemplateList::onSetCurrentTemplate, this, [this](const QString& id) {
        const TemplateEntity entity = m_store->findById(id);
        EventManager::instance().postEvent(QStringLiteral("EXAM_SET_CURRENT_TEMPLATE"), QVariant::fromValue(entity));
    });
    connect(list, &QDialog::finished, this, [this]() {
        // The binder is released while the dialog still exists; clearing m_list lets the next
        // openTemplateList() build a new one.
        if (m_binder) {
            m_binder->unbind();
            m_binder.reset();
        }
        m_list = nullptr;
    });

    list->exec();
}

void DiagnosticTemplateModuleHost::openEditor(const QString& id, const QString& description)
{
    auto* editor = new DiagnosticTemplateEditor(m_list);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::ApplicationModal);
    m_editor = editor;

    // The stored values go in first, so a non-empty description passed by the caller replaces the
    // template's own.
    if (!id.isEmpty()) {
        const TemplateEntity entity = m_store->findById(id);
        editor->setTemplate(entity.type(), entity.code(), entity.description());
    }
    if (!description.isEmpty())
        editor->setDescription(description);

    connect(editor, &QObject::destroyed, this, [this, editor]() {
        if (m_editor == editor)
            m_editor = nullptr;
    });
    // The submit outcome may arrive after the editor is gone, so the handler holds a guarded
    // pointer, not a raw one.
    const QPointer<DiagnosticTemplateEditor> guarded(editor);
    connect(editor, &DiagnosticTemplateEditor::submit, this,
            [this, id, guarded](const QString& type, const QString& code, const QString& text) {
                onEditorSubmitted(id, guarded, type, code, text);
            });

    editor->exec();
}

void DiagnosticTemplateModuleHost::openEditorForDescription(const QString& text)
{
    openEditor(QString(), text);
}

void DiagnosticTemplateModuleHost::preloadTemplates()
{
    if (m_coordinator)
        m_coordinator->loadDefaultPage();
}

void DiagnosticTemplateModuleHost::onEditorSubmitted(const QString& id,
                                                     const QPointer<DiagnosticTemplateEditor>& editor,
                                                     const QString& type, const QString& code,
                                                     const QString& description)
{
    // Only the code is trimmed, so the duplicate check and the stored record both see "A1" for an
    // input of " A1 ".
    const TemplateFields fields{type, code.trimmed(), description};
    // The editor closes on success only; after a failure it stays open with the user's input.
    auto done = [editor](bool ok) {
        if (ok && editor)
            editor->accept();
    };
    if (id.isEmpty())
        m_coordinator->createTemplate(fields, done);
    else
        m_coordinator->updateTemplate(id, fields, done);
}

void DiagnosticTemplateModuleHost::onTemplateMutationCompleted()
{
    // This slot runs inside the coordinator's emit, ahead of the coordinator's own reload, which
    // then picks up the query with the page size set here. Without an open list that reload uses
    // the stored query unchanged.
    if (m_list && !m_coordinator->isBusy()) {
        // The open list reloads with its own page size; a query left by the
        // preload (50 rows) would show more rows than the pager counts.
        TemplateListQuery query = m_store->query();
        query.pageSize = m_list->pageSize();
        m_coordinator->loadTemplates(false, query);
    }
    EventManager::instance().postEvent(QStringLiteral("EVENT_TEMPLATES_CHANGED"), QVariant());
}

void DiagnosticTemplateModuleHost::onTemplateOperationFailed(const QString& message)
{
    // The box belongs to the topmost open dialog: the editor, else the list, else no parent, as
    // when a preload fails.
    QWidget* parent = m_editor ? static_cast<QWidget*>(m_editor.data())
                               : (m_list ? static_cast<QWidget*>(m_list.data()) : nullptr);
    CommonMessageBox::information(parent, QObject::tr("Error"), message, QObject::tr("OK"), 4);
}
