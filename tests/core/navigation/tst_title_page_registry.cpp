// The pages screens open each other by: the registry's addresses (the placeholder while a screen is not
// part of the program) and the collection's two entry points.
#include "core/navigation/CollectionPages.h"
#include "core/navigation/Navigator.h"
#include "core/navigation/Pages.h"
#include "core/navigation/TitlePageRegistry.h"

#include <AwaitTask.h>

#include <QtTest>

using Kind = TitlePageRegistry::Kind;
// Lets a Kind travel through a QVariant, which the data table needs to store the column and QFETCH
// needs to read it back.
Q_DECLARE_METATYPE(Kind)

class TitlePageRegistryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void builtInPagesAddTheTitle_data();
    void builtInPagesAddTheTitle();
    void aFactoryReplacesTheBuiltInPageUntilCleared();
    void openGenrePushesTheCollectionUntilItCloses();
    void openPersonNamesThePageAfterThePerson();
};

// Runs before each test and each data row. The navigator is a shared singleton, so the stack is
// cut back to the home page; that is why a depth of 2 later means exactly one pushed page.
void TitlePageRegistryTest::init()
{
    Navigator::instance().pushAndRemoveAll(Pages::home());
}

void TitlePageRegistryTest::builtInPagesAddTheTitle_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QUrl>("screen");
    QTest::newRow("movie details") << Kind::MovieDetails << Pages::movieDetails();
    QTest::newRow("series details") << Kind::SeriesDetails << Pages::seriesDetails();
    QTest::newRow("collection") << Kind::Collection << Pages::collection();
}

void TitlePageRegistryTest::builtInPagesAddTheTitle()
{
    QFETCH(Kind, kind);
    QFETCH(QUrl, screen);
    // The registry adds the title to the caller's properties: `{movie: 7}` comes back as `{movie:
    // 7, title: "Night Runner"}`.
    const PageAddress page = TitlePageRegistry::page(kind, "Night Runner", {{"movie", 7}});
    // No screen is part of this program, so each opens the placeholder that names it.
    QCOMPARE(page.url, Pages::builtOrPlaceholder(screen));
    QCOMPARE(page.url, Pages::placeholder());
    QCOMPARE(page.properties, (QVariantMap{{"movie", 7}, {"title", "Night Runner"}}));
}

void TitlePageRegistryTest::aFactoryReplacesTheBuiltInPageUntilCleared()
{
    QVariantMap seen;
    // The factory stays in the registry's static state and refers to the local `seen`, so it has
    // to be taken out again before this test returns.
    TitlePageRegistry::setFactory(Kind::SeriesDetails,
                                  [&](const QString& title, const QVariantMap& properties) {
                                      seen = properties;
                                      return PageAddress{QUrl("qrc:/other.qml"), {{"name", title}}};
                                  });
    const PageAddress page = TitlePageRegistry::page(Kind::SeriesDetails, "Harbor Lights", {{"series", 1}});
    QCOMPARE(page.url, QUrl("qrc:/other.qml"));
    // The factory's address is used as it stands: no title is added to what it returned. The title
    // is merged into the properties before the factory sees them, as `seen` shows below.
    QCOMPARE(page.properties, (QVariantMap{{"name", "Harbor Lights"}}));
    QCOMPARE(seen, (QVariantMap{{"series", 1}, {"title", "Harbor Lights"}}));
    // A factory counts for its own kind; the other kinds keep the built-in page.
    QCOMPARE(TitlePageRegistry::page(Kind::MovieDetails, "x", {}).url, Pages::placeholder());

    // An empty function removes the factory and brings the built-in page back.
    TitlePageRegistry::setFactory(Kind::SeriesDetails, {});
    QCOMPARE(TitlePageRegistry::page(Kind::SeriesDetails, "x", {}).url, Pages::placeholder());
}

void TitlePageRegistryTest::openGenrePushesTheCollectionUntilItCloses()
{
    bool closed = false;
    // The lambda needs a name because the coroutine reaches `closed` through the lambda object,
    // which has to live until the coroutine has ended.
    auto open = [&]() -> QCoro::Task<void> {
        co_await CollectionPages::openGenre(10759, "Action & Adventure", "series", QColor(0xFF112233));
        closed = true;
    };
    // A QCoro task starts at once and runs to its first suspension, so the page is already pushed
    // when the call returns, although the coroutine still waits for it to close.
    open();
    QCOMPARE(Navigator::instance().depth(), 2);
    const Navigator::Page page = Navigator::instance().pages().last();
    QCOMPARE(page.url, Pages::builtOrPlaceholder(Pages::collection()));
    QCOMPARE(page.properties.value("genreId").toInt(), 10759);
    QCOMPARE(page.properties.value("genreName").toString(), QStringLiteral("Action & Adventure"));
    QCOMPARE(page.properties.value("genreMediaType").toString(), QStringLiteral("series"));
    QCOMPARE(page.properties.value("title").toString(), QStringLiteral("Action & Adventure"));
    QCOMPARE(page.properties.value("accent").value<QColor>(), QColor(0xFF112233));
    QVERIFY(!closed);
    // Popping the page is what ends the awaited openGenre call. The coroutine may resume only from
    // the event loop, so `closed` is polled.
    Navigator::instance().pop();
    QTRY_VERIFY(closed);
}

void TitlePageRegistryTest::openPersonNamesThePageAfterThePerson()
{
    const QVariantMap person{{"id", 31}, {"name", "Mona Zaki"}, {"profile_path", "/m.jpg"}};
    CollectionPagesBinding::instance().openPerson(person);
    const Navigator::Page page = Navigator::instance().pages().last();
    // The whole map is handed on unchanged under `person`, and its `name` entry also becomes the
    // page title.
    QCOMPARE(page.properties.value("person").toMap(), person);
    QCOMPARE(page.properties.value("title").toString(), QStringLiteral("Mona Zaki"));
    QVERIFY(!page.properties.contains("accent")); // the screen keeps its own
    Navigator::instance().pop();
}

QTEST_GUILESS_MAIN(TitlePageRegistryTest)
#include "tst_title_page_registry.moc"
