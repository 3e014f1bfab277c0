#pragma once

#include "modules/clinic/ClinicWorkspaceParts.h"

#include <QPointer>

class ClinicPresentationCoordinator;

// Lets the clinic view drive the presentation coordinator through
// ClinicPresentationControl. Each call is passed on while the coordinator
// lives; its syncEnabledChanged is passed back.
class ClinicPresentationAdapter : public ClinicPresentationControl
{
    Q_OBJECT
public:
    explicit ClinicPresentationAdapter(ClinicPresentationCoordinator* coordinator, QObject* parent = nullptr);

    void setWorkspaceActive(bool active) override;
    void handleWorkspaceDeactivated() override;
    void setViewShown(bool shown) override;
    void handleViewHidden() override;
    void handlePageChanged() override;
    void requestSync() override;
    void handleEducationPresentationChanged(quint64 requestId, bool active, const QImage& image) override;
    void setSyncEnabled(bool enabled) override;
    bool isSyncEnabled() const override;

private:
    QPointer<ClinicPresentationCoordinator> m_coordinator;
};
