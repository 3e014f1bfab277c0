// TessaraNetworkHelper: lists this PC's configurable network adapters as
// JSON (--list) or, run as root, sets one adapter to a static or automatic
// IPv4 configuration (--apply). Every outcome is an exit code; a Linux exit
// status keeps only 8 bits, so the status is the code's category and the
// whole code is written as one line "0x%08X" on standard output.

#include "network_helper/AdapterListing.h"
#include "network_helper/ApplyIpConfiguration.h"
#include "network_helper/NetworkManagerBackend.h"
#include "network_helper/NetworkIpPolicy.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {
int finish(quint32 code)
{
    if (code == 0)
        return 0;
    std::printf("0x%08X\n", unsigned(code));
    std::fflush(stdout);
    return int(code >> 24);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TessaraNetworkHelper"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption list(QStringLiteral("list"));
    const QCommandLineOption apply(QStringLiteral("apply"));
    const QCommandLineOption version(QStringLiteral("protocol-version"), QString(), QStringLiteral("version"));
    const QCommandLineOption adapterId(QStringLiteral("adapter-id"), QString(), QStringLiteral("guid"));
    const QCommandLineOption alias(QStringLiteral("alias"), QString(), QStringLiteral("name"));
    const QCommandLineOption mode(QStringLiteral("mode"), QString(), QStringLiteral("automatic|static"));
    const QCommandLineOption ip(QStringLiteral("ip"), QString(), QStringLiteral("address"));
    const QCommandLineOption mask(QStringLiteral("mask"), QString(), QStringLiteral("subnet-mask"));
    const QCommandLineOption gateway(QStringLiteral("gateway"), QString(), QStringLiteral("address"));
    const QCommandLineOption dns(QStringLiteral("dns"), QString(), QStringLiteral("address"));
    parser.addOptions({list, apply, version, adapterId, alias, mode, ip, mask, gateway, dns});
    parser.process(app);  // help ends with 0, a parse error with 1

    bool parsed = false;
    const int requested = parser.value(version).toInt(&parsed, 10);
    if (!parsed || requested != kNetworkHelperProtocolVersion)
        return finish(exitCode(0x02, 0, parsed && requested > 0 ? quint32(requested) & 0xFFFF : 0));

    const bool listing = parser.isSet(list);
    if (listing == parser.isSet(apply))
        return finish(exitCode(0x01, 0, 1));

    quint32 code = 0;
    {
        NetworkManagerBackend backend;
        if (!backend.isReady())
            return finish(exitCode(backend.errorCategory(), 0, backend.errorCode()));
        if (listing) {
            QList<NetworkAdapterState> adapters;
            const BackendStatus status = backend.queryAdapterConfigurations(&adapters);
            if (!status.ok)
                return finish(exitCode(0x05, 0, status.code));
            return printAdapterList(adapters);
        }
        // The helper never asks for elevation itself; the caller starts it
        // as root.
        if (::geteuid() != 0)
            return finish(exitCode(0x03));
        const QString modeText = parser.value(mode).trimmed().toLower();
        if (modeText != QLatin1String("automatic") && modeText != QLatin1String("static"))
            return finish(exitCode(0x01, 0, 1));
        IpConfigurationRequest request;
        request.adapterId = parser.value(adapterId).trimmed();
        request.alias = parser.value(alias).trimmed();
        request.isStatic = modeText == QLatin1String("static") ? 1 : 0;
        request.ip = parser.value(ip).trimmed();
        request.mask = parser.value(mask).trimmed();
        request.gateway = parser.value(gateway).trimmed();
        request.dns = parser.value(dns).trimmed();
        ApplyWaitOptions options;
        // Tests shorten the pause between verification reads.
        bool intervalSet = false;
        const int interval = qEnvironmentVariableIntValue("TESSARA_NETWORK_HELPER_INTERVAL_MS", &intervalSet);
        if (intervalSet && interval >= 0 && interval <= 500)
            options.intervalMs = interval;
        code = applyIpConfiguration(request, backend, options);
    }
    return finish(code);
}
