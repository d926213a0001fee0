/*
 * Turns the program's arguments into a CommandLine: provider options, faults and the flag for
 * preparing media. parseCommandLine() declares the options, lets QCommandLineParser split the
 * arguments, then converts the values one after another, handing accounts, faults and ports to the
 * helpers above it. A value that a check refuses ends the work with an empty result and a message
 * in error. Rules that span several options, such as a secret for encrypted answers, are left to
 * FakeProvider::start().
 */
#include "CommandLine.h"

#include "RouteFaults.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace fakeprovider {

namespace {

// Two to four parts are accepted, with neither user nor password empty. An empty status keeps the
// one FakeAccount::active() set, so bob:pw::1900000000 changes only the expiry.
std::optional<FakeAccount> parseAccount(const QString& text, QString* error)
{
    // user:password[:status[:expires]]; the password may not contain ":" here.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 4 || parts[0].isEmpty() || parts[1].isEmpty()) {
        *error = QStringLiteral("--account wants user:password[:status[:expires]]");
        return std::nullopt;
    }
    FakeAccount account = FakeAccount::active(parts[0], parts[1]);
    if (parts.size() > 2 && !parts[2].isEmpty())
        account.status = parts[2];
    if (parts.size() > 3) {
        bool ok = false;
        // toLongLong() gives 0 on failure, so ok is needed to tell bad text from a real 0.
        account.expiresAt = parts[3].toLongLong(&ok);
        if (!ok) {
            *error = QStringLiteral("the expiry of --account is epoch seconds");
            return std::nullopt;
        }
    }
    return account;
}

// Splits at the first "=", so the path cannot contain one while the fault itself may:
// portal2:/api/v1/=status=503 gives target portal, index 1, path /api/v1/ and fault status=503.
std::optional<CommandLineFault> parseFault(const QString& text, QString* error)
{
    // Static, so the expression is built once however many --fault options are given.
    static const QRegularExpression form(
        QStringLiteral("^(player|portal|metadata|action)(\\d*):([^=]+)=(.+)$"));
    const auto match = form.match(text);
    if (!match.hasMatch()) {
        *error = QStringLiteral("--fault wants <target>:<path>=<fault>, got \"%1\"").arg(text);
        return std::nullopt;
    }
    CommandLineFault entry;
    entry.target = match.captured(1);
    // The number counts from 1 on the command line and from 0 here. No number reads as 0, which
    // max() lifts to 1, so player and player1 both give index 0 and player2 gives 1. Whether such
    // a host exists is not checked here.
    entry.index = std::max(match.captured(2).toInt(), 1) - 1;
    entry.path = match.captured(3).toUtf8();
    const auto fault = faults::parse(match.captured(4), entry.path, error);
    if (!fault)
        return std::nullopt;
    entry.fault = *fault;
    return entry;
}

// Adds to ports as it goes, so after a failure the list holds the values before the bad one; the
// caller gives up then.
bool readPorts(const QStringList& values, QList<quint16>& ports, QString* error)
{
    for (const QString& value : values) {
        bool ok = false;
        const uint port = value.toUInt(&ok);
        // Negative text fails in toUInt(). The upper limit has to be tested before the cast, which
        // would turn 70000 into 4464. 0 passes and stands for no fixed port.
        if (!ok || port > 65535) {
            *error = QStringLiteral("not a port: ") + value;
            return false;
        }
        ports.append(static_cast<quint16>(port));
    }
    return true;
}

} // namespace

// error must not be null, as the failure paths write to it without a check.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves a fake IPTV provider (player API and streams), its portal and a metadata "
                       "service on 127.0.0.1, "
                       "for trying and measuring Corvane without the internet."));
    parser.addHelpOption();
    // Defaults are given as text, so they pass through the same conversion and checks as typed
    // values.
    const QCommandLineOption catalogue(QStringLiteral("catalogue"), QStringLiteral("fixture, S, M, L or XL."),
                                       QStringLiteral("size"), QStringLiteral("fixture"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of a generated catalogue."),
                                  QStringLiteral("number"), QStringLiteral("1"));
    const QCommandLineOption prefix(QStringLiteral("prefix"),
                                    QStringLiteral("Path the player API lives under, e.g. /panel."),
                                    QStringLiteral("path"));
    const QCommandLineOption account(
        QStringLiteral("account"),
        QStringLiteral("An account, user:password[:status[:expires]]; repeatable."),
        QStringLiteral("account"));
    const QCommandLineOption providerCode(
        QStringLiteral("provider-code"),
        QStringLiteral("A code the portal knows; repeatable (default: demo)."), QStringLiteral("code"));
    // The ports go to the player hosts in the order given.
    const QCommandLineOption playerPort(QStringLiteral("player-port"),
                                        QStringLiteral("Port of a player host; repeatable."),
                                        QStringLiteral("port"));
    const QCommandLineOption playerOrigins(QStringLiteral("player-origins"),
                                           QStringLiteral("Number of player hosts."), QStringLiteral("count"),
                                           QStringLiteral("1"));
    const QCommandLineOption portalPort(QStringLiteral("portal-port"),
                                        QStringLiteral("Port of a portal origin; repeatable."),
                                        QStringLiteral("port"));
    const QCommandLineOption portalOrigins(QStringLiteral("portal-origins"),
                                           QStringLiteral("Number of portal origins."),
                                           QStringLiteral("count"), QStringLiteral("2"));
    const QCommandLineOption metadataPort(QStringLiteral("metadata-port"),
                                          QStringLiteral("Port of the metadata service."),
                                          QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption tls(QStringLiteral("tls"),
                                 QStringLiteral("Also serve one https player host and portal origin."));
    const QCommandLineOption secret(QStringLiteral("secret"),
                                    QStringLiteral("Secret of the portal's encrypted answers."),
                                    QStringLiteral("text"));
    const QCommandLineOption encrypt(QStringLiteral("encrypt"),
                                     QStringLiteral("Encrypt the portal's answers (needs --secret)."));
    const QCommandLineOption metadataKey(
        QStringLiteral("metadata-key"),
        QStringLiteral(
            "The api_key the metadata service accepts (default: random, handed out by app-config)."),
        QStringLiteral("key"));
    const QCommandLineOption cache(QStringLiteral("cache"),
                                   QStringLiteral("Folder for generated clips and images."),
                                   QStringLiteral("folder"));
    const QCommandLineOption endlessLive(
        QStringLiteral("endless-live"),
        QStringLiteral("Live channels play for ever (the clip looped) instead of ending after 8 seconds."));
    const QCommandLineOption namePrefix(
        QStringLiteral("name-prefix"),
        QStringLiteral("Put before every name and details text of the player API (long names, markup)."),
        QStringLiteral("text"));
    const QCommandLineOption prepare(QStringLiteral("prepare-media"),
                                     QStringLiteral("Generate every clip before serving."));
    const QCommandLineOption fault(
        QStringLiteral("fault"),
        QStringLiteral(
            "<target>:<path>=<fault>, target player[N], portal[N], metadata or "
            "action (path: an action name); fault status=503, "
            "status=429,retry-after=30, delay=2000, hang, close, truncate, html, "
            "wrong-json, redirect=<url>, redirect-loop, huge=<bytes>, trickle=<ms>, stall=<bytes>, "
            "with ,delay=<ms> and "
            ",times=<n>; repeatable."),
        QStringLiteral("fault"));
    const QCommandLineOption images(
        QStringLiteral("images"),
        QStringLiteral("Where the catalogue's and the branding's provider images point instead of the "
                       "player host's /images (a file: URL, for a hostile provider)."),
        QStringLiteral("url"));
    parser.addOptions({catalogue,  seed,          prefix,     account,       providerCode,
                       playerPort, playerOrigins, portalPort, portalOrigins, metadataPort,
                       tls,        secret,        encrypt,    metadataKey,   cache,
                       prepare,    endlessLive,   namePrefix, fault,         images});
    // parse() only reports an error, whereas process() would print it and end the program; that is
    // why help is handled by hand below.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // showHelp() ends the process, so nothing after it runs in that case.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().front();
        return std::nullopt;
    }

    CommandLine line;
    FakeProviderOptions& options = line.options;
    const auto size = catalogueSizeFromText(parser.value(catalogue));
    if (!size) {
        *error = QStringLiteral("--catalogue wants fixture, S, M, L or XL");
        return std::nullopt;
    }
    options.catalogueSize = *size;
    bool ok = false;
    // toULongLong() refuses negative numbers and other text, and ok is what tells such a failure
    // from a seed of 0.
    options.seed = parser.value(seed).toULongLong(&ok);
    if (!ok) {
        *error = QStringLiteral("--seed wants a number");
        return std::nullopt;
    }
    options.pathPrefix = parser.value(prefix);
    for (const QString& text : parser.values(account)) {
        const auto parsed = parseAccount(text, error);
        if (!parsed)
            return std::nullopt;
        options.accounts.push_back(*parsed);
    }
    if (options.accounts.empty()) {
        *error = QStringLiteral("give at least one --account user:password");
        return std::nullopt;
    }
    // The null Json marks a provider without data of its own; FakeProvider::setPortalProviders()
    // fills in the default hosts for it. With no code given the list stays empty and the default
    // code is added there.
    for (const QString& code : parser.values(providerCode))
        options.portalProviders.push_back({code, Json()});
    // Text that is not a number becomes 0 here. start() refuses fewer than one origin, unless the
    // port lists below raise the count.
    options.playerOrigins = parser.value(playerOrigins).toInt();
    options.portalOrigins = parser.value(portalOrigins).toInt();
    if (!readPorts(parser.values(playerPort), options.playerPorts, error) ||
        !readPorts(parser.values(portalPort), options.portalPorts, error))
        return std::nullopt;
    // Each given port needs a host to use it: two --player-port options with the default count of
    // 1 give 2 hosts. With a count of 3 and one port, the other two hosts get port 0.
    options.playerOrigins =
        std::max<int>(options.playerOrigins, static_cast<int>(options.playerPorts.size()));
    options.portalOrigins =
        std::max<int>(options.portalOrigins, static_cast<int>(options.portalPorts.size()));
    // Exactly one value goes in, the default 0 if none was typed, so after a successful
    // readPorts() front() has an element.
    QList<quint16> metadataPorts;
    if (!readPorts({parser.value(metadataPort)}, metadataPorts, error))
        return std::nullopt;
    options.metadataPort = metadataPorts.front();
    options.tlsOrigins = parser.isSet(tls);
    options.portalSecret = parser.value(secret).toUtf8();
    options.portalEncrypted = parser.isSet(encrypt);
    options.metadataApiKey = parser.value(metadataKey);
    options.cacheFolder = parser.value(cache);
    options.providerImages = parser.value(images);
    line.prepareMedia = parser.isSet(prepare);
    options.endlessLive = parser.isSet(endlessLive);
    options.nameMarkup = parser.value(namePrefix);
    // Faults stay in the order they were typed, and one bad entry drops the whole command line.
    for (const QString& text : parser.values(fault)) {
        const auto parsed = parseFault(text, error);
        if (!parsed)
            return std::nullopt;
        line.faults.push_back(*parsed);
    }
    return line;
}

} // namespace fakeprovider
