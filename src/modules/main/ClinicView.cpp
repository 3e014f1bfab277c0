/*
 * Turns requests to open a patient, open an exam or start a quick capture into one log entry and
 * one text on a single centred label. All three go through note(), so the log and the label stay
 * in step. Leaving is a separate path: requestLeave() runs the continuation at once when nothing
 * is unsaved, and otherwise hands it to confirmLeave(), which asks first.
 */
#include "modules/main/ClinicView.h"

#include "app/CommonMessageBox.h"
#include "database/entities/PatientEntity.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ClinicView::ClinicView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ClinicView"));
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("labelWorkspace"));
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
}

void ClinicView::note(const QString& request, const QString& shown)
{
    m_requests << request;
    m_label->setText(shown);
}

void ClinicView::openPatient(const PatientEntity& patient, const QString& localExamId, qint64 remoteExamId)
{
    // The user sees whom the workspace is for, never the record keys.
    const QString name = (patient.firstName().trimmed() + QLatin1Char(' ') + patient.lastName().trimmed()).trimmed();
    // With one part of the name empty, the outer trim has already removed the joining space: "Ann
    // " becomes "Ann".
    note(QStringLiteral("patient %1 %2 %3").arg(patient.id(), localExamId).arg(remoteExamId),
         tr("%1\nID: %2").arg(name, patient.externalId().trimmed()));
}

void ClinicView::openExam(const QString& localExamId, qint64 remoteExamId, const QString& localPatientId,
                          qint64 remotePatientId)
{
    note(QStringLiteral("exam %1 %2 %3 %4").arg(localExamId).arg(remoteExamId).arg(localPatientId).arg(remotePatientId),
         tr("Exam"));
}

void ClinicView::startQuickCapture()
{
    note(QStringLiteral("quickCapture"), tr("Quick capture"));
}

void ClinicView::activateWorkspace()
{
    m_active = true;
}

void ClinicView::deactivateWorkspace()
{
    m_active = false;
}

void ClinicView::requestLeave(std::function<void()> continuation)
{
    if (m_unsavedWork) {
        confirmLeave(std::move(continuation));
        return;
    }
    if (continuation)
        continuation();
}

void ClinicView::confirmLeave(std::function<void()> continuation)
{
    // The view goes with its main window, which a take-over deletes while
    // the question is open: there is then nothing left to leave.
    const QPointer<ClinicView> self(this);
    // The box has no parent, so deleting the view does not delete the box in the middle of the
    // question.
    const int answer = CommonMessageBox::question(nullptr, tr("Unsaved changes"),
                                                  tr("There is unsaved work. Leave anyway?"), tr("Leave"),
                                                  tr("Cancel"), 12);
    // The continuation is a by-value parameter of this call, so it is still valid even when the
    // view is gone.
    if (self && answer == CommonMessageBox::AcceptButton && continuation)
        continuation();
}
