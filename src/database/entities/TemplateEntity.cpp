#include "database/entities/TemplateEntity.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerTemplateEntityMetaType()
{
    qRegisterMetaType<TemplateEntity>("TemplateEntity");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerTemplateEntityMetaType)

TemplateEntity::TemplateEntity(QObject* parent)
    : QuorDBEntity(parent)
{
}

TemplateEntity::~TemplateEntity() = default;

void TemplateEntity::setType(const QString& type)
{
    m_type = type;
}

void TemplateEntity::setCode(const QString& code)
{
    m_code = code;
}

void TemplateEntity::setDescription(const QString& description)
{
    m_description = description;
}

void TemplateEntity::setCreatedBy(qint64 createdBy)
{
    m_createdBy = createdBy;
}
