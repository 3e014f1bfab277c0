#include "platform/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {
namespace {

// Characters that the desktop entry rules reserve in an unquoted argument.
const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
// Characters that take a backslash inside a quoted argument.
const QString kEscapedInQuotes = QStringLiteral("\"`$\\");

// The escapes of a value of type string.
QString escapeString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == 's')
            out += ' ';
        else if (next == 'n')
            out += '\n';
        else if (next == 't')
            out += '\t';
        else if (next == 'r')
            out += '\r';
        else if (next == '\\')
            out += '\\';
        else
            out += QString(c) + next;  // not a string escape: the quoting level reads it
    }
    return out;
}

QString quoteArgument(const QString& argument)
{
    QString text = argument;
    text.replace('%', QStringLiteral("%%"));
    bool needsQuotes = text.isEmpty();
    for (const QChar c : text)
        needsQuotes = needsQuotes || kReserved.contains(c);
    if (!needsQuotes)
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (kEscapedInQuotes.contains(c))
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

const QString kGroup = QStringLiteral("[Desktop Entry]");
}  // namespace

AutostartEntry::AutostartEntry(QString name, QString folder) : m_name(std::move(name)), m_folder(std::move(folder))
{
    if (m_folder.isEmpty())
        m_folder = defaultFolder();
}

QString AutostartEntry::defaultFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}

QString AutostartEntry::filePath() const
{
    return m_folder + '/' + m_name + QStringLiteral(".desktop");
}

bool AutostartEntry::exists() const
{
    return QFileInfo::exists(filePath());
}

QString AutostartEntry::execValue(const QStringList& command)
{
    QStringList parts;
    for (const QString& argument : command)
        parts << quoteArgument(argument);
    return escapeString(parts.join(' '));
}

QStringList AutostartEntry::parseExecValue(const QString& value)
{
    const QString text = unescapeString(value);
    QStringList command;
    QString current;
    bool inArgument = false;
    bool inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == '\\' && i + 1 < text.size() && kEscapedInQuotes.contains(text.at(i + 1))) {
                current += text.at(++i);
            } else if (c == '"') {
                inQuotes = false;
            } else if (c == '%' && i + 1 < text.size() && text.at(i + 1) == '%') {
                current += '%';
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument)
                command << current;
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            inQuotes = true;
            inArgument = true;
        } else if (c == '%' && i + 1 < text.size() && text.at(i + 1) == '%') {
            current += '%';
            inArgument = true;
            ++i;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        command << current;
    return command;
}

QStringList AutostartEntry::command() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('[')) {
            inGroup = line == kGroup;
            continue;
        }
        if (inGroup && line.startsWith(QLatin1String("Exec=")))
            return parseExecValue(line.mid(5));
    }
    return {};
}

bool AutostartEntry::write(const QString& program, const QStringList& arguments,
                           const QString& workingDirectory) const
{
    if (!QDir().mkpath(m_folder))
        return false;
    QString text = kGroup + '\n';
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=") + escapeString(m_name) + '\n';
    text += QStringLiteral("Exec=") + execValue(QStringList{program} + arguments) + '\n';
    if (!workingDirectory.isEmpty())
        text += QStringLiteral("Path=") + escapeString(workingDirectory) + '\n';
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("NoDisplay=true\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");

    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    // commit() writes the buffered entry out itself but does not report
    // that write failing (a full disk): it would leave an empty entry.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size())
        return false;
    return file.commit();
}

bool AutostartEntry::remove() const
{
    QFile file(filePath());
    if (!file.exists())
        return true;
    return file.remove() || !file.exists();
}

}  // namespace platform
