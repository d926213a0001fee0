#pragma once

struct mpv_event_log_message;

// Passes one of the engine's log lines to the app's log (category corvane.player), where the redacting
// handler masks credentials before any sink sees it.
void logEngineLine(const mpv_event_log_message& message);
