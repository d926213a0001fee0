/*
 * Pins down the identity computed for a saved account. One table compares it with fixed SHA-256
 * digests, which fixes the exact text being hashed; two more list pairs of accounts that must
 * share an identity or must not. Stored content records are found by a key made from this
 * identity, so a change in the hashed text would leave existing records unreachable.
 */
#include "core/accounts/AccountIdentity.h"
#include "core/accounts/SaveUserItem.h"

#include <QtTest>

namespace {

// A missing provider code and an empty one are different inputs, hence the optional. The defaults
// let a row name only the fields it is about.
SaveUserItem item(std::optional<QString> providerCode, const QString& userName,
                  std::optional<QString> dnsUrl = std::nullopt,
                  const QString& name = QStringLiteral("Playlist"))
{
    SaveUserItem result;
    result.name = name;
    result.userName = userName;
    result.providerCode = std::move(providerCode);
    result.dnsUrl = std::move(dnsUrl);
    return result;
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace, and before the type is first used as a column.
Q_DECLARE_METATYPE(SaveUserItem)

class AccountIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void identityHashesTheSource_data();
    void identityHashesTheSource();
    void sameAccountSameIdentity_data();
    void sameAccountSameIdentity();
    void differentAccountsDiffer_data();
    void differentAccountsDiffer();
};

void AccountIdentityTest::identityHashesTheSource_data()
{
    QTest::addColumn<SaveUserItem>("account");
    QTest::addColumn<QString>("expected");

    QTest::newRow("provider code")
        << item(QStringLiteral("abc"), QStringLiteral("user"))
        << "5cd60dae6ab35828a302a3ad8a0b42f456c0442919801100841fd2c8a61856a5"; // SHA-256 of
                                                                               // "provider:abc|user"
    QTest::newRow("code and user name trimmed, case kept")
        << item(QStringLiteral(" AbC "), QStringLiteral(" User "))
        << "2f5907283a44d8e3333810f7cbef40c333fd258e9868f40f5f532a057a89d315"; // SHA-256 of
                                                                               // "provider:AbC|User"
    QTest::newRow("address in the code is normalised")
        << item(QStringLiteral("Host:80/live"), QStringLiteral("u"))
        << "740b787e1a437ddf1dddfa0818fbf784746bae581163f21589a1a6018034f378"; // SHA-256 of
                                                                               // "direct:http://host|u"
    QTest::newRow("no code uses dnsUrl")
        << item(std::nullopt, QStringLiteral("u"), QStringLiteral("host:8080/"))
        << "0fae91cb1c986c514a7ccb9da98b99136646275e2f3052ba252390c4ccc90f34"; // SHA-256 of
                                                                               // "direct:http://host:8080|u"
    QTest::newRow("nothing at all")
        << item(std::nullopt, QStringLiteral("u"))
        << "b9d7e65ddc29936087d2dc9783c0ba36e6b1ce0a7081b64747936dd9373e9615"; // SHA-256 of "direct:|u"
    // In UTF-8 the ü is two bytes, C3 BC; in Latin-1 it would be the single byte FC and give
    // another digest.
    QTest::newRow("non-ascii user name hashed as utf-8")
        << item(QStringLiteral("c"), QStringLiteral("üser"))
        << "cb53b642d1014e2e55946cff95dfe7b17e3ecfda12e885785e2ec4101df5cb05"; // SHA-256 of "provider:c|üser"
}

void AccountIdentityTest::identityHashesTheSource()
{
    QFETCH(SaveUserItem, account);
    QFETCH(QString, expected);
    QCOMPARE(accountIdentity(account), expected);
}

// These rows compare two identities with each other; the exact values are fixed by the hash table
// above.
void AccountIdentityTest::sameAccountSameIdentity_data()
{
    QTest::addColumn<SaveUserItem>("first");
    QTest::addColumn<SaveUserItem>("second");

    QTest::newRow("playlist name does not count")
        << item(QStringLiteral("abc"), QStringLiteral("u"), std::nullopt, QStringLiteral("One"))
        << item(QStringLiteral("abc"), QStringLiteral("u"), std::nullopt, QStringLiteral("Two"));
    QTest::newRow("address as code equals empty code with that dnsUrl")
        << item(QStringLiteral("http://host:8080"), QStringLiteral("u"))
        << item(QStringLiteral(""), QStringLiteral("u"), QStringLiteral("host:8080"));
    QTest::newRow("blanks around the code") << item(QStringLiteral("  abc "), QStringLiteral("u"))
                                            << item(QStringLiteral("abc"), QStringLiteral("u"));
    // dnsUrl counts only when the code does not settle the source, so a provider can move to
    // another address without its accounts losing their identity.
    QTest::newRow("dnsUrl is ignored for a provider code")
        << item(QStringLiteral("abc"), QStringLiteral("u"), QStringLiteral("http://one"))
        << item(QStringLiteral("abc"), QStringLiteral("u"), QStringLiteral("http://two"));
}

void AccountIdentityTest::sameAccountSameIdentity()
{
    QFETCH(SaveUserItem, first);
    QFETCH(SaveUserItem, second);
    QCOMPARE(accountIdentity(first), accountIdentity(second));
}

// Each pair differs in a single field, so a failing row points to the part that no longer counts.
void AccountIdentityTest::differentAccountsDiffer_data()
{
    QTest::addColumn<SaveUserItem>("first");
    QTest::addColumn<SaveUserItem>("second");

    QTest::newRow("other provider code") << item(QStringLiteral("abc"), QStringLiteral("u"))
                                         << item(QStringLiteral("xyz"), QStringLiteral("u"));
    // Only the host of an address is lowered. A code keeps its case, so these hash as
    // "provider:abc|u" and "provider:ABC|u".
    QTest::newRow("code letter case") << item(QStringLiteral("abc"), QStringLiteral("u"))
                                      << item(QStringLiteral("ABC"), QStringLiteral("u"));
    QTest::newRow("user name letter case") << item(QStringLiteral("abc"), QStringLiteral("u"))
                                           << item(QStringLiteral("abc"), QStringLiteral("U"));
    QTest::newRow("code versus the same text as a host")
        << item(QStringLiteral("abc"), QStringLiteral("u"))
        << item(QStringLiteral("abc.tv"), QStringLiteral("u"));
}

void AccountIdentityTest::differentAccountsDiffer()
{
    QFETCH(SaveUserItem, first);
    QFETCH(SaveUserItem, second);
    QVERIFY(accountIdentity(first) != accountIdentity(second));
}

QTEST_GUILESS_MAIN(AccountIdentityTest)
#include "tst_account_identity.moc"
