/*
 * Creates linked records on the server in stages and collects their ids. seed() runs one runAll()
 * batch per stage and stops at the first batch that fails, because later stages need the ids of
 * earlier ones: exams need patients, media need exams and uploaded files. Within a batch replies
 * arrive in any order, so each id is stored at its request's index, and that index ties a record
 * to its parent. The caller must have pointed the REST configuration at the server and signed in.
 */
#pragma once

// Fills a running local server with a clinic through its REST API, as other
// workstations would: patients, their exams, media files on some exams,
// favourites and diagnosis templates. Requests run several at a time.

#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <memory>

namespace clinicseed {

// One shape for both outcomes of a request. On a transport failure `data` stays empty, so an id
// read from it is 0.
struct Reply
{
    bool ok = false;
    int code = 0;
    QString message;
    QJsonObject data;
};

// Runs the requests that `make` builds for 0..count-1, at most `parallel` at
// a time, and hands each reply to `done` (in completion order). False when
// any failed or the deadline passed.
inline bool runAll(int count, const std::function<RestRequest*(int)>& make,
                   const std::function<void(int, const Reply&)>& done = {}, int parallel = 12,
                   int timeoutMs = 600000)
{
    int next = 0;
    int running = 0;
    bool allOk = true;
    QEventLoop loop;
    std::function<void()> pump;
    // Tops the batch up to `parallel` running requests. It runs once to start and again from each
    // reply that leaves work to do, so a finished request is replaced at once. With count 30 and
    // parallel 12, requests 0 to 11 start together and the first reply starts number 12.
    pump = [&] {
        while (running < parallel && next < count) {
            const int index = next++;
            RestRequest* request = make(index);
            ++running;
            // `request` and `index` are copied because they belong to one turn of the loop, while
            // the counters are shared by reference. The request is released with deleteLater()
            // because this runs inside its own signal. A failure does not stop the batch: the rest
            // are still sent, `done` still gets the failed reply, and only the first failure is
            // logged.
            const auto finish = [&, request, index](const Reply& reply) {
                request->deleteLater();
                --running;
                if (!reply.ok && allOk)
                    qWarning() << "seeding request" << index << "failed with" << reply.code << reply.message;
                allOk = allOk && reply.ok;
                if (done)
                    done(index, reply);
                if (next >= count && running == 0)
                    loop.quit();
                else
                    pump();
            };
            QObject::connect(request, &RestRequest::success, request, [finish](const QJsonDocument& document) {
                Reply reply;
                // An answer that arrived can still carry an error in its body, so success is read
                // from the document and not from the signal.
                reply.ok = isApiSuccess(document.object());
                reply.code = document.object().value(QStringLiteral("code")).toInt();
                reply.data = document.object().value(QStringLiteral("data")).toObject();
                reply.message = readResponseMessage(document.object(), QString());
                finish(reply);
            });
            QObject::connect(request, &RestRequest::failed, request, [finish](int code, const QString& message) {
                Reply reply;
                reply.code = code;
                reply.message = message;
                finish(reply);
            });
        }
    };
    if (count == 0)
        return true;
    pump();
    // The time limit covers one batch, not the whole of seed(). When it passes, requests are still
    // counted as running and the result is false.
    QDeadlineTimer deadline(timeoutMs);
    while (running > 0 && !deadline.hasExpired())
        loop.processEvents(QEventLoop::WaitForMoreEvents, 200);
    return allOk && running == 0;
}

// How much to create. The media and favourites counts both start from exam 0, so with the defaults
// the first 10 exams have media and are favourites too. A count of 0 leaves that kind out.
struct Shape
{
    int patients = 300;
    int examsPerPatient = 1;
    int mediaExams = 10;  // the first exams get media
    int mediaPerExam = 2;
    int favorites = 20;   // the first exams are favourited by the signed-in user
    int templates = 120;
    QString prefix = QStringLiteral("seed");
};

// The ids the server gave, in request order and not in order of arrival: patients[i] is the
// patient numbered i in its code.
struct Clinic
{
    QList<qint64> patients;
    QList<qint64> exams;
    QMap<qint64, qint64> examPatient;
    QList<qint64> media;
    QList<qint64> favoritedExams;
    QList<qint64> templates;
};

// Pass a new Clinic: examPatient is added to, not cleared, and `media` is left as it was when the
// shape asks for none. After a false result the clinic holds the stages done so far, and the list
// of the failed stage may contain zeros.
inline bool seed(const Shape& shape, Clinic& clinic)
{
    clinic.patients = QList<qint64>(shape.patients, 0);
    if (!runAll(
            shape.patients,
            [&shape](int i) {
                // The number is padded to five digits: with the default prefix, patient 7 gets
                // "seed-00007".
                return RestApi::createPatient(QStringLiteral("%1-%2").arg(shape.prefix).arg(i, 5, 10, QLatin1Char('0')),
                                              QStringLiteral("Ada%1").arg(i), QStringLiteral("Lovelace"),
                                              QStringLiteral("female"), QStringLiteral("1990-02-03"), QString(),
                                              QUuid::createUuid().toString(QUuid::WithoutBraces));
            },
            [&clinic](int i, const Reply& reply) { clinic.patients[i] = reply.data.value(QStringLiteral("id")).toInteger(); }))
        return false;

    const int examCount = shape.patients * shape.examsPerPatient;
    QList<qint64> exams(examCount, 0);
    if (!runAll(
            examCount,
            [&](int i) {
                // Integer division gives each patient a run of consecutive exams. With 3 exams per
                // patient, exams 0 to 2 go to patient 0 and exam 7 goes to patient 2.
                return RestApi::createPatientExam(clinic.patients.at(i / shape.examsPerPatient),
                                                  QStringLiteral("slit lamp"), QStringLiteral("dry eye"),
                                                  QUuid::createUuid().toString(QUuid::WithoutBraces), QString());
            },
            [&](int i, const Reply& reply) { exams[i] = reply.data.value(QStringLiteral("id")).toInteger(); }))
        return false;
    clinic.exams = exams;
    for (int i = 0; i < examCount; ++i)
        clinic.examPatient.insert(exams.at(i), clinic.patients.at(i / shape.examsPerPatient));

    const int mediaCount = qMin(shape.mediaExams, examCount) * shape.mediaPerExam;
    if (mediaCount > 0) {
        // The folder must outlast the uploads that read from it; it is removed at the end of this
        // block, after both batches have finished.
        QTemporaryDir dir;
        if (!dir.isValid())
            return false;
        QStringList paths;
        for (int i = 0; i < mediaCount; ++i) {
            const QString path = dir.filePath(QStringLiteral("still-%1.jpg").arg(i));
            // The index at the end makes the content of each file different.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray("\xFF\xD8\xFF\xE0 still ") + QByteArray::number(i)) < 0)
                return false;
            paths.append(path);
        }
        QList<qint64> fileIds(mediaCount, 0);
        if (!runAll(
                mediaCount,
                [&paths](int i) {
                    return RestApi::uploadFile(paths.at(i), QUuid::createUuid().toString(QUuid::WithoutBraces));
                },
                [&fileIds](int i, const Reply& reply) { fileIds[i] = reply.data.value(QStringLiteral("id")).toInteger(); },
                4))
            return false;
        clinic.media = QList<qint64>(mediaCount, 0);
        // Sent one at a time, so the records are created in index order. With 2 media per exam,
        // media 0 and 1 belong to exam 0 and media 2 to exam 1.
        if (!runAll(
                mediaCount,
                [&](int i) {
                    return RestApi::createMedia(exams.at(i / shape.mediaPerExam), fileIds.at(i),
                                                QStringLiteral("still-%1.jpg").arg(i), QStringLiteral("up"),
                                                QStringLiteral("od"), QString(), 0, QString(), QStringLiteral("white"),
                                                0, false, 0, QString(),
                                                QUuid::createUuid().toString(QUuid::WithoutBraces), 0, 0, 0, QString());
                },
                [&](int i, const Reply& reply) { clinic.media[i] = reply.data.value(QStringLiteral("id")).toInteger(); },
                1))
            return false;
    }

    const int favorites = qMin(shape.favorites, examCount);
    if (!runAll(favorites, [&](int i) {
            return RestApi::addFavorite(exams.at(i), QStringLiteral("bookmark %1").arg(i), QString(),
                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
        }))
        return false;
    // Filled only once all the favourites were accepted. The ids kept are those of the exams, not
    // of the favourites.
    clinic.favoritedExams = exams.mid(0, favorites);

    clinic.templates = QList<qint64>(shape.templates, 0);
    return runAll(
        shape.templates,
        [&shape](int i) {
            return RestApi::createTemplate(QStringLiteral("diagnosis"), QStringLiteral("%1-T%2").arg(shape.prefix).arg(i),
                                           QStringLiteral("template text %1").arg(i));
        },
        [&clinic](int i, const Reply& reply) { clinic.templates[i] = reply.data.value(QStringLiteral("id")).toInteger(); });
}

}  // namespace clinicseed
