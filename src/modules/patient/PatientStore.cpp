/*
 * Keeps the list state in memory and announces changes by signals, which are sent once the new
 * values are in place. Replacing the page or one row also brings the selection up to date, so the
 * selected patient matches its row or is cleared. Signals for rows go out before the one for the
 * selection.
 */
#include "modules/patient/PatientStore.h"

// Decides whether the store signals at all: a field missing from this comparison could change
// without the list ever being told, and the old row would stay.
bool samePatientRecord(const PatientEntity& a, const PatientEntity& b)
{
    return a.id() == b.id() && a.createdAt() == b.createdAt() && a.updatedAt() == b.updatedAt()
           && a.lastActivityAt() == b.lastActivityAt() && a.isDeleted() == b.isDeleted()
           && a.externalId() == b.externalId() && a.firstName() == b.firstName() && a.lastName() == b.lastName()
           && a.gender() == b.gender() && a.birthDate() == b.birthDate() && a.createdBy() == b.createdBy()
           && a.createdById() == b.createdById() && a.notes() == b.notes() && a.isShared() == b.isShared();
}

PatientStore::PatientStore(QObject* parent)
    : QObject(parent)
{
}

PatientEntity PatientStore::findPatient(const QString& id) const
{
    for (const PatientEntity& patient : m_patients) {
        if (patient.id() == id)
            return patient;
    }
    return PatientEntity();
}

void PatientStore::setPatients(const QList<PatientEntity>& patients, int total)
{
    // Position counts, so the same patients in another order are a change, as is a total going
    // from 11 to 12 with equal rows. The size test comes first and keeps at(i) in range.
    bool same = total == m_totalCount && patients.size() == m_patients.size();
    for (int i = 0; same && i < patients.size(); ++i)
        same = samePatientRecord(patients.at(i), m_patients.at(i));
    if (!same) {
        m_patients = patients;
        m_totalCount = total;
        emit patientsChanged();
    }
    // Runs even for unchanged rows, because the selection may have been set to a patient who is
    // not on this page.
    if (refreshSelection())
        emit selectedPatientChanged();
}

void PatientStore::setQuery(int page, int pageSize, const QString& keyword)
{
    if (page == m_page && pageSize == m_pageSize && keyword == m_keyword)
        return;
    // All three values are stored before the single signal, so a listener never reads a new page
    // with an old keyword.
    m_page = page;
    m_pageSize = pageSize;
    m_keyword = keyword;
    emit paginationChanged();
}

void PatientStore::setListState(const PatientListState& state)
{
    if (state.loading == m_listState.loading && state.errorMessage == m_listState.errorMessage)
        return;
    m_listState = state;
    emit listStateChanged();
}

void PatientStore::setSelectedPatient(const PatientEntity& patient)
{
    if (samePatientRecord(patient, m_selected))
        return;
    m_selected = patient;
    emit selectedPatientChanged();
}

bool PatientStore::removePatient(const QString& id)
{
    for (int i = 0; i < m_patients.size(); ++i) {
        if (m_patients.at(i).id() != id)
            continue;
        m_patients.removeAt(i);
        // Keeps the total in step with the removed row, 11 becoming 10, and never below zero. The
        // page is left one row shorter.
        if (m_totalCount > 0)
            --m_totalCount;
        emit patientsChanged();
        // Reached only when the row was on the page; for an unlisted id the selection stays.
        if (!m_selected.id().isEmpty() && m_selected.id() == id) {
            m_selected = PatientEntity();
            emit selectedPatientChanged();
        }
        return true;
    }
    return false;
}

bool PatientStore::replacePatient(const PatientEntity& patient)
{
    for (int i = 0; i < m_patients.size(); ++i) {
        if (m_patients.at(i).id() != patient.id())
            continue;
        if (!samePatientRecord(m_patients.at(i), patient)) {
            m_patients[i] = patient;
            emit patientsChanged();
        }
        if (refreshSelection())
            emit selectedPatientChanged();
        // True means the patient is on the page, even if nothing differed.
        return true;
    }
    return false;
}

bool PatientStore::refreshSelection()
{
    if (m_selected.id().isEmpty())
        return false;
    for (const PatientEntity& row : std::as_const(m_patients)) {
        if (row.id() != m_selected.id())
            continue;
        if (samePatientRecord(row, m_selected))
            return false;
        m_selected = row;
        return true;
    }
    // The selected patient is not on the current page, so turning to a page without that patient
    // drops the selection.
    m_selected = PatientEntity();
    return true;
}
