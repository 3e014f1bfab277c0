#include "data_migrator/MigratorOptions.h"

#include <QDir>

namespace migrator {

MigratorOptions parseMigratorArguments(const QStringList& arguments)
{
    MigratorOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& entry = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (entry == QLatin1String("--silent")) {
            options.silent = true;
        } else if (entry == QLatin1String("--target") && hasValue) {
            options.target = QDir::fromNativeSeparators(arguments.at(++i));
        } else if (entry == QLatin1String("--account") && hasValue) {
            options.account = arguments.at(++i);
        }
    }
    return options;
}

}  // namespace migrator
