/*
 * Holds one row of the "templates" table as a QObject: the class info names the table and its key,
 * and the properties pair a getter with a setter. The setters store the value as given and emit no
 * signal, so an object does not announce its changes.
 */
#pragma once

#include "database/entities/QuorDBEntity.h"

#include <QMetaType>
#include <QString>

// One diagnosis template.
class TemplateEntity : public quordb::QuorDBEntity
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "templates")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "id")
    Q_PROPERTY(QString type READ type WRITE setType)
    Q_PROPERTY(QString code READ code WRITE setCode)
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(qint64 createdBy READ createdBy WRITE setCreatedBy)

public:
    explicit TemplateEntity(QObject* parent = nullptr);
    TemplateEntity(const TemplateEntity& other) = default;
    TemplateEntity& operator=(const TemplateEntity& other) = default;
    ~TemplateEntity() override;

    QString type() const { return m_type; }
    void setType(const QString& type);
    QString code() const { return m_code; }
    void setCode(const QString& code);
    QString description() const { return m_description; }
    void setDescription(const QString& description);
    qint64 createdBy() const { return m_createdBy; }
    void setCreatedBy(qint64 createdBy);

private:
    // Empty, not null, texts: a null text is stored as SQL NULL.
    QString m_type = QStringLiteral("");
    QString m_code = QStringLiteral("");
    QString m_description = QStringLiteral("");
    // Stays 0 until a creator is set, so an unset creator reads as a number, not as a missing
    // value.
    qint64 m_createdBy = 0;
};

Q_DECLARE_METATYPE(TemplateEntity)
