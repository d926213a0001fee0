/*
 * Drives a Navigator through pushes, pops and replacements, and checks the resulting page stack,
 * the signals and the result given to whoever awaited a push. Awaited pushes run in awaitPush,
 * which stores the result in an Awaited that the test inspects afterwards. The last two tests
 * install a PlayerGate, which holds back one URL until the test emits decided. Results and held
 * pages are waited for with the QTRY macros, so coroutines may resume through the event loop.
 */
#include "core/navigation/Navigator.h"

#include <QSignalSpy>
#include <QtTest>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace {
const QUrl home(QStringLiteral("qrc:/Home.qml"));
const QUrl details(QStringLiteral("qrc:/Details.qml"));
const QUrl login(QStringLiteral("qrc:/Login.qml"));
const QUrl player(QStringLiteral("qrc:/Player.qml"));

QList<QUrl> urls(const Navigator& navigator)
{
    QList<QUrl> result;
    for (const auto& page : navigator.pages())
        result.append(page.url);
    return result;
}

// Starts a push and records its result when the page leaves.
struct Awaited {
    // Empty while the push is still waiting. A page that ends without a result sets it to a null
    // QVariant, which is a different state.
    std::optional<QVariant> result;
};

// A QCoro task starts at once, so the push has been made by the time this returns, and it goes on
// when the caller drops the task. The URL is taken by value because the coroutine keeps its own
// copy; navigator and awaited are references and must live until the push ends.
QCoro::Task<void> awaitPush(Navigator& navigator, QUrl url, Awaited& awaited)
{
    awaited.result = co_await navigator.push(std::move(url));
}

// A gate that holds the player page until it is told whether the page can be shown.
class PlayerGate : public QObject {
    Q_OBJECT

public:
    Navigator::PageGate gate()
    {
        return {.holds = [](const QUrl& url) { return url == player; },
                .open = [this]() -> QCoro::Task<void> {
                    // Only a signal emitted during this wait is seen, so a test must request the
                    // page first and emit decided afterwards.
                    const bool canShow = co_await qCoro(this, &PlayerGate::decided);
                    if (!canShow)
                        throw std::runtime_error("never");
                }};
    }

signals:
    void decided(bool canShow);
};

using Change = QCoro::Task<QVariant> (Navigator::*)(QUrl, QVariantMap);
} // namespace

// Lets a pointer to a navigation method be a table column, so one test body covers push, replace
// and pushAndRemoveAll.
Q_DECLARE_METATYPE(Change)

class NavigatorTest : public QObject {
    Q_OBJECT

private slots:
    void pushAwaitsUntilThePagePopsWithItsResult();
    void replaceEndsTheReplacedPageWithNull();
    void pushAndRemoveAllEndsEveryOtherPage();
    void popPageIgnoresAPageThatIsNotOnTop();
    void pagesCarryTheirId();
    void heldPageComesOnceTheGateOpensWhileOthersPass_data();
    void heldPageComesOnceTheGateOpensWhileOthersPass();
    void heldPageThatCanNeverBeShownIsDroppedWithNull();
};

void NavigatorTest::pushAwaitsUntilThePagePopsWithItsResult()
{
    Navigator navigator(nullptr);
    navigator.push(home);
    Awaited awaited;
    awaitPush(navigator, details, awaited);

    QCOMPARE(urls(navigator), (QList<QUrl>{home, details}));
    QVERIFY(!awaited.result);

    navigator.pop(true);
    QTRY_VERIFY(awaited.result);
    QCOMPARE(awaited.result, std::optional<QVariant>(QVariant(true)));
    QCOMPARE(urls(navigator), (QList<QUrl>{home}));
}

void NavigatorTest::replaceEndsTheReplacedPageWithNull()
{
    Navigator navigator(nullptr);
    navigator.push(home);
    Awaited awaited;
    awaitPush(navigator, login, awaited);
    // Created after the pushes, so it counts only what replace emits.
    QSignalSpy replaced(&navigator, &Navigator::replaced);

    navigator.replace(details);

    QCOMPARE(urls(navigator), (QList<QUrl>{home, details}));
    QTRY_VERIFY(awaited.result.has_value());
    QVERIFY(awaited.result->isNull());
    QCOMPARE(replaced.count(), 1);
}

void NavigatorTest::pushAndRemoveAllEndsEveryOtherPage()
{
    Navigator navigator(nullptr);
    Awaited first;
    Awaited second;
    awaitPush(navigator, login, first);
    awaitPush(navigator, details, second);
    QSignalSpy reset(&navigator, &Navigator::reset);

    navigator.pushAndRemoveAll(home);

    QCOMPARE(urls(navigator), (QList<QUrl>{home}));
    // Both are awaited together, so the test doesn't depend on which push resumes first.
    QTRY_VERIFY(first.result && second.result);
    QVERIFY(first.result && first.result->isNull());
    QVERIFY(second.result && second.result->isNull());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(navigator.depth(), 1);
}

void NavigatorTest::popPageIgnoresAPageThatIsNotOnTop()
{
    Navigator navigator(nullptr);
    navigator.push(home);
    const int homeId = navigator.pages().first().id;
    navigator.push(details);

    // Details is on top, so asking to pop home by its id must leave both pages in place.
    navigator.popPage(homeId);
    QCOMPARE(navigator.depth(), 2);

    navigator.popPage(navigator.pages().last().id);
    QCOMPARE(urls(navigator), (QList<QUrl>{home}));
}

void NavigatorTest::pagesCarryTheirId()
{
    Navigator navigator(nullptr);
    QSignalSpy pushed(&navigator, &Navigator::pushed);
    navigator.push(details, {{QStringLiteral("title"), QStringLiteral("x")}});

    // The third argument of pushed is the property map. It must hold the caller's title as well as
    // the added pageId.
    const auto properties = pushed.first().at(2).toMap();
    QCOMPARE(properties.value(QStringLiteral("pageId")).toInt(), navigator.pages().first().id);
    QCOMPARE(properties.value(QStringLiteral("title")).toString(), QStringLiteral("x"));
}

// Details is pushed while the player is held, so the expected stacks show that a change applies to
// the stack as it is when the gate opens. Replace removes details, not home, which was on top when
// it was called.
void NavigatorTest::heldPageComesOnceTheGateOpensWhileOthersPass_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QList<QUrl>>("after");
    QTest::newRow("push") << Change(&Navigator::push) << QList<QUrl>{home, details, player};
    QTest::newRow("replace") << Change(&Navigator::replace) << QList<QUrl>{home, player};
    QTest::newRow("push and remove all") << Change(&Navigator::pushAndRemoveAll) << QList<QUrl>{player};
}

void NavigatorTest::heldPageComesOnceTheGateOpensWhileOthersPass()
{
    QFETCH(Change, change);
    QFETCH(QList<QUrl>, after);
    Navigator navigator(nullptr);
    PlayerGate gate;
    navigator.setPageGate(gate.gate());
    navigator.push(home);
    QSignalSpy changes(&navigator, &Navigator::depthChanged);

    (navigator.*change)(player, {});
    // Until the gate opens, a held page leaves no trace: the stack is the same and depthChanged
    // stays silent.
    QCOMPARE(urls(navigator), (QList<QUrl>{home}));
    QCOMPARE(changes.size(), 0);
    navigator.push(details);
    QCOMPARE(urls(navigator), (QList<QUrl>{home, details}));

    emit gate.decided(true);
    QTRY_COMPARE(urls(navigator), after);
}

void NavigatorTest::heldPageThatCanNeverBeShownIsDroppedWithNull()
{
    Navigator navigator(nullptr);
    PlayerGate gate;
    navigator.setPageGate(gate.gate());
    navigator.push(home);
    Awaited awaited;
    awaitPush(navigator, player, awaited);

    emit gate.decided(false);
    QTRY_VERIFY(awaited.result);
    // An optional holding a null QVariant means that the push ended without a result; an empty
    // optional would mean that it was still waiting.
    QCOMPARE(awaited.result, std::optional<QVariant>(QVariant()));
    QCOMPARE(urls(navigator), (QList<QUrl>{home}));
}

// Both Q_OBJECT classes are defined in this .cpp, so the moc output has to be included after them.
QTEST_GUILESS_MAIN(NavigatorTest)
#include "tst_navigator.moc"
