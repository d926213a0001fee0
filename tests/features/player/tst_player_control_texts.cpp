/*
 * Pins down, value by value, the functions that turn player state into time texts, icons, tap
 * zones, track labels and engine properties, along with the draft behind the subtitle sheet. Most
 * checks come in pairs: a _data() slot fills a table, and Qt Test runs the slot of the same name
 * once for each row. Columns are fetched by name and type at run time, so a change to a column
 * must be made in both halves. No engine or clock takes part; each result follows from the
 * arguments, or from what was set on the draft before.
 */
#include "PlayerControlTexts.h"
#include "SubtitleSheetDraft.h"
#include "core/player/MpvViewProperties.h"

#include <QtTest>

using namespace std::chrono_literals;

// Qt Test keeps table cells by their meta-type, so the types used as columns below have to be
// declared to Qt.
Q_DECLARE_METATYPE(PlayerDoubleTapZone)
Q_DECLARE_METATYPE(PlayerVolumeIcon)
Q_DECLARE_METATYPE(MediaTrack)
Q_DECLARE_METATYPE(TrackType)
Q_DECLARE_METATYPE(VideoTrackRowLabel)
Q_DECLARE_METATYPE(PlayerAspectMode)

class PlayerControlTextsTest : public QObject {
    Q_OBJECT

private slots:
    void progressTime_data();
    void progressTime();
    void infoDuration_data();
    void infoDuration();
    void subtitleDelay_data();
    void subtitleDelay();
    void doubleTapZone_data();
    void doubleTapZone();
    void volumeIconAndTooltip_data();
    void volumeIconAndTooltip();
    void trackRowLabel_data();
    void trackRowLabel();
    void aspectModeGivesEngineLayout_data();
    void aspectModeGivesEngineLayout();
    void subtitleDraftCancelKeepsTheSourceConfirmGivesTheCopy();
    void subtitleDraftValueTexts();
};

// Below one hour the text is minutes and seconds with two digits each; from 3600 s on an unpadded
// hour comes first. Part of a second is cut and not rounded, so 59,999 ms still reads 00:59, and a
// negative time is shown as zero.
void PlayerControlTextsTest::progressTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    QTest::newRow("negative reads as zero") << qint64(-5000) << "00:00";
    QTest::newRow("59 s") << qint64(59'000) << "00:59";
    QTest::newRow("fractions cut") << qint64(59'999) << "00:59";
    QTest::newRow("3599 s") << qint64(3'599'000) << "59:59";
    QTest::newRow("exactly one hour") << qint64(3'600'000) << "1:00:00";
    // The sum is 10,865 s: three hours take 10,800, and the remaining 65 s are one minute and five
    // seconds. Minutes are padded once an hour stands before them.
    QTest::newRow("3 h 1 min 5 s") << qint64((3 * 3600 + 65) * 1000) << "3:01:05";
}

void PlayerControlTextsTest::progressTime()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(formatPlayerProgressTime(std::chrono::milliseconds(ms)), text);
}

// The same layout as the progress time, but from whole seconds. For example, 3725 s is 3600 + 2 *
// 60 + 5 and reads 1:02:05, and ten hours simply widen the hour to two digits.
void PlayerControlTextsTest::infoDuration_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    QTest::newRow("3599 s") << qint64(3599) << "59:59";
    QTest::newRow("3600 s") << qint64(3600) << "1:00:00";
    QTest::newRow("3725 s") << qint64(3725) << "1:02:05";
    QTest::newRow("36000 s") << qint64(36000) << "10:00:00";
}

void PlayerControlTextsTest::infoDuration()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatPlayerInfoDuration(std::chrono::seconds(seconds)), text);
}

// Milliseconds are shown as seconds with one decimal. A plus sign marks subtitles that come later
// and a minus sign earlier ones, while zero carries no sign.
void PlayerControlTextsTest::subtitleDelay_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("later") << 1500 << "+1.5 s";
    QTest::newRow("none") << 0 << "0.0 s";
    QTest::newRow("earlier") << -2000 << "-2.0 s";
    QTest::newRow("one step right") << 500 << "+0.5 s";
    QTest::newRow("limit") << 5000 << "+5.0 s";
}

void PlayerControlTextsTest::subtitleDelay()
{
    QFETCH(int, ms);
    QFETCH(QString, text);
    QCOMPARE(formatSubtitleDelay(ms), text);
}

// The borders lie at 35 % and 65 % of the width and both belong to the centre: of 100, an x of 34
// is backward, 35 and 65 are center, and 66 is forward. A width of zero or less has no sides, so
// the tap counts as center.
void PlayerControlTextsTest::doubleTapZone_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("width");
    QTest::addColumn<PlayerDoubleTapZone>("zone");
    QTest::newRow("no width") << 10.0 << 0.0 << PlayerDoubleTapZone::center;
    QTest::newRow("negative width") << 10.0 << -5.0 << PlayerDoubleTapZone::center;
    QTest::newRow("34 %") << 34.0 << 100.0 << PlayerDoubleTapZone::backward;
    QTest::newRow("exactly 35 %") << 35.0 << 100.0 << PlayerDoubleTapZone::center;
    QTest::newRow("middle") << 50.0 << 100.0 << PlayerDoubleTapZone::center;
    QTest::newRow("exactly 65 %") << 65.0 << 100.0 << PlayerDoubleTapZone::center;
    QTest::newRow("66 %") << 66.0 << 100.0 << PlayerDoubleTapZone::forward;
    // A tap outside the area counts as one on the nearest edge: -20 reads as 0 and 180 as 100.
    QTest::newRow("left of the area clamps") << -20.0 << 100.0 << PlayerDoubleTapZone::backward;
    QTest::newRow("right of the area clamps") << 180.0 << 100.0 << PlayerDoubleTapZone::forward;
}

void PlayerControlTextsTest::doubleTapZone()
{
    QFETCH(double, x);
    QFETCH(double, width);
    QFETCH(PlayerDoubleTapZone, zone);
    QCOMPARE(playerDoubleTapZoneForPosition(x, width), zone);
}

// Zero and below is off, anything under 50 is low, and 50 itself is already high. The tooltip
// names what a click would do and not the present state, so a silent player offers unmute.
void PlayerControlTextsTest::volumeIconAndTooltip_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<PlayerVolumeIcon>("icon");
    QTest::addColumn<QString>("tooltipKey");
    QTest::newRow("silent") << 0.0 << PlayerVolumeIcon::off << "unmute";
    QTest::newRow("below zero") << -3.0 << PlayerVolumeIcon::off << "unmute";
    QTest::newRow("49") << 49.0 << PlayerVolumeIcon::low << "mute";
    QTest::newRow("50") << 50.0 << PlayerVolumeIcon::high << "mute";
    QTest::newRow("100") << 100.0 << PlayerVolumeIcon::high << "mute";
}

void PlayerControlTextsTest::volumeIconAndTooltip()
{
    QFETCH(double, volume);
    QFETCH(PlayerVolumeIcon, icon);
    QFETCH(QString, tooltipKey);
    QCOMPARE(playerVolumeIcon(volume), icon);
    QCOMPARE(playerVolumeTooltipKey(volume), tooltipKey);
}

void PlayerControlTextsTest::trackRowLabel_data()
{
    QTest::addColumn<MediaTrack>("track");
    QTest::addColumn<TrackType>("type");
    QTest::addColumn<VideoTrackRowLabel>("videoRule");
    QTest::addColumn<QString>("label");

    // Each sample track lacks something different, so the expected label shows which field was
    // used: titled has both texts, languageOnly has no title, and sized has neither but knows its
    // picture size.
    MediaTrack titled = MediaTrack::withId("3");
    titled.title = "Director";
    titled.language = "eng";
    MediaTrack emptyTitle = MediaTrack::withId("4");
    // An empty title that is set is not the same as no title. Under the movie rule this track gets
    // a blank label, while languageOnly, whose title was left unset, falls back to its id.
    emptyTitle.title = QString();
    emptyTitle.language = "fra";
    MediaTrack languageOnly = MediaTrack::withId("5");
    languageOnly.language = "deu";
    MediaTrack sized = MediaTrack::withId("6");
    sized.width = 1280;
    sized.height = 720;

    // The rules part ways when a video track has no usable title. The movie rule accepts an empty
    // title and uses the id only when none is set, the live rule also skips an empty one, and the
    // series rule turns to the picture size and then to auto.
    const auto movie = VideoTrackRowLabel::titleElseId;
    const auto live = VideoTrackRowLabel::nonEmptyTitleElseId;
    const auto series = VideoTrackRowLabel::titleElseQuality;
    QTest::newRow("leading auto") << MediaTrack::automatic() << TrackType::audio << movie << "auto";
    QTest::newRow("leading no") << MediaTrack::none() << TrackType::subtitle << movie << "no";
    QTest::newRow("audio title first") << titled << TrackType::audio << movie << "Director";
    QTest::newRow("empty title stays empty") << emptyTitle << TrackType::audio << movie << "";
    QTest::newRow("subtitle language without title") << languageOnly << TrackType::subtitle << movie << "deu";
    // The language is passed over for video, so this track is labelled 5 here and deu in the
    // subtitle row above.
    QTest::newRow("video ignores language") << languageOnly << TrackType::video << movie << "5";
    QTest::newRow("video title") << titled << TrackType::video << movie << "Director";
    QTest::newRow("movie video empty title stays empty") << emptyTitle << TrackType::video << movie << "";
    QTest::newRow("live video empty title falls to id") << emptyTitle << TrackType::video << live << "4";
    QTest::newRow("live video leading no") << MediaTrack::none() << TrackType::video << live << "no";
    QTest::newRow("series video title") << titled << TrackType::video << series << "Director";
    QTest::newRow("series video size") << sized << TrackType::video << series << "1280x720";
    // The series rule does not fall back to the id: the track that reads 5 under the movie rule
    // reads auto here, and so does the entry for no track at all.
    QTest::newRow("series video without size") << languageOnly << TrackType::video << series << "auto";
    QTest::newRow("series leading auto") << MediaTrack::automatic() << TrackType::video << series << "auto";
    QTest::newRow("series leading no reads auto")
        << MediaTrack::none() << TrackType::video << series << "auto";
    QTest::newRow("series rule leaves audio alone")
        << MediaTrack::none() << TrackType::audio << series << "no";
}

void PlayerControlTextsTest::trackRowLabel()
{
    QFETCH(MediaTrack, track);
    QFETCH(TrackType, type);
    QFETCH(VideoTrackRowLabel, videoRule);
    QFETCH(QString, label);
    QCOMPARE(playerTrackRowLabel(track, type, videoRule), label);
}

void PlayerControlTextsTest::aspectModeGivesEngineLayout_data()
{
    // Three mpv properties describe a mode together: keepaspect says whether the ratio is kept,
    // video-aspect-override forces a ratio or leaves the file's own at -1, and panscan at 1.0
    // enlarges the picture until it covers the view, cropping the rest. The forced ratios are
    // written with three decimals, so 16 / 9 = 1.7777... becomes 1.778 and 4 / 3 becomes 1.333.
    QTest::addColumn<PlayerAspectMode>("mode");
    QTest::addColumn<QString>("keepAspect");
    QTest::addColumn<QString>("aspectOverride");
    QTest::addColumn<QString>("panscan");

    QTest::newRow("fit keeps the picture's ratio") << PlayerAspectMode::fit << "yes"
                                                   << "-1"
                                                   << "0.0";
    QTest::newRow("fill stretches") << PlayerAspectMode::fill << "no"
                                    << "-1"
                                    << "0.0";
    QTest::newRow("16:9") << PlayerAspectMode::ratio16x9 << "yes"
                          << "1.778"
                          << "0.0";
    QTest::newRow("4:3") << PlayerAspectMode::ratio4x3 << "yes"
                         << "1.333"
                         << "0.0";
    QTest::newRow("zoom covers") << PlayerAspectMode::zoom << "yes"
                                 << "-1"
                                 << "1.0";
}

void PlayerControlTextsTest::aspectModeGivesEngineLayout()
{
    QFETCH(PlayerAspectMode, mode);
    QFETCH(QString, keepAspect);
    QFETCH(QString, aspectOverride);
    QFETCH(QString, panscan);

    const VideoLayout layout = videoLayoutFor(mode);
    // A mode without a forced ratio passes 0 here, which has to come out as -1 in the engine's
    // property.
    const MpvPropertyList properties = mpvLayoutProperties(layout.fit, layout.aspectRatio.value_or(0));
    // Looking the values up by name keeps the check independent of their order. A property missing
    // from the list reads as an empty string and fails the comparison.
    QMap<QString, QString> byName;
    for (const auto& [name, value] : properties)
        byName.insert(name, value);
    QCOMPARE(byName.value("keepaspect"), keepAspect);
    QCOMPARE(byName.value("video-aspect-override"), aspectOverride);
    QCOMPARE(byName.value("panscan"), panscan);
}

void PlayerControlTextsTest::subtitleDraftCancelKeepsTheSourceConfirmGivesTheCopy()
{
    const SubtitleAppearanceSettings source;
    SubtitleSheetDraft draft;
    // reset() is what opening the sheet does: the draft takes a copy of the settings, and the
    // setters after it work on that copy.
    draft.reset(source);
    draft.setFontSize(40);
    draft.setColorValue(0xFFFFEB3B);
    draft.setBackgroundOpacity(0.3);
    draft.setDelaySeconds(-1.5);

    QCOMPARE(source, SubtitleAppearanceSettings{}); // Cancel: the screen keeps what it had
    // confirmed() hands over a map, so reading it back through subtitleSettingsFromMap() also
    // checks that both sides agree on the keys. The delay changes its unit on the way: -1.5 s set
    // on the draft becomes -1500 ms.
    const SubtitleAppearanceSettings confirmed = subtitleSettingsFromMap(draft.confirmed());
    QCOMPARE(confirmed.fontSize, 40.0);
    QCOMPARE(confirmed.colorValue, quint32(0xFFFFEB3B));
    QCOMPARE(confirmed.backgroundOpacity, 0.3);
    QCOMPARE(confirmed.delayMilliseconds, -1500);
    QCOMPARE(draft.previewStyle().fontSize, 40.0); // the preview follows every move

    draft.reset(source); // opened again: starts from the screen's settings
    // The earlier edits to size, colour, opacity and delay must be gone, so the copy is compared
    // with the source as a whole.
    QCOMPARE(draft.copy(), source);
}

void PlayerControlTextsTest::subtitleDraftValueTexts()
{
    SubtitleSheetDraft draft;
    draft.reset(SubtitleAppearanceSettings{});
    // These are the texts for default settings: the opacity as a whole percentage, the size
    // without decimals, and a zero delay without a sign.
    QCOMPARE(draft.backgroundText(), QStringLiteral("67%"));
    QCOMPARE(draft.fontSizeText(), QStringLiteral("32"));
    QCOMPARE(draft.delayText(), QStringLiteral("0.0 s"));
    draft.setDelaySeconds(0.5);
    QCOMPARE(draft.delayText(), QStringLiteral("+0.5 s"));
    QVERIFY(!draft.isSwatchMarked(0xFF123456));
    draft.setColorValue(0xFF123456); // a stored colour outside the four marks none
    for (const quint32 colour : SubtitleSheetDraft::swatchColours())
        QVERIFY(!draft.isSwatchMarked(colour));
}

QTEST_GUILESS_MAIN(PlayerControlTextsTest)
#include "tst_player_control_texts.moc"
