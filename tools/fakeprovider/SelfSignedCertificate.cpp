/*
 * Builds a short-lived certificate and its key in memory with OpenSSL and hands both over as Qt
 * objects. create() fills in the X.509 fields, signs them with the new key, writes certificate and
 * key as PEM text and lets Qt parse that text. A result with a null certificate or key comes back
 * as nullopt.
 */
#include "SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>

namespace fakeprovider {

namespace {

// The freeing function is part of the type, so the deleter holds no state and cannot be forgotten
// at construction.
template<class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

QByteArray pem(const std::function<int(BIO*)>& write)
{
    Owned<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get()) != 1)
        return {};
    char* data = nullptr;
    // The bytes belong to the BIO, so they are copied into the result before Owned frees it.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

bool addExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

} // namespace

std::optional<SelfSignedCertificate> SelfSignedCertificate::create()
{
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Owned<X509, X509_free> certificate(X509_new());
    if (!key || !certificate)
        return std::nullopt;
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial a positive number that fits in eight bytes of DER.
    serial[0] &= 0x7F;
    Owned<BIGNUM, BN_free> number(BN_bin2bn(serial, sizeof serial, nullptr));
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(certificate.get()));
    // Starting an hour back lets a client whose clock runs slightly behind accept it.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 86'400);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    // The signature covers the fields and extensions, so signing comes last; X509_sign returns the
    // signature's size, 0 on failure.
    if (!addExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1") ||
        !addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        return std::nullopt;

    const QByteArray certificatePem =
        pem([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate.get()); });
    const QByteArray keyPem = pem([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    SelfSignedCertificate result{QSslCertificate(certificatePem, QSsl::Pem),
                                 QSslKey(keyPem, QSsl::Ec, QSsl::Pem)};
    if (result.certificate.isNull() || result.key.isNull())
        return std::nullopt;
    return result;
}

} // namespace fakeprovider
