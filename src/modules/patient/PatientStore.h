#pragma once

#include "database/entities/PatientEntity.h"

#include <QList>
#include <QObject>
#include <QString>

// Loading state of the patient list.
struct PatientListState
{
    bool loading = false;
    // Empty when the last load succeeded.
    QString errorMessage;
};

// Whether two patients are the same stored record: every stored field
// compared (the entity's auto-touch switch is not a field).
bool samePatientRecord(const PatientEntity& a, const PatientEntity& b);

// The observable state of the patient list: the current page, the paging
// query, the selected patient and the loading state. Every setter signals
// only a real change; readers fetch copies through the getters.
class PatientStore : public QObject
{
    Q_OBJECT
public:
    explicit PatientStore(QObject* parent = nullptr);

    QList<PatientEntity> patients() const { return m_patients; }
    int totalCount() const { return m_totalCount; }
    int page() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    QString keyword() const { return m_keyword; }
    PatientEntity selectedPatient() const { return m_selected; }
    PatientListState listState() const { return m_listState; }

    // The listed patient with this id, or an empty patient.
    PatientEntity findPatient(const QString& id) const;

    void setPatients(const QList<PatientEntity>& patients, int total);
    void setQuery(int page, int pageSize, const QString& keyword);
    void setListState(const PatientListState& state);
    void setSelectedPatient(const PatientEntity& patient);
    bool removePatient(const QString& id);
    bool replacePatient(const PatientEntity& patient);

signals:
    void patientsChanged();
    void paginationChanged();
    void selectedPatientChanged();
    void listStateChanged();

private:
    // Follows the selected patient to its row on the page; true when the
    // selection changed.
    bool refreshSelection();

    QList<PatientEntity> m_patients;
    int m_totalCount = 0;
    int m_page = 0;
    int m_pageSize = 10;
    QString m_keyword;
    PatientEntity m_selected;
    PatientListState m_listState;
};
