#include "quor_server/FileStore.h"

#include "quor_server/ServerDatabase.h"
#include "quor_server/ServerHooks.h"
#include "quor_server/StoragePaths.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <utility>

namespace quorserver {

Q_LOGGING_CATEGORY(lcFiles, "quorserver.files")

namespace {
QString safeSuffix(const QString& fileName)
{
    static const QRegularExpression allowed(QStringLiteral("^[a-z0-9]{1,10}$"));
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return allowed.match(suffix).hasMatch() ? suffix : QStringLiteral("bin");
}
}  // namespace

QJsonObject FileStore::StoredFile::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("storagePath"), storagePath());
    object.insert(QStringLiteral("name"), originalName);
    object.insert(QStringLiteral("contentType"), contentType);
    object.insert(QStringLiteral("size"), size);
    object.insert(QStringLiteral("sha256"), sha256);
    object.insert(QStringLiteral("fileType"), kind);
    object.insert(QStringLiteral("createdAt"), createdAt);
    return object;
}

FileStore::FileStore(ServerDatabase& db, const QString& filesRoot) : m_db(db), m_root(filesRoot) {}

bool FileStore::ensureRoot(QString* error) const
{
    if (QDir().mkpath(m_root))
        return true;
    *error = QStringLiteral("Cannot create the files folder %1").arg(m_root);
    return false;
}

QString FileStore::kindFor(const QString& fileName, const QByteArray& contentType)
{
    static const QStringList videos = {QStringLiteral("mp4"), QStringLiteral("avi"), QStringLiteral("mov"),
                                       QStringLiteral("mkv"), QStringLiteral("wmv"), QStringLiteral("m4v"),
                                       QStringLiteral("webm"), QStringLiteral("mpg"), QStringLiteral("mpeg")};
    static const QStringList audios = {QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("aac"),
                                       QStringLiteral("m4a"), QStringLiteral("ogg"), QStringLiteral("flac"),
                                       QStringLiteral("wma"), QStringLiteral("opus")};
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (videos.contains(suffix))
        return QStringLiteral("video");
    if (audios.contains(suffix))
        return QStringLiteral("audio");
    const QByteArray type = contentType.toLower();
    if (type.startsWith("video/"))
        return QStringLiteral("video");
    if (type.startsWith("audio/"))
        return QStringLiteral("audio");
    return QStringLiteral("image");
}

std::optional<FileStore::StoredFile> FileStore::save(const QByteArray& content, const QString& originalName,
                                                      const QByteArray& contentType, qint64 uploadedBy,
                                                      QString* error)
{
    const QDate today = QDate::currentDate();
    const QString folder = QStringLiteral("%1/%2").arg(today.year(), 4, 10, QLatin1Char('0')).arg(today.month(), 2, 10, QLatin1Char('0'));
    const QString relative = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
        QLatin1Char('.') + safeSuffix(originalName);
    const QString absolute = m_root + QLatin1Char('/') + relative;
    if (!QDir().mkpath(m_root + QLatin1Char('/') + folder)) {
        *error = QStringLiteral("Cannot create the folder for the upload");
        return std::nullopt;
    }
    // A body smaller than the file's write buffer reaches the disk only at
    // its flush, and commit() does not report a flush of its own that fails
    // (a full disk): it would leave an empty file under the final name while
    // the row records the upload's size and hash. The flush is made and
    // checked here, and the size compared, before the commit.
    QSaveFile file(absolute);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush() ||
        file.size() != content.size() || !file.commit()) {
        // A disk that takes part of the last buffer fails the flush with a
        // plain write error and no text: the free room tells a full disk.
        const bool full = file.error() == QFileDevice::ResourceError;
        const QString reason = file.errorString();
        file.cancelWriting();
        const qint64 available = diskSpaceOf(m_root + QLatin1Char('/') + folder).availableBytes;
        if (full || (available >= 0 && available < content.size()))
            *error = QStringLiteral("Cannot write the uploaded file: the disk is full (%1 bytes free, %2 needed)")
                         .arg(available)
                         .arg(content.size());
        else
            *error = QStringLiteral("Cannot write the uploaded file: %1").arg(reason);
        return std::nullopt;
    }
    m_pending.append(absolute);
    reachPoint(QStringLiteral("upload.written"));

    StoredFile stored;
    stored.relativePath = relative;
    stored.originalName = QFileInfo(originalName).fileName();
    QByteArray type = contentType.trimmed();
    if (type.isEmpty() || type == "application/octet-stream") {
        const QString guessed = QMimeDatabase().mimeTypeForFile(originalName, QMimeDatabase::MatchExtension).name();
        type = guessed.isEmpty() ? QByteArrayLiteral("application/octet-stream") : guessed.toLatin1();
    }
    stored.contentType = QString::fromLatin1(type);
    stored.size = content.size();
    stored.sha256 = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    stored.kind = kindFor(originalName, contentType);
    stored.uploadedBy = uploadedBy;
    stored.createdAt = ServerDatabase::now();
    stored.id = m_db.insert(
        QStringLiteral("INSERT INTO files (relative_path, original_name, content_type, size, sha256, kind, uploaded_by,"
                       " created_at) VALUES (:p, :n, :t, :s, :h, :k, :u, :c)"),
        {{QStringLiteral(":p"), stored.relativePath},
         {QStringLiteral(":n"), stored.originalName},
         {QStringLiteral(":t"), stored.contentType},
         {QStringLiteral(":s"), stored.size},
         {QStringLiteral(":h"), stored.sha256},
         {QStringLiteral(":k"), stored.kind},
         {QStringLiteral(":u"), stored.uploadedBy},
         {QStringLiteral(":c"), stored.createdAt}});
    return stored;
}

void FileStore::commitPending()
{
    m_pending.clear();
}

void FileStore::discardPending()
{
    for (const QString& path : std::as_const(m_pending))
        QFile::remove(path);
    m_pending.clear();
}

namespace {
// How many listed files one turn of the server's loop looks up, so that the
// requests that come meanwhile wait a few milliseconds at most.
const int kChecksPerTurn = 1000;

qint64 modifiedMs(const QFileInfo& info)
{
    return info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
}

// The upload files below the files folder, relative to it, last written
// before `beforeMs` (the files folder's own clock, in ms since the epoch).
// The filesystem only: it runs off the server's thread.
QStringList uploadFilesBefore(const QString& root, qint64 beforeMs)
{
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    static const QRegularExpression month(QStringLiteral("^(0[1-9]|1[0-2])$"));
    static const QRegularExpression upload(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.[a-z0-9]{1,10}$"));
    // Without QDir::Hidden, hidden entries are not listed; NoSymLinks keeps
    // links out at every level below the files folder.
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    QStringList candidates;
    for (const QFileInfo& y : QDir(root).entryInfoList(folders)) {
        if (!year.match(y.fileName()).hasMatch())
            continue;
        for (const QFileInfo& m : QDir(y.filePath()).entryInfoList(folders)) {
            if (QThread::currentThread()->isInterruptionRequested())
                return {};
            if (!month.match(m.fileName()).hasMatch())
                continue;
            for (const QFileInfo& f : QDir(m.filePath()).entryInfoList(QDir::Files | QDir::NoSymLinks)) {
                if (upload.match(f.fileName()).hasMatch() && modifiedMs(f) < beforeMs)
                    candidates.append(y.fileName() + QLatin1Char('/') + m.fileName() + QLatin1Char('/') + f.fileName());
            }
        }
    }
    return candidates;
}
}  // namespace

struct FileStore::Sweep
{
    QObject context;  // brings the listing's end to the server's thread
    std::unique_ptr<QThread> lister;
    QStringList candidates;  // written by the lister, read once it ended
    QStringList unnamed;
    qint64 startMs = 0;      // this start on the files folder's clock
    qint64 lastImport = 0;   // the newest import task at this start
};

// A stop while the folders are listed cuts the listing short and waits for
// it: nothing of the store is freed under the lister.
FileStore::~FileStore()
{
    if (m_sweep && m_sweep->lister) {
        m_sweep->lister->requestInterruption();
        m_sweep->lister->wait();
    }
}

static bool namedByARow(ServerDatabase& db, const QString& relative)
{
    return db.run(QStringLiteral("SELECT 1 FROM files WHERE relative_path = :p"), {{QStringLiteral(":p"), relative}})
        .next();
}

// The newest import task's id, or -1 while an import runs.
static qint64 lastImportTask(ServerDatabase& db)
{
    QSqlQuery query = db.run(QStringLiteral("SELECT COALESCE(MAX(id), 0), COALESCE(SUM(status = 'running'), 0)"
                                            " FROM server_tasks WHERE kind = 'import'"));
    if (!query.next())
        return 0;
    return query.value(1).toLongLong() > 0 ? -1 : query.value(0).toLongLong();
}

void FileStore::startRemovingUnnamedFiles()
{
    if (m_sweep)
        return;
    qint64 lastImport = 0;
    try {
        lastImport = lastImportTask(m_db);
    } catch (const DatabaseError& e) {
        qCWarning(lcFiles).noquote() << "Upload files not checked against their rows:" << e.what();
        return;
    }
    // A committed import whose media are being put in place: the files
    // folder is on its way to the imported one, which it brings whole.
    if (lastImport < 0) {
        qCInfo(lcFiles) << "Upload files not checked against their rows: an import is running";
        return;
    }
    // This start on the clock that stamps the files: every file written
    // from now on is at least as new, whatever the system clock says.
    qint64 startMs = 0;
    {
        QTemporaryFile mark(m_root + QStringLiteral("/.start-XXXXXX"));
        if (!mark.open()) {
            qCWarning(lcFiles).noquote() << "Upload files not checked against their rows: cannot write in" << m_root;
            return;
        }
        startMs = modifiedMs(QFileInfo(mark.fileName()));
    }
    m_sweep = std::make_unique<Sweep>();
    m_sweep->startMs = startMs;
    m_sweep->lastImport = lastImport;
    Sweep* sweep = m_sweep.get();
    const QString root = m_root;
    m_sweep->lister.reset(QThread::create([sweep, root, startMs] {
        reachPoint(QStringLiteral("uploads.listing"));
        sweep->candidates = uploadFilesBefore(root, startMs);
        sweep->candidates.sort();
    }));
    QObject::connect(m_sweep->lister.get(), &QThread::finished, &m_sweep->context, [this] { checkUnnamedFiles(0); });
    m_sweep->lister->start();
}

void FileStore::checkUnnamedFiles(int from)
{
    const QStringList& candidates = m_sweep->candidates;
    const int to = qMin<int>(from + kChecksPerTurn, candidates.size());
    try {
        if (from == 0 && !candidates.isEmpty() &&
            m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM files")).toLongLong() == 0) {
            qCWarning(lcFiles).noquote() << "The files table is empty; the" << candidates.size()
                                         << "upload files in the files folder are kept";
            m_sweep->candidates.clear();
            return;
        }
        // One look at the rows of the turn's span of names, through the
        // index on the path: the names are plain ASCII, so that the list's
        // order is the table's.
        QSet<QString> named;
        if (from < to) {
            QSqlQuery rows = m_db.run(QStringLiteral("SELECT relative_path FROM files"
                                                     " WHERE relative_path BETWEEN :first AND :last"),
                                      {{QStringLiteral(":first"), candidates.at(from)},
                                       {QStringLiteral(":last"), candidates.at(to - 1)}});
            while (rows.next())
                named.insert(rows.value(0).toString());
        }
        for (int i = from; i < to; ++i) {
            if (!named.contains(candidates.at(i)))
                m_sweep->unnamed.append(candidates.at(i));
        }
    } catch (const DatabaseError& e) {
        qCWarning(lcFiles).noquote() << "Upload files not checked against their rows:" << e.what();
        m_sweep->candidates.clear();
        return;
    }
    if (to < candidates.size())
        QTimer::singleShot(0, &m_sweep->context, [this, to] { checkUnnamedFiles(to); });
    else
        removeCheckedFiles();
}

void FileStore::removeCheckedFiles()
{
    const QStringList unnamed = std::exchange(m_sweep->unnamed, {});
    const qsizetype checked = std::exchange(m_sweep->candidates, {}).size();
    int removed = 0;
    try {
        // Between the listing and now, only an import could have given the
        // files folder other entries or the table other rows.
        if (lastImportTask(m_db) != m_sweep->lastImport) {
            qCInfo(lcFiles) << "Upload files not checked against their rows: an import started meanwhile";
            return;
        }
        if (!unnamed.isEmpty() && m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM files")).toLongLong() == 0) {
            qCWarning(lcFiles).noquote() << "The files table is empty; the upload files in the files folder are kept";
            return;
        }
        for (const QString& relative : unnamed) {
            const QString path = m_root + QLatin1Char('/') + relative;
            if (m_pending.contains(path))
                continue;
            if (namedByARow(m_db, relative))
                continue;
            // The folders may have changed since they were listed: still no
            // link on the way, and still the file listed.
            const QFileInfo monthFolder(QFileInfo(path).path());
            const QFileInfo yearFolder(monthFolder.path());
            const QFileInfo file(path);
            if (yearFolder.isSymLink() || !yearFolder.isDir() || monthFolder.isSymLink() || !monthFolder.isDir() ||
                file.isSymLink() || !file.isFile() || modifiedMs(file) >= m_sweep->startMs)
                continue;
            if (QFile::remove(path))
                ++removed;
            else
                qCWarning(lcFiles).noquote() << "Cannot remove the unrecorded upload" << relative;
        }
    } catch (const DatabaseError& e) {
        qCWarning(lcFiles).noquote() << "Upload files not checked against their rows:" << e.what();
        return;
    }
    qCInfo(lcFiles).noquote() << "Upload files checked against their rows:" << checked << "listed," << removed
                              << "that no row names removed";
}

std::optional<FileStore::StoredFile> FileStore::findWhere(const QString& condition, const QVariant& value)
{
    QSqlQuery query = m_db.run(QStringLiteral("SELECT id, relative_path, original_name, content_type, size, sha256,"
                                              " kind, uploaded_by, created_at FROM files WHERE ") + condition,
                               {{QStringLiteral(":v"), value}});
    if (!query.next())
        return std::nullopt;
    StoredFile file;
    file.id = query.value(0).toLongLong();
    file.relativePath = query.value(1).toString();
    file.originalName = query.value(2).toString();
    file.contentType = query.value(3).toString();
    file.size = query.value(4).toLongLong();
    file.sha256 = query.value(5).toString();
    file.kind = query.value(6).toString();
    file.uploadedBy = query.value(7).toLongLong();
    file.createdAt = query.value(8).toString();
    return file;
}

std::optional<FileStore::StoredFile> FileStore::findById(qint64 id)
{
    if (id < 1)
        return std::nullopt;
    return findWhere(QStringLiteral("id = :v"), id);
}

std::optional<FileStore::StoredFile> FileStore::findByRelativePath(const QString& relativePath)
{
    return findWhere(QStringLiteral("relative_path = :v"), relativePath);
}

QString FileStore::absolutePath(const StoredFile& file) const
{
    // A record may come from an imported database: its path is taken only
    // when it stays in the files folder, links followed.
    const QString path = StoragePaths::inside(m_root, file.relativePath);
    if (path.isEmpty())
        return QString();
    const QString root = QFileInfo(m_root).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || !real.startsWith(root + QLatin1Char('/')))
        return QString();
    return path;
}

}  // namespace quorserver
