/*
 * Defines the log categories and routes the process's Qt messages through redactSecrets. Once
 * installed, the handler masks each message, then passes it to the handler it replaced, or formats
 * it and prints it on stderr if there is none.
 */
#include "Logging.h"

#include "LogRedaction.h"

#include <cstdio>

Q_LOGGING_CATEGORY(lcApp, "corvane.app")
Q_LOGGING_CATEGORY(lcPlatform, "corvane.platform")
Q_LOGGING_CATEGORY(lcPreferences, "corvane.preferences")
Q_LOGGING_CATEGORY(lcCredentials, "corvane.credentials")
Q_LOGGING_CATEGORY(lcNetwork, "corvane.network")
Q_LOGGING_CATEGORY(lcDatabase, "corvane.database")
Q_LOGGING_CATEGORY(lcAccounts, "corvane.accounts")
Q_LOGGING_CATEGORY(lcPlayer, "corvane.player")
Q_LOGGING_CATEGORY(lcMetadata, "corvane.metadata")
Q_LOGGING_CATEGORY(lcUi, "corvane.ui")

namespace {

QtMessageHandler previousHandler = nullptr;

void redactingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString safe = redactSecrets(message);
    if (previousHandler) {
        previousHandler(type, context, safe);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, safe).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace

void installRedactingLogHandler()
{
    // A second install would get redactingHandler back as the previous handler, and every message
    // would then call it without end.
    if (previousHandler)
        return;
    previousHandler = qInstallMessageHandler(redactingHandler);
}
