#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A per-user automatic start of a program at log-in. On Windows that is a
// value of the "Run" key; here it is an XDG autostart entry
// "<name>.desktop" in "$XDG_CONFIG_HOME/autostart" (by default
// "~/.config/autostart"), which desktop sessions start at log-in.
class AutostartEntry
{
public:
    // folder: where the entry lives; empty for the user's XDG autostart folder.
    explicit AutostartEntry(QString name, QString folder = QString());

    QString filePath() const;
    bool exists() const;

    // The command of the entry (program first), or an empty list when there
    // is no entry or it holds no command.
    QStringList command() const;
    // Writes (or replaces) the entry so that the program starts with the
    // arguments in workingDirectory. False when it cannot be written.
    bool write(const QString& program, const QStringList& arguments, const QString& workingDirectory) const;
    // True when there is no entry afterwards.
    bool remove() const;

    static QString defaultFolder();

    // The "Exec" value of a command: every argument quoted as the desktop
    // entry rules ask, so that no character of a path (space, quote, '$',
    // '`', '\\', '%') is read as anything but itself.
    static QString execValue(const QStringList& command);
    // The command an "Exec" value stands for; the reverse of execValue.
    static QStringList parseExecValue(const QString& value);

private:
    QString m_name;
    QString m_folder;
};

}  // namespace platform
