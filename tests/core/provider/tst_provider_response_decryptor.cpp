// Opening the portal's sealed answers: the key made from the secret's bytes, and every way a sealed
// text can be wrong.
#include "ProviderTestSupport.h"
#include "core/errors/ProviderFormatError.h"
#include "core/network/portal/ProviderResponseDecryptor.h"

#include <QtTest>

#include <stdexcept>

using namespace ProviderTestSupport;

namespace {

// Fixed so that a row gives the same sealed text on each run. The decryptor expects these 16 bytes
// in front of the ciphertext.
const QByteArray kIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
const QByteArray kPlain = R"({"success":true,"data":{"Name":"Ünïcode"}})";

// Folds the outcome into one text so that a single column can expect either a plaintext or an
// error. The prefix tells the two exception types apart; an exception of another type escapes and
// fails the test.
QString opened(const QByteArray& sealed, const QString& secret)
{
    try {
        return ProviderResponseDecryptor::decrypt(QString::fromLatin1(sealed), secret);
    } catch (const ProviderFormatError& error) {
        return QStringLiteral("format error: ") + QString::fromUtf8(error.what());
    } catch (const std::invalid_argument& error) {
        return QStringLiteral("invalid argument: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

class ProviderResponseDecryptorTest : public QObject {
    Q_OBJECT

private slots:
    void decrypt_data();
    void decrypt();
};

void ProviderResponseDecryptorTest::decrypt_data()
{
    QTest::addColumn<QByteArray>("sealed");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("expected");

    const QString plain = QString::fromUtf8(kPlain);
    const QByteArray five = "s3cr7";
    const QByteArray thirtyTwo = "0123456789abcdef0123456789ABCDEF";
    const QByteArray forty = thirtyTwo + "-ignored";

    // 5 + 27 = 32 key bytes. The sealing side gets the padded key and the decryptor the bare
    // secret, so the padding has to happen in the decryptor.
    QTest::newRow("5-byte secret padded with 27 zero bytes")
        << seal(kPlain, five + QByteArray(27, '\0'), kIv) << QString::fromLatin1(five) << plain;
    QTest::newRow("32-byte secret") << seal(kPlain, thirtyTwo, kIv) << QString::fromLatin1(thirtyTwo)
                                    << plain;
    QTest::newRow("40-byte secret uses its first 32 bytes")
        << seal(kPlain, thirtyTwo, kIv) << QString::fromLatin1(forty) << plain;
    // Bytes, not characters: "é" takes two bytes, so the 32nd byte is the first half of it.
    const QString accented = QStringLiteral("0123456789abcdef0123456789ABCDEé");
    // 31 ASCII bytes and two for "é" make 33, so left(32) ends in a lone 0xC3. The key must stay
    // raw bytes: turned back into text, that half character would be replaced.
    QTest::newRow("key cut inside a multi-byte character")
        << seal(kPlain, accented.toUtf8().left(32), kIv) << accented << plain;
    // The same bytes encoded again with "-" and "_" in place of "+" and "/", and without the
    // closing "=".
    QTest::newRow("URL-safe alphabet without padding")
        << QByteArray::fromBase64(seal(kPlain, thirtyTwo, kIv))
               .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        << QString::fromLatin1(thirtyTwo) << plain;

    // The sealed text is valid here, so the blank secret alone causes the error, and of the other
    // exception type.
    QTest::newRow("blank secret") << seal(kPlain, thirtyTwo, kIv) << "  "
                                  << "invalid argument: Provider encryption key is missing";
    QTest::newRow("16 bytes: only the IV")
        << kIv.toBase64() << QString::fromLatin1(thirtyTwo) << "format error: Provider response is too short";
    // The ciphertext has to be whole 16-byte blocks. This row leaves 1 byte after the IV, the next
    // ones 15 and 20.
    QTest::newRow("17 bytes") << (kIv + "x").toBase64() << QString::fromLatin1(thirtyTwo)
                              << "format error: Provider ciphertext has an invalid size";
    QTest::newRow("31 bytes") << (kIv + QByteArray(15, 'x')).toBase64() << QString::fromLatin1(thirtyTwo)
                              << "format error: Provider ciphertext has an invalid size";
    QTest::newRow("IV and 20 bytes") << (kIv + QByteArray(20, 'x')).toBase64()
                                     << QString::fromLatin1(thirtyTwo)
                                     << "format error: Provider ciphertext has an invalid size";
    QTest::newRow("not Base64") << QByteArray("@@not base64@@") << QString::fromLatin1(thirtyTwo)
                                << "format error: Provider response is not valid Base64";

    // A last block whose final byte is 0x00 has no valid PKCS#7 padding.
    const QByteArray unpadded = QByteArray("{\"success\":true}") + QByteArray(15, ' ') + '\0';
    // The text is 16 + 15 + 1 = 32 bytes, two whole blocks, so the size check passes and the
    // padding check is what fails. The false keeps seal from adding padding of its own.
    QTest::newRow("bad padding") << seal(unpadded, thirtyTwo, kIv, false) << QString::fromLatin1(thirtyTwo)
                                 << "format error: Provider response could not be decrypted";
    QTest::newRow("wrong key") << seal(kPlain, thirtyTwo, kIv) << QStringLiteral("another secret entirely")
                               << "format error: Provider response could not be decrypted";
    // 0xC3 opens a two-byte character but 0x28 is "(", not a continuation byte. Key and padding
    // are right, so the failure comes after decryption.
    QTest::newRow("plaintext not UTF-8")
        << seal("{\"x\":\"\xC3\x28\"}", thirtyTwo, kIv) << QString::fromLatin1(thirtyTwo)
        << "format error: Decrypted provider data is not UTF-8";
}

void ProviderResponseDecryptorTest::decrypt()
{
    QFETCH(QByteArray, sealed);
    QFETCH(QString, secret);
    QTEST(opened(sealed, secret), "expected");
}

QTEST_GUILESS_MAIN(ProviderResponseDecryptorTest)
#include "tst_provider_response_decryptor.moc"
