/*
 * Works out the settings of one run from built-in defaults, the YAML file, environment variables
 * and the command line. The arguments are scanned first, since they may name the file, but their
 * values are kept aside and applied last so that they win. Before the file is parsed, its owner
 * and write permissions and those of its folders are checked, and a file that other accounts may
 * change is refused. The values gather in a local copy that reaches the caller when everything has
 * succeeded; the log path alone is handed over earlier.
 */
#include "quor_server/ServerConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <yaml-cpp/yaml.h>

#include <cerrno>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>


namespace quorserver {

namespace {

// Resolves a configured path against a base folder: "storage/files" from "/srv/quor" gives
// "/srv/quor/storage/files", an absolute path is kept whatever the base, and an empty one means
// the base itself. cleanPath also removes "." and ".." parts.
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
    // The root is const, so looking up a missing section yields an undefined node and adds nothing
    // to the tree. A section that is not a map counts as absent.
    const YAML::Node sectionNode = root[section];
    if (!sectionNode || !sectionNode.IsMap())
        return false;
    const YAML::Node node = sectionNode[key];
    // A key with nothing after its colon is null and counts as absent, so the default stays. A
    // quoted empty text is a scalar and returns true with an empty value; callers that want a
    // default for it test for that themselves.
    if (!node || node.IsNull())
        return false;
    // A list or map where one value belongs is an error rather than absent. The exception ends in
    // the handler of load(), which reports it with the file's name.
    if (!node.IsScalar())
        throw YAML::Exception(YAML::Mark::null_mark(), std::string(section) + "." + key + " must be a scalar");
    *value = QString::fromStdString(node.Scalar());
    return true;
}

// Whether an account other than root and the one this server runs as
// belongs to the group: as a member, or with it as its primary group.
bool groupHasOtherAccounts(gid_t group)
{
    // The effective id, since that is the one the system applies when this process opens files.
    const uid_t self = ::geteuid();
    const auto other = [self](uid_t account) { return account != 0 && account != self; };
    // sysconf may answer -1 when there is no fixed limit; 16384 bytes are the starting size then.
    long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct group entry{};
    struct group* found = nullptr;
    // ERANGE means that the buffer is too small for the group's member list. It is doubled until
    // the entry fits or it has reached 4 MiB (1 << 22), eight doublings from 16384. The entry's
    // pointers lead into this buffer, so it must stay unchanged while the members are read.
    while (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < 1 << 22)
        buffer.resize(buffer.size() * 2);
    if (found) {
        for (char** member = found->gr_mem; member && *member; ++member) {
            // A buffer of its own for each member, so that the account lookup cannot overwrite the
            // member list being walked.
            std::vector<char> accountBuffer(16384);
            struct passwd account{};
            struct passwd* known = nullptr;
            ::getpwnam_r(*member, &account, accountBuffer.data(), accountBuffer.size(), &known);
            // A member the PC cannot name is nobody to trust.
            if (!known || other(known->pw_uid))
                return true;
        }
    }
    // An account whose primary group this is need not appear in the group's member list, so the
    // account database is walked as well. The result is kept in a flag, not returned from the
    // loop, so that endpwent() runs in either case.
    bool shared = false;
    ::setpwent();
    while (const struct passwd* account = ::getpwent()) {
        if (account->pw_gid == group && other(account->pw_uid)) {
            shared = true;
            break;
        }
    }
    ::endpwent();
    return shared;
}

// Why an account other than root and the one this server runs as may
// change the entry, or an empty text. In a folder with the sticky bit
// nobody replaces another's file, so its write bits do not count.
QString otherWriter(const QString& path, const struct stat& info)
{
    // The owner comes first: an owner can grant itself write access at any time, so the present
    // write bits say nothing about another account's file.
    if (info.st_uid != 0 && info.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another account").arg(path);
    // A root-owned folder with mode 1777, as /tmp commonly has, passes here although its
    // world-write bit is set. The bit counts for folders alone; a file that carries it is still
    // judged by its write bits.
    if (S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX))
        return QString();
    if (info.st_mode & S_IWOTH)
        return QStringLiteral("every account may write %1").arg(path);
    // Last, because it may walk all accounts. Mode 0644 does not get this far; mode 0664 passes
    // when the group holds nobody but root and this server's account.
    if ((info.st_mode & S_IWGRP) && groupHasOtherAccounts(info.st_gid))
        return QStringLiteral("other accounts of its group may write %1").arg(path);
    return QString();
}

// The configuration's text, read from the file that was checked: the
// server keeps its database and files where the file says, so it reads no
// file that another account may change, in place or by replacing it in its
// folder (the folder of the name given and the one the file really lies in).
bool readOwnConfiguration(const QString& path, QByteArray* text, QString* message)
{
    // Opened before the checks, and both the checks and readAll() use this one handle. If the name
    // is pointed at another file meanwhile, the text still comes from the file whose owner and
    // mode were examined.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    struct stat info{};
    QString why;
    if (::fstat(file.handle(), &info) != 0)
        why = QStringLiteral("cannot tell who owns %1").arg(path);
    if (why.isEmpty())
        why = otherWriter(path, info);
    // Two folders because the name may be a symbolic link: for "/etc/quor/app.yaml" leading to
    // "/opt/data/app.yaml" both "/etc/quor" and "/opt/data" are checked, since a change in either
    // could swap the file. Without a link the same folder is looked at twice, which does no harm.
    const QStringList folders = {QFileInfo(path).absolutePath(),
                                 QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath()};
    // The first reason found is the one reported; once there is one, the remaining folders are
    // skipped.
    for (const QString& folder : folders) {
        if (!why.isEmpty())
            break;
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
            why = QStringLiteral("cannot tell who owns %1").arg(folder);
        else
            why = otherWriter(folder, info);
    }
    if (!why.isEmpty()) {
        *message = QStringLiteral("Refusing the configuration %1: %2. Only root and the account that runs the "
                                  "server may change it.")
                       .arg(path, why);
        return false;
    }
    *text = file.readAll();
    return true;
}

// Parses a whole number within min and max, both included. Blanks around it are ignored (" 80 "
// gives 80), while an empty text, trailing letters as in "80x" and a number too large for 64 bits
// fail. *value is written on success alone, so a caller's default survives a failure.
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
    // Empty parts are kept by split(), so "10,,2" has three parts and fails on the middle one,
    // while "10,2" fails on the count.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    // All three are parsed before the seed is touched, so a bad text leaves it as it was.
    // "100,3,5" asks for 100 patients, 300 exams and 1500 images in total. The ranges also make
    // the casts to int below lossless.
    qint64 patients = 0, exams = 0, images = 0;
    if (!parseInteger(parts.at(0), 1, 1000000, &patients) || !parseInteger(parts.at(1), 0, 100, &exams)
        || !parseInteger(parts.at(2), 0, 100, &images))
        return false;
    seed->patients = int(patients);
    seed->examsPerPatient = int(exams);
    seed->imagesPerExam = int(images);
    return true;
}

// Accepts an address literal or the word "localhost" in any case, which stands for the IPv4
// loopback address. Other host names fail, since setAddress() does no name lookup. *host keeps its
// old value on failure.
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

// load() hands this text back through *message, alone for --help and after the complaint for an
// unknown argument. It is written by hand, so an option added to load() has to be added here too.
QString ServerConfig::usage()
{
    return QStringLiteral(
        "Usage: QuorServer [-config <app.yaml>] [--port <n>] [--host <address>]\n"
        "                  [--admin-account <name>] [--admin-password <password>]\n"
        "                  [--admin-password-stdin]\n"
        "                  [--seed-clinic <patients>,<exams per patient>,<images per exam>]\n"
        "                  [--has-administrator] [--log <file>.log]\n"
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
        "account, 3 when it has none yet.\n"
        "\n"
        "--log writes the output into the file (appended, rotated in place past 2 MB,\n"
        "keeping 3 files) instead of the standard output and error.\n"
        "\n"
        "Started from the \"server\" folder of an installation whose installation.ini\n"
        "names another ServerAccount, or of a server PC's installation that names\n"
        "none, the server ends at once with exit code 4.\n");
}

// Returns Ok with *config filled, Help with the usage text in *message, or Error with the reason
// there. On Help and Error *config keeps its former values, except that logPath may already be
// set.
ServerConfig::LoadResult ServerConfig::load(const QString& programDir, const QStringList& arguments,
                                            ServerConfig* config, QString* message)
{
    ServerConfig result;
    QString explicitConfig;
    // The raw texts of the options, kept until the file and the environment have been applied. An
    // invalid --port is therefore reported after any error in the file.
    QString portArg, hostArg, adminAccountArg, adminPasswordArg, seedArg, logArg;
    // The flags tell an option given with an empty value from one not given: --admin-password ""
    // replaces the password of the file or environment by an empty one. -config and --log need no
    // flag, as an empty value counts as none.
    bool havePort = false, haveHost = false, haveAccount = false, havePassword = false, haveSeed = false;

    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // Takes the following argument as the option's value and moves i past it, so the loop does
        // not read it as an option. The value is taken as it stands, even with a leading dash,
        // which lets a password begin with one. When an option is repeated, the last value wins.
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
        } else if (arg == QLatin1String("--log")) {
            if (!next(&logArg, nullptr))
                return LoadResult::Error;
        } else if (arg == QLatin1String("--admin-password-stdin")) {
            result.adminPasswordFromInput = true;
        } else if (arg == QLatin1String("--has-administrator")) {
            result.checkAdministratorOnly = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            *message = usage();
            // Leaves at once, so arguments after --help are not examined and neither the log path
            // nor the file is looked at.
            return LoadResult::Help;
        } else {
            *message = QStringLiteral("Unknown argument: %1\n\n%2").arg(arg, usage());
            return LoadResult::Error;
        }
    }

    // Checked before the file is read, so that later errors can reach the log. "QuorServer.log"
    // has the base name "QuorServer"; a bare ".log" has none and is refused.
    if (!logArg.isEmpty()) {
        // The older files are named after it ("QuorServer.1.log", ...).
        if (!logArg.endsWith(QLatin1String(".log")) || QFileInfo(logArg).completeBaseName().isEmpty()) {
            *message = QStringLiteral("--log wants a file whose name ends in .log: %1").arg(logArg);
            return LoadResult::Error;
        }
        result.logPath = QFileInfo(logArg).absoluteFilePath();
        // The one setting that is passed on before the rest is known to be valid.
        config->logPath = result.logPath;
    }

    result.configPath = explicitConfig.isEmpty()
        ? QDir::cleanPath(programDir + QStringLiteral("/configs/app.yaml"))
        : QFileInfo(explicitConfig).absoluteFilePath();
    // Relative paths of the file start at the folder above "configs" (the
    // installation folder), or at the file's own folder when that has
    // another name.
    const QDir configDir = QFileInfo(result.configPath).absoluteDir();
    // "/opt/quor/configs/app.yaml" gives "/opt/quor", and "/etc/quor/app.yaml" gives "/etc/quor".
    // absolutePath() drops the last part of a path, which for the path of a folder yields its
    // parent.
    result.baseDir = configDir.dirName() == QLatin1String("configs")
        ? QFileInfo(configDir.absolutePath()).absolutePath()
        : configDir.absolutePath();

    // Defaults for paths that the file leaves out or gives as blanks; they stay relative until the
    // storage root is known, at the end.
    QString serverPath, dsn = QStringLiteral("storage/tessara.db"), filesPath = QStringLiteral("storage/files");
    // The default file may be missing, and the run then uses built-in values. A file named with
    // -config must exist.
    if (QFileInfo::exists(result.configPath)) {
        QByteArray text;
        if (!readOwnConfiguration(result.configPath, &text, message))
            return LoadResult::Error;
        // Covers the parser's own errors as well as those thrown by yamlValue() and the map check
        // below, since YAML::Exception derives from std::exception.
        try {
            const YAML::Node root = YAML::Load(text.toStdString());
            // An empty file parses to a null node, which is allowed and leaves all defaults; a
            // list or a single value at the top level is an error.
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
                // Mebibytes up to 1,048,576, that is 1 TiB. The product with 1024 * 1024 is at
                // most 2^40 bytes, far within qint64.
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
                // Taken as written, without trimming: blanks may be part of a password.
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
                // One minute to 365 days (525600 minutes), stored in seconds: 720 gives 43200, the
                // same as the built-in 12 hours.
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
                // Not trimmed, for the same reason as the password; the bytes are the UTF-8 form
                // of the text.
                if (yamlValue(root, "edu", "secret", &value))
                    result.eduSecret = value.toUtf8();
                if (yamlValue(root, "edu", "cloud_url", &value))
                    result.eduCloudUrl = value.trimmed();
                if (yamlValue(root, "edu", "catalog_folder", &value))
                    result.eduCatalogFolder = value.trimmed();
                // The lower-case word "true" alone switches this on. "True", "yes" or "1" leave it
                // off without an error.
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

    // An empty variable counts as unset here and for the password below, so it cannot blank out a
    // value of the file.
    const QByteArray envEduSecret = qgetenv("QUORSERVER_EDU_SECRET");
    if (!envEduSecret.isEmpty())
        result.eduSecret = envEduSecret;
    const QString envPassword = qEnvironmentVariable("QUORSERVER_ADMIN_PASSWORD");
    if (!envPassword.isEmpty())
        result.adminPassword = envPassword;
    if (haveAccount && !adminAccountArg.trimmed().isEmpty())
        result.adminAccount = adminAccountArg.trimmed();
    // After the environment, so that the command line wins. The standard input, which ranks higher
    // still, is not read here.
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
    // parseHost() runs just when --host was given, and writes into the result itself on success.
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

    // The order matters: the storage root is resolved first because the other two start from it.
    // With the base "/opt/quor", a server.path of "data" and the default dsn, the database is
    // "/opt/quor/data/storage/tessara.db". An absolute dsn or storage path ignores the root.
    result.rootPath = absoluteFrom(result.baseDir, serverPath);
    result.databasePath = absoluteFrom(result.rootPath, dsn);
    result.filesPath = absoluteFrom(result.rootPath, filesPath);
    *config = result;
    return LoadResult::Ok;
}

}  // namespace quorserver
