#include "app/PdfSaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

// The radical blocks whose code points sort before the ideographs they draw.
bool isRadical(uint codePoint)
{
    return codePoint >= 0x2E80 && codePoint <= 0x2FDF;
}

// "<2F47>" → "<65E5>"; any other target as it is.
void unifyTarget(char* hex)
{
    bool ok = false;
    const uint codePoint = QByteArray(hex, 4).toUInt(&ok, 16);
    if (!ok || !isRadical(codePoint))
        return;
    const QString unified = QString(QChar(char16_t(codePoint))).normalized(QString::NormalizationForm_KC);
    if (unified.size() != 1 || unified.at(0).unicode() == codePoint)
        return;
    const QByteArray replacement = QByteArray::number(unified.at(0).unicode(), 16).toUpper().rightJustified(4, '0');
    std::copy(replacement.cbegin(), replacement.cend(), hex);
}

// Hands the PDF engine's writes on to the file and remembers any that did
// not go through whole. The engine's own stream gives up silently after a
// short write (a full disk takes part of a block), so the file's error
// state alone does not tell that the PDF was cut short.
class CheckedOutput : public QIODevice
{
public:
    explicit CheckedOutput(QFileDevice& file) : m_file(file) { open(QIODevice::WriteOnly); }

    bool failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_failed)
            return -1;
        // The engine writes each ToUnicode CMap in one piece.
        static const QByteArray cmapStart("/CIDInit /ProcSet findresource begin");
        const QByteArray chunk = QByteArray::fromRawData(data, length);
        if (chunk.startsWith(cmapStart)) {
            const QByteArray unified = unifyToUnicodeIdeographs(chunk);
            const qint64 written = m_file.write(unified);
            if (written != length)
                m_failed = true;
            return written;
        }
        const qint64 written = m_file.write(data, length);
        if (written != length)
            m_failed = true;
        return written;
    }

private:
    QFileDevice& m_file;
    bool m_failed = false;
};

// The pages painted onto the file; false when painting failed or any
// write, including the last buffered block, did not go through.
bool paintOnto(QFileDevice& file, const std::function<bool(QPdfWriter&)>& paint)
{
    CheckedOutput output(file);
    bool painted = false;
    {
        QPdfWriter writer(&output);
        painted = paint(writer);
    }
    return painted && !output.failed() && file.flush() && file.error() == QFileDevice::NoError;
}

}  // namespace

QByteArray unifyToUnicodeIdeographs(const QByteArray& cmap)
{
    // A range line "<from> <to> <target>" (one glyph when from equals to; a
    // longer one maps a run of code points and is left alone) or
    // "<from> <to> [<target> <target> ...]".
    static const QRegularExpression single(QStringLiteral("^<([0-9A-F]{4})> <([0-9A-F]{4})> <([0-9A-F]{4})>$"));
    static const QRegularExpression list(QStringLiteral("^<[0-9A-F]{4}> <[0-9A-F]{4}> \\[(<[0-9A-F]{4}> )*\\]$"));
    QByteArray out = cmap;
    bool inRanges = false;
    qsizetype lineStart = 0;
    while (lineStart < out.size()) {
        qsizetype lineEnd = out.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = out.size();
        const QByteArray line = out.mid(lineStart, lineEnd - lineStart);
        if (line.endsWith("beginbfrange")) {
            inRanges = true;
        } else if (line == "endbfrange") {
            inRanges = false;
        } else if (inRanges) {
            const QString text = QString::fromLatin1(line);
            if (const QRegularExpressionMatch m = single.match(text); m.hasMatch()) {
                if (m.captured(1) == m.captured(2))
                    unifyTarget(out.data() + lineStart + m.capturedStart(3));
            } else if (list.match(text).hasMatch()) {
                for (qsizetype i = line.indexOf('[') + 1; i + 5 < line.size(); i += 7)
                    unifyTarget(out.data() + lineStart + i + 1);
            }
        }
        lineStart = lineEnd + 1;
    }
    return out;
}

bool savePdfFile(const QString& path, const std::function<bool(QPdfWriter&)>& paint)
{
    if (path.isEmpty() || !paint)
        return false;
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile()) {
        QFile device(path);
        return device.open(QIODevice::WriteOnly) && paintOnto(device, paint);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() fails only for errors seen while writing; whatever
    // paintOnto found wrong is reason enough to drop the file.
    if (!paintOnto(file, paint)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
