/*
 * Opens a sealed portal answer in one pass: decode the Base64, split off the leading IV, decrypt
 * the rest and check that the result is UTF-8. Sizes are checked before the cipher runs, and each
 * stage throws instead of handing on partial data. No state is kept between calls.
 */
#include "ProviderResponseDecryptor.h"

#include "core/errors/ProviderFormatError.h"
#include "core/json/JsonText.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace ProviderResponseDecryptor {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 16;
constexpr int kBlockBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray decodeBase64(const QString& text)
{
    const QByteArray ascii = text.trimmed().toLatin1();
    // Tries the standard alphabet, then the URL-safe one. The abort flag matters: without it
    // foreign characters would be skipped, and the first attempt would return wrong bytes instead
    // of failing.
    for (const auto alphabet : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        auto result =
            QByteArray::fromBase64Encoding(ascii, alphabet | QByteArray::AbortOnBase64DecodingErrors);
        if (result)
            return *result;
    }
    throw ProviderFormatError(QStringLiteral("Provider response is not valid Base64"));
}

QByteArray keyFrom(const QString& secret)
{
    QByteArray key(kKeyBytes, '\0');
    const QByteArray bytes = secret.toUtf8();
    // The smaller size bounds the copy on both sides: a 40-byte secret loses its last 8 bytes, a
    // 20-byte one leaves 12 zero bytes at the end.
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), kKeyBytes), key.data());
    return key;
}

QByteArray decryptBlocks(const QByteArray& key, const QByteArray& iv, const QByteArray& cipherText)
{
    const auto failed = [] {
        return ProviderFormatError(QStringLiteral("Provider response could not be decrypted"));
    };
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                                       reinterpret_cast<const unsigned char*>(key.constData()),
                                       reinterpret_cast<const unsigned char*>(iv.constData())) != 1)
        throw failed();
    // OpenSSL may need up to one block more than the input while decrypting, so 32 bytes of
    // ciphertext get a 48-byte buffer.
    QByteArray plain(cipherText.size() + kBlockBytes, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    if (EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &written,
                          reinterpret_cast<const unsigned char*>(cipherText.constData()),
                          int(cipherText.size())) != 1)
        throw failed();
    // The padding is checked here: a wrong key or a damaged text ends in an error.
    if (EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + written,
                            &finalWritten) != 1)
        throw failed();
    // Cuts off the spare room and the padding: 32 ciphertext bytes with 5 of padding leave 16 + 11
    // = 27.
    plain.truncate(written + finalWritten);
    return plain;
}

} // namespace

QString decrypt(const QString& base64, const QString& secret)
{
    // Trimming serves only this test; the key is made from the secret as given, outer spaces
    // included.
    if (secret.trimmed().isEmpty())
        throw std::invalid_argument("Provider encryption key is missing");
    const QByteArray sealed = decodeBase64(base64);
    // Together with the block check below, the shortest input that passes is 32 bytes: the IV and
    // one block.
    if (sealed.size() < kIvBytes + 1)
        throw ProviderFormatError(QStringLiteral("Provider response is too short"));
    const QByteArray cipherText = sealed.mid(kIvBytes);
    if (cipherText.size() % kBlockBytes != 0)
        throw ProviderFormatError(QStringLiteral("Provider ciphertext has an invalid size"));

    const QByteArray plain = decryptBlocks(keyFrom(secret), sealed.left(kIvBytes), cipherText);
    std::optional<QString> text = JsonText::strictUtf8(plain);
    if (!text)
        throw ProviderFormatError(QStringLiteral("Decrypted provider data is not UTF-8"));
    return *text;
}

} // namespace ProviderResponseDecryptor
