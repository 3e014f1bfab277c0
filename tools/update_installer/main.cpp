// TessaraUpdateInstaller: installs a downloaded package of the program. The
// program update starts it as root through pkexec with the package's path;
// it installs only a copy of its own that carries the publisher's signature
// and is the program's package. Every outcome is an exit code: apt-get's
// own, or one of its refusals (update_installer/UpdateInstall.h).

#include "update_installer/UpdateInstall.h"

#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    updateinstaller::Settings settings;
#ifdef TESSARA_UPDATE_INSTALLER_TEST_BUILD
    // The test build only, never the shipped program (run as root, it lets
    // no caller choose its folder or the programs it runs): a scratch
    // staging folder, a stand-in apt-get, and a program run once the copies
    // are made.
    QString afterCopy;
    for (const auto& [option, value] : {std::pair{"--staging-parent", &settings.stagingParent},
                                        std::pair{"--apt-get", &settings.aptGet},
                                        std::pair{"--after-copy", &afterCopy}}) {
        const qsizetype at = arguments.indexOf(QLatin1String(option));
        if (at >= 0 && at + 1 < arguments.size()) {
            *value = arguments.at(at + 1);
            arguments.remove(at, 2);
        }
    }
    if (!afterCopy.isEmpty())
        settings.afterCopy = [afterCopy] { updateinstaller::runProgram(afterCopy, {}); };
#endif
    if (arguments.size() != 1) {
        std::fprintf(stderr, "Usage: TessaraUpdateInstaller PACKAGE (its signature beside it as PACKAGE.sig)\n");
        return updateinstaller::kUsage;
    }
    return updateinstaller::installPackage(arguments.first(), settings);
}
