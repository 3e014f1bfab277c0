// TessaraUpdateInstaller: installs a downloaded package of the program. The
// program update starts it as root through pkexec with the package's path;
// it installs only a copy of its own that carries the publisher's signature
// and is the program's package. Every outcome is an exit code: apt-get's
// own, or one of its refusals (update_installer/UpdateInstall.h).

#include "update_installer/UpdateInstall.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    updateinstaller::Settings settings;
#ifdef TESSARA_UPDATE_INSTALLER_TEST_BUILD
    // The test build only, never the shipped program (run as root, it lets
    // no caller choose its folder or the programs it runs): a scratch
    // staging folder, a stand-in apt-get, and a program run once the copies
    // are made.
    std::string afterCopy;
    for (const auto& [option, value] : {std::pair{"--staging-parent", &settings.stagingParent},
                                        std::pair{"--apt-get", &settings.aptGet},
                                        std::pair{"--after-copy", &afterCopy}}) {
        for (size_t i = 0; i + 1 < arguments.size(); ++i) {
            if (arguments[i] == option) {
                *value = arguments[i + 1];
                arguments.erase(arguments.begin() + long(i), arguments.begin() + long(i) + 2);
                break;
            }
        }
    }
    if (!afterCopy.empty())
        settings.afterCopy = [afterCopy] { updateinstaller::runProgram(afterCopy, {}, {}); };
#endif
    if (arguments.size() != 1) {
        std::fprintf(stderr, "Usage: TessaraUpdateInstaller PACKAGE (its signature beside it as PACKAGE.sig)\n");
        return updateinstaller::kUsage;
    }
    return updateinstaller::installPackage(arguments.front(), settings);
}
