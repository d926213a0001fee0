#pragma once

#include <QString>

// The portal's sealed answers: Base64 of a 16-byte IV followed by AES-256-CBC ciphertext with PKCS#7
// padding; the key is the secret's first 32 UTF-8 bytes, zero-padded.
namespace ProviderResponseDecryptor {

// The plaintext (strict UTF-8). Throws std::invalid_argument for a blank secret and ProviderFormatError
// for a malformed, short, misaligned or undecryptable text.
QString decrypt(const QString& base64, const QString& secret);

} // namespace ProviderResponseDecryptor
