#include "platform/FileReplace.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace platform {

bool replaceFile(const QString& source, const QString& target)
{
    if (source.isEmpty() || target.isEmpty() || QFileInfo(target).isDir())
        return false;
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(source.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    return !error;
}

}  // namespace platform
