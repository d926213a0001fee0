#include "FakeProvider.h"
#include "RoadRunner.h"

#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <string>

using fakeprovider::CatalogueSize;
using fakeprovider::FakeAccount;
using fakeprovider::FakeProvider;

// After sign-in and the download, the user opens search from the home page, searches a movie by its title
// and sees it, goes back, opens settings and switches to Arabic with clicks: the window mirrors. The real
// app runs in a child process.
class SearchSettingsRoadTest : public QObject {
    Q_OBJECT

private slots:
    void searchesATitleThenSwitchesToArabic();
};

void SearchSettingsRoadTest::searchesATitleThenSwitchesToArabic()
{
    FakeProvider provider(fakeprovider::FakeProviderOptions{
        .catalogueSize = CatalogueSize::S, .accounts = {FakeAccount::active("road", "r0ad pass")}});
    QVERIFY2(provider.start(), qPrintable(provider.error()));
    QTemporaryDir home;
    QVERIFY(home.isValid());

    // The newest movie: the first of the search's movie list, so the first card once its title is typed.
    const QByteArray answer = provider.catalogue().listBody(fakeprovider::XtreamList::VodStreams);
    const nlohmann::json movies =
        nlohmann::json::parse(answer.constData(), answer.constData() + answer.size());
    QVERIFY(movies.is_array() && !movies.empty());
    // The catalogue keeps `added` as text and orders it byte-wise.
    const auto added = [](const nlohmann::json& movie) -> std::string {
        const nlohmann::json value = movie.value("added", nlohmann::json());
        return value.is_string() ? value.get<std::string>() : value.is_null() ? std::string() : value.dump();
    };
    const auto newest = std::max_element(
        movies.begin(), movies.end(), [&added](const auto& a, const auto& b) { return added(a) < added(b); });
    const QString title = QString::fromStdString((*newest)["name"].get<std::string>());

    QString output;
    const int result = runRoad(home,
                               signInRoad(QStringLiteral("sign-in,search,settings"), provider.playerHost(),
                                          QStringLiteral("road"), QStringLiteral("r0ad pass"), {title}),
                               &output);
    qInfo().noquote() << output;
    QVERIFY2(result == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("r0ad")), "the password reached a log line");
}

QTEST_GUILESS_MAIN(SearchSettingsRoadTest)
#include "tst_search_settings_road.moc"
