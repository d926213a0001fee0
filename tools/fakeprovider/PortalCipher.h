#pragma once

#include <QByteArray>

#include <optional>

namespace fakeprovider {

// The portal's answer encryption: AES-256-CBC with PKCS#7 padding, a random 16-byte IV in front of the
// ciphertext, the whole in base64. The key is the secret's first 32 UTF-8 bytes, zero-padded.
namespace portalcipher {

QByteArray keyFromSecret(const QByteArray& secretUtf8);
// base64(IV + ciphertext); an empty result means the cipher failed.
QByteArray encrypt(const QByteArray& plain, const QByteArray& secretUtf8);
// The reverse, for the fake's own checks and tests; nothing on any malformed input.
std::optional<QByteArray> decrypt(const QByteArray& base64, const QByteArray& secretUtf8);

} // namespace portalcipher
} // namespace fakeprovider
