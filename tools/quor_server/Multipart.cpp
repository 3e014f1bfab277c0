/*
 * Cuts a form upload body into its parts by scanning for the boundary that the Content-Type header
 * names. parseMultipart drives the scan and uses headerParameter both for that boundary and for
 * the names in a part's Content-Disposition line. One position moves forward from delimiter to
 * delimiter, and the content is kept as raw bytes. Parts are appended as they are read, so after a
 * false answer the list may still hold the ones before the failure.
 */
#include "quor_server/Multipart.h"

namespace quorserver {

// Walks from one ';' to the next, so the text before the first ';' is not looked at. A quoted
// value runs to its closing quote: 'form-data; name="a;b"' gives a;b for "name". Names compare
// without regard to case, and the first match wins.
QByteArray headerParameter(const QByteArray& header, const QByteArray& name, bool* found)
{
    if (found)
        *found = false;
    qsizetype pos = header.indexOf(';');
    while (pos >= 0 && pos < header.size()) {
        ++pos;  // past ';'
        while (pos < header.size() && (header.at(pos) == ' ' || header.at(pos) == '\t'))
            ++pos;
        const qsizetype eq = header.indexOf('=', pos);
        if (eq < 0)
            return QByteArray();
        const QByteArray key = header.mid(pos, eq - pos).trimmed().toLower();
        qsizetype valueStart = eq + 1;
        QByteArray value;
        qsizetype end = valueStart;
        if (valueStart < header.size() && header.at(valueStart) == '"') {
            end = valueStart + 1;
            while (end < header.size() && header.at(end) != '"') {
                // The backslash is dropped and the byte after it taken as it stands, so an escaped
                // quote does not end the value.
                if (header.at(end) == '\\' && end + 1 < header.size())
                    ++end;
                value.append(header.at(end));
                ++end;
            }
            if (end >= header.size())
                return QByteArray();  // unterminated quote
            ++end;                    // past closing quote
        } else {
            while (end < header.size() && header.at(end) != ';')
                ++end;
            value = header.mid(valueStart, end - valueStart).trimmed();
        }
        if (key == name.toLower()) {
            if (found)
                *found = true;
            return value;
        }
        pos = header.indexOf(';', end);
    }
    return QByteArray();
}

bool parseMultipart(const QByteArray& contentType, const QByteArray& body, QList<MultipartPart>* parts,
                    QString* error)
{
    parts->clear();
    const QByteArray mediaType = contentType.left(contentType.indexOf(';')).trimmed().toLower();
    if (mediaType != "multipart/form-data") {
        *error = QStringLiteral("Content-Type must be multipart/form-data");
        return false;
    }
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty() || boundary.size() > 200) {
        *error = QStringLiteral("The multipart boundary is missing");
        return false;
    }
    const QByteArray dashBoundary = "--" + boundary;
    // Past the start of the body a boundary counts only after a line break. That break belongs to
    // the delimiter, so it does not end up in the part's content.
    const QByteArray delimiter = "\r\n" + dashBoundary;

    // The first boundary may come right at the start or after a preamble.
    qsizetype pos;
    if (body.startsWith(dashBoundary)) {
        pos = dashBoundary.size();
    } else {
        const qsizetype first = body.indexOf(delimiter);
        if (first < 0) {
            *error = QStringLiteral("The multipart body has no boundary");
            return false;
        }
        pos = first + delimiter.size();
    }

    for (;;) {
        // After a delimiter: "--" closes the body, otherwise a line break
        // (with optional white space before it) starts the next part.
        if (body.mid(pos, 2) == "--")
            return true;
        while (pos < body.size() && (body.at(pos) == ' ' || body.at(pos) == '\t'))
            ++pos;
        if (body.mid(pos, 2) != "\r\n") {
            *error = QStringLiteral("The multipart body is malformed");
            return false;
        }
        pos += 2;
        // Both searches start at the same position so that they can be compared: a header end
        // beyond the next delimiter belongs to a later part.
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        const qsizetype next = body.indexOf(delimiter, pos);
        if (next < 0) {
            *error = QStringLiteral("The multipart body is truncated");
            return false;
        }
        MultipartPart part;
        qsizetype contentStart;
        if (body.mid(pos, 2) == "\r\n") {
            contentStart = pos + 2;  // a part without headers
        } else if (headerEnd < 0 || headerEnd > next) {
            *error = QStringLiteral("A multipart part has no header end");
            return false;
        } else {
            contentStart = headerEnd + 4;
        }
        // Leaves out the four bytes of the header end. For a part without headers the length comes
        // out as 2 - 4 = -2 and is held at 0, which gives no header lines.
        const QList<QByteArray> lines = body.mid(pos, qMax<qsizetype>(0, contentStart - 4 - pos)).split('\n');
        bool haveDisposition = false;
        for (QByteArray line : lines) {
            // Also removes the '\r' that splitting at '\n' leaves behind.
            line = line.trimmed();
            if (line.isEmpty())
                continue;
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                bool found = false;
                part.name = QString::fromUtf8(headerParameter(value, "name", &found));
                haveDisposition = found;
                // hasFileName becomes true for filename="" as well, which tells a file field with
                // an empty name from a plain field.
                part.fileName = QString::fromUtf8(headerParameter(value, "filename", &part.hasFileName));
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        if (!haveDisposition) {
            *error = QStringLiteral("A multipart part has no Content-Disposition name");
            return false;
        }
        part.data = body.mid(contentStart, next - contentStart);
        parts->append(part);
        pos = next + delimiter.size();
    }
}

}  // namespace quorserver
