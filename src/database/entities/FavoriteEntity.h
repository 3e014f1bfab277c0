/*
 * Holds one row of the favorites table and describes its columns to Qt's meta-object system, so
 * they can be read and written by name. The exam is referred to by its id alone: title and
 * description are the bookmark's own texts, and setting examId neither fills nor changes them.
 */
#pragma once

#include "database/entities/QuorDBEntity.h"

#include <QMetaType>
#include <QString>

// An exam bookmarked by one user.
class FavoriteEntity : public quordb::QuorDBEntity
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "favorites")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "id")
    Q_PROPERTY(QString examId READ examId WRITE setExamId)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(qint64 createById READ createById WRITE setCreateById)

public:
    explicit FavoriteEntity(QObject* parent = nullptr);
    // Relies on QuorDBEntity being copyable; QObject alone would make this copy unavailable.
    FavoriteEntity(const FavoriteEntity& other) = default;
    FavoriteEntity& operator=(const FavoriteEntity& other) = default;
    ~FavoriteEntity() override;

    QString examId() const { return m_examId; }
    void setExamId(const QString& examId);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString description() const { return m_description; }
    void setDescription(const QString& description);
    // 0 until set; the setter accepts any number.
    qint64 createById() const { return m_createById; }
    void setCreateById(qint64 createById);

private:
    // Empty, not null, texts: a null text is stored as SQL NULL.
    QString m_examId = QStringLiteral("");
    QString m_title = QStringLiteral("");
    QString m_description = QStringLiteral("");
    qint64 m_createById = 0;
};

// Needs the complete class above it and global scope.
Q_DECLARE_METATYPE(FavoriteEntity)
