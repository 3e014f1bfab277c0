#pragma once

#include <QString>
#include <QtGlobal>

namespace quordb {

// The fields a capture of the running session and a stored exam medium have
// in common: where the picture belongs (exam, eye, eyelid, illumination) and
// what was measured on it (TBUT, gland dropout and the analysis result that
// drew it). A capture becomes an exam item when the session is saved, so both
// records carry them under the same names and defaults. Each entity declares
// its own Q_PROPERTY lines over these accessors, so its column order stays
// its own.
class MediaRecordFields
{
public:
    QString examId() const { return m_examId; }
    void setExamId(const QString& examId) { m_examId = examId; }
    QString oculus() const { return m_oculus; }
    void setOculus(const QString& oculus) { m_oculus = oculus; }
    QString eyelid() const { return m_eyelid; }
    void setEyelid(const QString& eyelid) { m_eyelid = eyelid; }
    QString imageMode() const { return m_imageMode; }
    void setImageMode(const QString& imageMode) { m_imageMode = imageMode; }
    QString tbutCreatedAt() const { return m_tbutCreatedAt; }
    void setTbutCreatedAt(const QString& tbutCreatedAt) { m_tbutCreatedAt = tbutCreatedAt; }
    qint64 tbut() const { return m_tbut; }
    void setTbut(qint64 tbut) { m_tbut = tbut; }
    int dropoutGrade() const { return m_dropoutGrade; }
    void setDropoutGrade(int dropoutGrade) { m_dropoutGrade = dropoutGrade; }
    bool isMeiboResult() const { return m_isMeiboResult; }
    void setIsMeiboResult(bool isMeiboResult) { m_isMeiboResult = isMeiboResult; }
    int estimatedDropoutPercent() const { return m_estimatedDropoutPercent; }
    void setEstimatedDropoutPercent(int percent) { m_estimatedDropoutPercent = percent; }
    int resultRenderVersion() const { return m_resultRenderVersion; }
    void setResultRenderVersion(int version) { m_resultRenderVersion = version; }

private:
    // Empty, not null, texts: a null text is stored as SQL NULL. A grade or
    // percent of -1 means not graded yet.
    QString m_examId = QStringLiteral("");
    QString m_oculus = QStringLiteral("");
    QString m_eyelid = QStringLiteral("");
    QString m_imageMode = QStringLiteral("");
    QString m_tbutCreatedAt = QStringLiteral("");
    qint64 m_tbut = 0;
    int m_dropoutGrade = -1;
    bool m_isMeiboResult = false;
    int m_estimatedDropoutPercent = -1;
    int m_resultRenderVersion = 0;
};

} // namespace quordb
