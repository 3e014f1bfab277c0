/*
 * Describes a patient row whose columns are the four inherited ones followed by the properties
 * declared here, for example externalId as external_id and createdById as created_by_id. The
 * base's fromJson and fromVariantMap write through these WRITE accessors, so they run the same
 * setters as a direct call. None of the properties added here has a NOTIFY signal; a listener can
 * notice a change only through the inherited updatedAtChanged, which fires only when updatedAt
 * itself moves.
 */
#pragma once

#include "database/entities/QuorDBEntity.h"

#include <QMetaType>
#include <QString>

// One patient. Every setter but setLastActivityAt moves updatedAt when the
// value changes and auto-touch is on.
class PatientEntity : public quordb::QuorDBEntity
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "patients")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "id")
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName)
    Q_PROPERTY(QString gender READ gender WRITE setGender)
    Q_PROPERTY(QString birthDate READ birthDate WRITE setBirthDate)
    Q_PROPERTY(QString externalId READ externalId WRITE setExternalId)
    Q_PROPERTY(QString createdBy READ createdBy WRITE setCreatedBy)
    Q_PROPERTY(qint64 createdById READ createdById WRITE setCreatedById)
    Q_PROPERTY(QString notes READ notes WRITE setNotes)
    Q_PROPERTY(bool isShared READ isShared WRITE setIsShared)
    Q_PROPERTY(QString lastActivityAt READ lastActivityAt WRITE setLastActivityAt)

public:
    explicit PatientEntity(QObject* parent = nullptr);
    PatientEntity(const PatientEntity& other) = default;
    // Written out because it also calls touchIfEnabled() after copying. A new field must be added
    // to its list by hand, while the defaulted copy constructor picks it up by itself.
    PatientEntity& operator=(const PatientEntity& other);
    ~PatientEntity() override;

    QString firstName() const { return m_firstName; }
    void setFirstName(const QString& firstName);
    QString lastName() const { return m_lastName; }
    void setLastName(const QString& lastName);
    QString gender() const { return m_gender; }
    void setGender(const QString& gender);
    QString birthDate() const { return m_birthDate; }
    void setBirthDate(const QString& birthDate);
    QString externalId() const { return m_externalId; }
    void setExternalId(const QString& externalId);
    QString createdBy() const { return m_createdBy; }
    void setCreatedBy(const QString& createdBy);
    qint64 createdById() const { return m_createdById; }
    void setCreatedById(qint64 createdById);
    QString notes() const { return m_notes; }
    void setNotes(const QString& notes);
    bool isShared() const { return m_isShared; }
    void setIsShared(bool isShared);
    QString lastActivityAt() const { return m_lastActivityAt; }
    void setLastActivityAt(const QString& lastActivityAt);

private:
    // Empty, not null, texts: a null text is stored as SQL NULL.
    QString m_firstName = QStringLiteral("");
    QString m_lastName = QStringLiteral("");
    QString m_gender = QStringLiteral("");
    QString m_birthDate = QStringLiteral("");
    QString m_externalId = QStringLiteral("");
    QString m_createdBy = QStringLiteral("");
    qint64 m_createdById = 0;
    QString m_notes = QStringLiteral("");
    bool m_isShared = false;
    // Has no initializer because the constructor fills it with the current time text.
    QString m_lastActivityAt;
};

Q_DECLARE_METATYPE(PatientEntity)
