/*
 * Checks the rules by which player settings are read and saved: volume, user agent headers, live
 * stream type and player type. Reading tests plant a raw preference and ask a service for it;
 * saving tests go through the service and inspect the raw preference left behind. Both sides meet
 * in the fake platform's preferences. The rules are applied on reading as well as on saving, so a
 * value written by other means still comes back usable.
 */
#include "AwaitTask.h"
#include "FakePlatform.h"
#include "core/player/PlayerSettingsService.h"

#include <QtTest>

#include <optional>

// Both types serve as test table columns, which needs them known to QVariant.
Q_DECLARE_METATYPE(PreferenceValue)
Q_DECLARE_METATYPE(std::optional<QStringList>)

class PlayerSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row too, so each one starts with empty preferences; the absence check
    // in savesVolume depends on that.
    void init() { m_platform = std::make_unique<FakePlatform>(); }
    void cleanup() { m_platform.reset(); }

    void freshInstallationReadsDefaults();
    void readsVolumeLeniently_data();
    void readsVolumeLeniently();
    void savesVolume_data();
    void savesVolume();
    void headersFollowTheUserAgent_data();
    void headersFollowTheUserAgent();
    void savesLiveStreamType_data();
    void savesLiveStreamType();
    void readsLiveStreamType_data();
    void readsLiveStreamType();
    void playerType_data();
    void playerType();
    void writeSeenByAnotherInstance();

private:
    // Bypasses the service, so values of the wrong type or outside the range can be planted.
    void store(const QString& key, PreferenceValue value)
    {
        awaitTask(m_platform->preferences->set(key, value));
    }
    std::optional<PreferenceValue> stored(const QString& key) const
    {
        return m_platform->preferences->value(key);
    }

    std::unique_ptr<FakePlatform> m_platform;
};

void PlayerSettingsTest::freshInstallationReadsDefaults()
{
    const PlayerSettingsService settings;
    QCOMPARE(awaitTask(settings.getVolume()), 100.0);
    QCOMPARE(awaitTask(settings.getLastAudibleVolume()), 100.0);
    QCOMPARE(awaitTask(settings.getUserAgent()), QStringLiteral("VLC/3.0"));
    QCOMPARE(awaitTask(settings.getPlayerHttpHeaders()), (MediaHttpHeaders{{"User-Agent", "VLC/3.0"}}));
    QCOMPARE(awaitTask(settings.getLiveStreamType()), QStringLiteral("ts"));
    QCOMPARE(awaitTask(settings.getSelectedPlayerType()), QStringLiteral("auto"));
}

void PlayerSettingsTest::readsVolumeLeniently_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<PreferenceValue>("value");
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("lastAudible");

    // Only player_volume is stored, so the last audible volume reads its own default of 100; it is
    // not derived from the current volume.
    QTest::newRow("real") << "player_volume" << PreferenceValue(42.5) << 42.5 << 100.0;
    QTest::newRow("written as an integer") << "player_volume" << PreferenceValue(qint64(60)) << 60.0 << 100.0;
    // Text is accepted as a number even with blanks around it.
    QTest::newRow("written as numeric text")
        << "player_volume" << PreferenceValue(QStringLiteral(" 70 ")) << 70.0 << 100.0;
    // Numbers outside 0 to 100 go to the nearer end: 250 reads 100 and -3 reads 0.
    QTest::newRow("above the range") << "player_volume" << PreferenceValue(250.0) << 100.0 << 100.0;
    QTest::newRow("below the range") << "player_volume" << PreferenceValue(-3.0) << 0.0 << 100.0;
    // Unusable values read as the default of 100, not as silence; a boolean is not taken as 0 or
    // 1.
    QTest::newRow("another type reads the default")
        << "player_volume" << PreferenceValue(true) << 100.0 << 100.0;
    QTest::newRow("non-numeric text reads the default")
        << "player_volume" << PreferenceValue(QStringLiteral("loud")) << 100.0 << 100.0;
    // The lower limit is 1 here, not 0, so the last audible volume never reads as silent. The
    // current volume is absent in this row and reads 100.
    QTest::newRow("last audible 0 reads 1")
        << "player_last_audible_volume" << PreferenceValue(0.0) << 100.0 << 1.0;
    QTest::newRow("last audible 35") << "player_last_audible_volume" << PreferenceValue(qint64(35)) << 100.0
                                     << 35.0;
}

void PlayerSettingsTest::readsVolumeLeniently()
{
    QFETCH(QString, key);
    QFETCH(PreferenceValue, value);
    QFETCH(double, volume);
    QFETCH(double, lastAudible);

    store(key, value);
    const PlayerSettingsService settings;
    QCOMPARE(awaitTask(settings.getVolume()), volume);
    QCOMPARE(awaitTask(settings.getLastAudibleVolume()), lastAudible);
}

void PlayerSettingsTest::savesVolume_data()
{
    QTest::addColumn<double>("saved");
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("lastAudible"); // -1: left unchanged (absent)

    QTest::newRow("audible volume sets both") << 40.0 << 40.0 << 40.0;
    QTest::newRow("mute leaves the last audible volume") << 0.0 << 0.0 << -1.0;
    QTest::newRow("150 stores 100 under both") << 150.0 << 100.0 << 100.0;
    // Clamped to 0 first, so it counts as mute and the last audible volume is not written.
    QTest::newRow("negative stores 0 only") << -20.0 << 0.0 << -1.0;
}

void PlayerSettingsTest::savesVolume()
{
    QFETCH(double, saved);
    QFETCH(double, volume);
    QFETCH(double, lastAudible);

    awaitTask(PlayerSettingsService().saveVolume(saved));
    QCOMPARE(stored("player_volume"), std::optional<PreferenceValue>(volume));
    // The -1 marker is turned into a check that the key is absent, which is stricter than checking
    // that it reads as the default.
    if (lastAudible < 0)
        QVERIFY(!stored("player_last_audible_volume"));
    else
        QCOMPARE(stored("player_last_audible_volume"), std::optional<PreferenceValue>(lastAudible));
}

void PlayerSettingsTest::headersFollowTheUserAgent_data()
{
    QTest::addColumn<QString>("agent");
    QTest::addColumn<MediaHttpHeaders>("headers");

    QTest::newRow("stored agent replaces the default")
        << "Corvane/2 (X11, Linux)" << MediaHttpHeaders{{"User-Agent", "Corvane/2 (X11, Linux)"}};
    // Only this exact spelling suppresses the header; the lower-case row below is sent as an
    // ordinary agent.
    QTest::newRow("Default sends no header") << "Default" << MediaHttpHeaders{};
    QTest::newRow("default in lower case is an agent")
        << "default" << MediaHttpHeaders{{"User-Agent", "default"}};
    QTest::newRow("blank sends no header") << "   " << MediaHttpHeaders{};
    // Blanks matter only when nothing else is there. Otherwise the text is sent untrimmed, with
    // both outer blanks kept.
    QTest::newRow("surrounding blanks are sent")
        << " VLC/3.0 " << MediaHttpHeaders{{"User-Agent", " VLC/3.0 "}};
}

void PlayerSettingsTest::headersFollowTheUserAgent()
{
    QFETCH(QString, agent);
    QFETCH(MediaHttpHeaders, headers);

    store("player_user_agent", agent);
    QCOMPARE(awaitTask(PlayerSettingsService().getPlayerHttpHeaders()), headers);
}

void PlayerSettingsTest::savesLiveStreamType_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("stored");

    // Aliases are normalised on saving: HLS becomes m3u8, while m3u_plus, auto and empty text
    // become ts. The rtmp row shows that a type other than those two can be stored unchanged.
    QTest::newRow("HLS stores m3u8") << "HLS"
                                     << "m3u8";
    QTest::newRow("m3u_plus stores ts") << "m3u_plus"
                                        << "ts";
    QTest::newRow("auto stores ts") << "auto"
                                    << "ts";
    QTest::newRow("empty stores ts") << ""
                                     << "ts";
    QTest::newRow("rtmp") << "rtmp"
                          << "rtmp";
}

void PlayerSettingsTest::savesLiveStreamType()
{
    QFETCH(QString, saved);
    QFETCH(QString, stored);

    awaitTask(PlayerSettingsService().saveLiveStreamType(saved));
    // The fetched column named stored hides the member function of that name, so the call needs
    // this->.
    QCOMPARE(this->stored("live_stream_type"), std::optional<PreferenceValue>(stored));
}

void PlayerSettingsTest::readsLiveStreamType_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<std::optional<QStringList>>("allowed");
    QTest::addColumn<QString>("type");

    using Allowed = std::optional<QStringList>;
    // The optional separates three cases: a list filters the stored type, an empty list permits
    // nothing, and no list at all turns filtering off.
    QTest::newRow("m3u8 allowed") << "m3u8" << Allowed(QStringList{"m3u8", "ts"}) << "m3u8";
    QTest::newRow("m3u8 not allowed") << "m3u8" << Allowed(QStringList{"ts"}) << "ts";
    // With nothing permitted the answer is still ts, so the caller gets a type even when the list
    // does not contain it.
    QTest::newRow("empty allowed list") << "m3u8" << Allowed(QStringList{}) << "ts";
    QTest::newRow("no list: unfiltered") << "m3u8" << Allowed() << "m3u8";
    // HLS is turned into m3u8 before the lists are compared; a plain text comparison would miss
    // the match and give ts.
    QTest::newRow("allowed formats are normalised") << "m3u8" << Allowed(QStringList{"HLS"}) << "m3u8";
    QTest::newRow("stored alias normalised") << "MPEG-TS" << Allowed() << "ts";
    QTest::newRow("stored auto reads ts") << "auto" << Allowed() << "ts";
    QTest::newRow("stored text failing the token rule") << "my type" << Allowed() << "ts";
}

void PlayerSettingsTest::readsLiveStreamType()
{
    QFETCH(QString, stored);
    QFETCH(std::optional<QStringList>, allowed);
    QFETCH(QString, type);

    store("live_stream_type", stored);
    QCOMPARE(awaitTask(PlayerSettingsService().getLiveStreamType(allowed)), type);
}

void PlayerSettingsTest::playerType_data()
{
    QTest::addColumn<QString>("saved");
    // Serves as both the text expected in the preferences after saving and the value the getter
    // returns.
    QTest::addColumn<QString>("read");

    QTest::newRow("builtin_engine") << "builtin_engine"
                                    << "builtin_engine";
    QTest::newRow("vlc") << "vlc"
                         << "vlc";
    QTest::newRow("native") << "native"
                            << "native";
    QTest::newRow("unknown stores auto") << "exoplayer"
                                         << "auto";
    // Matching is by exact case, so VLC is as unknown as exoplayer and becomes auto.
    QTest::newRow("case matters") << "VLC"
                                  << "auto";
}

void PlayerSettingsTest::playerType()
{
    QFETCH(QString, saved);
    QFETCH(QString, read);

    const PlayerSettingsService settings;
    awaitTask(settings.saveSelectedPlayerType(saved));
    QCOMPARE(stored("selected_player_type"), std::optional<PreferenceValue>(read));
    QCOMPARE(awaitTask(settings.getSelectedPlayerType()), read);

    // Overwrites the corrected value with the raw one, so for exoplayer the getter itself now has
    // to turn the stored text into auto.
    store("selected_player_type", saved); // written by anything else: read back by the same rule
    QCOMPARE(awaitTask(settings.getSelectedPlayerType()), read);
}

void PlayerSettingsTest::writeSeenByAnotherInstance()
{
    // Three separate service objects are used, so the value has to pass through the shared
    // preferences and not through a member of one instance. As 25 is audible, the one save sets
    // both volumes.
    awaitTask(PlayerSettingsService().saveVolume(25));
    QCOMPARE(awaitTask(PlayerSettingsService().getVolume()), 25.0);
    QCOMPARE(awaitTask(PlayerSettingsService().getLastAudibleVolume()), 25.0);
}

QTEST_GUILESS_MAIN(PlayerSettingsTest)
#include "tst_player_settings.moc"
