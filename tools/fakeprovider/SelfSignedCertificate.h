#pragma once

#include <QSslCertificate>
#include <QSslKey>

#include <optional>

namespace fakeprovider {

// A throw-away certificate for 127.0.0.1 (an EC P-256 key, valid for a day, subject alternative name
// IP:127.0.0.1), made fresh for each running fake so no key material ever lives in the tree.
struct SelfSignedCertificate {
    QSslCertificate certificate;
    QSslKey key;

    static std::optional<SelfSignedCertificate> create();
};

} // namespace fakeprovider
