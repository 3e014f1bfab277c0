/*
 * Carries out patient operations by running them through the use cases and bringing the store in
 * line with the result. List loads are numbered, and an answer to any but the newest is dropped. A
 * write is checked first, then sent; on success the store is updated or reloaded, a user log line
 * written and a signal emitted, while failures are reported through patientOperationFailed.
 * Answers may arrive later, so the callbacks hold a QPointer to the coordinator and stop when it
 * is gone.
 */
#include "modules/patient/PatientCoordinator.h"

#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "modules/patient/PatientStore.h"
#include "modules/patient/PatientUseCases.h"
#include "modules/patient/PatientValidator.h"

namespace {

// One line of the user operation log per user action (once the log is set
// up at program start).
void writeUserLog(const QString& operation, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(operation, failed, QString());
}

// The text needs a %1 for the id: with "42", kDeleted gives "Deleted patient [Patient ID: 42]".
QString withPatientId(const char* text, const QString& id)
{
    return QString::fromLatin1(text).arg(id, 0, QLatin1Char(' '));
}

const char* const kDeleted = "Deleted patient [Patient ID: %1]";
const char* const kDeleteFailed = "Failed to delete patient [Patient ID: %1]";

// The external id as it is checked, looked up and stored: without the
// blanks around it.
PatientEntity withTrimmedExternalId(const PatientEntity& patient)
{
    PatientEntity copy = patient;
    const QString trimmed = patient.externalId().trimmed();
    if (trimmed != patient.externalId())
        copy.setExternalId(trimmed);
    return copy;
}

}  // namespace

// A patient without an id is refused even for an administrator. Otherwise an administrator may
// change it, and so may the user whose uid matches its creator.
bool isPatientModifiable(const PatientEntity& patient)
{
    if (patient.id().isEmpty())
        return false;
    const UserAccount& user = GlobalConfig::instance().currentUserAccount();
    return user.isAdmin || patient.createdById() == qint64(user.uid);
}

// Any of the three collaborators may be null; the public operations test for the ones they need
// before starting.
PatientCoordinator::PatientCoordinator(PatientStore* store, PatientUseCases* useCases, PatientValidator* validator,
                                       QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
    , m_validator(validator)
{
    if (m_useCases) {
        QPointer<PatientCoordinator> self(this);
        // Changes reported by the use cases reload the page on show. If the coordinator is already
        // gone, the completion is still answered, with true, so that whoever reported the change
        // is not left waiting.
        m_useCases->subscribeChanges(this, [self](PatientUseCases::Completion completion) {
            if (self)
                self->refreshCurrentPage(completion);
            else if (completion)
                completion(true);
        });
    }
}

// Used for a missing collaborator as well as for a patient the user may not change, so both cases
// read the same to the user.
QString PatientCoordinator::unavailableText()
{
    return tr("Patient operation is unavailable");
}

// Negative pages become 0 and a page size below 1 becomes 10. Both the refreshing and the ordinary
// load share one answer handler.
void PatientCoordinator::loadPatients(int page, int pageSize, const QString& keyword, bool refresh)
{
    if (!m_store || !m_useCases)
        return;
    page = qMax(page, 0);
    if (pageSize < 1)
        pageSize = 10;
    // Each load takes a new number. If load 5 is still running when load 6 starts, the answer to 5
    // finds 6 here and changes nothing, so a slow old search cannot overwrite a newer one.
    const quint64 generation = ++m_requestGeneration;
    // Set when the first load is requested, not when it succeeds; from then on the store holds a
    // query that refreshCurrentPage can repeat.
    m_hasLoaded = true;
    m_loadInFlight = true;
    // The query is stored before the answer arrives, because later reloads take page, size and
    // keyword from the store.
    m_store->setQuery(page, pageSize, keyword);
    m_store->setListState({true, QString()});

    QPointer<PatientCoordinator> self(this);
    const auto answer = [self, generation](const UseCaseResult<PatientListResult>& result) {
        if (!self || !self->m_store || generation != self->m_requestGeneration)
            return;  // an older load: the newest one decides
        self->m_loadInFlight = false;
        if (result.success) {
            // The rows go in before the loading state ends, so whoever reacts to that end finds
            // the new page.
            self->m_store->setPatients(result.value.patients, result.value.totalCount);
            self->m_store->setListState({false, QString()});
        } else {
            // The previous rows stay in the store; only the error text is added.
            self->m_store->setListState({false, result.errorMessage});
        }
    };
    if (refresh)
        m_useCases->refreshPatientPage(page, pageSize, keyword, answer);
    else
        m_useCases->loadPatientPage(page, pageSize, keyword, answer);
}

// Reloads the page quietly: no loading state, no new generation, and no error shown. The
// completion gets true if the page was replaced or there was nothing to refresh, and false
// otherwise.
void PatientCoordinator::refreshCurrentPage(const std::function<void(bool)>& completion)
{
    const auto complete = [completion](bool ok) {
        if (completion)
            completion(ok);
    };
    if (!m_store || !m_useCases || !m_hasLoaded) {
        complete(true);
        return;
    }
    // A running load will fill the store itself, so no second request is sent.
    if (m_loadInFlight) {
        complete(false);
        return;
    }
    QPointer<PatientCoordinator> self(this);
    const quint64 generation = m_requestGeneration;
    m_useCases->loadPatientPage(m_store->page(), m_store->pageSize(), m_store->keyword(),
                                [self, generation, complete](const UseCaseResult<PatientListResult>& result) {
                                    // The generation was only read, not raised, so a load started
                                    // in the meantime takes precedence and this answer is
                                    // discarded.
                                    if (!self || !self->m_store || generation != self->m_requestGeneration
                                        || !result.success) {
                                        complete(false);
                                        return;
                                    }
                                    self->m_store->setPatients(result.value.patients, result.value.totalCount);
                                    complete(true);
                                });
}

// Validation comes first and applies with `force` too; `force` only skips the question about
// possible duplicates.
void PatientCoordinator::createPatient(const PatientEntity& input, bool force)
{
    if (!m_store || !m_useCases || !m_validator) {
        writeUserLog(QStringLiteral("Failed to create patient"), true);
        emit patientOperationFailed(unavailableText());
        return;
    }
    const PatientEntity patient = withTrimmedExternalId(input);
    // Looked up with the trimmed id, so " A17 " is checked against a stored "A17".
    const PatientEntity existing = m_useCases->findByExternalId(patient.externalId());
    const ValidationResult checked = m_validator->validateForCreate(patient, existing);
    if (!checked.ok) {
        writeUserLog(QStringLiteral("Failed to create patient"), true);
        emit patientOperationFailed(checked.message);
        return;
    }
    if (!force) {
        // Names are trimmed for the comparison only; the patient itself keeps them as entered.
        const QList<PatientEntity> duplicates = m_useCases->findDuplicates(
            patient.firstName().trimmed(), patient.lastName().trimmed(), patient.birthDate());
        if (!duplicates.isEmpty()) {
            // Nothing is saved or logged yet. The signal carries the prepared patient, which can
            // be passed in again with `force` set to create it anyway.
            emit duplicatePatientsDetected(duplicates, patient);
            return;
        }
    }
    QPointer<PatientCoordinator> self(this);
    m_useCases->createPatient(patient, [self](const UseCaseResult<PatientEntity>& result) {
        if (!self)
            return;
        if (!result.success) {
            writeUserLog(QStringLiteral("Failed to create patient"), true);
            emit self->patientOperationFailed(result.errorMessage);
            return;
        }
        if (self->m_store) {
            // The new patient goes to the top without a reload, and the total is raised to match,
            // for example from 41 to 42.
            QList<PatientEntity> rows = self->m_store->patients();
            rows.prepend(result.value);
            self->m_store->setPatients(rows, self->m_store->totalCount() + 1);
        }
        writeUserLog(QStringLiteral("Created patient"), false);
        emit self->patientCreated(result.value);
    });
}

void PatientCoordinator::updatePatient(const PatientEntity& input)
{
    submitUpdate(input, false);
}

void PatientCoordinator::updatePatientForPush(const PatientEntity& input)
{
    submitUpdate(input, true);
}

// Shared by both public update methods; `forPush` changes only which use case does the writing.
void PatientCoordinator::submitUpdate(const PatientEntity& input, bool forPush)
{
    const QString failure = QStringLiteral("Failed to update patient information");
    const PatientEntity patient = withTrimmedExternalId(input);
    // The permission test also refuses a patient without an id, so an update cannot stand in for a
    // create.
    if (!m_store || !m_useCases || !m_validator || !isPatientModifiable(patient)) {
        writeUserLog(failure, true);
        emit patientOperationFailed(unavailableText());
        return;
    }
    const PatientEntity existing = m_useCases->findByExternalId(patient.externalId());
    const ValidationResult checked = m_validator->validateForUpdate(patient, existing);
    if (!checked.ok) {
        writeUserLog(failure, true);
        emit patientOperationFailed(checked.message);
        return;
    }
    QPointer<PatientCoordinator> self(this);
    auto done = [self, failure](const UseCaseResult<PatientEntity>& result) {
        if (!self)
            return;
        if (!result.success) {
            writeUserLog(failure, true);
            emit self->patientOperationFailed(result.errorMessage);
            return;
        }
        // Returns to the first page, keeping the page size and the search text.
        if (self->m_store)
            self->loadPatients(0, self->m_store->pageSize(), self->m_store->keyword(), false);
        writeUserLog(QStringLiteral("Updated patient information"), false);
        emit self->patientUpdated(result.value);
    };
    if (forPush)
        m_useCases->updatePatientForPush(patient, std::move(done));
    else
        m_useCases->updatePatient(patient, std::move(done));
}

// Hands the patient to `then`, at once if it is on the current page, otherwise after a read.
// Callers must have checked m_useCases, which is used here without a test. Once the coordinator is
// gone, `then` is not called after a read.
void PatientCoordinator::withPatient(const QString& id, PatientReader then)
{
    const PatientEntity listed = m_store ? m_store->findPatient(id) : PatientEntity();
    if (!listed.id().isEmpty()) {
        then(UseCaseResult<PatientEntity>::ok(listed));
        return;
    }
    // Not on the current page: the permission is still the patient's own.
    QPointer<PatientCoordinator> self(this);
    m_useCases->getPatient(id, [self, then](const UseCaseResult<PatientEntity>& result) {
        if (!self)
            return;
        // A read that succeeds but finds no patient is turned into a failure with empty text; the
        // callers replace that with unavailableText.
        if (result.success && result.value.id().isEmpty())
            then(UseCaseResult<PatientEntity>::fail(QString()));
        else
            then(result);
    });
}

// Reads the patient first, because the permission depends on who created it, and deletes only
// after that check.
void PatientCoordinator::deletePatient(const QString& id)
{
    if (!m_store || !m_useCases) {
        writeUserLog(withPatientId(kDeleteFailed, id), true);
        emit patientOperationFailed(unavailableText());
        return;
    }
    QPointer<PatientCoordinator> self(this);
    // withPatient calls back only while the coordinator exists, so `self` is used here without a
    // test.
    withPatient(id, [self, id](const UseCaseResult<PatientEntity>& read) {
        if (!read.success) {
            writeUserLog(withPatientId(kDeleteFailed, id), true);
            emit self->patientOperationFailed(read.errorMessage.isEmpty() ? unavailableText() : read.errorMessage);
            return;
        }
        // Tested again because time may have passed during the read.
        if (!self->m_useCases || !isPatientModifiable(read.value)) {
            writeUserLog(withPatientId(kDeleteFailed, id), true);
            emit self->patientOperationFailed(unavailableText());
            return;
        }
        self->m_useCases->deletePatient(id, [self, id](const UseCaseVoidResult& result) {
            // The delete is a second wait, so `self` has to be tested anew.
            if (!self)
                return;
            if (!result.success) {
                writeUserLog(withPatientId(kDeleteFailed, id), true);
                emit self->patientOperationFailed(result.errorMessage);
                return;
            }
            if (PatientStore* store = self->m_store) {
                // Removing the row first shows whether the page is now empty. If the only row of
                // page 2 was deleted, page 1 is loaded; page 0 stays 0.
                store->removePatient(id);
                int page = store->page();
                if (store->patients().isEmpty())
                    page = page > 0 ? page - 1 : 0;
                self->loadPatients(page, store->pageSize(), store->keyword(), false);
            }
            writeUserLog(withPatientId(kDeleted, id), false);
            emit self->patientDeleted(id);
        });
    });
}

void PatientCoordinator::toggleShare(const QString& id)
{
    if (!m_store || !m_useCases) {
        emit patientOperationFailed(unavailableText());
        return;
    }
    QPointer<PatientCoordinator> self(this);
    withPatient(id, [self, id](const UseCaseResult<PatientEntity>& read) {
        if (!read.success) {
            // Whether this would have started or stopped sharing is known only from the patient,
            // which could not be read.
            writeUserLog(QStringLiteral("Failed to share examination"), true);
            emit self->patientOperationFailed(read.errorMessage.isEmpty() ? unavailableText() : read.errorMessage);
            return;
        }
        if (!self->m_useCases || !isPatientModifiable(read.value)) {
            emit self->patientOperationFailed(unavailableText());
            return;
        }
        // Remembered before the toggle, since a failed result does not tell which direction was
        // tried. On success the returned patient tells it.
        const bool wasShared = read.value.isShared();
        self->m_useCases->toggleShare(id, [self, wasShared](const UseCaseResult<PatientEntity>& result) {
            if (!self)
                return;
            if (!result.success) {
                writeUserLog(wasShared ? QStringLiteral("Failed to stop sharing examination")
                                       : QStringLiteral("Failed to share examination"),
                             true);
                emit self->patientOperationFailed(result.errorMessage);
                return;
            }
            // Replaces just this row, so page and total stay as they are and no reload is needed.
            if (self->m_store)
                self->m_store->replacePatient(result.value);
            writeUserLog(result.value.isShared() ? QStringLiteral("Shared examination")
                                                 : QStringLiteral("Stopped sharing examination"),
                         false);
            emit self->patientShareToggled(result.value);
        });
    });
}

// Takes the row from the current page if it is there and reads the patient otherwise. Success
// shows only as the store's selected patient; a failed read leaves the earlier selection in place.
void PatientCoordinator::selectPatient(const QString& id)
{
    if (!m_store || !m_useCases) {
        emit patientOperationFailed(unavailableText());
        return;
    }
    const PatientEntity listed = m_store->findPatient(id);
    if (!listed.id().isEmpty()) {
        m_store->setSelectedPatient(listed);
        return;
    }
    QPointer<PatientCoordinator> self(this);
    m_useCases->getPatient(id, [self](const UseCaseResult<PatientEntity>& result) {
        if (!self)
            return;
        if (!result.success) {
            emit self->patientOperationFailed(result.errorMessage);
            return;
        }
        if (self->m_store)
            self->m_store->setSelectedPatient(result.value);
    });
}
