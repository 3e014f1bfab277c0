/*
 * Holds one row of report heading and contact texts as a value entity. The conversions inherited
 * from QuorDBEntity reach the properties through the meta-object, so each Q_PROPERTY line is also
 * a column and a JSON key: logoPath becomes logo_path, while address1 stays address1. The
 * inherited id, created_at, updated_at and is_deleted come before logo in that walk. Renaming or
 * moving a property therefore changes the stored names or their order, not just the C++ interface.
 */
#pragma once

#include "database/entities/QuorDBEntity.h"

#include <QMetaType>
#include <QString>

// The clinic's report heading and contact settings.
class HospitalInfoEntity : public quordb::QuorDBEntity
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "hospital_info")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "id")
    Q_PROPERTY(QString logo READ logo WRITE setLogo)
    Q_PROPERTY(QString logoPath READ logoPath WRITE setLogoPath)
    Q_PROPERTY(QString address1 READ address1 WRITE setAddress1)
    Q_PROPERTY(QString address2 READ address2 WRITE setAddress2)
    Q_PROPERTY(QString tel READ tel WRITE setTel)
    Q_PROPERTY(QString website READ website WRITE setWebsite)
    Q_PROPERTY(QString email READ email WRITE setEmail)
    Q_PROPERTY(QString hospitalName READ hospitalName WRITE setHospitalName)
    Q_PROPERTY(QString headline READ headline WRITE setHeadline)
    Q_PROPERTY(QString remoteVersion READ remoteVersion WRITE setRemoteVersion)

public:
    explicit HospitalInfoEntity(QObject* parent = nullptr);
    // The default works because the base has its own copy constructor, which builds a parentless
    // QObject; a QObject itself cannot be copied.
    HospitalInfoEntity(const HospitalInfoEntity& other) = default;
    // Copies the base fields and the texts directly, without running the setters.
    HospitalInfoEntity& operator=(const HospitalInfoEntity& other) = default;
    ~HospitalInfoEntity() override;

    QString logo() const { return m_logo; }
    void setLogo(const QString& logo);
    QString logoPath() const { return m_logoPath; }
    void setLogoPath(const QString& logoPath);
    QString address1() const { return m_address1; }
    void setAddress1(const QString& address1);
    QString address2() const { return m_address2; }
    void setAddress2(const QString& address2);
    QString tel() const { return m_tel; }
    void setTel(const QString& tel);
    QString website() const { return m_website; }
    void setWebsite(const QString& website);
    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString hospitalName() const { return m_hospitalName; }
    void setHospitalName(const QString& hospitalName);
    QString headline() const { return m_headline; }
    void setHeadline(const QString& headline);
    QString remoteVersion() const { return m_remoteVersion; }
    void setRemoteVersion(const QString& remoteVersion);

private:
    // Empty, not null, texts: a null text is stored as SQL NULL.
    QString m_logo = QStringLiteral("");
    QString m_logoPath = QStringLiteral("");
    QString m_address1 = QStringLiteral("");
    QString m_address2 = QStringLiteral("");
    QString m_tel = QStringLiteral("");
    QString m_website = QStringLiteral("");
    QString m_email = QStringLiteral("");
    QString m_hospitalName = QStringLiteral("");
    QString m_headline = QStringLiteral("");
    QString m_remoteVersion = QStringLiteral("");
};

// Holding the entity by value in a QVariant relies on the public default constructor, copy
// constructor and destructor above.
Q_DECLARE_METATYPE(HospitalInfoEntity)
