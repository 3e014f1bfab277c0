#include "modules/patient/PatientListBinder.h"

#include "modules/patient/LayeredPatientListDialog.h"
#include "modules/patient/PatientCoordinator.h"
#include "modules/patient/PatientStore.h"

PatientListBinder::PatientListBinder(LayeredPatientListDialog* dialog, PatientStore* store,
                                     PatientCoordinator* coordinator, QObject* parent)
    : UiBinderBase(parent)
    , m_dialog(dialog)
    , m_store(store)
    , m_coordinator(coordinator)
{
}

PatientListBinder::~PatientListBinder()
{
    unbind();
}

void PatientListBinder::bind()
{
    if (m_bound || !m_dialog || !m_store || !m_coordinator)
        return;
    connect(m_store, &PatientStore::patientsChanged, this, &PatientListBinder::syncFromStore);
    connect(m_store, &PatientStore::paginationChanged, this, &PatientListBinder::syncFromStore);
    connect(m_store, &PatientStore::listStateChanged, this, &PatientListBinder::syncFromStore);
    QPointer<PatientCoordinator> coordinator = m_coordinator;
    connect(m_dialog, &LayeredPatientListDialog::pageRequested, this,
            [coordinator](int page, int pageSize, const QString& text) {
                if (coordinator)
                    coordinator->loadPatients(page, pageSize, text, false);
            });
    connect(m_dialog, &LayeredPatientListDialog::refreshRequested, this,
            [coordinator](int page, int pageSize, const QString& text) {
                if (coordinator)
                    coordinator->loadPatients(page, pageSize, text, true);
            });
    syncFromStore();
    m_bound = true;
}

void PatientListBinder::unbind()
{
    if (!m_bound)
        return;
    if (m_dialog) {
        if (m_coordinator)
            QObject::disconnect(m_dialog, nullptr, m_coordinator, nullptr);
        QObject::disconnect(m_dialog, nullptr, this, nullptr);
    }
    if (m_store)
        QObject::disconnect(m_store, nullptr, this, nullptr);
    m_bound = false;
}

void PatientListBinder::syncFromStore()
{
    if (!m_dialog || !m_store)
        return;
    const PatientListState state = m_store->listState();
    m_dialog->setPatients(m_store->patients(), m_store->totalCount());
    m_dialog->setCurrentPage(m_store->page());
    m_dialog->setSearchText(m_store->keyword());
    m_dialog->setLoading(state.loading);
    m_dialog->setStatusText(state.errorMessage);
}
