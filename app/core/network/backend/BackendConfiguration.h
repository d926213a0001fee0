#pragma once

#include "core/network/http/HttpClient.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The remote domain document: the portal's candidate origins and the main web origin.
struct BackendConfiguration {
    static constexpr qint64 kMaxDocumentBytes = 65536;

    QStringList domains; // 1 to 32 normalised origins, no repeats
    std::optional<QString> mainDomain;

    // None unless the document is an object whose "domains" holds 1 to 32 origins that all normalise and
    // whose "main_domain" is absent, null or an origin.
    static std::optional<BackendConfiguration> parse(const QByteArray& document);

    // Fetches and validates the document within the time-out: no redirects, at most 64 KiB read. Never
    // fails: anything wrong gives none.
    static QCoro::Task<std::optional<BackendConfiguration>> fetch(HttpClient& client, QString url,
                                                                  std::chrono::milliseconds timeout);
};
