/*
 * Fills an empty clinic with generated rows by letting SQL do the counting: each INSERT selects
 * from a recursive number list, crossed with the rows the step before it made. The order is
 * therefore fixed: patients, exams, file records, media, and then the image files on disk, whose
 * paths are read back from the file records. Everything runs in one transaction, and the files are
 * written before the commit. As a rollback cannot undo files, the failure paths after that point
 * also remove the seed folder.
 */
#include "quor_server/ClinicSeed.h"

#include "quor_server/ServerDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace quorserver {

namespace {

// Every seeded image has the same few bytes: a JPEG start marker is enough
// for the records; nothing decodes them.
const QByteArray kImageBytes = QByteArrayLiteral("\xFF\xD8\xFF\xE0 seeded still");

// The numbers 1..:count for the cross joins below.
QString counter(const char* name, const char* limit)
{
    // Both arguments go into the SQL text as they are, so they must be fixed names from this code;
    // the count itself is bound later. With "k" and "exams" the list is called k and ends at
    // :exams. For a limit of 3 it yields 1, 2, 3.
    return QStringLiteral("WITH RECURSIVE %1(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM %1 WHERE n < :%2) ")
        .arg(QLatin1String(name), QLatin1String(limit));
}

// Works from the rows inserted earlier in the still open transaction, so it has to run on the same
// database after the file records exist. It stops at the first failure and leaves the files
// already written for the caller to remove.
bool writeImages(ServerDatabase& db, const QString& filesRoot, QString* error)
{
    if (!QDir().mkpath(filesRoot + QStringLiteral("/seed"))) {
        *error = QStringLiteral("Cannot create the folder for the seeded images");
        return false;
    }
    QSqlQuery paths = db.run(QStringLiteral("SELECT relative_path FROM files WHERE relative_path LIKE 'seed/%'"));
    while (paths.next()) {
        QFile file(filesRoot + QLatin1Char('/') + paths.value(0).toString());
        // A short write, as on a full disk, counts as a failure too.
        if (!file.open(QIODevice::WriteOnly) || file.write(kImageBytes) != kImageBytes.size()) {
            *error = QStringLiteral("Cannot write a seeded image: %1").arg(file.errorString());
            return false;
        }
    }
    return true;
}

}  // namespace

bool seedClinic(ServerDatabase& db, const QString& filesRoot, const ServerConfig::ClinicSeed& shape,
                QString* summary, QString* error)
{
    try {
        QSqlQuery admin = db.run(QStringLiteral("SELECT id, account FROM users WHERE role = 'admin' AND status = "
                                                "'active' ORDER BY id LIMIT 1"));
        if (!admin.next()) {
            *error = QStringLiteral("There is no administrator yet: start the server once with an administrator "
                                    "password first");
            return false;
        }
        const qint64 uid = admin.value(0).toLongLong();
        const QString account = admin.value(1).toString();
        // Besides protecting real data, this lets the later statements select from all patients
        // and all exams without a filter, since every such row comes from this run.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM patients")).toLongLong() > 0) {
            *error = QStringLiteral("The database already holds patients");
            return false;
        }
        if (!db.begin()) {
            *error = QStringLiteral("Cannot begin the seeding transaction");
            return false;
        }
        const QString now = ServerDatabase::now();
        // Each statement starts again from these shared values and adds the ones it names itself.
        const QVariantMap common{{QStringLiteral(":uid"), uid}, {QStringLiteral(":now"), now}};
        QVariantMap values = common;
        values.insert(QStringLiteral(":account"), account);
        values.insert(QStringLiteral(":patients"), shape.patients);
        db.run(counter("p", "patients")
                   + QStringLiteral("INSERT INTO patients (external_id, first_name, last_name, gender, birth_date, "
                                    "notes, created_by, created_by_id, is_shared, created_at, updated_at, "
                                    "last_activity_at) SELECT printf('seed-%07d', n), 'Ada' || n, 'Lovelace', "
                                    "'female', '1990-02-03', '', :account, :uid, 0, :now, :now, :now FROM p ORDER BY n"),
               values);
        // The number list starts with 1 before its limit is tested, so a count of 0 would still
        // give one row. The statement has to be skipped instead.
        if (shape.examsPerPatient > 0) {
            values = common;
            values.insert(QStringLiteral(":exams"), shape.examsPerPatient);
            // The join has no condition, so each patient meets each number: 2 patients and 3 exams
            // per patient give 6 exams.
            db.run(counter("k", "exams")
                       + QStringLiteral("INSERT INTO exams (patient_id, device, diagnosis, exam_date, created_by_id, "
                                        "created_at, updated_at) SELECT p.id, 'slit lamp', 'dry eye', :now, :uid, "
                                        ":now, :now FROM patients p, k ORDER BY p.id, k.n"),
                   values);
        }
        if (shape.examsPerPatient > 0 && shape.imagesPerExam > 0) {
            values = common;
            values.insert(QStringLiteral(":images"), shape.imagesPerExam);
            values.insert(QStringLiteral(":size"), kImageBytes.size());
            // One size and one hash serve all rows because writeImages puts the same bytes into
            // each file.
            values.insert(QStringLiteral(":sha"), QString::fromLatin1(QCryptographicHash::hash(
                                                      kImageBytes, QCryptographicHash::Sha256).toHex()));
            db.run(counter("k", "images")
                       + QStringLiteral("INSERT INTO files (relative_path, original_name, content_type, size, sha256, "
                                        "kind, uploaded_by, created_at) SELECT printf('seed/%d-%d.jpg', e.id, k.n), "
                                        "printf('still-%d.jpg', k.n), 'image/jpeg', :size, :sha, 'image', :uid, :now "
                                        "FROM exams e, k ORDER BY e.id, k.n"),
                   values);
            // The media statement has no :size or :sha.
            values.remove(QStringLiteral(":size"));
            values.remove(QStringLiteral(":sha"));
            // The file ids are not known here, so each media row finds its file by building the
            // same path again. Exam 5 with number 2 looks for 'seed/5-2.jpg'. The pattern must
            // match the one in the INSERT above, or the join finds nothing and no media row is
            // made. Odd numbers get 'up' and even ones 'down'.
            db.run(counter("k", "images")
                       + QStringLiteral("INSERT INTO media (exam_id, file_id, media_type, sequence_number, name, "
                                        "direction, oculus, description, image_mode, source_type, "
                                        "capture_orientation, degree, created_by_id, created_at, updated_at) SELECT "
                                        "e.id, f.id, 'image', k.n, f.original_name, CASE k.n % 2 WHEN 1 THEN 'up' "
                                        "ELSE 'down' END, 'od', '', 'white', 'unknown', 'unknown', NULL, :uid, :now, "
                                        ":now FROM exams e, k JOIN files f ON f.relative_path = printf('seed/%d-%d.jpg', "
                                        "e.id, k.n) ORDER BY e.id, k.n"),
                   values);
            // Writing before the commit means that no committed record points to a file that was
            // never written.
            if (!writeImages(db, filesRoot, error)) {
                db.rollback();
                QDir(filesRoot + QStringLiteral("/seed")).removeRecursively();
                return false;
            }
        }
        if (!db.commit()) {
            QDir(filesRoot + QStringLiteral("/seed")).removeRecursively();
            *error = QStringLiteral("Cannot commit the seeded clinic");
            return false;
        }
        *summary = QStringLiteral("%1 patients, %2 exams, %3 images")
                       .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM patients")).toLongLong())
                       .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM exams")).toLongLong())
                       .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM media")).toLongLong());
        return true;
    } catch (const DatabaseError& e) {
        // A DatabaseError from the statements above ends up here, so they need no checks of their
        // own.
        db.rollback();
        QDir(filesRoot + QStringLiteral("/seed")).removeRecursively();
        *error = QString::fromStdString(e.what());
        return false;
    }
}

}  // namespace quorserver
