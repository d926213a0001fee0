/*
 * Encrypts and decrypts portal answers through OpenSSL, with both directions sharing run().
 * encrypt puts its random IV in front of the ciphertext, and decrypt cuts it off again before it
 * calls run(), so the two must agree on that layout and on keyFromSecret.
 */
#include "PortalCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace fakeprovider::portalcipher {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key must have 32 bytes and the IV 16, since OpenSSL reads that many without being told the
// sizes. A failure at any step gives nothing, never partial output.
std::optional<QByteArray> run(bool encrypting, const QByteArray& input, const QByteArray& key,
                              const QByteArray& iv)
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                          reinterpret_cast<const unsigned char*>(key.constData()),
                          reinterpret_cast<const unsigned char*>(iv.constData()), encrypting ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so one extra block is enough: 16 bytes of input become 32.
    QByteArray output(input.size() + kIvBytes, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    // The final call writes the last block after what the update wrote; when decrypting, it also
    // fails if the padding is malformed.
    if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(output.data()) + written,
                           &finalWritten) != 1)
        return std::nullopt;
    output.truncate(written + finalWritten);
    return output;
}

} // namespace

QByteArray keyFromSecret(const QByteArray& secretUtf8)
{
    // A secret longer than 32 bytes is cut, so secrets that differ only after that give the same
    // key.
    QByteArray key(kKeyBytes, '\0');
    std::copy_n(secretUtf8.constData(), std::min<qsizetype>(secretUtf8.size(), kKeyBytes), key.data());
    return key;
}

QByteArray encrypt(const QByteArray& plain, const QByteArray& secretUtf8)
{
    // A new IV for each call makes equal answers encrypt differently.
    QByteArray iv(kIvBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvBytes) != 1)
        return {};
    const auto cipherText = run(true, plain, keyFromSecret(secretUtf8), iv);
    return cipherText ? (iv + *cipherText).toBase64() : QByteArray();
}

std::optional<QByteArray> decrypt(const QByteArray& base64, const QByteArray& secretUtf8)
{
    const auto result = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& decoded = result.decoded;
    // Even an empty text encrypts to one full block of padding, so valid input decodes to at least
    // 32 bytes and to a multiple of 16.
    if (!result || decoded.size() <= kIvBytes || (decoded.size() - kIvBytes) % kIvBytes != 0)
        return std::nullopt;
    return run(false, decoded.mid(kIvBytes), keyFromSecret(secretUtf8), decoded.left(kIvBytes));
}

} // namespace fakeprovider::portalcipher
