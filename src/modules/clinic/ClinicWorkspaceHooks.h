#pragma once

#include "database/entities/ExamEntity.h"
#include "database/entities/PatientEntity.h"
#include "modules/clinic/ClinicNavSyncInput.h"
#include "modules/clinic/ClinicRouteGuard.h"

#include <QString>

#include <functional>

// The callbacks through which the workspace's objects reach back into the
// clinic view. Each may be empty; an empty one is skipped.
struct ClinicWorkspaceHooks
{
    using Continuation = std::function<void()>;

    std::function<void()> requestWorkspaceSync;
    std::function<void(ClinicPage)> switchToPage;
    std::function<void()> activateWorkspace;
    // True when the view took over leaving the reviewed capture (after the
    // unsaved gland-analysis question where one is open).
    std::function<bool()> interceptCaptureExit;
    std::function<bool(ClinicNavigationRequest, Continuation)> requestNavigation;
    std::function<void()> clearPendingNavigation;
    std::function<void()> closePopups;
    std::function<ClinicNavSyncInput()> navSyncInput;
    std::function<void()> startQuickCapture;
    std::function<void()> handlePreviewOpenFailed;
    std::function<void()> openNimbrelCapture;
    std::function<void(const QString& deviceKind)> createExamForDevice;
    std::function<void(const ExamEntity&)> openCreatedExam;
    std::function<void(const PatientEntity&)> setHeaderPatient;
    std::function<void()> reapplyHeaderPatient;
    std::function<PatientEntity()> currentPatient;
    std::function<QString()> currentPatientId;
    std::function<void()> returnHomeAfterQuickCapture;
    std::function<void()> askQuickCaptureSaveChoice;
    std::function<void()> runPendingNavigation;
    std::function<void(const QString& title)> setPendingFavoriteTitle;
    std::function<void(const QString& description)> commitPendingFavorite;
    std::function<bool()> isNimbrelExamPending;
    std::function<void(bool)> setNimbrelExamPending;
    std::function<void()> resetAfterLaunchContextChange;
};
