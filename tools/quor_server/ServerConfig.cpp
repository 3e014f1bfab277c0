#include "quor_server/ServerConfig.h"

#include <QDir>
#include <QFileInfo>

#include <yaml-cpp/yaml.h>


namespace quorserver {

namespace {

QString absoluteFrom(const QString& base, const QString& path)
{
    if (path.isEmpty())
        return QDir::cleanPath(base);
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(base + QLatin1Char('/') + path);
}

// Reads the scalar "section.key" of the YAML tree; false when it is absent.
bool yamlValue(const YAML::Node& root, const char* section, const char* key, QString* value)
{
    const YAML::Node sectionNode = root[section];
    if (!sectionNode || !sectionNode.IsMap())
        return false;
    const YAML::Node node = sectionNode[key];
    if (!node || node.IsNull())
        return false;
    if (!node.IsScalar())
        throw YAML::Exception(YAML::Mark::null_mark(), std::string(section) + "." + key + " must be a scalar");
    *value = QString::fromStdString(node.Scalar());
    return true;
}

bool parseInteger(const QString& text, qint64 min, qint64 max, qint64* value)
{
    bool ok = false;
    const qint64 parsed = text.trimmed().toLongLong(&ok);
    if (!ok || parsed < min || parsed > max)
        return false;
    *value = parsed;
    return true;
}

// "P,E,I": patients (1 to 1,000,000), exams per patient (0 to 100) and
// images per exam (0 to 100).
bool parseSeed(const QString& text, ServerConfig::ClinicSeed* seed)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    qint64 patients = 0, exams = 0, images = 0;
    if (!parseInteger(parts.at(0), 1, 1000000, &patients) || !parseInteger(parts.at(1), 0, 100, &exams)
        || !parseInteger(parts.at(2), 0, 100, &images))
        return false;
    seed->patients = int(patients);
    seed->examsPerPatient = int(exams);
    seed->imagesPerExam = int(images);
    return true;
}

bool parseHost(const QString& text, QHostAddress* host)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        *host = QHostAddress(QHostAddress::LocalHost);
        return true;
    }
    QHostAddress parsed;
    if (!parsed.setAddress(trimmed))
        return false;
    *host = parsed;
    return true;
}

}  // namespace

QString ServerConfig::usage()
{
    return QStringLiteral(
        "Usage: QuorServer [-config <app.yaml>] [--port <n>] [--host <address>]\n"
        "                  [--admin-account <name>] [--admin-password <password>]\n"
        "                  [--admin-password-stdin]\n"
        "                  [--seed-clinic <patients>,<exams per patient>,<images per exam>]\n"
        "                  [--has-administrator]\n"
        "\n"
        "Reads configs/app.yaml beside the program unless -config names another file.\n"
        "The first administrator is created only while the server has no account; its\n"
        "password comes from auth.admin_password, the environment variable\n"
        "QUORSERVER_ADMIN_PASSWORD, --admin-password or, with --admin-password-stdin,\n"
        "the first line of the standard input (which then comes first).\n"
        "\n"
        "--seed-clinic (tests and benchmarks only) fills a database without patients\n"
        "with records of the first administrator and exits without listening.\n"
        "\n"
        "--has-administrator exits without listening: 0 when the database has an\n"
        "account, 3 when it has none yet.\n");
}

ServerConfig::LoadResult ServerConfig::load(const QString& programDir, const QStringList& arguments,
                                            ServerConfig* config, QString* message)
{
    ServerConfig result;
    QString explicitConfig;
    QString portArg, hostArg, adminAccountArg, adminPasswordArg, seedArg;
    bool havePort = false, haveHost = false, haveAccount = false, havePassword = false, haveSeed = false;

    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        auto next = [&](QString* target, bool* flag) {
            if (i + 1 >= arguments.size()) {
                *message = QStringLiteral("Missing value after %1").arg(arg);
                return false;
            }
            *target = arguments.at(++i);
            if (flag)
                *flag = true;
            return true;
        };
        if (arg == QLatin1String("-config") || arg == QLatin1String("--config")) {
            if (!next(&explicitConfig, nullptr))
                return LoadResult::Error;
        } else if (arg == QLatin1String("--port") || arg == QLatin1String("-port")) {
            if (!next(&portArg, &havePort))
                return LoadResult::Error;
        } else if (arg == QLatin1String("--host") || arg == QLatin1String("-host")) {
            if (!next(&hostArg, &haveHost))
                return LoadResult::Error;
        } else if (arg == QLatin1String("--admin-account")) {
            if (!next(&adminAccountArg, &haveAccount))
                return LoadResult::Error;
        } else if (arg == QLatin1String("--admin-password")) {
            if (!next(&adminPasswordArg, &havePassword))
                return LoadResult::Error;
        } else if (arg == QLatin1String("--seed-clinic")) {
            if (!next(&seedArg, &haveSeed))
                return LoadResult::Error;
        } else if (arg == QLatin1String("--admin-password-stdin")) {
            result.adminPasswordFromInput = true;
        } else if (arg == QLatin1String("--has-administrator")) {
            result.checkAdministratorOnly = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            *message = usage();
            return LoadResult::Help;
        } else {
            *message = QStringLiteral("Unknown argument: %1\n\n%2").arg(arg, usage());
            return LoadResult::Error;
        }
    }

    result.configPath = explicitConfig.isEmpty()
        ? QDir::cleanPath(programDir + QStringLiteral("/configs/app.yaml"))
        : QFileInfo(explicitConfig).absoluteFilePath();
    // Relative paths of the file start at the folder above "configs" (the
    // installation folder), or at the file's own folder when that has
    // another name.
    const QDir configDir = QFileInfo(result.configPath).absoluteDir();
    result.baseDir = configDir.dirName() == QLatin1String("configs")
        ? QFileInfo(configDir.absolutePath()).absolutePath()
        : configDir.absolutePath();

    QString serverPath, dsn = QStringLiteral("storage/tessara.db"), filesPath = QStringLiteral("storage/files");
    if (QFileInfo::exists(result.configPath)) {
        try {
            const YAML::Node root = YAML::LoadFile(QFile::encodeName(result.configPath).toStdString());
            if (root && !root.IsNull() && !root.IsMap())
                throw YAML::Exception(YAML::Mark::null_mark(), "the top level is not a map");
            QString value;
            if (root && root.IsMap()) {
                if (yamlValue(root, "server", "path", &value))
                    serverPath = value;
                if (yamlValue(root, "server", "host", &value)) {
                    if (!parseHost(value, &result.host)) {
                        *message = QStringLiteral("server.host is not an address: %1").arg(value);
                        return LoadResult::Error;
                    }
                }
                if (yamlValue(root, "server", "port", &value)) {
                    qint64 port = 0;
                    if (!parseInteger(value, 0, 65535, &port)) {
                        *message = QStringLiteral("server.port is not a port number: %1").arg(value);
                        return LoadResult::Error;
                    }
                    result.port = int(port);
                }
                if (yamlValue(root, "database", "dsn", &value) && !value.trimmed().isEmpty())
                    dsn = value.trimmed();
                if (yamlValue(root, "storage", "path", &value) && !value.trimmed().isEmpty())
                    filesPath = value.trimmed();
                if (yamlValue(root, "storage", "max_upload_mb", &value)) {
                    qint64 mb = 0;
                    if (!parseInteger(value, 1, 1024 * 1024, &mb)) {
                        *message = QStringLiteral("storage.max_upload_mb is not a positive number");
                        return LoadResult::Error;
                    }
                    result.maxUploadBytes = mb * 1024 * 1024;
                }
                if (yamlValue(root, "auth", "admin_account", &value) && !value.trimmed().isEmpty())
                    result.adminAccount = value.trimmed();
                if (yamlValue(root, "auth", "admin_password", &value))
                    result.adminPassword = value;
                if (yamlValue(root, "auth", "pbkdf2_iterations", &value)) {
                    qint64 iterations = 0;
                    if (!parseInteger(value, 1000, 10000000, &iterations)) {
                        *message = QStringLiteral("auth.pbkdf2_iterations must be at least 1000");
                        return LoadResult::Error;
                    }
                    result.pbkdf2Iterations = int(iterations);
                }
                if (yamlValue(root, "auth", "access_token_ttl_minutes", &value)) {
                    qint64 minutes = 0;
                    if (!parseInteger(value, 1, 525600, &minutes)) {
                        *message = QStringLiteral("auth.access_token_ttl_minutes is not a positive number");
                        return LoadResult::Error;
                    }
                    result.accessTokenTtlSeconds = minutes * 60;
                }
                if (yamlValue(root, "auth", "refresh_token_ttl_days", &value)) {
                    qint64 days = 0;
                    if (!parseInteger(value, 1, 3650, &days)) {
                        *message = QStringLiteral("auth.refresh_token_ttl_days is not a positive number");
                        return LoadResult::Error;
                    }
                    result.refreshTokenTtlSeconds = days * 86400;
                }
                if (yamlValue(root, "org", "name", &value) && !value.trimmed().isEmpty())
                    result.orgName = value.trimmed();
                if (yamlValue(root, "edu", "secret", &value))
                    result.eduSecret = value.toUtf8();
                if (yamlValue(root, "edu", "cloud_url", &value))
                    result.eduCloudUrl = value.trimmed();
                if (yamlValue(root, "edu", "catalog_folder", &value))
                    result.eduCatalogFolder = value.trimmed();
                if (yamlValue(root, "edu", "catalog_missing", &value))
                    result.eduCatalogMissing = value.trimmed() == QLatin1String("true");
                if (yamlValue(root, "edu", "token_ttl_minutes", &value)) {
                    qint64 minutes = 0;
                    if (!parseInteger(value, 1, 525600, &minutes)) {
                        *message = QStringLiteral("edu.token_ttl_minutes is not a positive number");
                        return LoadResult::Error;
                    }
                    result.eduTokenTtlSeconds = minutes * 60;
                }
            }
        } catch (const std::exception& e) {
            *message = QStringLiteral("Cannot read %1: %2").arg(result.configPath, QString::fromLocal8Bit(e.what()));
            return LoadResult::Error;
        }
    } else if (!explicitConfig.isEmpty()) {
        *message = QStringLiteral("Configuration file not found: %1").arg(result.configPath);
        return LoadResult::Error;
    }

    const QByteArray envEduSecret = qgetenv("QUORSERVER_EDU_SECRET");
    if (!envEduSecret.isEmpty())
        result.eduSecret = envEduSecret;
    const QString envPassword = qEnvironmentVariable("QUORSERVER_ADMIN_PASSWORD");
    if (!envPassword.isEmpty())
        result.adminPassword = envPassword;
    if (haveAccount && !adminAccountArg.trimmed().isEmpty())
        result.adminAccount = adminAccountArg.trimmed();
    if (havePassword)
        result.adminPassword = adminPasswordArg;
    if (havePort) {
        qint64 port = 0;
        if (!parseInteger(portArg, 0, 65535, &port)) {
            *message = QStringLiteral("--port is not a port number: %1").arg(portArg);
            return LoadResult::Error;
        }
        result.port = int(port);
    }
    if (haveHost && !parseHost(hostArg, &result.host)) {
        *message = QStringLiteral("--host is not an address: %1").arg(hostArg);
        return LoadResult::Error;
    }

    if (haveSeed) {
        if (!parseSeed(seedArg, &result.seed)) {
            *message = QStringLiteral("--seed-clinic wants <patients>,<exams per patient>,<images per exam>: %1")
                           .arg(seedArg);
            return LoadResult::Error;
        }
        result.seedOnly = true;
    }

    result.rootPath = absoluteFrom(result.baseDir, serverPath);
    result.databasePath = absoluteFrom(result.rootPath, dsn);
    result.filesPath = absoluteFrom(result.rootPath, filesPath);
    *config = result;
    return LoadResult::Ok;
}

}  // namespace quorserver
