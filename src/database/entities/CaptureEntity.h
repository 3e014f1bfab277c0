/*
 * Holds one capture as a row of the captures table: the class infos and the Q_PROPERTY list
 * describe it to Qt's meta-object system, so values can be read and written by property name. Five
 * texts are kept by this class itself, and the accessors behind the other properties are
 * inherited. QuorDBEntity has to stay the first base, because moc accepts a QObject base only in
 * that place. The setters declared here only store their text; they open no file and check no link
 * between captures.
 */
#pragma once

#include "database/entities/MediaRecordFields.h"
#include "database/entities/QuorDBEntity.h"

#include <QMetaType>
#include <QString>

// One still or video of the current capture session, before it is saved
// into an exam. captureId names the capture session; parentCaptureId links a
// derived capture (such as an analysis result image) to its source capture.
class CaptureEntity : public quordb::QuorDBEntity, public quordb::MediaRecordFields
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "captures")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "id")
    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath)
    Q_PROPERTY(QString oculus READ oculus WRITE setOculus)
    Q_PROPERTY(QString eyelid READ eyelid WRITE setEyelid)
    Q_PROPERTY(QString examId READ examId WRITE setExamId)
    Q_PROPERTY(QString device READ device WRITE setDevice)
    Q_PROPERTY(QString imageMode READ imageMode WRITE setImageMode)
    Q_PROPERTY(QString captureId READ captureId WRITE setCaptureId)
    Q_PROPERTY(QString tbutCreatedAt READ tbutCreatedAt WRITE setTbutCreatedAt)
    Q_PROPERTY(qint64 tbut READ tbut WRITE setTbut)
    Q_PROPERTY(int dropoutGrade READ dropoutGrade WRITE setDropoutGrade)
    Q_PROPERTY(bool isMeiboResult READ isMeiboResult WRITE setIsMeiboResult)
    Q_PROPERTY(QString parentCaptureId READ parentCaptureId WRITE setParentCaptureId)
    Q_PROPERTY(int estimatedDropoutPercent READ estimatedDropoutPercent WRITE setEstimatedDropoutPercent)
    Q_PROPERTY(QString renderSourcePath READ renderSourcePath WRITE setRenderSourcePath)
    Q_PROPERTY(int resultRenderVersion READ resultRenderVersion WRITE setResultRenderVersion)

public:
    explicit CaptureEntity(QObject* parent = nullptr);
    // Copies both bases and then each member, so a new member is carried along without a change
    // here. This works only while QuorDBEntity can be copied, since QObject itself cannot, and the
    // metatype needs a copyable type.
    CaptureEntity(const CaptureEntity& other) = default;
    CaptureEntity& operator=(const CaptureEntity& other) = default;
    ~CaptureEntity() override;

    QString filePath() const { return m_filePath; }
    void setFilePath(const QString& filePath);
    QString device() const { return m_device; }
    void setDevice(const QString& device);
    QString captureId() const { return m_captureId; }
    void setCaptureId(const QString& captureId);
    // Empty until set, which is how a capture without a source reads.
    QString parentCaptureId() const { return m_parentCaptureId; }
    void setParentCaptureId(const QString& parentCaptureId);
    QString renderSourcePath() const { return m_renderSourcePath; }
    void setRenderSourcePath(const QString& renderSourcePath);

private:
    // Empty, not null, texts: a null text is stored as SQL NULL.
    QString m_filePath = QStringLiteral("");
    QString m_device = QStringLiteral("");
    QString m_captureId = QStringLiteral("");
    QString m_parentCaptureId = QStringLiteral("");
    QString m_renderSourcePath = QStringLiteral("");
};

// Has to follow the complete class, at global scope, because it specializes a Qt template for the
// type.
Q_DECLARE_METATYPE(CaptureEntity)
