/*
 * Keeps the header widgets in step with one stored patient. setPatient replaces that patient,
 * rewrites the labels and buttons and then picks the header page, while attach wires the clicks
 * and the session's patient updates once. TBUT availability is loaded separately through
 * refreshTbutAvailability, whose answer arrives in a callback and is matched by patient id.
 * Changes of that flag are announced with workspaceSyncRequested.
 */
#include "modules/clinic/ClinicPatientHeaderController.h"

#include "app/utils/Clock.h"

#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/ports/PatientHostPort.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicEditableLabel.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/exam/ExamPermissions.h"

#include <QAbstractButton>
#include <QDate>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QStackedWidget>

namespace {

// Looked up at each click instead of being stored, and null when there is no module root, so
// callers test the result.
PatientHostPort* patientPort()
{
    ModuleRoot* root = ModuleRoot::instance();
    return root ? root->patientHostPort() : nullptr;
}

// Counts completed years: for a birth date of 2000-06-15 the result is 23 on 2024-06-14 and 24 a
// day later. A date that does not parse gives an empty text.
QString ageText(const QString& birthDate)
{
    const QDate birth = QDate::fromString(birthDate, QStringLiteral("yyyy-MM-dd"));
    if (!birth.isValid())
        return QString();
    const QDate today = utils::Clock::today();
    int years = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return QString::number(years);
}

// Raises only the first letter, so a stored "female" matches the "Female" test in fillHeader.
QString capitalised(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

}  // namespace

// Connects nothing; the buttons respond only after attach. The store and the coordinator are held
// in QPointers that turn null when they are deleted, but the widget pointers are raw and must stay
// valid while the controller uses them.
ClinicPatientHeaderController::ClinicPatientHeaderController(const ClinicPatientHeaderWidgets& widgets,
                                                             CaptureStore* captureStore,
                                                             ExamCoordinator* examCoordinator, QObject* parent)
    : QObject(parent)
    , m_widgets(widgets)
    , m_captureStore(captureStore)
    , m_examCoordinator(examCoordinator)
{
}

void ClinicPatientHeaderController::attach()
{
    // attach may run repeatedly. A second set of connections would call toggleShare twice for one
    // click, so only the page choice below is repeated.
    if (!m_attached) {
        m_attached = true;
        if (m_widgets.btnEditPatient) {
            connect(m_widgets.btnEditPatient, &QAbstractButton::clicked, this, [this] {
                // The id is read at the time of the click, so the connection follows later patient
                // changes without being renewed.
                if (m_patientId.isEmpty())
                    return;
                if (PatientHostPort* port = patientPort())
                    port->editPatient(m_patientId);
            });
        }
        if (m_widgets.btnShared) {
            connect(m_widgets.btnShared, &QAbstractButton::clicked, this, [this] {
                if (m_patientId.isEmpty())
                    return;
                if (PatientHostPort* port = patientPort())
                    port->toggleShare(m_patientId);
            });
        }
        connect(&GlobalConfig::instance(), &GlobalConfig::currentPatientInfoChanged, this,
                [this](const PatientEntity& patient) {
                    // Accepts only new data for the patient already shown; switching to another
                    // one goes through setPatient. The empty test keeps an entity without an id
                    // from matching a header that has no patient.
                    if (!patient.id().isEmpty() && patient.id() == m_patientId)
                        setPatient(patient);
                });
    }
    updateHeaderPage();
}

void ClinicPatientHeaderController::setPatient(const PatientEntity& patient)
{
    // Whether TBUT data exists is the shown patient's own: another patient
    // starts without it until refreshTbutAvailability answers for them.
    if (patient.id() != m_patientId && m_hasTbutProgression) {
        // Cleared before the signal, so a listener that reads hasTbutProgression at once gets
        // false. A re-read of the same patient keeps the flag.
        m_hasTbutProgression = false;
        emit workspaceSyncRequested();
    }
    m_patient = patient;
    // The id copy must always change together with m_patient, since the click handlers and the
    // TBUT callback rely on it alone.
    m_patientId = patient.id();
    fillHeader();
    updateHeaderPage();
}

void ClinicPatientHeaderController::retranslate()
{
    if (m_attached)
        fillHeader();
}

void ClinicPatientHeaderController::fillHeader()
{
    const bool hasId = !m_patientId.isEmpty();
    const bool modifiable = canModifyPatient(m_patient);
    if (m_widgets.labelName) {
        m_widgets.labelName->setEditable(false);
        // Trimming removes the blank left when one of the names is empty: "Ana" and "" give "Ana".
        m_widgets.labelName->setText(
            QStringLiteral("%1 %2").arg(m_patient.firstName(), m_patient.lastName()).trimmed());
    }
    if (m_widgets.labelAge)
        m_widgets.labelAge->setText(ageText(m_patient.birthDate()));
    if (m_widgets.labelGender) {
        const QString gender = capitalised(m_patient.gender());
        // Compares the stored English word and translates only what is displayed, so the match
        // works in any interface language.
        if (gender == QLatin1String("Female"))
            m_widgets.labelGender->setText(tr("Female"));
        else if (gender == QLatin1String("Male"))
            m_widgets.labelGender->setText(tr("Male"));
        else
            m_widgets.labelGender->setText(tr("Not Specified"));
    }
    if (m_widgets.labelId)
        m_widgets.labelId->setText(m_patient.externalId());
    if (m_widgets.nameWidget)
        m_widgets.nameWidget->show();
    if (m_widgets.btnEditPatient) {
        m_widgets.btnEditPatient->show();
        m_widgets.btnEditPatient->setEnabled(modifiable);
    }
    if (m_widgets.btnEducation) {
        // Hidden without a patient, whereas the edit button stays visible and is only disabled
        // when the patient may not be modified.
        m_widgets.btnEducation->setVisible(hasId);
        m_widgets.btnEducation->setEnabled(hasId);
    }
    updateShareButton();
}

void ClinicPatientHeaderController::updateShareButton()
{
    QAbstractButton* button = m_widgets.btnShared;
    if (!button)
        return;
    const bool hasId = !m_patientId.isEmpty();
    button->setVisible(hasId);
    if (!hasId)
        return;
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    button->setIconSize(QSize(24, 24));
    // Ownership picks the icon only; whether the button is enabled depends on canModifyPatient at
    // the end.
    const bool ownPatient = m_patient.createdById() == qint64(GlobalConfig::instance().currentUserAccount().uid);
    if (m_patient.isShared() && !ownPatient) {
        // Shared with this user: the button is disabled, and the icon keeps
        // its colours instead of the greyed disabled rendering.
        const QPixmap pixmap = QIcon(QStringLiteral(":/images/icon_share_from.png")).pixmap(QSize(24, 24));
        QIcon icon;
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            icon.addPixmap(pixmap, mode, QIcon::Off);
        button->setIcon(icon);
    } else {
        button->setIcon(QIcon(m_patient.isShared() ? QStringLiteral(":/images/icon_share_to_checked.png")
                                                   : QStringLiteral(":/images/icon_share_to.png")));
    }
    button->setEnabled(canModifyPatient(m_patient));
}

void ClinicPatientHeaderController::updateHeaderPage()
{
    QStackedWidget* stack = m_widgets.patientInfoStack;
    if (!stack || !m_widgets.unassignedPatientPage || !m_widgets.assignedPatientPage)
        return;
    // All conditions must hold: a quick capture, an open session and no patient. Once a patient is
    // set, setPatient comes back here and the patient page returns.
    const bool quickCapture = m_captureStore && m_captureStore->launchKind() == CaptureLaunchKind::QuickCapture
        && !m_captureStore->sessionId().isEmpty() && m_patientId.isEmpty();
    stack->setCurrentWidget(quickCapture ? m_widgets.unassignedPatientPage : m_widgets.assignedPatientPage);
}

void ClinicPatientHeaderController::refreshTbutAvailability()
{
    // Reset and announced first, so the workspace shows no TBUT report while loading, nor when
    // there is no patient or coordinator to ask.
    m_hasTbutProgression = false;
    emit workspaceSyncRequested();
    if (m_patientId.isEmpty() || !m_examCoordinator)
        return;
    // Copied for the callback, because m_patientId may have changed by the time the answer comes.
    const QString patientId = m_patientId;
    QPointer<ClinicPatientHeaderController> self(this);
    m_examCoordinator->loadTbutReportData(
        m_patient, [self, patientId](bool ok, const TbutReportViewData& data, const QString&) {
            // The header may have gone or moved to another patient meanwhile.
            if (!self || self->m_patientId != patientId)
                return;
            // Entries in either list are enough; a failed load counts as no data.
            self->m_hasTbutProgression = ok && (!data.osItems.isEmpty() || !data.odItems.isEmpty());
            emit self->workspaceSyncRequested();
        });
}
