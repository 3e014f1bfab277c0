/*
 * Serves callers by running the helper program and turning what comes back into data or translated
 * sentences. Listing starts the helper directly and parses the JSON it prints, while applying
 * hands a list of arguments to the elevated launcher. Both paths read a failing exit status
 * together with the output in exitCodeOf, and describeExitCode builds the message from that code.
 * The class has only static methods; its one piece of shared state is the replaceable source of
 * the quick list. Expect long waits, since both paths return only when the helper has ended or a
 * time limit has passed.
 */
#include "modules/network/NetworkIpConfigService.h"

#include "platform/ElevatedLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>

namespace {
// Consulted on each call of listBasicAdapters, so a replacement has to be in place before a
// settings dialog is constructed: its constructor takes the quick list at once.
NetworkIpConfigService::BasicAdapterSource g_basicSource;

// The whole exit code of a helper run: a Linux exit status keeps only the
// category, so the helper writes the code as a last line "0x%08X".
quint32 exitCodeOf(int status, const QByteArray& output)
{
    // Zero means success whatever was printed, so the output is left unread here.
    if (status == 0)
        return 0;
    static const QRegularExpression line(QStringLiteral("^0x([0-9A-F]{8})$"));
    const QList<QByteArray> lines = output.trimmed().split('\n');
    // Just the last line is examined, so earlier output does not disturb the match. Splitting
    // empty output still yields one empty element, which keeps last() valid and simply fails to
    // match.
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(lines.last().trimmed()));
    if (match.hasMatch()) {
        const quint32 code = match.captured(1).toUInt(nullptr, 16);
        // The top byte has to repeat the exit status, or a line that merely looks like a code
        // would be believed. With status 8 the line "0x08010007" is accepted whole; with status 5
        // the same line is refused.
        if ((code >> 24) == quint32(status))
            return code;
    }
    return quint32(status);
}
}  // namespace

QString NetworkIpConfigService::missingHelperMessage()
{
    return tr("TessaraNetworkHelper is missing. Please reinstall the complete client.");
}

QString NetworkIpConfigService::categorySentence(quint32 category, quint32 detail)
{
    // The detail refines the sentence in categories 6, 8 and 12 only. In the others it is ignored
    // here and left to detailSentence.
    switch (category) {
    case 1: return tr("The IP settings request is invalid.");
    case 2: return tr("The network helper version does not match Tessara. Please reinstall the complete client.");
    case 3: return tr("Administrator permission is required to change IP settings.");
    case 4: return tr("The system message bus (D-Bus) is unavailable.");
    case 5: return tr("NetworkManager is not running or does not answer.");
    case 6:
        if (detail == 2)
            return tr("The selected network adapter is disconnected or unavailable.");
        if (detail == 6)
            return tr("Virtual, VPN, device, and tunnel adapters cannot be configured here.");
        return tr("The selected network adapter was not found.");
    case 7: return tr("Failed to read the current network configuration. No changes were made.");
    case 8:
        if (detail == 7)
            return tr("The IP address is already assigned to another network adapter on this computer. No changes "
                      "were made.");
        return tr("Failed to enable the static IP configuration.");
    case 9: return tr("The IP address was changed, but setting the gateway failed.");
    case 10: return tr("The IP address was changed, but setting DNS failed.");
    case 11: return tr("Failed to enable DHCP on the selected adapter.");
    case 12:
        if (detail == 4)
            return tr("The new IP address is not usable. It may already be used by another device.");
        return tr("The system did not apply all requested IP settings.");
    case 13: return tr("Failed to restore the previous network configuration.");
    // Also reached on purpose: kUnexpectedExitCode has 0x0E, or 14, in its top byte, and
    // listAdapters uses it when the helper does not start, runs too long, crashes or prints
    // unreadable JSON.
    default: return tr("The network helper failed unexpectedly.");
    }
}

QString NetworkIpConfigService::detailSentence(quint32 detail)
{
    switch (detail) {
    case 64: return tr("The operation is not supported by this NetworkManager version.");
    case 65: return tr("NetworkManager reported an unknown network configuration failure.");
    case 66: return tr("NetworkManager rejected the subnet mask.");
    case 68: return tr("NetworkManager rejected a network configuration parameter.");
    case 70: return tr("NetworkManager rejected the IP address.");
    case 71: return tr("NetworkManager rejected the default gateway.");
    case 80: return tr("NetworkManager could not configure the IPv4 service.");
    case 81: return tr("NetworkManager could not configure the DHCP service.");
    case 91: return tr("NetworkManager denied access to the network adapter.");
    case 93: return tr("The requested network configuration already exists.");
    case 97: return tr("The selected network adapter cannot be configured.");
    default:
        // Details 0 and 2 to 7 give an empty text, which describeExitCode leaves out. Among them
        // 2, 4, 6 and 7 are the ones categorySentence words itself, so a number here would only
        // repeat the message. A new detail below 8 needs its own sentence there, or it stays
        // invisible.
        if (detail == 1 || detail >= 8)
            return tr("Error code: %1.").arg(detail);
        return {};
    }
}

QString NetworkIpConfigService::helperPath()
{
    // Built from the directory of the running program, so neither the current directory nor PATH
    // has a say in which helper is started.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TessaraNetworkHelper"));
}

bool NetworkIpConfigService::isHelperAvailable()
{
    // Tests for existence only. A file that is there but cannot be started shows up later, as a
    // failed run.
    return QFileInfo::exists(helperPath());
}

// Runs the helper without elevation and accepts its answer in stages: normal end, zero exit code,
// valid JSON object, matching protocol version. An empty list can also come from a successful run
// with no usable adapter; failure is then left untouched, so callers should pass in an empty
// string.
QList<NetworkAdapterConfig> NetworkIpConfigService::listAdapters(QString* failure)
{
    const auto fail = [failure](const QString& reason) {
        if (failure)
            *failure = reason;
        return QList<NetworkAdapterConfig>{};
    };
    if (!isHelperAvailable())
        return fail(missingHelperMessage());
    QProcess process;
    process.start(helperPath(),
                  {QStringLiteral("--list"), QStringLiteral("--protocol-version"),
                   QString::number(kNetworkHelperProtocolVersion)},
                  QIODevice::ReadWrite);
    // The two waits are separate limits: 10 s to start, then 30 s to finish. After kill() up to 3
    // s more are spent waiting for the process to end, because destroying a QProcess that is still
    // running would block again.
    if (!process.waitForStarted(kListStartWaitMs) || !process.waitForFinished(kListRunWaitMs)) {
        process.kill();
        process.waitForFinished(kListKillWaitMs);
        return fail(describeExitCode(kUnexpectedExitCode));
    }
    const QByteArray output = process.readAllStandardOutput();
    // Has to come before the exit code is read, since that value means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(describeExitCode(kUnexpectedExitCode));
    // The helper tells why it could not list, NetworkManager not running
    // among them.
    if (process.exitCode() != 0)
        return fail(describeExitCode(exitCodeOf(process.exitCode(), output)));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(output.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return fail(describeExitCode(kUnexpectedExitCode));
    const QJsonObject root = doc.object();
    // A missing or non-numeric version reads as 0. The mismatch is reported as category 2, the
    // same sentence the helper's own version complaint gets.
    if (root.value(QStringLiteral("protocolVersion")).toInt(0) != kNetworkHelperProtocolVersion)
        return fail(categorySentence(2, 0));

    QList<NetworkAdapterConfig> adapters;
    const QJsonArray array = root.value(QStringLiteral("adapters")).toArray();
    for (const QJsonValue& value : array) {
        const QJsonObject o = value.toObject();
        NetworkAdapterConfig a;
        a.adapterId = o.value(QStringLiteral("adapterId")).toString().trimmed();
        a.alias = o.value(QStringLiteral("alias")).toString().trimmed();
        a.description = o.value(QStringLiteral("description")).toString().trimmed();
        // An entry without an id or alias is dropped, because applyConfiguration refuses a request
        // that lacks either.
        if (a.adapterId.isEmpty() || a.alias.isEmpty() || isExcludedAdapter(a.alias, a.description))
            continue;
        a.ip = o.value(QStringLiteral("ip")).toString();
        a.subnetMask = o.value(QStringLiteral("subnetMask")).toString();
        a.gateway = o.value(QStringLiteral("gateway")).toString();
        a.dns = o.value(QStringLiteral("dns")).toString();
        // A missing or non-boolean "dhcp" counts as true, so the adapter is shown as automatic
        // unless the helper clearly says otherwise.
        a.isStatic = o.value(QStringLiteral("dhcp")).toBool(true) ? 0 : 1;
        a.isDefaultRoute = o.value(QStringLiteral("isDefaultRoute")).toBool(false);
        adapters << a;
    }
    return adapters;
}

QList<NetworkAdapterConfig> NetworkIpConfigService::listBasicAdapters()
{
    // The replacement answers alone; the filters below are not applied to its entries.
    if (g_basicSource)
        return g_basicSource();
    QList<NetworkAdapterConfig> adapters;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        if (isExcludedAdapter(iface.humanReadableName(), iface.name()))
            continue;
        NetworkAdapterConfig a;
        a.alias = iface.humanReadableName().isEmpty() ? iface.name() : iface.humanReadableName();
        a.description = iface.name();
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        // The first IPv4 address that is not loopback wins, even if the interface has several. An
        // interface without one is still listed, with an empty ip. Gateway, DNS, route and mode
        // keep their defaults, as this source does not supply them.
        for (const QNetworkAddressEntry& entry : entries) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback()) {
                a.ip = entry.ip().toString();
                a.subnetMask = entry.netmask().toString();
                break;
            }
        }
        adapters << a;
    }
    return adapters;
}

void NetworkIpConfigService::setBasicAdapterSource(BasicAdapterSource source)
{
    g_basicSource = std::move(source);
}

NetworkIpApplyResult NetworkIpConfigService::applyConfiguration(const IpConfigurationRequest& request)
{
    const QString adapterId = request.adapterId.trimmed();
    const QString alias = request.alias.trimmed();
    if (adapterId.isEmpty() || alias.isEmpty())
        return {false, tr("Network adapter details are unavailable. Reopen IP Settings and try again.")};
    // Any value other than 1 means automatic, and then the address fields are neither checked nor
    // sent.
    const bool isStatic = request.isStatic == 1;
    if (isStatic) {
        // Checked before the helper is started, so a bad address is answered without asking for
        // administrator permission.
        const QString message = validateIpPolicy(request);
        if (!message.isEmpty())
            return {false, message};
    }
    QStringList arguments{QStringLiteral("--apply"),      QStringLiteral("--protocol-version"),
                          QString::number(kNetworkHelperProtocolVersion),
                          QStringLiteral("--adapter-id"), adapterId,
                          QStringLiteral("--alias"),      alias,
                          QStringLiteral("--mode"),       isStatic ? QStringLiteral("static") : QStringLiteral("automatic")};
    // The address options go along in static mode only. An empty gateway or DNS still travels as
    // an empty argument, which keeps each option paired with its value.
    if (isStatic) {
        arguments << QStringLiteral("--ip") << request.ip.trimmed() << QStringLiteral("--mask")
                  << request.mask.trimmed() << QStringLiteral("--gateway") << request.gateway.trimmed()
                  << QStringLiteral("--dns") << request.dns.trimmed();
    }
    int exitCode = 0;
    QString message;
    if (runHelperElevated(arguments, &exitCode, &message))
        return {true, tr("IP settings applied and verified.")};
    return {false, message};
}

// Maps each outcome of the launcher to a sentence and interprets the exit code only when the
// helper really finished. On the other outcomes exitCode is not written, so the caller's initial
// value remains. Both output pointers may be null.
bool NetworkIpConfigService::runHelperElevated(const QStringList& arguments, int* exitCode, QString* errorMessage)
{
    auto fail = [&](const QString& message) {
        if (errorMessage)
            *errorMessage = message;
        return false;
    };
    if (!isHelperAvailable())
        return fail(missingHelperMessage());

    platform::ElevatedLauncher::RunOptions options;
    options.timeoutMs = kApplyWaitMs;
    // Without the captured output exitCodeOf would have just the exit status, and the restore
    // state and detail would be lost.
    options.captureOutput = true;
    // The arguments travel as a list; no shell ever sees them.
    const platform::ElevatedLauncher::Result result = platform::ElevatedLauncher::instance().runAndWait(
        helperPath(), arguments, QCoreApplication::applicationDirPath(), options);
    switch (result.outcome) {
    case platform::ElevatedLauncher::Outcome::Cancelled:
        return fail(tr("Administrator permission was canceled. No changes were made."));
    case platform::ElevatedLauncher::Outcome::Failed:
        return fail(tr("Failed to start the network helper. System error: %1.").arg(result.errorNumber));
    case platform::ElevatedLauncher::Outcome::Crashed:
        return fail(tr("The network helper failed unexpectedly."));
    case platform::ElevatedLauncher::Outcome::TimedOut:
        // The helper runs as administrator and is not stopped: it may still
        // change the adapter after this answer.
        return fail(tr("Applying IP settings timed out; the settings may still change. Please verify the adapter "
                       "configuration in the system network settings before retrying."));
    case platform::ElevatedLauncher::Outcome::Finished:
        break;
    }
    const quint32 code = exitCodeOf(result.exitCode, result.standardOutput);
    if (exitCode)
        *exitCode = int(code);
    if (code == 0)
        return true;
    return fail(describeExitCode(code));
}

QString NetworkIpConfigService::describeExitCode(quint32 code)
{
    // The code packs three fields: category in the top byte, restore state in the next, detail in
    // the low 16 bits. For example, 0x0801005B splits into category 8, restore 1 and detail 91:
    // enabling the static configuration failed, NetworkManager denied access, and the previous
    // configuration was restored. The sentences are joined in that order.
    const quint32 category = code >> 24;
    const quint32 restore = (code >> 16) & 0xFF;
    const quint32 detail = code & 0xFFFF;
    QStringList pieces{categorySentence(category, detail)};
    const QString detailText = detailSentence(detail);
    if (!detailText.isEmpty())
        pieces << detailText;
    if (restore == 1)
        pieces << tr("The previous network configuration was restored.");
    else if (restore == 2)
        pieces << tr("Restoring the previous network configuration also failed; please check the system network "
                     "settings.");
    return pieces.join(QLatin1Char(' '));
}

QString NetworkIpConfigService::quoteWindowsArgument(const QString& argument)
{
    // Text without a space, tab or quote is returned unchanged, backslashes included. An empty
    // argument must not take this way: it becomes a pair of quotes, or it would vanish from the
    // command line.
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) && !argument.contains(QLatin1Char('\t'))
        && !argument.contains(QLatin1Char('"')))
        return argument;
    QString quoted(QLatin1Char('"'));
    // Backslashes are counted rather than copied, because how many to write depends on the
    // character that follows them.
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Doubling keeps the backslashes literal, and the extra one escapes the quote. One
            // backslash before a quote therefore becomes three, and a bare quote gets one.
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
            quoted += c;
        } else {
            quoted += QString(backslashes, QLatin1Char('\\'));
            quoted += c;
        }
        backslashes = 0;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}
