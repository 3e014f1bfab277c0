#pragma once

#include "app/FeatureCoordinatorBase.h"
#include "modules/template/TemplateTypes.h"
#include "modules/template/TemplateValidator.h"

#include <QPointer>

#include <functional>

class TemplateStore;
class TemplateUseCases;

// Turns the template requests of the module host and the list binder into
// use-case calls: page loads into the store (one at a time; a result
// counts only when no newer load has started), creations and updates after
// the validator's checks, deletions, and silent refreshes when the table
// changed. Outcomes go out through the two signals.
class TemplateCoordinator : public FeatureCoordinatorBase
{
    Q_OBJECT
public:
    using Done = std::function<void(bool ok)>;

    // A null validator means the coordinator's own.
    TemplateCoordinator(TemplateStore* store, TemplateUseCases* useCases, const TemplateValidator* validator,
                        QObject* parent = nullptr);

    void loadTemplates(bool pullFirst, TemplateListQuery query);
    void reload(bool pullFirst);
    // Page 0 of 50 rows, newest first, with a pull.
    void loadDefaultPage();
    bool isBusy() const { return m_busy; }
    bool hasLoaded() const { return m_hasLoaded; }
    qint64 sequence() const { return m_sequence; }

    // True when the request reached the use cases; `done` is called once
    // in every case.
    bool createTemplate(TemplateFields fields, Done done);
    bool updateTemplate(QString id, TemplateFields fields, Done done);
    void deleteTemplate(QString id);

    static TemplateListQuery defaultQuery();

signals:
    void templateMutationCompleted();
    void templateOperationFailed(QString message);

private:
    void onTemplatesTableChanged(std::function<void(bool ok)> completion);
    bool write(bool creating, const QString& id, TemplateFields fields, Done done);

    QPointer<TemplateStore> m_store;
    QPointer<TemplateUseCases> m_useCases;
    TemplateValidator m_ownValidator;
    const TemplateValidator* m_validator = nullptr;
    qint64 m_sequence = 0;
    bool m_hasLoaded = false;
    bool m_loadInFlight = false;
    bool m_busy = false;
};
