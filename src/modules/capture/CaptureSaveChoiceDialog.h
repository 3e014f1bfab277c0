#pragma once

#include "app/CommonWidget.h"

#include <QDialog>
#include <QSize>

class QButtonGroup;

// Asks what becomes of a capture made without a patient: save it as a new
// patient, save it to an existing patient, or discard it. It only reports
// the choice as a signal (emitted before the dialog closes); the caller does
// the work.
class CaptureSaveChoiceDialog : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    enum Choice { SaveToNewPatient = 0, PickFromPatients = 1, Discard = 2 };

    explicit CaptureSaveChoiceDialog(QWidget* parent = nullptr);
    ~CaptureSaveChoiceDialog() override;

    // 400 × 188, each side capped at 92 % of the available screen size.
    static QSize dialogSizeFor(const QSize& availableScreenSize);
    // The primary screen's available size as the dialog reads it: once per
    // process (1920 × 1080 without a primary screen), unless a size was set
    // here; an invalid size returns to the screen's.
    static QSize availableScreenSize();
    static void setAvailableScreenSizeOverride(const QSize& size);

signals:
    void saveAsNewPatientRequested();
    void saveToExistingPatientRequested();
    void discardRequested();

private:
    void buildUi();
    void onOk();

    struct Ui;
    Ui* m_ui = nullptr;
    QButtonGroup* m_choiceGroup = nullptr;
};
