/*
 * Maps one row of the exam_items table to an object whose values Qt's meta-object system can read
 * and write by property name. What belongs to the item alone is kept here, while examId and the
 * eye, TBUT and result values go through inherited accessors. The medium and its render source are
 * each described by a URL, a file id and a local path, held as separate values that no setter
 * keeps in step. QuorDBEntity must remain the first base, as moc requires of a QObject base.
 */
#pragma once

#include "database/entities/MediaRecordFields.h"
#include "database/entities/QuorDBEntity.h"

#include <QMetaType>
#include <QString>

// One medium of an exam: image, video, audio or result image.
class ExamItemEntity : public quordb::QuorDBEntity, public quordb::MediaRecordFields
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "exam_items")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "id")
    Q_PROPERTY(QString examId READ examId WRITE setExamId)
    Q_PROPERTY(int itemType READ itemType WRITE setItemType)
    Q_PROPERTY(QString itemUrl READ itemUrl WRITE setItemUrl)
    Q_PROPERTY(qint64 remoteFileId READ remoteFileId WRITE setRemoteFileId)
    Q_PROPERTY(QString itemLocalPath READ itemLocalPath WRITE setItemLocalPath)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString eyelid READ eyelid WRITE setEyelid)
    Q_PROPERTY(QString oculus READ oculus WRITE setOculus)
    Q_PROPERTY(QString tbutCreatedAt READ tbutCreatedAt WRITE setTbutCreatedAt)
    Q_PROPERTY(qint64 tbut READ tbut WRITE setTbut)
    Q_PROPERTY(int dropoutGrade READ dropoutGrade WRITE setDropoutGrade)
    Q_PROPERTY(QString imageMode READ imageMode WRITE setImageMode)
    Q_PROPERTY(QString sourceType READ sourceType WRITE setSourceType)
    Q_PROPERTY(QString captureOrientation READ captureOrientation WRITE setCaptureOrientation)
    Q_PROPERTY(bool isMeiboResult READ isMeiboResult WRITE setIsMeiboResult)
    Q_PROPERTY(QString parentItemId READ parentItemId WRITE setParentItemId)
    Q_PROPERTY(int estimatedDropoutPercent READ estimatedDropoutPercent WRITE setEstimatedDropoutPercent)
    Q_PROPERTY(qint64 renderSourceFileId READ renderSourceFileId WRITE setRenderSourceFileId)
    Q_PROPERTY(QString renderSourceLocalPath READ renderSourceLocalPath WRITE setRenderSourceLocalPath)
    Q_PROPERTY(QString renderSourceUrl READ renderSourceUrl WRITE setRenderSourceUrl)
    Q_PROPERTY(int resultRenderVersion READ resultRenderVersion WRITE setResultRenderVersion)

public:
    explicit ExamItemEntity(QObject* parent = nullptr);
    // Member by member, bases included; it depends on QuorDBEntity being copyable, which a plain
    // QObject is not.
    ExamItemEntity(const ExamItemEntity& other) = default;
    ExamItemEntity& operator=(const ExamItemEntity& other) = default;
    ~ExamItemEntity() override;

    // Any number is accepted and kept, so a caller that branches on it needs a case for values it
    // does not know.
    int itemType() const { return m_itemType; }
    void setItemType(int itemType);
    QString itemUrl() const { return m_itemUrl; }
    void setItemUrl(const QString& itemUrl);
    // 0 until an id is set.
    qint64 remoteFileId() const { return m_remoteFileId; }
    void setRemoteFileId(qint64 remoteFileId);
    QString itemLocalPath() const { return m_itemLocalPath; }
    void setItemLocalPath(const QString& itemLocalPath);
    QString name() const { return m_name; }
    void setName(const QString& name);
    // One of three words at any time: the member starts as "unknown" and the setter stores nothing
    // outside the set, so callers can compare exactly.
    QString sourceType() const { return m_sourceType; }
    // Stores "captured", "imported" (trimmed, any case) or "unknown".
    void setSourceType(const QString& sourceType);
    // Not empty, but otherwise open: unlike the source type, the text keeps its letter case and
    // blanks, so " Left " comes back as " Left ".
    QString captureOrientation() const { return m_captureOrientation; }
    // Stored as given; an empty text becomes "unknown".
    void setCaptureOrientation(const QString& captureOrientation);
    // Empty until set; whether the named item exists is not checked here.
    QString parentItemId() const { return m_parentItemId; }
    void setParentItemId(const QString& parentItemId);
    // Setting this id leaves the render source's path and URL as they were, so a caller that
    // switches to another source has to set all three.
    qint64 renderSourceFileId() const { return m_renderSourceFileId; }
    void setRenderSourceFileId(qint64 renderSourceFileId);
    QString renderSourceLocalPath() const { return m_renderSourceLocalPath; }
    void setRenderSourceLocalPath(const QString& renderSourceLocalPath);
    QString renderSourceUrl() const { return m_renderSourceUrl; }
    void setRenderSourceUrl(const QString& renderSourceUrl);

private:
    // Empty, not null, texts: a null text is stored as SQL NULL.
    int m_itemType = 0;
    QString m_itemUrl = QStringLiteral("");
    qint64 m_remoteFileId = 0;
    QString m_itemLocalPath = QStringLiteral("");
    QString m_name = QStringLiteral("");
    // The same word the setter gives an unrecognised text, so an item that was never given a
    // source reads like one given an unknown source.
    QString m_sourceType = QStringLiteral("unknown");
    QString m_captureOrientation = QStringLiteral("unknown");
    QString m_parentItemId = QStringLiteral("");
    qint64 m_renderSourceFileId = 0;
    QString m_renderSourceLocalPath = QStringLiteral("");
    QString m_renderSourceUrl = QStringLiteral("");
};

Q_DECLARE_METATYPE(ExamItemEntity)
