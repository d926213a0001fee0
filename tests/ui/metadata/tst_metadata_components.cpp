// The metadata components in a real Qt Quick window under the offscreen platform: the poster's badge
// and fall-backs against the fake metadata service, the title's logo box, the data sections' rails and
// their empty case, the information chip's label, and the gallery's arrows in both text directions.
#include "FakePlatform.h"
#include "FakeProvider.h"
#include "NetworkImages.h"
#include "QmlTestScene.h"
#include "QmlWarningGuard.h"
#include "QuickItems.h"
#include "core/localization/AppLanguageNotifier.h"
#include "core/metadata/MetadataImageCache.h"
#include "core/metadata/MetadataRepository.h"

#include <QTemporaryDir>
#include <QPointer>
#include <QtTest>

using namespace fakeprovider;

namespace {

// Loads metadata QML snippets into a real window and checks what appears, by object name, text,
// icon and position. One fake provider, one repository and one image cache are built in
// initTestCase() and shared by the tests; load() ties the cache to the scene's engine and puts
// these imports before the snippet. The app language is process-wide, so the tests change it
// through appLanguageNotifier() and cleanup() sets it back to English. Lookups, image failures and
// list delegates arrive through the event loop, so results of that kind are awaited with QTRY
// macros before the plain checks that rest on them.
const QByteArray kImports = "import QtQuick\nimport Corvane.Core\nimport Corvane.Metadata\n";

// The item named `name` in the visual tree under `root` (list delegates are not QObject children).
QQuickItem* child(QQuickItem* root, const char* name)
{
    // A null root gives null, so a failed search can be passed on as the root of the next one.
    if (!root)
        return nullptr;
    for (QQuickItem* each : root->childItems()) {
        // An item is tested before its own children, depth first, so the first match in tree order
        // wins when a name occurs twice. The root itself is not tested.
        if (each->objectName() == QLatin1String(name))
            return each;
        if (QQuickItem* found = child(each, name))
            return found;
    }
    return nullptr;
}

// The first visible text item under `item` showing `text`.
QQuickItem* visibleText(QQuickItem* item, const QString& text)
{
    // Takes null so that the result of child() can be handed in directly; an item that was not
    // found then fails the caller's check.
    if (!item)
        return nullptr;
    for (QQuickItem* each : item->childItems()) {
        // An item without a text property reads as an empty string here, so search for non-empty
        // text: an empty one would match the first visible item of whatever kind.
        if (each->isVisible() && each->property("text").toString() == text)
            return each;
        // A hidden item is skipped with everything below it, since its children cannot be seen
        // either.
        if (QQuickItem* found = each->isVisible() ? visibleText(each, text) : nullptr)
            return found;
    }
    return nullptr;
}

// The first visible icon under `item` drawing the icon set's `name`.
QQuickItem* visibleIcon(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    for (QQuickItem* each : item->childItems()) {
        // As with text, an item that has no icon property reads as an empty name and so does not
        // match a real icon name.
        if (each->isVisible() && each->property("icon").toString() == name)
            return each;
        if (QQuickItem* found = each->isVisible() ? visibleIcon(each, name) : nullptr)
            return found;
    }
    return nullptr;
}

// A gallery of three images in a details document (their addresses need not load).
const QByteArray kGalleryDetails =
    R"({ id: 9, title: "Shown", gallery: ["http://127.0.0.1:9/a.jpg", "http://127.0.0.1:9/b.jpg", "http://127.0.0.1:9/c.jpg"] })";

} // namespace

class MetadataComponentsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void posterBadgeShowsTheRatingAtTheRightEdge_data();
    void posterBadgeShowsTheRatingAtTheRightEdge();
    void livePosterShowsTheLiveIconAndNoBadge();
    void failingProviderImageShowsTheFilmIconWithoutASecondTry();
    void titleWithFailingLogoShowsTheTextInTheLogoBox();
    void dataSectionsWithNothingTakeNoHeight();
    void dataSectionsShowTheCastRailNotTheProviderCast();
    void infoButtonLabelFollowsTheLanguage();
    void infoSheetClosesOnEscape();
    void galleryArrowsFollowTheTextDirection_data();
    void galleryArrowsFollowTheTextDirection();

private:
    // The snippet in a shown window whose network images load through a real image cache.
    QQuickItem* load(QmlTestScene& scene, const QByteArray& qml)
    {
        // Comes before the load, because the snippet's images may be requested while its
        // components are still being created.
        installNetworkImages(scene.engine(), *m_cache);
        return scene.load(kImports + qml);
    }

    // Declared before m_cache and so destroyed after it: the folder still exists while the cache
    // is taken down.
    QTemporaryDir m_dir;
    std::unique_ptr<MetadataImageCache> m_cache;
    std::unique_ptr<FakePlatform> m_platform;
    std::unique_ptr<FakeProvider> m_provider;
};

void MetadataComponentsTest::initTestCase()
{
    // Set up first, so that QML warnings from the scenes loaded later count as test failures.
    QmlWarnings::failTests();
    m_provider = std::make_unique<FakeProvider>();
    // A failed start leaves this function at once, and Qt Test then runs none of the test
    // functions, so load() does not meet an empty m_cache.
    QVERIFY2(m_provider->start(), qPrintable(m_provider->error()));
    qputenv("CORVANE_METADATA_IMAGE_ORIGIN", m_provider->metadataOrigin());
    m_platform = std::make_unique<FakePlatform>();
    MetadataRepositoryOptions options;
    options.preferences = m_platform->preferences;
    // The key is captured by value, so the source does not reach back into the provider when it is
    // called. The capture lives in the lambda object and not in the coroutine's frame, so that
    // object has to outlast the call.
    options.keySource = [key = m_provider->metadataApiKey()]() -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(key);
    };
    options.baseUrl = m_provider->metadataApiBase();
    // Posters take the platform's services by default, so placing the repository here lets the
    // snippets do lookups without naming one. The options are moved from, so every field must be
    // set before this.
    m_platform->services->metadata = std::make_shared<MetadataRepository>(std::move(options));
    MetadataImageCacheOptions images;
    // Both the image folder and its index lie in the temporary directory, which QTemporaryDir
    // removes at the end; no images carry over from an earlier run.
    images.folder = m_dir.filePath("cache");
    images.indexFile = m_dir.filePath("index.json");
    m_cache = std::make_unique<MetadataImageCache>(images);
}

void MetadataComponentsTest::cleanup()
{
    // Runs after every data row, also after a failed one, where QCOMPARE or QVERIFY has left the
    // test early. Resetting the language at the end of a test instead would leak Arabic into the
    // next one.
    appLanguageNotifier().setCode(QStringLiteral("en"));
}

void MetadataComponentsTest::posterBadgeShowsTheRatingAtTheRightEdge_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << "en";
    QTest::newRow("right to left") << "ar";
}

void MetadataComponentsTest::posterBadgeShowsTheRatingAtTheRightEdge()
{
    QFETCH(QString, language);
    appLanguageNotifier().setCode(language);
    QmlTestScene scene;
    // The outer item mirrors its children when the language reads right to left, so the Arabic row
    // puts the poster under inherited mirroring, the case in which a badge anchored to the right
    // could jump to the left.
    QQuickItem* root = load(scene, R"(
        Item {
            width: 300; height: 300
            LayoutMirroring.enabled: AppLanguage.rightToLeft
            LayoutMirroring.childrenInherit: true
            MetadataPoster { objectName: "poster"; width: 154; height: 222; title: "Silent Harbor" }
        })");
    QVERIFY(root);
    QQuickItem* badge = child(root, "ratingBadge");
    QVERIFY(badge);
    // The rating comes with the lookup's answer, so the badge item is there from the start but
    // turns visible later.
    QTRY_VERIFY(badge->isVisible());
    QVERIFY(visibleText(badge, QStringLiteral("\u2605 7.2")));
    // The right edge must be at 154 - 8 = 146 in both rows. The badge keeps its corner and does
    // not follow the text direction.
    QCOMPARE(badge->x() + badge->width(), 154.0 - 8);
    QCOMPARE(badge->y(), 8.0);
}

void MetadataComponentsTest::livePosterShowsTheLiveIconAndNoBadge()
{
    QmlTestScene scene;
    QQuickItem* root = load(scene, R"(
        MetadataPoster { width: 154; height: 100; title: "Silent Harbor"; isLive: true })");
    QVERIFY(root);
    QTRY_VERIFY(visibleIcon(root, QStringLiteral("television")));
    // A live title is never looked up (the poster state's own test proves it), so no badge can come later.
    QVERIFY(!child(root, "ratingBadge")->isVisible());
    QCOMPARE(root->property("badgeText").toString(), QString());
}

void MetadataComponentsTest::failingProviderImageShowsTheFilmIconWithoutASecondTry()
{
    // Built on the fake provider's own origin, so the request goes to the local server and not to
    // an outside host.
    const QByteArray missing = m_provider->metadataOrigin() + "/missing/poster.png";
    QmlTestScene scene;
    QQuickItem* root =
        load(scene, "MetadataPoster { width: 154; height: 222; title: \"No Such Film Anywhere\"; "
                    "fallbackImageUrl: \"" +
                        missing + "\" }");
    QVERIFY(root);
    // The title is unknown to the service, so no found poster replaces this address and the image
    // tried is the one that fails.
    QCOMPARE(root->property("imageUrl").toString(), QString::fromUtf8(missing));
    // The icon shows once the image has failed. The checks after it rely on that wait: before it,
    // a hidden provider image could just mean that nothing had loaded yet.
    QTRY_VERIFY(visibleIcon(root, QStringLiteral("filmstrip")));
    QVERIFY(!child(root, "posterProviderImage")->isVisible());
    QCOMPARE(root->property("badgeText").toString(), QString());
}

void MetadataComponentsTest::titleWithFailingLogoShowsTheTextInTheLogoBox()
{
    QmlTestScene scene;
    QQuickItem* root = load(scene, R"(
        MetadataTitle { width: 400; title: "Silent Harbor"; logoUrl: "http://127.0.0.1:9/missing.png"; fontSize: 30 })");
    QVERIFY(root);
    // Font size 30 gives a logo box of 72. It is read before the wait for the text, so the height
    // must not depend on how the logo turns out.
    QCOMPARE(root->implicitHeight(), 72.0);
    QQuickItem* text = child(root, "titleText");
    // The item is looked up once and then watched, so it has to exist, hidden or not, as soon as
    // the snippet is loaded.
    QTRY_VERIFY(text->isVisible());
    QCOMPARE(text->property("text").toString(), QStringLiteral("Silent Harbor"));
    QVERIFY(!child(root, "titleLogo")->isVisible());
}

void MetadataComponentsTest::dataSectionsWithNothingTakeNoHeight()
{
    QmlTestScene scene;
    QQuickItem* root = load(scene, R"(
        MetadataDataSections { width: 600; details: ({ id: 1, title: "Bare" }) })");
    QVERIFY(root);
    // Lets the scene lay itself out once. Without a frame, a height of 0 could merely mean that no
    // layout had run.
    QVERIFY(waitForFrame(&scene.window()));
    QCOMPARE(root->height(), 0.0);
}

void MetadataComponentsTest::dataSectionsShowTheCastRailNotTheProviderCast()
{
    QmlTestScene scene;
    QQuickItem* root = load(scene, R"(
        MetadataDataSections {
            width: 600
            fallbackCast: "Provider Cast"
            details: ({ id: 1, title: "A", cast: [{ id: 5, name: "Ann", character: "Queen" }, { name: "Bob" }] })
        })");
    QVERIFY(root);
    // Cards are numbered from 0, so with two people castCard1 is the last. Waiting for it lets the
    // rail fill before the plain checks that follow.
    QTRY_VERIFY(child(root, "castCard1"));
    QVERIFY(child(root, "castRail")->isVisible());
    // The provider's cast was passed in as well, but a document with a cast of its own takes its
    // place, so this line stays hidden.
    QVERIFY(!child(root, "providerCastLine")->isVisible());
    QVERIFY(!child(root, "photosRail")->isVisible());
    QVERIFY(visibleText(child(root, "castCard0"), QStringLiteral("Ann")));
    QVERIFY(root->height() > 222);
}

void MetadataComponentsTest::infoButtonLabelFollowsTheLanguage()
{
    QmlTestScene scene;
    QQuickItem* root = load(scene, R"(
        MetadataInfoButton { details: ({ id: 1, title: "A" }) })");
    QVERIFY(root);
    QCOMPARE(root->property("label").toString(), QStringLiteral("More information"));
    appLanguageNotifier().setCode(QStringLiteral("ar"));
    // The label has to change on the living component, without a reload, when the notifier
    // announces a new language.
    QTRY_COMPARE(root->property("label").toString(), QStringLiteral("معلومات إضافية"));
}

void MetadataComponentsTest::infoSheetClosesOnEscape()
{
    QmlTestScene scene;
    QQuickItem* root = load(scene, R"(
        MetadataInfoButton { details: ({ id: 1, title: "A" }) })");
    QVERIFY(root);
    // Key events go to the focus item of an active window, so the window is activated before
    // Escape is sent.
    scene.window().requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&scene.window()));
    QVariant opened;
    // A QML function without declared types returns a QVariant, so the return argument must be of
    // exactly that type for the call to be found.
    QVERIFY(QMetaObject::invokeMethod(root, "openSheet", Q_RETURN_ARG(QVariant, opened)));
    // A QPointer turns null when its object is destroyed, so the last check can accept a sheet
    // that was deleted on closing as well as one that was only hidden.
    QPointer<QObject> sheet = opened.value<QObject*>();
    QVERIFY(sheet);
    // Escape is sent once the sheet reports itself open, so the key does not arrive in the middle
    // of opening.
    QTRY_VERIFY(sheet->property("opened").toBool());

    QTest::keyClick(&scene.window(), Qt::Key_Escape);
    QTRY_VERIFY(!sheet || !sheet->property("visible").toBool());
}

void MetadataComponentsTest::galleryArrowsFollowTheTextDirection_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("enabledArrow");
    QTest::addColumn<QByteArray>("disabledArrow");
    // Opened on the last image: only the arrow that goes back is enabled.
    QTest::newRow("left to right: the left arrow goes back")
        << "en" << QByteArray("galleryLeft") << QByteArray("galleryRight");
    QTest::newRow("right to left: the right arrow goes back")
        << "ar" << QByteArray("galleryRight") << QByteArray("galleryLeft");
}

void MetadataComponentsTest::galleryArrowsFollowTheTextDirection()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, enabledArrow);
    QFETCH(QByteArray, disabledArrow);
    appLanguageNotifier().setCode(language);
    QmlTestScene scene;
    QQuickItem* root = load(scene, "MetadataDataSections { width: 600; details: (" + kGalleryDetails + ") }");
    QVERIFY(root);
    QObject* gallery = nullptr;
    QVariant shown;
    // Opens the gallery at index 2, the last of three images. The argument is wrapped in a
    // QVariant, the type an untyped QML parameter has.
    QMetaObject::invokeMethod(root, "showGallery", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, 2));
    // The gallery lies over the page, so it is searched from the window's content item and not
    // from the loaded snippet.
    QQuickItem* overlay = scene.window().contentItem();
    // The assignment inside the condition runs again on each try, so gallery ends up holding the
    // item that was finally found.
    QTRY_VERIFY((gallery = child(overlay, "galleryPages")) != nullptr);
    QQuickItem* back = child(overlay, enabledArrow.constData());
    QQuickItem* forward = child(overlay, disabledArrow.constData());
    QVERIFY(back && forward);
    // The counter shows index + 1, so index 2 reads "3 / 3".
    QTRY_VERIFY(visibleText(overlay, QStringLiteral("3 / 3")));
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());
    // The header reads counter then buttons left to right in both languages.
    QVERIFY(back->mapToScene({}).x() != forward->mapToScene({}).x());
    // Scene coordinates put both arrows on one scale even if their parents differ. The names mean
    // places on the screen: galleryLeft stays left in Arabic too, and just its effect changes.
    QVERIFY(child(overlay, "galleryLeft")->mapToScene({}).x() <
            child(overlay, "galleryRight")->mapToScene({}).x());

    // Clicks the centre of the arrow, mapped into window coordinates as mouseClick expects them.
    QTest::mouseClick(&scene.window(), Qt::LeftButton, {},
                      back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    // One step back goes from index 2 to 1, shown as "2 / 3". From the middle image the other
    // arrow has somewhere to go, so it must turn enabled.
    QTRY_VERIFY(visibleText(overlay, QStringLiteral("2 / 3")));
    QTRY_VERIFY(forward->isEnabled());
}

// Creates a GUI application, which windows, mouse and key events need.
QTEST_MAIN(MetadataComponentsTest)
#include "tst_metadata_components.moc"
