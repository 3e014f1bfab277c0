#pragma once

#include "modules/education/EducationMaterial.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The client token of the cloud content service that the local server hands
// out, kept in the file "credential" of the education data folder.
struct EducationCredential
{
    QString token;
    QString expiresAt;
    QString orgUid;
};

// The per-user education data folder ".../pe".
QString educationDataFolder();
QString educationCredentialPath();
// Three empty texts when the file is missing or does not parse.
EducationCredential readEducationCredential();
// Through a save file, owner-only from the start.
bool writeEducationCredential(const EducationCredential& credential);
// Asks the local server for a new credential and writes it; the callback
// says whether a usable credential is on disk now. Runs at most once, not
// at all once the context is gone or the answer belongs to another session.
void refreshEducationCredential(QObject* context, std::function<void(bool ok)> done);

// The base address of the cloud content service: the program setting
// "cloud/educationBaseUrl" of "Tessara.exe.ini" (empty when unset).
QString educationCloudBaseUrl();

// The cloud content service's material list. Answers still under way when
// this object is destroyed are dropped.
class EducationCloudApi : public QObject
{
    Q_OBJECT
public:
    using MaterialsCallback = std::function<void(bool ok, const QList<EducationMaterial>& materials, int code)>;

    explicit EducationCloudApi(QObject* parent = nullptr);

    void fetchMaterials(const QString& token, MaterialsCallback done);
};
