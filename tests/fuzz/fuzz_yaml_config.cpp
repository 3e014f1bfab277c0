// A YAML configuration file edited by people: whatever it holds, loading,
// reading, changing and saving never crash, and a value that was set and
// saved reads back the same from the saved file.

#include "FuzzSupport.h"

#include "app/utils/YamlConfigFile.h"

#include <QDir>
#include <QFile>

#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <unistd.h>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzSilenceQtMessages();
    const QByteArray bytes = fuzzBytes(data, size);
    static const QString stem = QDir::tempPath() + QStringLiteral("/yaml-fuzz-%1").arg(qint64(getpid()));
    const QString source = stem + QStringLiteral("-in.yaml");
    const QString target = stem + QStringLiteral("-out.yaml");
    if (!writeFile(source, bytes))
        abort();
    QFile::remove(target);

    YamlConfigFile config;
    if (!config.load(source))
        return 0;
    static const QString keys[] = {QStringLiteral("server.path"), QStringLiteral("server"), QStringLiteral("a.b.c"),
                                   QStringLiteral("port")};
    for (const QString& key : keys) {
        (void)config.has(key);
        (void)config.get(key, QStringLiteral("default"));
    }
    // The keys this program sets and reads; the value (a folder, in use) is
    // taken from the input, so texts that need quoting are tried.
    static const QString written[] = {QStringLiteral("server.path"), QStringLiteral("storage.path"),
                                      QStringLiteral("database.dsn")};
    const QString key = written[size > 0 ? data[0] % 3 : 0];
    const QString text = QString::fromUtf8(bytes);
    const QString value = text.right(qMin<qsizetype>(text.size(), 24));
    if (!config.set(key, value))
        return 0;
    if (!config.save(target))
        return 0;
    YamlConfigFile reread;
    if (!reread.load(target))
        abort();
    // A file that holds the whole dotted key as a top-level name has the
    // value set there, while get() reads the nested path first.
    const YAML::Node saved = YAML::LoadFile(target.toStdString());
    const std::string whole = key.toStdString();
    for (auto it = saved.begin(); saved.IsMap() && it != saved.end(); ++it) {
        if (it->first.IsScalar() && it->first.Scalar() == whole) {
            if (!it->second.IsScalar() || it->second.Scalar() != value.toStdString())
                abort();
            return 0;
        }
    }
    if (reread.get(key) != value)
        abort();
    return 0;
}
