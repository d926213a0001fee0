#pragma once

#include "FakeProvider.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

struct RoadOptions {
    QProcessEnvironment environment; // added to this process's environment for the driver
    std::chrono::seconds limit{150}; // the driver gives up after this long
};

// Runs the road driver (the real app) in a child process whose home and XDG folders are in `home`, and
// keeps this process's event loop turning meanwhile (the fake provider answers from it). Gives the
// driver's exit code (-1 not started, -2 killed when it outlived its limit, -3 crashed) and its output.
int runRoad(const QTemporaryDir& home, const QStringList& arguments, QString* output,
            const RoadOptions& options = {});

// The driver's arguments for roads that start with `sign-in` on a direct address.
QStringList signInRoad(const QString& roads, const QString& address, const QString& user,
                       const QString& password, const QStringList& more = {});

// What a road test stands on: the fake provider with the road account, a fresh profile for the app, and
// the driver's runs checked the same way every time: exit code 0 and no secret in what it printed.
class RoadBench {
public:
    static constexpr auto kUser = "road";
    static constexpr auto kPassword = "r0ad pass";

    enum class Media { None, Clips }; // Clips: roads that play video need the provider's generated clips

    // The road account on the S catalogue; a test changes what its road needs before open().
    static fakeprovider::FakeProviderOptions roadProvider();

    // A provider reached by its code: the portal answers encrypted with `secret`, and the metadata
    // service's key comes from the portal's app configuration.
    static fakeprovider::FakeProviderOptions portalProvider(const QByteArray& secret);
    // A throw-away portal secret: printable, so it can stand in the environment.
    static QByteArray portalSecret();

    // Starts the provider and makes the profile folder; false with the reason in error().
    bool open(const fakeprovider::FakeProviderOptions& options = roadProvider(), Media media = Media::None);
    QString error() const { return m_error; }

    fakeprovider::FakeProvider& provider() { return *m_provider; }
    const QTemporaryDir& home() const { return m_home; }

    // The driver's environment for a portalProvider(secret): where the portal and the metadata service are.
    RoadOptions portalRoad(const QByteArray& secret) const;

    // A text besides the road password that must never reach the driver's output (a second password,
    // a portal secret).
    void keepSecret(const QString& text) { m_secrets.append(text); }

    // Runs the driver: sign-in with the road account on `address` (the provider's direct address when
    // empty), then `roads` ("sign-in,live-tv"), with `more` arguments after the password. True when it
    // ended with 0 and printed no secret; failure() says what went wrong. The output is printed too.
    bool signIn(const QString& roads, const QStringList& more = {}, const RoadOptions& options = {},
                const QString& address = {});
    // Runs the driver with these arguments, checked the same way.
    bool run(const QStringList& arguments, const RoadOptions& options = {});

    const QString& output() const { return m_output; }
    QString failure() const { return m_failure; }
    // Whether the provider's player API was asked for `action` since its log was last cleared.
    bool asked(const QString& action) const;

private:
    std::unique_ptr<fakeprovider::FakeProvider> m_provider;
    QTemporaryDir m_home;
    QString m_error;
    QStringList m_secrets;
    QString m_output;
    QString m_failure;
};
