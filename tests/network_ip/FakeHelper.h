/*
 * Puts a shell script at NetworkIpConfigService::helperPath() and exchanges data with it through
 * files in the same folder. install() writes the output and the script, a run leaves its arguments
 * in fake-args, and ran() and arguments() read that file. The state lives on disk, so two tests
 * must not use it at once, and remove() has to follow each use.
 */
#pragma once

#include "modules/network/NetworkIpConfigService.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// A stand-in TessaraNetworkHelper in the program's folder: a script that
// records its arguments, optionally waits until released, prints a given
// text and ends with a given status.
class FakeHelper
{
public:
    static QString dir() { return QFileInfo(NetworkIpConfigService::helperPath()).absolutePath(); }
    static QString file(const char* name) { return QDir(dir()).filePath(QLatin1String(name)); }

    static bool install(const QByteArray& output, int status, bool waitForRelease = false)
    {
        // Drops fake-args and fake-release of an earlier run: ran() starts out false, and a
        // waiting script is not let go too early.
        remove();
        if (!write(file("fake-output"), output))
            return false;
        // A NUL ends each argument, so empty ones and ones with spaces or line breaks come back
        // unchanged.
        QByteArray script = "#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$d/fake-args\"\n";
        if (waitForRelease)
            script += "while [ ! -e \"$d/fake-release\" ]; do sleep 0.02; done\n";
        script += "cat \"$d/fake-output\"\nexit " + QByteArray::number(status) + "\n";
        if (!write(NetworkIpConfigService::helperPath(), script))
            return false;
        return QFile::setPermissions(NetworkIpConfigService::helperPath(),
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    static void release() { write(file("fake-release"), "1"); }

    static void remove()
    {
        QFile::remove(NetworkIpConfigService::helperPath());
        QFile::remove(file("fake-output"));
        QFile::remove(file("fake-args"));
        QFile::remove(file("fake-release"));
    }

    static bool ran() { return QFileInfo::exists(file("fake-args")); }

    static QStringList arguments()
    {
        QFile f(file("fake-args"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        const QList<QByteArray> parts = f.readAll().split('\0');
        // The last NUL leaves an empty piece after it: "a\0b\0" splits into "a", "b" and "", and
        // the last is dropped.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            out << QString::fromUtf8(parts.at(i));
        return out;
    }

private:
    static bool write(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
    }
};
