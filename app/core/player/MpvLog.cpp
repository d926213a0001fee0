/*
 * Formats an engine log message as one trimmed line and logs it as a warning at error level or
 * worse, otherwise as info.
 */
#include "MpvLog.h"

#include "core/logging/Logging.h"

#include <mpv/client.h>

void logEngineLine(const mpv_event_log_message& message)
{
    const QString line =
        QStringLiteral("mpv %1: %2")
            .arg(QString::fromUtf8(message.prefix), QString::fromUtf8(message.text).trimmed());
    if (message.log_level <= MPV_LOG_LEVEL_ERROR)
        qCWarning(lcPlayer).noquote() << line;
    else
        qCInfo(lcPlayer).noquote() << line;
}
