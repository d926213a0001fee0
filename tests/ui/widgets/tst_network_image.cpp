// The network image end to end: image://cached through the image cache against a loopback server,
// decoded at the size the view shows it on the screen's pixels, failures shown as the caller's fallback.
// Runs with a device pixel ratio of 2.
#include "QmlWarningGuard.h"
#include "CachedImageAddress.h"
#include "CachedImageProvider.h"
#include "LoopbackHttpServer.h"
#include "NetworkImages.h"
#include "QmlTestScene.h"
#include "core/metadata/MetadataImageCache.h"

#include <QBuffer>
#include <QImage>
#include <QMutex>
#include <QQuickTextureFactory>
#include <QTemporaryDir>

#include <memory>

namespace {

QByteArray encodedImage(const char* format)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

HttpResponse imageResponse(const QByteArray& body, const QByteArray& type)
{
    HttpResponse response;
    response.body = body;
    response.withHeader("Content-Type", type);
    return response;
}

enum ImageStatus { Null = 0, Ready = 1, Loading = 2, Error = 3 };

// The Image inside a NetworkImage.
QQuickItem* innerImage(QQuickItem* networkImage)
{
    for (QQuickItem* child : networkImage->childItems()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickImage") == 0)
            return child;
    }
    return nullptr;
}

// Keeps the warnings printed while it lives.
class WarningCollector {
public:
    WarningCollector() { s_previous = qInstallMessageHandler(collect); }
    ~WarningCollector() { qInstallMessageHandler(s_previous); }
    QStringList warnings() const { return s_warnings; }

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg)
            s_warnings.append(message);
        s_previous(type, context, message);
    }
    static inline QStringList s_warnings;
    static inline QtMessageHandler s_previous = nullptr;
};

// The real provider, noting the sizes Qt Quick asks for (from its image reader thread).
class RecordingProvider : public CachedImageProvider {
public:
    using CachedImageProvider::CachedImageProvider;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_sizes.append(requestedSize);
        }
        return CachedImageProvider::requestImageResponse(id, requestedSize);
    }
    QList<QSize> sizes() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_sizes;
    }

private:
    mutable QMutex m_mutex;
    QList<QSize> m_sizes;
};

} // namespace

class TestNetworkImage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<MetadataImageCache> m_cache;

    QString address(const QString& path) const { return QString::fromLatin1(m_server->origin()) + path; }
    int requestsFor(const QByteArray& path) const
    {
        int count = 0;
        for (const HttpRequest& request : m_server->requestLog())
            count += request.path == path ? 1 : 0;
        return count;
    }

    // Asks the provider directly, as Qt Quick's image reader does.
    QImage request(const QString& id, QSize size, QString* error)
    {
        CachedImageProvider provider(*m_cache);
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
        bool finished = false;
        // Finished may come from a pool thread.
        connect(
            response.get(), &QQuickImageResponse::finished, this, [&finished] { finished = true; },
            Qt::QueuedConnection);
        if (!QTest::qWaitFor([&finished] { return finished; }, 10000))
            return QImage();
        *error = response->errorString();
        std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
        return texture ? texture->image() : QImage();
    }
    static QString idFor(const QString& address, ImageScaling scaling)
    {
        const QUrl source = CachedImageAddress::imageSource(address, scaling);
        return source.path().mid(1);
    }

    static QByteArray snippet(const QByteArray& views)
    {
        return "import QtQuick\nimport Corvane.Widgets\n"
               "Item {\n width: 600; height: 400\n"
               " Component { id: waiting; Item { objectName: \"placeholder\" } }\n"
               " Component { id: failed; Item { objectName: \"fallback\" } }\n" +
               views + "\n}\n";
    }

private slots:
    void initTestCase() { QmlWarnings::failTests(); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen() != 0);
        const QByteArray png = encodedImage("PNG");
        const QByteArray jpeg = encodedImage("JPEG");
        m_server->route("/png/", [png](const HttpRequest&) { return imageResponse(png, "image/png"); });
        m_server->route("/jpeg/", [jpeg](const HttpRequest&) { return imageResponse(jpeg, "image/jpeg"); });
        m_server->route("/missing/", [](const HttpRequest&) { return HttpResponse::text("gone", 404); });
        m_server->route("/text/", [](const HttpRequest&) { return HttpResponse::text("not an image"); });

        MetadataImageCacheOptions options;
        options.folder = m_dir->filePath("cache");
        options.indexFile = m_dir->filePath("index.json");
        m_cache = std::make_unique<MetadataImageCache>(options);
    }
    void cleanup()
    {
        m_cache.reset();
        m_server.reset();
        m_dir.reset();
    }

    void addressesSurviveTheImageUrl_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "http://img.test/poster.jpg";
        QTest::newRow("query and fragment") << "https://img.test/p.jpg?w=300&token=a%2Fb#top";
        QTest::newRow("encoded slashes and dots") << "http://img.test/%2F..%2F..%2Fetc/passwd";
        QTest::newRow("spaces and non-Latin text") << "http://img.test/ملصق الفيلم.png";
        QTest::newRow("user information") << "http://user:pa%3Ass@img.test/a.png";
    }
    void addressesSurviveTheImageUrl()
    {
        QFETCH(QString, address);
        for (const ImageScaling scaling : {ImageScaling::Fit, ImageScaling::Cover}) {
            const QUrl source = CachedImageAddress::imageSource(address, scaling);
            QCOMPARE(source.scheme(), QStringLiteral("image"));
            QCOMPARE(source.host(), QStringLiteral("cached"));
            // Qt Quick hands the provider the image URL's path as it prints it.
            const QString id = source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
            const auto request = CachedImageAddress::parse(id);
            QVERIFY(request);
            QCOMPARE(request->url, QUrl(address));
            QCOMPARE(request->scaling, scaling);
        }
    }

    void localAndUnusableAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("source");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "  "
                               << "";
        QTest::newRow("resource as it is") << "qrc:/assets/images/login_logo.png"
                                           << "qrc:/assets/images/login_logo.png";
        QTest::newRow("a provider's local file refused") << "file:///etc/passwd"
                                                         << "";
        QTest::newRow("local file refused") << "file:///tmp/poster.png"
                                            << "";
        QTest::newRow("no scheme") << "img.test/poster.jpg"
                                   << "";
        QTest::newRow("ftp") << "ftp://img.test/poster.jpg"
                             << "";
        QTest::newRow("http without host") << "http:///poster.jpg"
                                           << "";
    }
    void localAndUnusableAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, source);
        QCOMPARE(CachedImageAddress::imageSource(address, ImageScaling::Fit), QUrl(source));
    }

    void decodedAtTheRequestedSize_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("cover");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("decoded");
        // The server's images are 400 x 200.
        QTest::newRow("fit inside a square") << "/png/a.png" << false << QSize(100, 100) << QSize(100, 50);
        QTest::newRow("cover a square") << "/png/a.png" << true << QSize(100, 100) << QSize(200, 100);
        QTest::newRow("width alone keeps the aspect")
            << "/png/a.png" << false << QSize(100, 0) << QSize(100, 50);
        QTest::newRow("height alone keeps the aspect")
            << "/png/a.png" << true << QSize(0, 50) << QSize(100, 50);
        QTest::newRow("no size: as stored") << "/png/a.png" << false << QSize() << QSize(400, 200);
        QTest::newRow("never enlarged") << "/png/a.png" << true << QSize(1000, 1000) << QSize(400, 200);
        QTest::newRow("jpeg fit") << "/jpeg/a.jpg" << false << QSize(100, 100) << QSize(100, 50);
        QTest::newRow("jpeg cover") << "/jpeg/a.jpg" << true << QSize(150, 150) << QSize(300, 150);
    }
    void decodedAtTheRequestedSize()
    {
        QFETCH(QString, path);
        QFETCH(bool, cover);
        QFETCH(QSize, requested);
        QFETCH(QSize, decoded);
        QString error;
        const QImage image =
            request(idFor(address(path), cover ? ImageScaling::Cover : ImageScaling::Fit), requested, &error);
        QCOMPARE(error, QString());
        QCOMPARE(image.size(), decoded);
    }

    void failuresFinishAsErrors_data()
    {
        // Either a path on the server or an id as it stands; "@" marks where the server's image goes.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("id");
        QTest::newRow("404") << "/missing/a.png"
                             << "";
        QTest::newRow("not an image") << "/text/a.png"
                                      << "";
        QTest::newRow("malformed id") << ""
                                      << "fit/not*base64";
        QTest::newRow("unknown scaling") << "/png/a.png"
                                         << "zoom/@";
        QTest::newRow("no scaling") << "/png/a.png"
                                    << "@";
    }
    void failuresFinishAsErrors()
    {
        QFETCH(QString, path);
        QFETCH(QString, id);
        const QString encoded = path.isEmpty() ? QString() : idFor(address(path), ImageScaling::Fit);
        const QString asked = id.isEmpty() ? encoded : QString(id).replace(u'@', encoded.mid(4));
        QString error;
        const QImage image = request(asked, QSize(100, 100), &error);
        QVERIFY(image.isNull());
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains(QLatin1String("127.0.0.1")), qPrintable(error));
    }

    void twoViewsOfOneUrlDownloadOnce()
    {
        QmlTestScene scene;
        installNetworkImages(scene.engine(), *m_cache);
        QQuickItem* root = scene.load(snippet(
            "property string address: \"\"\n"
            "NetworkImage { objectName: \"small\"; width: 100; height: 100; url: parent.address }\n"
            "NetworkImage { objectName: \"large\"; y: 100; width: 300; height: 300; url: parent.address }"));
        QVERIFY(root);
        m_server->hold("/png/");
        root->setProperty("address", address("/png/shared.png"));
        QTRY_COMPARE(m_server->inFlight(), 1);
        m_server->release("/png/");
        QTRY_COMPARE(scene.find("small")->property("status").toInt(), int(Ready));
        QTRY_COMPARE(scene.find("large")->property("status").toInt(), int(Ready));
        QCOMPARE(requestsFor("/png/shared.png"), 1);
    }

    void decodedAtTheShownSizeOnScreenPixels_data()
    {
        QTest::addColumn<QByteArray>("fillMode");
        QTest::addColumn<QSize>("decoded"); // in pixels
        // A 50-point box is 100 pixels wide at a ratio of 2; the server's image is 400 x 200.
        QTest::newRow("fit") << QByteArray("Image.PreserveAspectFit") << QSize(100, 50);
        QTest::newRow("crop covers the box") << QByteArray("Image.PreserveAspectCrop") << QSize(200, 100);
    }
    void decodedAtTheShownSizeOnScreenPixels()
    {
        QFETCH(QByteArray, fillMode);
        QFETCH(QSize, decoded);
        QmlTestScene scene;
        auto* provider = new RecordingProvider(*m_cache);
        scene.engine().addImageProvider(QLatin1String(CachedImageAddress::providerId), provider);
        QVERIFY(scene.load(viewSnippet(fillMode, {}, 50)));
        QQuickItem* view = scene.find("view");
        QTRY_COMPARE(view->property("status").toInt(), int(Ready));
        const qreal ratio = scene.window().devicePixelRatio();
        QCOMPARE(ratio, 2.0);
        QQuickItem* image = innerImage(view);
        QVERIFY(image);
        QCOMPARE(provider->sizes(), QList<QSize>{QSize(100, 100)}); // the 50-point box in pixels
        // Image reports a high-resolution picture in points.
        QCOMPARE(QSizeF(image->implicitWidth(), image->implicitHeight()) * ratio, QSizeF(decoded));
    }

    void notFoundShowsTheFallback()
    {
        QmlTestScene scene;
        installNetworkImages(scene.engine(), *m_cache);
        const WarningCollector collector;
        m_server->hold("/missing/");
        QVERIFY(scene.load(viewSnippet("Image.PreserveAspectFit", address("/missing/poster.png").toUtf8())));
        QQuickItem* view = scene.find("view");
        QTRY_COMPARE(m_server->inFlight(), 1);
        QCOMPARE(view->property("status").toInt(), int(Loading));
        QVERIFY(scene.find("placeholder"));
        QVERIFY(!scene.find("fallback"));

        m_server->release("/missing/");
        QTRY_COMPARE(view->property("status").toInt(), int(Error));
        QVERIFY(scene.find("fallback"));
        QTRY_VERIFY(!scene.find("placeholder"));
        // Qt Quick prints the failure; the address, which may hold a secret, is not in it.
        const QStringList warnings = collector.warnings();
        QVERIFY(!warnings.isEmpty());
        for (const QString& warning : warnings)
            QVERIFY2(!warning.contains(QLatin1String("/missing/poster")), qPrintable(warning));
    }

    void noImageWithoutRequest_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "";
        QTest::newRow("unsupported scheme") << "ftp://127.0.0.1/poster.png";
    }
    void noImageWithoutRequest()
    {
        QFETCH(QString, address);
        QmlTestScene scene;
        installNetworkImages(scene.engine(), *m_cache);
        QVERIFY(scene.load(viewSnippet("Image.PreserveAspectFit", address.toUtf8())));
        // At once, without waiting for anything.
        QCOMPARE(scene.find("view")->property("status").toInt(), int(Error));
        QVERIFY(scene.find("fallback"));
        QVERIFY(!scene.find("placeholder"));
        QVERIFY(scene.showImageAfterTheRest(this->address("/png/last.png")));
        QCOMPARE(m_server->requestLog().size(), 1);
        QCOMPARE(m_server->requestLog().constFirst().path, QByteArray("/png/last.png"));
    }

    void localImageShowsWithoutTheCache()
    {
        QmlTestScene scene;
        installNetworkImages(scene.engine(), *m_cache);
        QVERIFY(scene.load(viewSnippet("Image.PreserveAspectFit", "qrc:/assets/images/login_logo.png")));
        QTRY_COMPARE(scene.find("view")->property("status").toInt(), int(Ready));
        QVERIFY(!scene.find("fallback"));
        QCOMPARE(m_server->requestLog().size(), 0);
        QVERIFY(!QFileInfo::exists(m_cache->folder()));
    }

private:
    QByteArray viewSnippet(const QByteArray& fillMode, const QByteArray& url = QByteArray(), int size = 100)
    {
        const QByteArray address = url.isNull() ? this->address("/png/poster.png").toUtf8() : url;
        const QByteArray side = QByteArray::number(size);
        return snippet("NetworkImage { objectName: \"view\"; width: " + side + "; height: " + side +
                       "; fillMode: " + fillMode + "; url: \"" + address +
                       "\"; placeholder: waiting; fallback: failed }");
    }
};

QTEST_MAIN(TestNetworkImage)
#include "tst_network_image.moc"
