/*
 * Turns the signals of one client into a list of event names and the latest values they carried,
 * so that a test can check both order and outcome. All the work is set up in the constructor,
 * whose lambdas write straight into the public fields. Nothing is reset between calls, so events
 * and terminals add up over the life of the recorder. The client is the context object of the
 * connections and the lambdas hold the recorder's address, so the recorder must stay in place for
 * as long as the client can emit.
 */
#pragma once

#include "network/RestClient.h"

#include <QJsonDocument>
#include <QStringList>

namespace tessara::test {

// Writes down every signal of a RestClient in the order they come, with the
// arguments that matter; "terminal" signals end a call.
struct ClientRecorder
{
    QStringList events;
    // Shared by requestFailed and downloadFailed, as is message: the later failure overwrites the
    // earlier one, and events tells which signal it was.
    int code = 0;
    QString message;
    QString errorCode;
    QByteArray rawBody;
    QJsonDocument document;
    QString localFile;
    RestClient::HeaderPairs headers;
    QString networkMessage;
    // Raised by requestSuccess, requestFailed, downloadFinished and downloadFailed; the other
    // signals are recorded without counting.
    int terminals = 0;

    explicit ClientRecorder(RestClient* client)
    {
        // Leaves terminals alone, so a call that emits both the raw and the parsed success counts
        // once.
        QObject::connect(client, &RestClient::requestRawSuccess, client,
                         [this](const QString&, const QByteArray& body) {
                             events << QStringLiteral("rawSuccess");
                             rawBody = body;
                         });
        QObject::connect(client, &RestClient::requestSuccess, client,
                         [this](const QString&, const QJsonDocument& doc) {
                             events << QStringLiteral("success");
                             document = doc;
                             ++terminals;
                         });
        QObject::connect(client, &RestClient::requestFailed, client,
                         [this](const QString&, int c, const QString& m) {
                             events << QStringLiteral("failed");
                             code = c;
                             message = m;
                             ++terminals;
                         });
        // Keeps just the error code text; the status and last text are dropped, so code and
        // message still hold what requestFailed stored.
        QObject::connect(client, &RestClient::requestDetailedFailed, client,
                         [this](const QString&, int, const QString& e, const QString&) {
                             events << QStringLiteral("detailedFailed");
                             errorCode = e;
                         });
        QObject::connect(client, &RestClient::networkError, client,
                         [this](const QString&, const QString& m) {
                             events << QStringLiteral("networkError");
                             networkMessage = m;
                         });
        QObject::connect(client, &RestClient::downloadFinished, client,
                         [this](const QString&, const QString& file, const RestClient::HeaderPairs& h) {
                             events << QStringLiteral("downloadFinished");
                             localFile = file;
                             headers = h;
                             ++terminals;
                         });
        QObject::connect(client, &RestClient::downloadFailed, client,
                         [this](const QString&, int c, const QString& m) {
                             events << QStringLiteral("downloadFailed");
                             code = c;
                             message = m;
                             ++terminals;
                         });
        // Writes the same localFile as downloadFinished, so the later of the two wins.
        QObject::connect(client, &RestClient::uploadFinished, client,
                         [this](const QString&, const QString& file) {
                             events << QStringLiteral("uploadFinished");
                             localFile = file;
                         });
    }
};

}  // namespace tessara::test
