/*
 * Checks the declared settings through a fake store, in two data-driven pairs and one plain test.
 * For reads, a row may put a raw value under a setting's key, past the setting's own rules, and
 * states what the reader must return. For writes, a row passes an unfit value to the setting's
 * write and states what must then be found under the key. Both sides hold one rule: an unfit value
 * is clamped or replaced on reading as well as on writing. The last test pins key names and list
 * sizes.
 */
#include "AwaitTask.h"
#include "FakePreferencesStore.h"
#include "SettingReader.h"
#include "core/settings/PreferenceTable.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

Q_DECLARE_METATYPE(PreferenceValue)
Q_DECLARE_METATYPE(std::optional<PreferenceValue>)

using SettingWriter = std::function<QCoro::Task<void>(PreferencesStore&)>;
// Settings take different argument types, such as a double, an integer or text, so a row wraps its
// write call in this one signature to fit a single column.
Q_DECLARE_METATYPE(SettingWriter)

namespace {
// As an empty optional it makes the read test leave the store untouched, which is a different case
// from a stored value that is unusable.
const std::optional<PreferenceValue> kAbsent;
} // namespace

// The declared settings: what each reads when nothing or something unusable is stored, and what a write
// keeps. A changed default or rule in Preferences.json shows up here.
class PreferenceTableTest : public QObject {
    Q_OBJECT

private slots:
    void readsDefaultsAndKeepsRules_data();
    void readsDefaultsAndKeepsRules();
    void writeStoresTheKeptValue_data();
    void writeStoresTheKeptValue();
    void keysAndPrefixesAreTheStoredNames();
};

void PreferenceTableTest::readsDefaultsAndKeepsRules_data()
{
    QTest::addColumn<SettingReader>("read");
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<PreferenceValue>>("stored");
    QTest::addColumn<QVariant>("expected");

    // The cell's type has to match the column's, hence the explicit QString around the key. The
    // expected value is converted to QVariant at the call, so "en" arrives as a QString and 100.0
    // as a double, and that type later picks the comparison.
    auto row = [](const char* name, SettingReader read, QLatin1String key,
                  std::optional<PreferenceValue> stored,
                  QVariant expected) { QTest::newRow(name) << read << QString(key) << stored << expected; };
    using namespace Settings;
    // Defaults.
    row("language defaults to English", readerOf(settingsLanguage), settingsLanguage.key, kAbsent, "en");
    row("reminder defaults to disabled", readerOf(settingsAutoRefresh), settingsAutoRefresh.key, kAbsent,
        "disabled");
    row("last reminder defaults to never", readerOf(settingsLastRefreshPromptAt),
        settingsLastRefreshPromptAt.key, kAbsent, qint64(0));
    row("volume defaults to 100", readerOf(playerVolume), playerVolume.key, kAbsent, 100.0);
    row("last audible volume defaults to 100", readerOf(playerLastAudibleVolume), playerLastAudibleVolume.key,
        kAbsent, 100.0);
    row("user agent defaults", readerOf(playerUserAgent), playerUserAgent.key, kAbsent, "VLC/3.0");
    row("live stream type defaults to ts", readerOf(liveStreamType), liveStreamType.key, kAbsent, "ts");
    row("player type defaults to auto", readerOf(selectedPlayerType), selectedPlayerType.key, kAbsent,
        "auto");
    row("rate defaults to 1", readerOf(playerPlaybackRate), playerPlaybackRate.key, kAbsent, 1.0);
    row("aspect defaults to fit", readerOf(playerAspectMode), playerAspectMode.key, kAbsent, "fit");
    row("subtitle size defaults to 32", readerOf(playerSubtitleFontSize), playerSubtitleFontSize.key, kAbsent,
        32.0);
    // 0xFFFFFFFF is 4294967295, more than a signed 32-bit integer can hold, so the colour is
    // expected as a positive 64-bit number.
    row("subtitle colour defaults to white", readerOf(playerSubtitleColor), playerSubtitleColor.key, kAbsent,
        qint64(0xFFFFFFFF));
    row("subtitle box defaults to 0.67", readerOf(playerSubtitleBackgroundOpacity),
        playerSubtitleBackgroundOpacity.key, kAbsent, 0.67);
    row("subtitle delay defaults to 0", readerOf(playerSubtitleDelayMs), playerSubtitleDelayMs.key, kAbsent,
        qint64(0));
    row("automatic next defaults to on", readerOf(seriesAutoPlayNext), seriesAutoPlayNext.key, kAbsent, true);
    row("list cap defaults to 512 MiB", readerOf(catalogueListMaxBytes), catalogueListMaxBytes.key, kAbsent,
        qint64(536870912));
    row("list deadline defaults to 10 minutes", readerOf(catalogueListDeadlineMinutes),
        catalogueListDeadlineMinutes.key, kAbsent, qint64(10));
    // Clamps and choices.
    row("volume above 100 reads 100", readerOf(playerVolume), playerVolume.key, PreferenceValue(250.0),
        100.0);
    row("volume below 0 reads 0", readerOf(playerVolume), playerVolume.key, PreferenceValue(-3.0), 0.0);
    // The floor here is 1 where playerVolume's is 0, so a stored 0 is raised instead of kept.
    row("last audible volume 0 reads 1", readerOf(playerLastAudibleVolume), playerLastAudibleVolume.key,
        PreferenceValue(0.0), 1.0);
    // The stored number is an integer although the setting reads as a real: 10 is accepted as a
    // number first and then raised to 18.0.
    row("subtitle size below 18 reads 18", readerOf(playerSubtitleFontSize), playerSubtitleFontSize.key,
        PreferenceValue(qint64(10)), 18.0);
    row("subtitle size above 52 reads 52", readerOf(playerSubtitleFontSize), playerSubtitleFontSize.key,
        PreferenceValue(60.0), 52.0);
    row("subtitle box above 1 reads 1", readerOf(playerSubtitleBackgroundOpacity),
        playerSubtitleBackgroundOpacity.key, PreferenceValue(2.0), 1.0);
    row("delay above 5 s reads 5 s", readerOf(playerSubtitleDelayMs), playerSubtitleDelayMs.key,
        PreferenceValue(qint64(9000)), qint64(5000));
    row("delay below -5 s reads -5 s", readerOf(playerSubtitleDelayMs), playerSubtitleDelayMs.key,
        PreferenceValue(qint64(-9000)), qint64(-5000));
    // Rounding, not truncation: 120.6 gives 121, where cutting the fraction off would give 120.
    row("delay stored as a real is rounded", readerOf(playerSubtitleDelayMs), playerSubtitleDelayMs.key,
        PreferenceValue(120.6), qint64(121));
    row("list deadline below 1 reads 1", readerOf(catalogueListDeadlineMinutes),
        catalogueListDeadlineMinutes.key, PreferenceValue(qint64(0)), qint64(1));
    row("list deadline above 240 reads 240", readerOf(catalogueListDeadlineMinutes),
        catalogueListDeadlineMinutes.key, PreferenceValue(qint64(1000)), qint64(240));
    row("list deadline as numeric text", readerOf(catalogueListDeadlineMinutes),
        catalogueListDeadlineMinutes.key, PreferenceValue(QStringLiteral("30")), qint64(30));
    row("list cap below 1 byte reads 1", readerOf(catalogueListMaxBytes), catalogueListMaxBytes.key,
        PreferenceValue(qint64(-5)), qint64(1));
    // A value outside a list of choices goes back to the default and not to the nearest choice:
    // 1.3 gives 1.0 although 1.25 is a choice.
    row("rate that is no choice reads 1", readerOf(playerPlaybackRate), playerPlaybackRate.key,
        PreferenceValue(1.3), 1.0);
    row("rate that is a choice", readerOf(playerPlaybackRate), playerPlaybackRate.key, PreferenceValue(1.25),
        1.25);
    row("unknown player type reads auto", readerOf(selectedPlayerType), selectedPlayerType.key,
        PreferenceValue(QStringLiteral("mpv")), "auto");
    row("unknown reminder reads disabled", readerOf(settingsAutoRefresh), settingsAutoRefresh.key,
        PreferenceValue(QStringLiteral("hourly")), "disabled");
    row("unknown aspect reads fit", readerOf(playerAspectMode), playerAspectMode.key,
        PreferenceValue(QStringLiteral("stretch")), "fit");
    row("live type auto reads ts", readerOf(liveStreamType), liveStreamType.key,
        PreferenceValue(QStringLiteral("auto")), "ts");
    // Flags are not parsed from text, unlike the numeric text 30 above. The text says false and
    // the default is true, so a reader that did parse it would fail this row.
    row("flag stored as text reads the default", readerOf(seriesAutoPlayNext), seriesAutoPlayNext.key,
        PreferenceValue(QStringLiteral("false")), true);
    // Shows that a real false wins over the default of true; without it a reader that returned
    // true for anything would pass both other flag rows.
    row("flag stored false", readerOf(seriesAutoPlayNext), seriesAutoPlayNext.key, PreferenceValue(false),
        false);
}

void PreferenceTableTest::readsDefaultsAndKeepsRules()
{
    QFETCH(SettingReader, read);
    QFETCH(QString, key);
    QFETCH(std::optional<PreferenceValue>, stored);
    QFETCH(QVariant, expected);

    FakePreferencesStore store;
    // Written with the store's own set and not the setting's write, which would clamp the value
    // before the read could be tested.
    if (stored)
        awaitTask(store.set(key, *stored));
    const QVariant value = read(store);
    // The type of the expected value decides. Reals go through the double overload of QCOMPARE,
    // which tolerates tiny rounding differences; other types are compared as whole variants.
    if (expected.typeId() == QMetaType::Double)
        QCOMPARE(value.toDouble(), expected.toDouble());
    else
        QCOMPARE(value, expected);
}

void PreferenceTableTest::writeStoresTheKeptValue_data()
{
    QTest::addColumn<SettingWriter>("write");
    QTest::addColumn<QString>("key");
    QTest::addColumn<PreferenceValue>("stored");

    using namespace Settings;
    QTest::newRow("volume clamped to 100")
        << SettingWriter([](PreferencesStore& store) { return playerVolume.write(store, 180.0); })
        << QString(playerVolume.key) << PreferenceValue(100.0);
    // NaN compares false with both bounds, so comparisons alone would let it pass through a clamp.
    // The row demands the lower bound 0, not the default 100 that an absent value reads.
    QTest::newRow("volume not a number stored as 0") << SettingWriter([](PreferencesStore& store) {
        return playerVolume.write(store, std::numeric_limits<double>::quiet_NaN());
    }) << QString(playerVolume.key) << PreferenceValue(0.0);
    QTest::newRow("deadline clamped to 240") << SettingWriter([](PreferencesStore& store) {
        return catalogueListDeadlineMinutes.write(store, 100000);
    }) << QString(catalogueListDeadlineMinutes.key)
                                             << PreferenceValue(qint64(240));
    QTest::newRow("unknown player type stored as auto")
        << SettingWriter([](PreferencesStore& store) { return selectedPlayerType.write(store, "mpv"); })
        << QString(selectedPlayerType.key) << PreferenceValue(QStringLiteral("auto"));
    QTest::newRow("live type auto stored as ts")
        << SettingWriter([](PreferencesStore& store) { return liveStreamType.write(store, "auto"); })
        << QString(liveStreamType.key) << PreferenceValue(QStringLiteral("ts"));
}

void PreferenceTableTest::writeStoresTheKeptValue()
{
    QFETCH(SettingWriter, write);
    QFETCH(QString, key);
    QFETCH(PreferenceValue, stored);

    FakePreferencesStore store;
    // The task must finish before the store is inspected; it works on the local store by
    // reference, which therefore has to outlive it.
    awaitTask(write(store));
    // Comparing optionals makes a write that stored nothing fail too, since an empty optional does
    // not equal a filled one.
    QCOMPARE(store.value(key), std::optional<PreferenceValue>(stored));
}

void PreferenceTableTest::keysAndPrefixesAreTheStoredNames()
{
    // Stored names outlive versions of the app: a renamed key would lose what users saved.
    QCOMPARE(QString(AccountPreferenceKeys::kCurrentUser), QStringLiteral("current_user"));
    QCOMPARE(QString(AccessPreferenceKeys::kPlaybackBlockedPrefix),
             QStringLiteral("account_playback_blocked_"));
    QCOMPARE(QString(PlayerPreferenceKeys::kTrackPrefix), QStringLiteral("player_track_"));
    QCOMPARE(QString(Settings::catalogueListMaxBytes.key), QStringLiteral("catalogue_list_max_bytes"));
    QCOMPARE(QString(Settings::catalogueListDeadlineMinutes.key),
             QStringLiteral("catalogue_list_deadline_minutes"));
    // Only the lengths are pinned, so adding or removing a name fails here while a changed
    // spelling in these two lists does not.
    QCOMPARE(std::size(AccountPreferenceKeys::kLegacyPlaylistKeys), std::size_t(10));
    QCOMPARE(std::size(SeriesProgressKeys::kEpisodePrefixes), std::size_t(4));
}

QTEST_GUILESS_MAIN(PreferenceTableTest)
#include "tst_preference_table.moc"
