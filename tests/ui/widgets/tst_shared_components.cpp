// The small shared components in a shown window: what EpisodeArtwork falls back to, CatalogBackground's
// logo layer, GlassSurface's fill and animated changes, and DetailInfoChip's tap target.
#include "BackdropImage.h"
#include "LoopbackHttpServer.h"
#include "NetworkImages.h"
#include "QmlTestScene.h"
#include "QmlWarningGuard.h"
#include "core/metadata/MetadataImageCache.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

namespace {

enum ImageStatus { Ready = 1, Error = 3 };

QByteArray pngImage()
{
    QImage image(192, 108, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool near(qreal a, qreal b)
{
    return qAbs(a - b) < 0.01;
}

} // namespace

class TestSharedComponents : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<MetadataImageCache> m_cache;
    std::unique_ptr<QmlTestScene> m_scene;

    QString address(const QString& path) const
    {
        return path.isEmpty() ? QString() : QString::fromLatin1(m_server->origin()) + path;
    }
    int requestsFor(const QByteArray& path) const
    {
        int count = 0;
        for (const HttpRequest& request : m_server->requestLog())
            count += request.path == path ? 1 : 0;
        return count;
    }
    QQuickItem* load(const QByteArray& body)
    {
        m_scene = std::make_unique<QmlTestScene>();
        installNetworkImages(m_scene->engine(), *m_cache);
        return m_scene->load("import QtQuick\nimport Corvane.Widgets\nItem {\n width: 800; height: 600\n" +
                             body + "\n}\n");
    }
    QQuickItem* item(const char* name) const { return m_scene->find(QString::fromLatin1(name)); }

private slots:
    void initTestCase() { QmlWarnings::failTests(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen() != 0);
        const QByteArray png = pngImage();
        m_server->route("/img/", [png](const HttpRequest&) {
            HttpResponse response;
            response.body = png;
            response.withHeader("Content-Type", "image/png");
            return response;
        });
        m_server->route("/missing/", [](const HttpRequest&) { return HttpResponse::text("gone", 404); });
        MetadataImageCacheOptions options;
        options.folder = m_dir->filePath("cache");
        options.indexFile = m_dir->filePath("index.json");
        m_cache = std::make_unique<MetadataImageCache>(options);
    }
    void cleanup()
    {
        m_scene.reset();
        m_cache.reset();
        m_server.reset();
        m_dir.reset();
    }

    void episodeArtworkEmptyShowsThePlaceholderAtOnce()
    {
        QVERIFY(load("EpisodeArtwork { objectName: \"artwork\" }"));
        QVERIFY(item("artworkPlaceholder"));
        QCOMPARE(item("artwork")->width(), 96.0);
        QCOMPARE(item("artwork")->height(), 54.0);
        QVERIFY(m_scene->showImageAfterTheRest(address("/img/last.png")));
        QCOMPARE(m_server->requestLog().size(), 1);
        QCOMPARE(requestsFor("/img/last.png"), 1);
    }

    void episodeArtworkFallsBack_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("shown"); // the image that ends up Ready, or the placeholder
        QTest::addColumn<int>("requests");
        QTest::newRow("primary loads") << "/img/still.png"
                                       << "/img/other.png"
                                       << "primaryImage" << 1;
        QTest::newRow("empty primary: the fallback") << ""
                                                     << "/img/other.png"
                                                     << "fallbackImage" << 1;
        QTest::newRow("failed primary: the fallback") << "/missing/still.png"
                                                      << "/img/other.png"
                                                      << "fallbackImage" << 2;
        QTest::newRow("failed primary equal to the fallback: the placeholder, no second try")
            << "/missing/still.png"
            << "/missing/still.png"
            << "artworkPlaceholder" << 1;
        QTest::newRow("failed primary, empty fallback: the placeholder") << "/missing/still.png"
                                                                         << ""
                                                                         << "artworkPlaceholder" << 1;
        QTest::newRow("both fail: the placeholder") << "/missing/still.png"
                                                    << "/missing/other.png"
                                                    << "artworkPlaceholder" << 2;
    }
    void episodeArtworkFallsBack()
    {
        QFETCH(QString, primary);
        QFETCH(QString, fallback);
        QFETCH(QString, shown);
        QFETCH(int, requests);
        QVERIFY(load("EpisodeArtwork { primaryUrl: \"" + address(primary).toUtf8() + "\"; fallbackUrl: \"" +
                     address(fallback).toUtf8() + "\" }"));
        QTRY_COMPARE(m_server->requestLog().size(), requests);
        if (shown == u"artworkPlaceholder") {
            // Settled on the placeholder: every image it tried failed.
            QTRY_COMPARE(item("primaryImage")->property("status").toInt(), int(Error));
            if (QQuickItem* fallbackImage = item("fallbackImage"))
                QTRY_COMPARE(fallbackImage->property("status").toInt(), int(Error));
            QVERIFY(item("artworkPlaceholder"));
        } else {
            QTRY_VERIFY(item(qPrintable(shown)));
            QTRY_COMPARE(item(qPrintable(shown))->property("status").toInt(), int(Ready));
            QTRY_VERIFY(!item("artworkPlaceholder"));
        }
        QVERIFY(m_scene->showImageAfterTheRest(address("/img/last.png")));
        QCOMPARE(m_server->requestLog().size(), requests + 1);
        QCOMPARE(m_server->requestLog().constLast().path, QByteArray("/img/last.png"));
    }

    void catalogBackgroundLogoLayer_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("layer");
        QTest::addColumn<int>("status");
        QTest::newRow("empty address: no layer") << "" << false << 0;
        QTest::newRow("logo shown") << "/img/logo.png" << true << int(Ready);
        QTest::newRow("failed logo: nothing in its place") << "/missing/logo.png" << true << int(Error);
    }
    void catalogBackgroundLogoLayer()
    {
        QFETCH(QString, logo);
        QFETCH(bool, layer);
        QFETCH(int, status);
        QVERIFY(load("CatalogBackground { anchors.fill: parent; brandColor: \"#336699\"; logoUrl: \"" +
                     address(logo).toUtf8() + "\"\n Item { objectName: \"child\"; anchors.fill: parent } }"));
        QQuickItem* logoLayer = item("logoLayer");
        QVERIFY(logoLayer);
        // The child view fills the backdrop, above every layer.
        QCOMPARE(item("child")->width(), 800.0);
        auto* logoView = logoLayer->property("item").value<QQuickItem*>();
        QCOMPARE(logoView != nullptr, layer);
        if (!layer) {
            QVERIFY(m_scene->showImageAfterTheRest(address("/img/last.png")));
            QCOMPARE(m_server->requestLog().size(), 1);
            QCOMPARE(requestsFor("/img/last.png"), 1);
            return;
        }
        QTRY_COMPARE(logoView->property("status").toInt(), status);
        QCOMPARE(logoView->width(), 520.0);
        QCOMPARE(logoView->opacity(), 0.08);
        QCOMPARE(logoView->mapToScene(QPointF(260, 260)), QPointF(400, 300));
        // Neither a placeholder nor a fallback stands in for the logo.
        const auto loaders = logoView->findChildren<QQuickItem*>();
        for (QQuickItem* child : loaders) {
            if (qstrcmp(child->metaObject()->className(), "QQuickLoader") == 0)
                QVERIFY(!child->property("item").value<QQuickItem*>());
        }
    }

    void glassSurfaceFill_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("border");
        const QColor accent(0x6D, 0x0B, 0x07);
        auto withAlpha = [](QColor color, qreal alpha) {
            color.setAlphaF(alpha);
            return color;
        };
        QTest::newRow("plain: white 8 %, border white 10 %")
            << QByteArray() << withAlpha(Qt::white, 0.08) << withAlpha(Qt::white, 0.10);
        QTest::newRow("selected: accent 28 %, border accent 75 %")
            << QByteArray("selected: true") << withAlpha(accent, 0.28) << withAlpha(accent, 0.75);
        QTest::newRow("a given fill wins over selected")
            << QByteArray("selected: true; hasFill: true; fillColor: \"#80102030\"")
            << QColor(0x10, 0x20, 0x30, 0x80) << withAlpha(accent, 0.75);
    }
    void glassSurfaceFill()
    {
        QFETCH(QByteArray, properties);
        QFETCH(QColor, fill);
        QFETCH(QColor, border);
        QVERIFY(load("GlassSurface { objectName: \"glass\"; width: 100; height: 50; " + properties + " }"));
        QQuickItem* glass = item("glass");
        const auto color = glass->property("color").value<QColor>();
        const auto borderColor =
            glass->property("border").value<QObject*>()->property("color").value<QColor>();
        QVERIFY2(near(color.redF(), fill.redF()) && near(color.greenF(), fill.greenF()) &&
                     near(color.blueF(), fill.blueF()) && near(color.alphaF(), fill.alphaF()),
                 qPrintable(color.name(QColor::HexArgb)));
        QVERIFY2(near(borderColor.redF(), border.redF()) && near(borderColor.alphaF(), border.alphaF()),
                 qPrintable(borderColor.name(QColor::HexArgb)));
    }

    // Drawn in bands, a see-through rectangle looks exactly like one rectangle: no seam where two bands
    // meet, nothing lost at its rounded ends, whatever fraction of a pixel it stands at.
    void bandedRectangleDrawsAsOneRectangle_data()
    {
        QTest::addColumn<QByteArray>("look");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("height");
        const QByteArray panel("color: \"#10ffffff\"; radius: 14");
        QTest::newRow("colour, radius and border")
            << panel + "; border.color: \"#1affffff\"" << 12.0 << 333.0;
        QTest::newRow("at a fraction of a pixel") << panel + "; border.color: \"#1affffff\"" << 12.4 << 340.6;
        QTest::newRow("gradient") << QByteArray("gradient: Gradient { GradientStop { position: 0; color: "
                                                "\"transparent\" } GradientStop { position: 1; color: "
                                                "\"#8c000000\" } }")
                                  << 20.0 << 150.0;
        QTest::newRow("lower than one band") << panel << 30.0 << 60.0;
    }
    void bandedRectangleDrawsAsOneRectangle()
    {
        QFETCH(QByteArray, look);
        QFETCH(qreal, top);
        QFETCH(qreal, height);
        QByteArray banded = look;
        banded.replace("border.color", "borderWidth: 1; borderColor");
        const QByteArray geometry =
            "y: " + QByteArray::number(top) + "; width: 200; height: " + QByteArray::number(height) + "; ";
        // Over a gradient, so a band drawn twice or not at all changes what shows through.
        QVERIFY(load("Rectangle { anchors.fill: parent; gradient: Gradient { GradientStop { position: 0; "
                     "color: \"#203050\" } GradientStop { position: 1; color: \"#502010\" } } }\n"
                     "Rectangle { x: 20; " +
                     geometry + look +
                     " }\n"
                     "BandedRectangle { x: 420; " +
                     geometry + banded + " }"));
        const QImage drawn = m_scene->window().grabWindow();
        QVERIFY(!drawn.isNull());
        const qreal ratio = drawn.devicePixelRatio();
        const QRect box = QRectF(20 * ratio, (top - 4) * ratio, 200 * ratio, (height + 8) * ratio).toRect();
        QCOMPARE(drawn.copy(box.translated(int(400 * ratio), 0)), drawn.copy(box));
    }

    // A gradient changed after the bands were built (a stop's colour, the orientation) redraws them, as it
    // redraws a Rectangle sharing it.
    void bandedRectangleFollowsItsGradient()
    {
        QQuickItem* root =
            load("Gradient { id: shade; objectName: \"shade\"\n"
                 " GradientStop { objectName: \"lower\"; position: 1; color: \"#8c000000\" }\n"
                 " GradientStop { position: 0; color: \"#40ffffff\" } }\n"
                 "Rectangle { anchors.fill: parent; color: \"#203050\" }\n"
                 "Rectangle { x: 20; y: 10; width: 200; height: 300; radius: 10; gradient: shade }\n"
                 "BandedRectangle { x: 420; y: 10; width: 200; height: 300; radius: 10; gradient: shade }");
        QVERIFY(root);
        const QRect box(16, 6, 208, 308);
        const auto sameAsRectangle = [&] {
            const QImage drawn = m_scene->window().grabWindow();
            const qreal ratio = drawn.devicePixelRatio();
            const QRect scaled(QRectF(box.topLeft() * ratio, box.size() * ratio).toRect());
            return drawn.copy(scaled.translated(int(400 * ratio), 0)) == drawn.copy(scaled);
        };
        const QImage before = m_scene->window().grabWindow();
        QVERIFY(sameAsRectangle());
        QObject* lower = root->findChild<QObject*>(QStringLiteral("lower"));
        QVERIFY(lower);
        lower->setProperty("color", QColor(QStringLiteral("#c0ff0000")));
        QTRY_VERIFY(m_scene->window().grabWindow() != before);
        QVERIFY(sameAsRectangle());
        QObject* shade = root->findChild<QObject*>(QStringLiteral("shade"));
        QVERIFY(shade);
        const QImage vertical = m_scene->window().grabWindow();
        shade->setProperty("orientation", int(Qt::Horizontal)); // Gradient.Horizontal
        QTRY_VERIFY(m_scene->window().grabWindow() != vertical);
        QVERIFY(sameAsRectangle());
    }

    // The backdrop painted once looks like the colour, gradient and glow it replaces, drawn each frame.
    void backdropPainterDrawsTheLayeredBackdrop()
    {
        QVERIFY(load(R"(
Item {
    x: 20; y: 20; width: 300; height: 400
    Rectangle { anchors.fill: parent; color: "#336699" }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0.2, 0.4, 0.6, 0.18) }
            GradientStop { position: 0.45; color: Qt.rgba(0.2, 0.4, 0.6, 0.55) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.92) }
        }
    }
}
BackdropPainter {
    x: 420; y: 20; width: 300; height: 400
    baseColor: "#336699"
    stops: [
        { position: 0.0, color: Qt.rgba(0.2, 0.4, 0.6, 0.18) },
        { position: 0.45, color: Qt.rgba(0.2, 0.4, 0.6, 0.55) },
        { position: 1.0, color: Qt.rgba(0, 0, 0, 0.92) }
    ]
})"));
        const QImage drawn = m_scene->window().grabWindow().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = drawn.devicePixelRatio();
        int worst = 0;
        for (int y = int(24 * ratio); y < int(416 * ratio); y += 3) {
            for (int x = int(24 * ratio); x < int(316 * ratio); x += 7) {
                const QRgb layered = drawn.pixel(x, y);
                const QRgb painted = drawn.pixel(x + int(400 * ratio), y);
                worst = std::max({worst, qAbs(qRed(layered) - qRed(painted)),
                                  qAbs(qGreen(layered) - qGreen(painted)),
                                  qAbs(qBlue(layered) - qBlue(painted))});
            }
        }
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("a channel differs by %1").arg(worst)));
    }

    // A window-sized picture is painted in bands of rows side by side: it runs on from one row to the
    // next without a seam, at any pixel ratio, and every row is painted.
    void paintedBackdropHasNoSeams_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5, an odd number of rows") << 1.5;
        QTest::newRow("2") << 2.0;
    }

    void paintedBackdropHasNoSeams()
    {
        QFETCH(qreal, ratio);
        BackdropLook look;
        look.size = QSizeF(333, 401);
        look.devicePixelRatio = ratio;
        look.baseColor = QColor("#336699");
        look.stops = {{0.0, QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.18f)},
                      {0.45, QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.55f)},
                      {1.0, QColor::fromRgbF(0, 0, 0, 0.92f)}};
        look.glowColor = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.34f);
        const QImage painted = paintBackdrop(look);
        QCOMPARE(painted.size(), look.pixelSize());
        // The gradient's ends: light at the top, nearly black at the bottom.
        QVERIFY(qBlue(painted.pixel(painted.width() / 2, 0)) > 100);
        QVERIFY(qBlue(painted.pixel(painted.width() / 2, painted.height() - 1)) < 40);
        int worst = 0;
        for (int y = 1; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); x += 5) {
                const QRgb above = painted.pixel(x, y - 1);
                const QRgb here = painted.pixel(x, y);
                worst = std::max({worst, qAbs(qRed(above) - qRed(here)), qAbs(qGreen(above) - qGreen(here)),
                                  qAbs(qBlue(above) - qBlue(here))});
            }
        }
        QVERIFY2(worst <= 4, qPrintable(QStringLiteral("two rows differ by %1").arg(worst)));
    }

    // A backdrop whose look changes after it was first drawn shows the new look, the same picture a backdrop
    // made with that look draws; the picture of the old look is not left on screen.
    void backdropPainterFollowsItsLook()
    {
        const QByteArray stops =
            "stops: [ { position: 0.0, color: Qt.rgba(0.2, 0.4, 0.6, 0.18) }, { position: 1.0, color: "
            "Qt.rgba(0, 0, 0, 0.92) } ]";
        QVERIFY(load("BackdropPainter { objectName: \"changing\"; x: 20; y: 20; width: 300; height: 400; "
                     "baseColor: \"#336699\"; " +
                     stops +
                     " }\n"
                     "BackdropPainter { x: 420; y: 20; width: 300; height: 400; baseColor: \"#993366\"; "
                     "glowColor: \"#80ffcc00\"; " +
                     stops + " }"));
        const auto sides = [&] {
            const QImage drawn = m_scene->window().grabWindow();
            const qreal ratio = drawn.devicePixelRatio();
            const QRect box(QRectF(20 * ratio, 20 * ratio, 300 * ratio, 400 * ratio).toRect());
            return std::pair{drawn.copy(box), drawn.copy(box.translated(int(400 * ratio), 0))};
        };
        QVERIFY(sides().first != sides().second);
        QQuickItem* changing = item("changing");
        QVERIFY(changing);
        changing->setProperty("baseColor", QColor(QStringLiteral("#993366")));
        changing->setProperty("glowColor", QColor(QStringLiteral("#80ffcc00")));
        QTRY_VERIFY(sides().first == sides().second);
    }

    // The picture is painted once, so a new colour or a larger size must paint it again.
    void backdropPainterPaintsAgainWhenItChanges_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("a new base colour")
            << QByteArray("baseColor") << QVariant(QColor(QStringLiteral("#20c040")));
        QTest::newRow("a taller item") << QByteArray("height") << QVariant(500.0);
    }
    void backdropPainterPaintsAgainWhenItChanges()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QVERIFY(load("Rectangle { anchors.fill: parent; color: \"#c02020\" }\n"
                     "BackdropPainter { objectName: \"backdrop\"; x: 20; y: 20; width: 300; height: 200; "
                     "baseColor: \"#2040c0\" }"));
        QQuickItem* backdrop = item("backdrop");
        QVERIFY(backdrop);
        const QPoint probe(100, 400); // inside the taller item only
        const QImage before = m_scene->window().grabWindow();
        QCOMPARE(QColor(before.pixel(QPoint(100, 100) * before.devicePixelRatio())),
                 QColor(QStringLiteral("#2040c0")));
        QCOMPARE(QColor(before.pixel(probe * before.devicePixelRatio())), QColor(QStringLiteral("#c02020")));
        backdrop->setProperty(property.constData(), value);
        const QImage after = m_scene->window().grabWindow();
        const qreal ratio = after.devicePixelRatio();
        const QPoint checked = (property == "height" ? probe : QPoint(100, 100)) * ratio;
        QCOMPARE(QColor(after.pixel(checked)),
                 QColor(property == "height" ? QStringLiteral("#2040c0") : QStringLiteral("#20c040")));
    }

    // Once its picture is shown, a still backdrop asks for no more frames: the window can rest.
    void backdropPainterLetsTheWindowRest()
    {
        // A look no other test paints, so its picture comes from a worker.
        QVERIFY(load("BackdropPainter { objectName: \"backdrop\"; width: 300; height: 200; "
                     "baseColor: \"#3a5f7d\"; glowColor: \"#40ff8800\" }"));
        const QColor window = m_scene->window().color();
        QTRY_VERIFY(QColor(m_scene->window().grabWindow().pixel(5, 5)) != window);
        QTest::qWait(100);
        int frames = 0;
        QObject::connect(&m_scene->window(), &QQuickWindow::frameSwapped, item("backdrop"),
                         [&frames] { ++frames; });
        QTest::qWait(400);
        QCOMPARE(frames, 0);
    }

    void glassSurfaceShapeChangesAnimate()
    {
        QVERIFY(load("GlassSurface { objectName: \"glass\"; width: 100; height: 50; cornerRadius: 16 }"));
        QQuickItem* glass = item("glass");
        QCOMPARE(glass->property("radius").toReal(), 16.0);
        QElapsedTimer timer;
        timer.start();
        glass->setProperty("cornerRadius", 8);
        glass->setProperty("selected", true);
        QCOMPARE(glass->property("radius").toReal(), 16.0); // not a jump
        QTRY_COMPARE(glass->property("radius").toReal(), 8.0);
        QVERIFY(timer.elapsed() >= 150);
        QTRY_VERIFY(near(glass->property("color").value<QColor>().alphaF(), 0.28));
    }

    void chipTapsOnlyWithAnAction_data()
    {
        QTest::addColumn<bool>("withAction");
        QTest::newRow("with an action the pill is its target") << true;
        QTest::newRow("without one it ignores taps") << false;
    }
    void chipTapsOnlyWithAnAction()
    {
        QFETCH(bool, withAction);
        const QByteArray action = withAction ? "tapAction: function() { taps += 1 }" : "";
        QQuickItem* root = load("property int taps: 0\n"
                                "DetailInfoChip { objectName: \"chip\"; icon: \"star\"; label: \"8.1\"; " +
                                action + " }");
        QVERIFY(root);
        QQuickItem* chip = item("chip");
        QVERIFY(chip->width() > 0);
        // Near the pill's end, away from the label: the whole pill is the target.
        const QPointF edge = chip->mapToScene(QPointF(chip->width() - 4, chip->height() / 2));
        QTest::mouseClick(&m_scene->window(), Qt::LeftButton, {}, edge.toPoint());
        QTRY_COMPARE(root->property("taps").toInt(), withAction ? 1 : 0);
    }

    void chipLabelStopsAtTwoLines()
    {
        QVERIFY(load("DetailInfoChip { objectName: \"chip\"; width: 120; compact: true; icon: "
                     "\"information-outline\"; label: "
                     "\"Drama, Crime, Thriller, Mystery, Documentary, Animation\" }"));
        QQuickItem* chip = item("chip");
        QQuickItem* label = nullptr;
        for (QQuickItem* text : chip->findChildren<QQuickItem*>()) {
            if (text->property("text").toString().startsWith(QLatin1String("Drama")))
                label = text;
        }
        QVERIFY(label);
        QCOMPARE(label->property("lineCount").toInt(), 2);
        QVERIFY(label->property("truncated").toBool());
        QVERIFY(label->mapToItem(chip, QPointF(label->width(), 0)).x() <= chip->width());
    }
};

QTEST_MAIN(TestSharedComponents)
#include "tst_shared_components.moc"
