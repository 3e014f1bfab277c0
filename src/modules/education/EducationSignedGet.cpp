/*
 * Sends one GET per call and passes a code and the body to the callback. The object is the context
 * of the connection, so destroying it drops callbacks still waiting.
 */
#include "modules/education/EducationSignedGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

EducationSignedGet::EducationSignedGet(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
}

void EducationSignedGet::get(const QString& url, Done done)
{
    // The address is already encoded by its signer: take it as it is.
    const QUrl address = QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
    if (url.trimmed().isEmpty() || !address.isValid()) {
        if (done)
            done(0, QByteArray());
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_manager->get(request);
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        // A reply of 404 gives 404; a host that cannot be resolved has no HTTP status and gives
        // the Qt error number, 3.
        const int code = status != 0 ? status : static_cast<int>(reply->error());
        reply->deleteLater();
        if (done)
            done(code, body);
    });
}
