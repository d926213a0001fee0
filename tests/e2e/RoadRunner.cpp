/*
 * Starts the road driver as a child process with its own profile folders, and judges each run by
 * its exit code and its output. A bench first opens its fake provider, then builds arguments and
 * environment from that provider's addresses, and passes both to the runner. The profile folder
 * lives as long as the bench, so a later run finds what an earlier one stored.
 */
#include "RoadRunner.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

int runRoad(const QTemporaryDir& home, const QStringList& arguments, QString* output,
            const RoadOptions& options)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The caller's variables go in first, so the limit and the folders set below win over the same
    // names in them.
    environment.insert(options.environment);
    environment.insert(QStringLiteral("CORVANE_ROAD_SECONDS"), QString::number(options.limit.count()));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    QProcess app;
    app.setProcessEnvironment(environment);
    // Error output is merged in, so the search for secrets covers log lines written there too.
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvane_road_driver"), arguments);
    if (!app.waitForStarted())
        return -1;
    // The driver ends itself at its limit; this is for a driver that hangs.
    const auto killAfter = std::chrono::milliseconds(options.limit + std::chrono::seconds(20));
    (void)QTest::qWaitFor([&app] { return app.state() == QProcess::NotRunning; }, int(killAfter.count()));
    *output = QString::fromUtf8(app.readAll());
    // With the default limit of 150 s this is reached after at most about 170 s. The output has
    // been read by now, so a killed driver still shows how far it came.
    if (app.state() != QProcess::NotRunning) {
        app.kill();
        app.waitForFinished();
        return -2;
    }
    return app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -3;
}

QStringList signInRoad(const QString& roads, const QString& address, const QString& user,
                       const QString& password, const QStringList& more)
{
    // The driver takes the first argument as the list of roads and leaves the rest to the roads,
    // so the order matters.
    return QStringList{roads, address, user, password} + more;
}

fakeprovider::FakeProviderOptions RoadBench::roadProvider()
{
    return {.catalogueSize = fakeprovider::CatalogueSize::S,
            .accounts = {fakeprovider::FakeAccount::active(QLatin1String(kUser), QLatin1String(kPassword))}};
}

fakeprovider::FakeProviderOptions RoadBench::portalProvider(const QByteArray& secret)
{
    fakeprovider::FakeProviderOptions options = roadProvider();
    options.portalOrigins = 1;
    options.portalSecret = secret;
    options.portalEncrypted = true;
    return options;
}

QByteArray RoadBench::portalSecret()
{
    QByteArray bytes(30, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).left(40);
}

RoadOptions RoadBench::portalRoad(const QByteArray& secret) const
{
    RoadOptions road;
    // The addresses come from the provider, so open() must have made it before this is called.
    road.environment.insert(QStringLiteral("CORVANE_PORTAL_BASE_URL"), m_provider->portalBaseUrl(0));
    road.environment.insert(QStringLiteral("PROVIDER_ENCRYPTION_SECRET_KEY"), QString::fromLatin1(secret));
    road.environment.insert(QStringLiteral("CORVANE_METADATA_API_BASE_URL"), m_provider->metadataApiBase());
    road.environment.insert(QStringLiteral("CORVANE_METADATA_IMAGE_ORIGIN"),
                            QString::fromLatin1(m_provider->metadataOrigin()));
    return road;
}

bool RoadBench::open(const fakeprovider::FakeProviderOptions& options, Media media)
{
    m_provider = std::make_unique<fakeprovider::FakeProvider>(options);
    // Clips are prepared only once the provider has started, and only when asked for.
    if (!m_provider->start() || (media == Media::Clips && !m_provider->prepareMedia())) {
        m_error = m_provider->error();
        return false;
    }
    // The folder was made together with the bench; here it is only checked.
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no profile folder: ") + m_home.errorString();
        return false;
    }
    return true;
}

bool RoadBench::signIn(const QString& roads, const QStringList& more, const RoadOptions& options,
                       const QString& address)
{
    return run(signInRoad(roads, address.isEmpty() ? m_provider->playerHost() : address, QLatin1String(kUser),
                          QLatin1String(kPassword), more),
               options);
}

bool RoadBench::run(const QStringList& arguments, const RoadOptions& options)
{
    const int exitCode = runRoad(m_home, arguments, &m_output, options);
    qInfo().noquote() << m_output;
    // Clears the reason left by an earlier run, so a run that passes has an empty failure().
    m_failure.clear();
    if (exitCode != 0) {
        m_failure = QStringLiteral("the driver ended with %1:\n%2").arg(exitCode).arg(m_output);
        return false;
    }
    // The password's first word: it also finds the password written encoded or cut short.
    const QStringList secrets =
        QStringList{QString::fromLatin1(kPassword).section(QLatin1Char(' '), 0, 0)} + m_secrets;
    // Index 0 is the password's word and 1 onwards are the keepSecret() texts in the order they
    // were added, so the message gives a number and does not repeat the secret.
    for (qsizetype i = 0; i < secrets.size(); ++i) {
        if (m_output.contains(secrets.at(i))) {
            m_failure = i == 0 ? QStringLiteral("the password reached a log line")
                               : QStringLiteral("secret %1 reached a log line").arg(i);
            return false;
        }
    }
    return true;
}

bool RoadBench::asked(const QString& action) const
{
    const auto requests = m_provider->player().requestLog();
    return std::any_of(requests.begin(), requests.end(), [&action](const auto& request) {
        // This matches part of the query, so an action whose name begins with the given text
        // counts as well.
        return request.rawQuery.contains(QByteArray("action=") + action.toLatin1());
    });
}
