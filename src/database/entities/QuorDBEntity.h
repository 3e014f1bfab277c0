#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace quordb {

// Column name and JSON key of an entity property: an "_" before every
// upper-case letter except a leading one, everything lower case, digits and
// "_" unchanged (createdAt -> created_at, address2 -> address2, URL -> u_r_l).
QString propertyNameToColumn(const QString& propertyName);

// Base of every record kept in the local cache. The Qt properties of a
// subclass are the columns of its table row; the conversions below walk them
// through the meta-object in declaration order, so the order of the
// Q_PROPERTY lines matters. Entities are values: copy them freely, they carry
// no parent and no locking (use them on one thread at a time).
class QuorDBEntity : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "id")
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString createdAt READ createdAt WRITE setCreatedAt NOTIFY createdAtChanged)
    Q_PROPERTY(QString updatedAt READ updatedAt WRITE setUpdatedAt NOTIFY updatedAtChanged)
    Q_PROPERTY(bool isDeleted READ isDeleted WRITE setIsDeleted NOTIFY isDeletedChanged)

public:
    explicit QuorDBEntity(QObject* parent = nullptr);
    // Copies build a fresh QObject without parent; assignment keeps the
    // target's QObject identity. Neither emits change signals.
    QuorDBEntity(const QuorDBEntity& other);
    QuorDBEntity(QuorDBEntity&& other) noexcept;
    QuorDBEntity& operator=(const QuorDBEntity& other);
    ~QuorDBEntity() override;

    QString id() const { return m_id; }
    void setId(const QString& id);
    QString createdAt() const { return m_createdAt; }
    void setCreatedAt(const QString& createdAt);
    QString updatedAt() const { return m_updatedAt; }
    void setUpdatedAt(const QString& updatedAt);
    bool isDeleted() const { return m_isDeleted; }
    void setIsDeleted(bool isDeleted);

    // Calls touch() only when the auto-touch switch is on; the touching
    // setters of subclasses call it after a change.
    virtual void touchIfEnabled();
    // Moves updatedAt to the current time text.
    virtual void touch();
    virtual void markDeleted();
    virtual void restore();
    virtual bool isValid() const;
    virtual QStringList validationErrors() const;
    virtual QJsonObject toJson() const;
    virtual QVariantMap toVariantMap() const;
    virtual void fromJson(const QJsonObject& json);
    virtual void fromVariantMap(const QVariantMap& map);
    // Same identity: only the ids are compared (two unsaved entities are equal).
    virtual bool equals(const QuorDBEntity& other) const;

signals:
    void idChanged();
    void createdAtChanged();
    void updatedAtChanged();
    void isDeletedChanged();

protected:
    // For entity kinds whose every change must move updatedAt.
    void enableAutoTouch() { m_autoTouchEnabled = true; }

private:
    template <typename Sink>
    void walkReadable(Sink&& sink, const char* exceptionText, const char* unknownText) const;

    // Empty, not null, until a DAO first saves the entity: a null text would
    // be stored as SQL NULL.
    QString m_id = QStringLiteral("");
    QString m_createdAt;
    QString m_updatedAt;
    bool m_isDeleted = false;
    bool m_autoTouchEnabled = false;
};

} // namespace quordb
