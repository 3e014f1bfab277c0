#pragma once

#include "app/UiBinderBase.h"

#include <QPointer>

class LayeredPatientListDialog;
class PatientCoordinator;
class PatientStore;

// Mirrors the patient store into the list dialog and turns the dialog's
// paging and refresh requests into coordinator loads. Bound once, unbound
// before it goes.
class PatientListBinder : public UiBinderBase
{
    Q_OBJECT
public:
    PatientListBinder(LayeredPatientListDialog* dialog, PatientStore* store, PatientCoordinator* coordinator,
                      QObject* parent = nullptr);
    ~PatientListBinder() override;

    void bind() override;
    void unbind() override;

public slots:
    void syncFromStore();

private:
    // Guarded: the dialog deletes itself when it closes.
    QPointer<LayeredPatientListDialog> m_dialog;
    QPointer<PatientStore> m_store;
    QPointer<PatientCoordinator> m_coordinator;
};
