#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quorserver {

// One part of a "multipart/form-data" body.
struct MultipartPart
{
    QString name;
    QString fileName;  // empty for plain fields
    bool hasFileName = false;
    QByteArray contentType;
    QByteArray data;
};

// Splits a multipart/form-data body. contentType is the request's
// Content-Type header, which names the boundary. Answers false with a reason
// for a body that is not well formed (no boundary, no closing delimiter, a
// part without headers or without a Content-Disposition name).
bool parseMultipart(const QByteArray& contentType, const QByteArray& body, QList<MultipartPart>* parts,
                    QString* error);

// The value of one parameter of a header such as
// 'form-data; name="file"; filename="a.jpg"' (quotes removed, "\" escapes
// undone); found tells whether the parameter was there.
QByteArray headerParameter(const QByteArray& header, const QByteArray& name, bool* found = nullptr);

}  // namespace quorserver
