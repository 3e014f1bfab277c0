/*
 * Implements the shared behaviour of the cached records: identity, times, soft deletion,
 * validation and conversion to and from JSON and variant maps. The conversions ask the meta-object
 * of the actual class for its properties, turn each name into a column name and read or write the
 * value through the accessor, so a subclass gets them by declaring properties alone. Change
 * tracking runs from a subclass setter through touchIfEnabled() to touch(), which moves updatedAt.
 * Exceptions caught in validation and conversion are reported and not passed on.
 */
#include "database/entities/QuorDBEntity.h"

#include "database/entities/EntityTime.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonValue>
#include <QMetaProperty>

#include <cstring>
#include <exception>
#include <utility>

namespace quordb {

QString propertyNameToColumn(const QString& propertyName)
{
    QString column;
    // Room for four underscores without growing; a name with more still works, at the cost of
    // another allocation.
    column.reserve(propertyName.size() + 4);
    for (qsizetype i = 0; i < propertyName.size(); ++i) {
        const QChar ch = propertyName.at(i);
        if (i > 0 && ch.category() == QChar::Letter_Uppercase)
            column.append(QLatin1Char('_'));
        column.append(ch.toLower());
    }
    return column;
}

namespace {

// The inherited QObject property is not a column.
bool isObjectNameProperty(const QMetaProperty& property)
{
    // Compares the characters, since comparing the two pointers would not tell whether the names
    // are equal.
    return std::strcmp(property.name(), "objectName") == 0;
}

// Empty time texts are allowed; a non-empty one must be ISO 8601 (with or
// without milliseconds and offset).
bool isValidTimeText(const QString& text)
{
    // The empty test has to come first, because parsing an empty text gives an invalid QDateTime.
    return text.isEmpty() || QDateTime::fromString(text, Qt::ISODateWithMs).isValid();
}

} // namespace

// The clock is read once and updatedAt copies the result, so both times of a new entity are equal.
// This needs m_createdAt to stay declared before m_updatedAt, as members are initialised in
// declaration order.
QuorDBEntity::QuorDBEntity(QObject* parent)
    : QObject(parent)
    , m_createdAt(currentTimestamp())
    , m_updatedAt(m_createdAt)
{
}

// Parent, children and signal connections stay with the source; only the record's fields and the
// auto-touch switch are copied.
QuorDBEntity::QuorDBEntity(const QuorDBEntity& other)
    : QObject(nullptr)
    , m_id(other.m_id)
    , m_createdAt(other.m_createdAt)
    , m_updatedAt(other.m_updatedAt)
    , m_isDeleted(other.m_isDeleted)
    , m_autoTouchEnabled(other.m_autoTouchEnabled)
{
}

// Exchanging with "" leaves the source's texts empty but not null, the state the class keeps for
// unset texts. The source keeps its auto-touch switch.
QuorDBEntity::QuorDBEntity(QuorDBEntity&& other) noexcept
    : QObject(nullptr)
    , m_id(std::exchange(other.m_id, QStringLiteral("")))
    , m_createdAt(std::exchange(other.m_createdAt, QStringLiteral("")))
    , m_updatedAt(std::exchange(other.m_updatedAt, QStringLiteral("")))
    , m_isDeleted(std::exchange(other.m_isDeleted, false))
    , m_autoTouchEnabled(other.m_autoTouchEnabled)
{
}

QuorDBEntity& QuorDBEntity::operator=(const QuorDBEntity& other)
{
    if (this != &other) {
        m_id = other.m_id;
        m_createdAt = other.m_createdAt;
        m_updatedAt = other.m_updatedAt;
        m_isDeleted = other.m_isDeleted;
        m_autoTouchEnabled = other.m_autoTouchEnabled;
    }
    return *this;
}

QuorDBEntity::~QuorDBEntity() = default;

void QuorDBEntity::setId(const QString& id)
{
    if (m_id == id)
        return;
    m_id = id;
    // Emitted after the store, so a slot that calls id() sees the new value. The early return
    // above stops two entities that mirror each other from signalling endlessly.
    emit idChanged();
}

void QuorDBEntity::setCreatedAt(const QString& createdAt)
{
    if (m_createdAt == createdAt)
        return;
    m_createdAt = createdAt;
    emit createdAtChanged();
}

// Stores the given time as it is; calling touch() here would replace it with the current one.
void QuorDBEntity::setUpdatedAt(const QString& updatedAt)
{
    if (m_updatedAt == updatedAt)
        return;
    m_updatedAt = updatedAt;
    emit updatedAtChanged();
}

void QuorDBEntity::setIsDeleted(bool isDeleted)
{
    if (m_isDeleted == isDeleted)
        return;
    m_isDeleted = isDeleted;
    emit isDeletedChanged();
}

void QuorDBEntity::touchIfEnabled()
{
    if (m_autoTouchEnabled)
        touch();
}

void QuorDBEntity::touch()
{
    const QString now = currentTimestamp();
    // Two touches that yield the same time text count as one, so no second signal goes out.
    if (now == m_updatedAt)
        return;
    m_updatedAt = now;
    emit updatedAtChanged();
}

// Only sets the flag. Unlike setIsDeleted(), it moves updatedAt whatever the auto-touch switch
// says, even when the entity was already marked. Slots of isDeletedChanged run before that and
// still see the old updatedAt.
void QuorDBEntity::markDeleted()
{
    if (!m_isDeleted) {
        m_isDeleted = true;
        emit isDeletedChanged();
    }
    touch();
}

// Mirror of markDeleted(): updatedAt moves even if the entity was not deleted.
void QuorDBEntity::restore()
{
    if (m_isDeleted) {
        m_isDeleted = false;
        emit isDeletedChanged();
    }
    touch();
}

// Checks just the two times; subclasses add their own rules on top. An exception counts as
// invalid.
bool QuorDBEntity::isValid() const
{
    try {
        return isValidTimeText(m_createdAt) && isValidTimeText(m_updatedAt);
    } catch (const std::exception& e) {
        qWarning().noquote() << "验证实体数据时发生异常:" << e.what();
    } catch (...) {
        qWarning().noquote() << "验证实体数据时发生未知异常";
    }
    return false;
}

QStringList QuorDBEntity::validationErrors() const
{
    QStringList errors;
    try {
        if (!isValidTimeText(m_createdAt))
            errors.append(QStringLiteral("创建时间格式无效"));
        if (!isValidTimeText(m_updatedAt))
            errors.append(QStringLiteral("更新时间格式无效"));
    } catch (const std::exception& e) {
        // Recorded as an error so that the list is not empty when the check itself failed,
        // matching the false from isValid().
        errors.append(QStringLiteral("验证过程中发生异常: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        errors.append(QStringLiteral("验证过程中发生未知异常"));
    }
    return errors;
}

// Walks the readable properties (objectName left out) in index order and
// hands each key and value on. An exception ends the walk; what was handed
// on until then stays.
template <typename Sink>
void QuorDBEntity::walkReadable(Sink&& sink, const char* exceptionText, const char* unknownText) const
{
    // metaObject() is virtual, so this base code sees the properties of the subclass.
    const QMetaObject* meta = metaObject();
    if (!meta) {
        qWarning().noquote() << "无法获取实体的元对象信息";
        return;
    }
    try {
        // Starting at 0 rather than at the class's own property offset includes the inherited id,
        // times and deleted flag.
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (isObjectNameProperty(property) || !property.isReadable())
                continue;
            sink(propertyNameToColumn(QString::fromLatin1(property.name())), property.read(this));
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << exceptionText << e.what();
    } catch (...) {
        qWarning().noquote() << unknownText;
    }
}

QJsonObject QuorDBEntity::toJson() const
{
    QJsonObject json;
    walkReadable([&json](const QString& key, const QVariant& value) { json.insert(key, QJsonValue::fromVariant(value)); },
                 "转换为JSON时发生异常:", "转换为JSON时发生未知异常");
    return json;
}

QVariantMap QuorDBEntity::toVariantMap() const
{
    QVariantMap map;
    // Values keep their QVariant type here, whereas toJson() turns them into JSON values. The map
    // sorts by key, so the order of the walk is not visible in the result.
    walkReadable([&map](const QString& key, const QVariant& value) { map.insert(key, value); },
                 "转换为Map时发生异常:", "转换为Map时发生未知异常");
    return map;
}

// Works as a partial update: a property whose key is absent keeps its value, and a key without a
// matching property is ignored. A failed write is logged and the loop goes on; after an exception
// the properties already written stay changed.
void QuorDBEntity::fromJson(const QJsonObject& json)
{
    const QMetaObject* meta = metaObject();
    if (!meta) {
        qWarning().noquote() << "无法获取实体的元对象信息";
        return;
    }
    try {
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (isObjectNameProperty(property) || !property.isWritable())
                continue;
            const auto it = json.constFind(propertyNameToColumn(QString::fromLatin1(property.name())));
            if (it == json.constEnd())
                continue;
            // Writing goes through the class's own setter, with its side effects.
            if (!property.write(this, it.value().toVariant()))
                qWarning().noquote() << "设置属性失败:" << property.name();
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "从JSON设置属性时发生异常:" << e.what();
    } catch (...) {
        qWarning().noquote() << "从JSON设置属性时发生未知异常";
    }
}

// Same walk and partial-update rules as fromJson(), but the variants go to the setters without a
// JSON conversion.
void QuorDBEntity::fromVariantMap(const QVariantMap& map)
{
    const QMetaObject* meta = metaObject();
    if (!meta) {
        qWarning().noquote() << "无法获取实体的元对象信息";
        return;
    }
    try {
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (isObjectNameProperty(property) || !property.isWritable())
                continue;
            const auto it = map.constFind(propertyNameToColumn(QString::fromLatin1(property.name())));
            if (it == map.constEnd())
                continue;
            // Returns false when, for instance, the variant cannot be converted to the property's
            // type.
            if (!property.write(this, it.value()))
                qWarning().noquote() << "设置属性失败:" << property.name();
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "从Map设置属性时发生异常:" << e.what();
    } catch (...) {
        qWarning().noquote() << "从Map设置属性时发生未知异常";
    }
}

bool QuorDBEntity::equals(const QuorDBEntity& other) const
{
    return m_id == other.m_id;
}

} // namespace quordb
