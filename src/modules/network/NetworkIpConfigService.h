#pragma once

#include "network_helper/NetworkIpPolicy.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One adapter as the program knows it from the network helper.
struct NetworkAdapterConfig
{
    QString adapterId;  // the helper's id; empty for entries of the quick list
    QString alias;
    QString description;
    QString ip;
    QString subnetMask;
    QString gateway;
    QString dns;
    qint32 isStatic = 0;  // 1 static, 0 DHCP
    bool isDefaultRoute = false;
};

struct NetworkIpApplyResult
{
    bool ok = false;
    QString message;
};

// The program's side of TessaraNetworkHelper: finds it, lists adapters
// through it, offers a quick list without it, applies a configuration
// through a run as administrator and turns its exit codes into sentences.
// The program never changes the network configuration itself.
class NetworkIpConfigService
{
    Q_DECLARE_TR_FUNCTIONS(NetworkIpConfigService)

public:
    static QString helperPath();
    static bool isHelperAvailable();
    // Blocks for up to 43 s; made for a worker thread. Any failure gives an
    // empty list and, with failure given, the sentence that says why.
    static QList<NetworkAdapterConfig> listAdapters(QString* failure = nullptr);
    // From the system's interface list, without the helper; entries have no
    // adapterId and cannot be applied.
    static QList<NetworkAdapterConfig> listBasicAdapters();
    // Blocks the caller until the helper ends (at most the apply wait).
    static NetworkIpApplyResult applyConfiguration(const IpConfigurationRequest& request);
    static QString describeExitCode(quint32 code);
    static bool runHelperElevated(const QStringList& arguments, int* exitCode, QString* errorMessage);
    // The argument quoted by the rule Windows programs split a command line
    // with; kept for callers that must hand over one command text.
    static QString quoteWindowsArgument(const QString& argument);

    // Tests replace the quick list (the machine's own interfaces are not
    // theirs to choose); null restores the default.
    using BasicAdapterSource = std::function<QList<NetworkAdapterConfig>()>;
    static void setBasicAdapterSource(BasicAdapterSource source);

    static constexpr int kListStartWaitMs = 10000;
    static constexpr int kListRunWaitMs = 30000;
    static constexpr int kListKillWaitMs = 3000;
    static constexpr int kApplyWaitMs = 120000;
    static constexpr quint32 kUnexpectedExitCode = 0x0E000000;

    static QString missingHelperMessage();

private:
    static QString categorySentence(quint32 category, quint32 detail);
    static QString detailSentence(quint32 detail);
};
