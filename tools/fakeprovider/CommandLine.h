#pragma once

#include "FakeProviderOptions.h"
#include "LoopbackHttpServer.h"

#include <QStringList>

#include <optional>

namespace fakeprovider {

// A fault given on the command line: "<target>:<path>=<fault>" where target is player, player2, ...,
// portal, portal2, ..., metadata; or "action:<action>=<fault>" for one player API action.
struct CommandLineFault {
    QString target;
    int index = 0;   // which origin of the target, from 0
    QByteArray path; // or the action name for target "action"
    RouteFault fault;
};

struct CommandLine {
    FakeProviderOptions options;
    std::vector<CommandLineFault> faults;
    bool prepareMedia = false;
};

// Parses the arguments of corvane-fakeprovider (program name first); prints help or version and exits
// the process for --help and --version, as QCommandLineParser does.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error);

} // namespace fakeprovider
