// The pure parts of the domain fail-over: what counts as an origin, how a stored state is read back
// and in which form it is written.
#include "core/network/backend/BackendDomainService.h"
#include "core/network/backend/BackendDomainState.h"

#include <QtTest>

// The checks call the conversion functions directly and compare the values they return; no service
// object, store or server is created, so a failing row points at the parsing or writing rule it
// names.
class BackendDomainStateTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the one ending in _data fills a table, and its namesake then
    // runs once for each row. Rename the two together, or the test loses its table.
    void normalizeOrigin_data();
    void normalizeOrigin();
    void storedStateIsReadOrRejectedAsAWhole_data();
    void storedStateIsReadOrRejectedAsAWhole();
    void storedFormKeepsItsKeyOrder();
    void copyWithKeepsWhatIsNotGiven();
    void defaultStateHoldsThePortalOrigin();
};

void BackendDomainStateTest::normalizeOrigin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("origin"); // "" for none

    QTest::newRow("bare host becomes https") << "Portal.Example.COM"
                                             << "https://portal.example.com";
    QTest::newRow("http keeps its scheme, loses the slash") << "http://portal.example.com/"
                                                            << "http://portal.example.com";
    QTest::newRow("several trailing slashes") << "https://a.example//"
                                              << "https://a.example";
    // Whether a port is the default depends on the scheme: 443 is dropped after https, 80 after
    // http, and any other number such as 8080 stays in the origin.
    QTest::newRow("default port dropped") << "https://a.example:443"
                                          << "https://a.example";
    QTest::newRow("http default port dropped") << "http://a.example:80"
                                               << "http://a.example";
    QTest::newRow("other port kept") << "http://127.0.0.1:8080"
                                     << "http://127.0.0.1:8080";
    QTest::newRow("scheme in capitals") << "HTTPS://A.example"
                                        << "https://a.example";
    // Blanks at the ends are trimmed before the scheme is put in front, while a blank inside the
    // host, tested further down, rejects the text.
    QTest::newRow("surrounding blanks") << "  a.example  "
                                        << "https://a.example";
    QTest::newRow("ipv6 literal") << "http://[::1]:8080"
                                  << "http://[::1]:8080";
    // An origin is scheme, host and port only. Text that carries more is refused instead of being
    // cut down to its origin; bare trailing slashes are the exception.
    QTest::newRow("path") << "https://a.example/api"
                          << "";
    QTest::newRow("query") << "https://a.example?x=1"
                           << "";
    QTest::newRow("fragment") << "https://a.example#top"
                              << "";
    QTest::newRow("user information") << "https://user:pw@a.example"
                                      << "";
    // Decoded, %2E would be a dot and the host would look valid. The row demands that an escaped
    // host is refused, not decoded.
    QTest::newRow("escape") << "https://a%2Eexample"
                            << "";
    QTest::newRow("backslash") << "https://a.example\\x"
                               << "";
    QTest::newRow("inner white space") << "https://a. example"
                                       << "";
    // Ports run from 1 to 65535: 0 and 65536 lie just outside and give no origin, while 65535 is
    // kept.
    QTest::newRow("port 0") << "https://a.example:0"
                            << "";
    QTest::newRow("port 65536") << "https://a.example:65536"
                                << "";
    QTest::newRow("port 65535") << "https://a.example:65535"
                                << "https://a.example:65535";
    QTest::newRow("other scheme") << "ftp://a.example"
                                  << "";
    QTest::newRow("empty") << "   "
                           << "";
}

void BackendDomainStateTest::normalizeOrigin()
{
    QFETCH(QString, text);
    QFETCH(QString, origin);
    // A missing origin becomes QString(), which Qt compares as equal to the "" in the table.
    QCOMPARE(BackendDomainService::normalizeOrigin(text).value_or(QString()), origin);
}

// The first two columns hold the stored text and whether it is accepted; the rest are compared for
// accepted rows only, so rejected rows carry fillers there.
void BackendDomainStateTest::storedStateIsReadOrRejectedAsAWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("domains");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("mainDomain"); // "" for none
    QTest::addColumn<qint64>("nextConfigAttempt");
    QTest::addColumn<qint64>("retryAfter");

    const QStringList ab{"https://a.example", "https://b.example"};
    QTest::newRow("complete") << R"({"domains":["https://a.example","b.example"],"active":"https://b.example",
        "main_domain":"www.example","next_config_attempt":5,"retry_after":7})"
                              << true << ab << "https://b.example"
                              << "https://www.example" << qint64(5) << qint64(7);
    // Repeats are found after normalizing: "B.example" turns into the same origin as the first
    // entry and is dropped. The keys left out here read as no main domain and as 0 for both times.
    QTest::newRow("repeats taken once, order kept")
        << R"({"domains":["b.example","https://a.example","B.example"],"active":"a.example"})" << true
        << QStringList{"https://b.example", "https://a.example"} << "https://a.example"
        << "" << qint64(0) << qint64(0);
    QTest::newRow("times as integer texts") << R"({"domains":["a.example"],"active":"a.example",
        "next_config_attempt":"12","retry_after":" 34 "})"
                                            << true << QStringList{"https://a.example"} << "https://a.example"
                                            << "" << qint64(12) << qint64(34);
    // A time that cannot be read does not reject the state, unlike a bad domain; it falls back to
    // 0. The boolean true is not taken as 1 either.
    QTest::newRow("times as other texts read as 0")
        << R"({"domains":["a.example"],"active":"a.example",
        "next_config_attempt":"soon","retry_after":true})"
        << true << QStringList{"https://a.example"} << "https://a.example"
        << "" << qint64(0) << qint64(0);
    // A null main domain means the same as a missing one, but a text that is no origin rejects the
    // whole state, as the last invalid row shows.
    QTest::newRow("main domain null")
        << R"({"domains":["a.example"],"active":"a.example","main_domain":null})" << true
        << QStringList{"https://a.example"} << "https://a.example"
        << "" << qint64(0) << qint64(0);

    // Values must follow the order of the addColumn calls above, because Qt Test matches them to
    // columns by position and type.
    const auto invalid = [](const char* name, const char* text) {
        QTest::newRow(name) << QString::fromUtf8(text) << false << QStringList() << ""
                            << "" << qint64(0) << qint64(0);
    };
    invalid("not json", "{domains");
    invalid("not an object", R"(["a.example"])");
    invalid("domains missing", R"({"active":"a.example"})");
    invalid("domains empty", R"({"domains":[],"active":"a.example"})");
    invalid("domains not a list", R"({"domains":"a.example","active":"a.example"})");
    // One bad entry discards its good neighbour too; the list is never filtered down to what is
    // usable.
    invalid("an entry not a text", R"({"domains":["a.example",5],"active":"a.example"})");
    invalid("an entry with a path", R"({"domains":["a.example","b.example/x"],"active":"a.example"})");
    // There is no fallback to the first domain when the active one is missing.
    invalid("active missing", R"({"domains":["a.example"]})");
    invalid("active rejected", R"({"domains":["a.example"],"active":"a.example/x"})");
    invalid("main domain rejected",
            R"({"domains":["a.example"],"active":"a.example","main_domain":"u@a.example"})");

    // The names h0 to h32 are distinct and valid, so merging repeats cannot shorten the list, and
    // the active h0 is in it. Only the length of 33 is left as a reason to refuse the text.
    QStringList many;
    for (int i = 0; i < 33; ++i)
        many.append(QStringLiteral("\"h%1.example\"").arg(i));
    QTest::newRow("33 domains")
        << QStringLiteral(R"({"domains":[%1],"active":"h0.example"})").arg(many.join(',')) << false
        << QStringList() << ""
        << "" << qint64(0) << qint64(0);
}

void BackendDomainStateTest::storedStateIsReadOrRejectedAsAWhole()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto state = BackendDomainState::fromStoredText(text);
    // QCOMPARE leaves the function on a mismatch, so past this line the optional is filled exactly
    // when the row expects a valid state.
    QCOMPARE(state.has_value(), valid);
    // Rejected rows end here, because reading through an empty optional is undefined.
    if (!state)
        return;
    QTEST(state->domains, "domains");
    QTEST(state->active, "active");
    QTEST(state->mainDomain.value_or(QString()), "mainDomain");
    QTEST(state->nextConfigAttempt, "nextConfigAttempt");
    QTEST(state->retryAfter, "retryAfter");
}

// The comparison is on the text, so the order of the keys counts, and an unset main domain must be
// written as null instead of being left out.
void BackendDomainStateTest::storedFormKeepsItsKeyOrder()
{
    BackendDomainState state;
    // Placing b before a shows that the list is written in its own order and not sorted.
    state.domains = {QStringLiteral("https://b.example"), QStringLiteral("https://a.example")};
    state.active = QStringLiteral("https://a.example");
    // This value does not fit into 32 bits, so a narrower integer on the way out or back would
    // change it.
    state.nextConfigAttempt = 1700000900000;
    state.retryAfter = 0;
    QCOMPARE(
        QString::fromStdString(state.toJson().dump()),
        QStringLiteral(R"({"domains":["https://b.example","https://a.example"],"active":"https://a.example",)"
                       R"("main_domain":null,"next_config_attempt":1700000900000,"retry_after":0})"));
    // A large time stamp survives the round trip (JSON reads it back as an unsigned number).
    QCOMPARE(BackendDomainState::fromStoredText(QString::fromStdString(state.toJson().dump())), state);
}

void BackendDomainStateTest::copyWithKeepsWhatIsNotGiven()
{
    BackendDomainState state;
    state.domains = {QStringLiteral("https://a.example")};
    state.active = QStringLiteral("https://a.example");
    state.mainDomain = QStringLiteral("https://www.example");
    state.retryAfter = 9;

    // A field left unset in Changes means "keep the old value"; only nextConfigAttempt is replaced
    // here.
    BackendDomainState::Changes changes;
    changes.nextConfigAttempt = 3;
    BackendDomainState copy = state.copyWith(changes);
    QCOMPARE(copy.mainDomain, state.mainDomain);
    QCOMPARE(copy.retryAfter, qint64(9));
    QCOMPARE(copy.nextConfigAttempt, qint64(3));

    // Because an unset mainDomain already means "keep", removing it needs a flag of its own. The
    // flag wins even when a new value is given beside it.
    BackendDomainState::Changes clearing;
    clearing.mainDomain = QStringLiteral("https://other.example");
    clearing.clearMainDomain = true;
    QVERIFY(!state.copyWith(clearing).mainDomain);
}

void BackendDomainStateTest::defaultStateHoldsThePortalOrigin()
{
    const auto state = BackendDomainState::defaults(QStringLiteral("https://Portal.example:8443/api/v1/"),
                                                    QStringLiteral("www.example"));
    QCOMPARE(state.domains, QStringList{"https://portal.example:8443"});
    QCOMPARE(state.active, QStringLiteral("https://portal.example:8443"));
    QCOMPARE(state.mainDomain.value_or(QString()), QStringLiteral("https://www.example"));
    QCOMPARE(state.nextConfigAttempt, qint64(0));
    QCOMPARE(state.retryAfter, qint64(0));
}

QTEST_GUILESS_MAIN(BackendDomainStateTest)
#include "tst_backend_domain_state.moc"
