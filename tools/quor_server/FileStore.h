#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorserver {

class ServerDatabase;

// Uploaded files: the bytes under the files folder at "yyyy/MM/<uuid>.<ext>",
// one row per file in the table "files". A file's storage path, as the
// clients store and send it back, is "/storage/files/" + that relative path;
// clients download it from "storage/" + the relative path. Downloads are
// looked up by that relative path in the table, never resolved on the disk,
// so no request can name a file outside the store.
class FileStore
{
public:
    struct StoredFile
    {
        qint64 id = 0;
        QString relativePath;
        QString originalName;
        QString contentType;
        qint64 size = 0;
        QString sha256;
        QString kind;  // "image", "video" or "audio"
        qint64 uploadedBy = 0;
        QString createdAt;

        QString storagePath() const { return QStringLiteral("/storage/files/") + relativePath; }
        QJsonObject toJson() const;
    };

    FileStore(ServerDatabase& db, const QString& filesRoot);
    ~FileStore();

    bool ensureRoot(QString* error) const;

    // Writes the bytes and their row inside the caller's transaction. The
    // file stays pending until commitPending (kept) or discardPending
    // (deleted, for a rolled back transaction).
    std::optional<StoredFile> save(const QByteArray& content, const QString& originalName,
                                   const QByteArray& contentType, qint64 uploadedBy, QString* error);
    void commitPending();
    void discardPending();

    // Started once the server listens: removes the uploads whose file was
    // written but whose row never committed (a server that ended in
    // between). Only this store's own names count, "yyyy/MM/<uuid>.<ext>"
    // below the files folder as real folders and files (no link is
    // followed), and only files older than this start: nothing written
    // during this run. Hidden entries (a restore's folders) and everything
    // else stay. The folders are listed on a thread of their own, so that a
    // large store never holds up the first answer; the rows are looked at
    // and the files removed on the server's thread between requests. Nothing
    // goes when the table cannot be read or holds no file at all (a new or
    // another database beside earlier media), nor when an import runs at the
    // start or starts before the clean-up is over (it swaps the files
    // folder: the listing may not belong to the rows any more). The log says
    // how it ended.
    void startRemovingUnnamedFiles();

    std::optional<StoredFile> findById(qint64 id);
    std::optional<StoredFile> findByRelativePath(const QString& relativePath);
    // Empty when the record's path would leave the files folder.
    QString absolutePath(const StoredFile& file) const;

    // "image", "video" or "audio" from the file name's suffix, then from the
    // part's content type; images when neither tells.
    static QString kindFor(const QString& fileName, const QByteArray& contentType);

private:
    std::optional<StoredFile> findWhere(const QString& condition, const QVariant& value);

    struct Sweep;
    void checkUnnamedFiles(int from);
    void removeCheckedFiles();
    bool importStartedSince(qint64 lastImport, QString* why);

    ServerDatabase& m_db;
    QString m_root;
    QStringList m_pending;
    std::unique_ptr<Sweep> m_sweep;
};

}  // namespace quorserver
