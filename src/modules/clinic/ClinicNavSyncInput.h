#pragma once

#include <QString>

// The clinic view's part of the navigation state: the header's patient, the
// refresh flag and the compare controller's state.
struct ClinicNavSyncInput
{
    QString patientId;
    bool hasTbutProgression = false;
    bool readOnly = false;
    bool compareActive = false;
    bool compareItemIsImage = false;
    bool compareItemIsVideo = false;
    int compareLayout = 0;  // ExamCompareLayoutMode
    bool refreshing = false;
};
