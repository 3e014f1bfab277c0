/*
 * Builds one server run from its configuration and brings it up in a fixed order. The database
 * comes first, the session and file stores work on it, and a context of references to them goes to
 * each group of routes and to the request pipeline. The listener is opened near the end, so no
 * request arrives before the routes, the files folder and the first administrator's account have
 * been dealt with. A step that reports failure ends start() with false and a text in *error.
 */
#include "quor_server/ServerApplication.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/AuthApi.h"
#include "quor_server/BackupApi.h"
#include "quor_server/DeviceApi.h"
#include "quor_server/EducationApi.h"
#include "quor_server/ExamApi.h"
#include "quor_server/FavoriteApi.h"
#include "quor_server/FileStore.h"
#include "quor_server/HospitalApi.h"
#include "quor_server/MediaApi.h"
#include "quor_server/PasswordHasher.h"
#include "quor_server/PatientApi.h"
#include "quor_server/PrivateData.h"
#include "quor_server/QuorHttpServer.h"
#include "quor_server/RequestPipeline.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"
#include "quor_server/SessionStore.h"
#include "quor_server/SystemApi.h"
#include "quor_server/TemplateApi.h"
#include "quor_server/UserApi.h"

#include <QLoggingCategory>

namespace quorserver {

Q_LOGGING_CATEGORY(lcServer, "quorserver")

namespace {
// 30 days in milliseconds. The LL keeps the product in 64 bits: 2,592,000,000 is more than a
// 32-bit int holds.
const qint64 kOperationIdLifetimeMs = 30LL * 24 * 3600 * 1000;
}

ServerApplication::ServerApplication(const ServerConfig& config) : m_config(config) {}

// Defaulted here because the header merely forward-declares the member types, and unique_ptr needs
// them complete to delete them. Members go in reverse order of declaration: the listener first,
// the database last, after the objects that refer to it.
ServerApplication::~ServerApplication() = default;

bool ServerApplication::start(QString* error)
{
    m_db = std::make_unique<ServerDatabase>();
    if (!m_db->open(m_config.databasePath, error))
        return false;
    keepFoldersPrivate(m_config, *m_db);
    m_sessions = std::make_unique<SessionStore>(*m_db, m_config.accessTokenTtlSeconds, m_config.refreshTokenTtlSeconds);
    m_files = std::make_unique<FileStore>(*m_db, m_config.filesPath);
    // Holds references, not copies: to this object's m_config and to what the unique_ptrs own.
    // None of these may be replaced while the context is in use.
    m_context = std::make_unique<ServerContext>(ServerContext{m_config, *m_db, *m_sessions, *m_files});

    m_router = std::make_unique<ApiRouter>();
    registerSystemRoutes(*m_router, *m_context);
    registerAuthRoutes(*m_router, *m_context);
    registerUserRoutes(*m_router, *m_context);
    registerPatientRoutes(*m_router, *m_context);
    registerExamRoutes(*m_router, *m_context);
    registerMediaRoutes(*m_router, *m_context);
    registerFavoriteRoutes(*m_router, *m_context);
    registerTemplateRoutes(*m_router, *m_context);
    registerHospitalRoutes(*m_router, *m_context);
    registerBackupRoutes(*m_router, *m_context);
    registerEducationRoutes(*m_router, *m_context);
    registerDeviceRoutes(*m_router, *m_context);
    m_pipeline = std::make_unique<RequestPipeline>(*m_context, *m_router);
    // Only now: the backup service's start has put the media of an import
    // stopped while they were swapped in back in place, so an empty folder
    // never takes the place of the files folder (or of a link's target).
    if (!m_files->ensureRoot(error))
        return false;

    // The queries in here throw DatabaseError; start() turns that into its false and *error, so
    // its callers need no handler for it.
    try {
        bootstrapAdministrator();
        m_sessions->purgeExpired();
        m_pipeline->purgeOperations(kOperationIdLifetimeMs);
    } catch (const DatabaseError& e) {
        *error = QString::fromStdString(e.what());
        return false;
    }

    m_http = std::make_unique<QuorHttpServer>(*m_pipeline);
    // The port really bound, which differs from the configured one when that is 0 (pick a free
    // port). A result of 0 means that listening failed.
    m_port = m_http->open(m_config.host, quint16(m_config.port));
    if (m_port == 0) {
        *error = QStringLiteral("Cannot listen on %1:%2").arg(m_config.host.toString()).arg(m_config.port);
        return false;
    }
    // Once the server listens, however many files its folder holds; after a
    // restore's recovery (in the backup routes), which it stays out of.
    m_files->startRemovingUnnamedFiles();
    return true;
}

void ServerApplication::bootstrapAdministrator()
{
    // Counts every row whatever its role or status, so a database with just an inactive account
    // gets no new administrator either.
    if (m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM users")).toLongLong() > 0)
        return;
    // A missing or short password is no failure: the server starts without an account, and a later
    // start with a password creates it.
    if (m_config.adminPassword.size() < 6) {
        qCWarning(lcServer).noquote()
            << "There is no user account yet. Set auth.admin_password in the configuration, the environment"
               " variable QUORSERVER_ADMIN_PASSWORD or --admin-password (at least 6 characters) to create the"
               " first administrator"
            << m_config.adminAccount;
        return;
    }
    const QString now = ServerDatabase::now();
    m_db->run(QStringLiteral("INSERT INTO users (account, role, status, password_hash, created_at, updated_at)"
                             " VALUES (:a, 'admin', 'active', :h, :t, :t)"),
              {{QStringLiteral(":a"), m_config.adminAccount},
               {QStringLiteral(":h"), PasswordHasher::hash(m_config.adminPassword, m_config.pbkdf2Iterations)},
               {QStringLiteral(":t"), now}});
    qCInfo(lcServer).noquote() << "Created the first administrator" << m_config.adminAccount;
}

}  // namespace quorserver
