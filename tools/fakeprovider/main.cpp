// corvane-fakeprovider: the fake provider as a program, for trying the app and for benchmarks by hand.
#include "CommandLine.h"
#include "FakeProvider.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace fakeprovider;

namespace {

// Hands one fault from the command line to whatever it targets. An action fault is registered with
// the provider under its name, while the other targets are first resolved to a server and then
// script a path prefix there. A target that resolves to nothing is reported on stderr and the
// program carries on.
void applyFault(FakeProvider& provider, const CommandLineFault& entry)
{
    if (entry.target == u"action") {
        provider.setActionFault(QString::fromUtf8(entry.path), entry.fault);
        return;
    }
    // Stays null unless a target matches, and player() and portal() are asked only for an index
    // below their count. Indexes start at 0: with two player hosts, index 2 matches no branch and
    // is reported as player3. The metadata server is a single one, so its index is ignored.
    LoopbackHttpServer* server = nullptr;
    if (entry.target == u"player" && entry.index < provider.playerCount())
        server = &provider.player(entry.index);
    else if (entry.target == u"portal" && entry.index < provider.portalCount())
        server = &provider.portal(entry.index);
    else if (entry.target == u"metadata")
        server = &provider.metadata();
    if (server)
        server->setFault(entry.path, entry.fault);
    else
        QTextStream(stderr) << "no such origin for a fault: " << entry.target << entry.index + 1 << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to exist before arguments() is read below and before exec() can run the event loop.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-fakeprovider"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    // An empty result leaves its reason in error and ends with exit code 2. Failures to prepare
    // media or to start give 1, so a calling script can tell bad arguments from a failed launch.
    const auto line = parseCommandLine(QCoreApplication::arguments(), &error);
    if (!line) {
        err << "corvane-fakeprovider: " << error << '\n';
        return 2;
    }
    FakeProvider provider(line->options);
    if (line->prepareMedia && !provider.prepareMedia()) {
        err << "corvane-fakeprovider: " << provider.error() << '\n';
        return 1;
    }
    if (!provider.start()) {
        err << "corvane-fakeprovider: " << provider.error() << '\n';
        return 1;
    }
    for (const CommandLineFault& entry : line->faults)
        applyFault(provider, entry);

    // Addresses only: passwords, the secret and the metadata key are never printed.
    QStringList users;
    for (const FakeAccount& account : provider.accounts())
        users.append(account.username);
    QStringList codes;
    for (const FakePortalProvider& portalProvider : line->options.portalProviders)
        codes.append(portalProvider.code);
    // With no portal provider on the command line, the default code is shown so that the list is
    // not blank.
    if (codes.isEmpty())
        codes.append(QString::fromLatin1(FakeProvider::kDefaultProviderCode));
    out << "catalogue:     " << catalogueSizeName(line->options.catalogueSize) << ", seed "
        << line->options.seed << '\n';
    for (int i = 0; i < provider.playerCount(); ++i)
        out << "player host:   " << provider.playerHost(i) << '\n';
    if (provider.playerTls())
        out << "player host:   " << provider.playerTlsHost() << " (self-signed)\n";
    out << "accounts:      " << users.join(QStringLiteral(", ")) << '\n';
    for (int i = 0; i < provider.portalCount(); ++i)
        out << "portal:        " << provider.portalBaseUrl(i) << '\n';
    if (provider.portalTls())
        out << "portal:        " << provider.portalTls()->origin() << "/api/v1/ (self-signed)\n";
    out << "provider code: " << codes.join(QStringLiteral(", "))
        << (line->options.portalEncrypted ? " (encrypted answers)\n" : "\n");
    out << "domains:       " << provider.domainDocumentUrl() << '\n';
    out << "metadata API:  " << provider.metadataApiBase() << " (key handed out by app-config)\n";
    out << "images:        " << provider.metadataOrigin() << "/t/p/\n";
    // exec() blocks until the program quits, so text still buffered in the stream would not appear
    // while the servers run.
    out.flush();
    return QCoreApplication::exec();
}
