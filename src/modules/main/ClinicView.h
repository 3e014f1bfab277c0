#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class PatientEntity;
class QLabel;

// The clinic workspace page of the main window, in its least form: it takes
// the requests of the main module, shows the user which patient (name and
// ID) or exam it was asked for, and guards a leave while it holds unsaved
// work. The capture and exam pages come with the workspace itself.
class ClinicView : public QWidget
{
    Q_OBJECT
public:
    explicit ClinicView(QWidget* parent = nullptr);

    void openPatient(const PatientEntity& patient, const QString& localExamId, qint64 remoteExamId);
    void openExam(const QString& localExamId, qint64 remoteExamId, const QString& localPatientId,
                  qint64 remotePatientId);
    void startQuickCapture();

    void activateWorkspace();
    void deactivateWorkspace();
    bool isWorkspaceActive() const { return m_active; }

    // Unsaved work makes a leave ask first; the continuation runs only when
    // the user agrees.
    bool hasUnsavedWork() const { return m_unsavedWork; }
    void setUnsavedWork(bool unsaved) { m_unsavedWork = unsaved; }
    void requestLeave(std::function<void()> continuation);
    void confirmLeave(std::function<void()> continuation);

    // What the view was asked to do, oldest first.
    const QStringList& requests() const { return m_requests; }

private:
    // Records the request and shows its text for the user.
    void note(const QString& request, const QString& shown);

    QLabel* m_label = nullptr;
    QStringList m_requests;
    bool m_active = false;
    bool m_unsavedWork = false;
};
