#include "database/entities/FavoriteEntity.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerFavoriteEntityMetaType()
{
    qRegisterMetaType<FavoriteEntity>("FavoriteEntity");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerFavoriteEntityMetaType)

FavoriteEntity::FavoriteEntity(QObject* parent)
    : QuorDBEntity(parent)
{
}

FavoriteEntity::~FavoriteEntity() = default;

void FavoriteEntity::setExamId(const QString& examId)
{
    m_examId = examId;
}

void FavoriteEntity::setTitle(const QString& title)
{
    m_title = title;
}

void FavoriteEntity::setDescription(const QString& description)
{
    m_description = description;
}

void FavoriteEntity::setCreateById(qint64 createById)
{
    m_createById = createById;
}
