// The education catalog as the cloud lists it and the containers that hold
// covers and contents on disk: whatever arrives, the readers neither crash
// nor allocate beyond the input, a container opens only with its own
// digest, and a catalog read back from its own snapshot form keeps its
// records.

#include "FuzzSupport.h"

#include "modules/education/EducationContainer.h"
#include "modules/education/EducationMaterial.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzSilenceQtMessages();
    const QByteArray bytes = fuzzBytes(data, size);

    const QByteArray plain = unpackEducationContainer(bytes);
    if (!plain.isEmpty()) {
        if (!isEducationContainer(bytes) || packEducationContainer(plain) != bytes)
            abort();
    }
    const QByteArray packed = packEducationContainer(bytes);
    if (unpackEducationContainer(packed) != bytes && !bytes.isEmpty())
        abort();

    // The same bytes as a file on disk: read whole and streamed.
    static const QString path = QDir::tempPath() + QStringLiteral("/education-fuzz-%1.bin").arg(qint64(getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
    file.close();
    if (readEducationContainerFile(path) != plain)
        abort();
    EducationDecryptingDevice device(path);
    if (device.openContainer()) {
        if (!isEducationContainer(bytes) || device.size() != bytes.size() - kEducationContainerHeaderSize)
            abort();
        const QByteArray streamed = device.readAll();
        if (streamed != scrambleEducationBytes(bytes.mid(kEducationContainerHeaderSize)))
            abort();
    } else if (isEducationContainer(bytes) && bytes.size() >= kEducationContainerHeaderSize) {
        abort();
    }

    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    QJsonArray array;
    if (document.isArray())
        array = document.array();
    else if (document.isObject())
        array = document.object().value(QStringLiteral("data")).toArray();
    const QList<EducationMaterial> materials = materialsFromJson(array);
    for (const EducationMaterial& material : materials) {
        if (material.materialId.isEmpty())
            abort();
        (void)materialVersionTag(material);
        (void)isDryEyeDeck(material);
    }
    const QList<EducationMaterial> again = materialsFromJson(materialsToJson(materials));
    if (again.size() != materials.size())
        abort();
    for (qsizetype i = 0; i < again.size(); ++i) {
        if (again.at(i).materialId != materials.at(i).materialId ||
            again.at(i).contentFileSize != materials.at(i).contentFileSize)
            abort();
    }
    return 0;
}
