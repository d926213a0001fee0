/*
 * Checks the text of the player's quality and frame-rate badges, first for a single track and then
 * for a whole player state. Tests come in pairs: a function ending in _data fills a table, and the
 * one of the same name runs once per row and reads it with QFETCH. Single tracks are built by
 * video(), while the badge rows send a list of them and a current id through stateWith() before
 * the two labels are compared. Nothing is kept between rows, so a new case needs only a new row.
 */
#include "VideoTrackLabels.h"

#include <QtTest>

// Lets a MediaTrack travel in a QVariant, which is how QtTest stores the table columns below.
Q_DECLARE_METATYPE(MediaTrack)

namespace {

// An absent value stays std::nullopt, so a row can tell "not reported" from zero or an empty
// title. In the rows, {} stands for such an absent value.
MediaTrack video(const QString& id, std::optional<int> width, std::optional<int> height,
                 std::optional<double> rate = std::nullopt, std::optional<QString> title = std::nullopt,
                 bool selected = false)
{
    MediaTrack track = MediaTrack::withId(id);
    track.width = width;
    track.height = height;
    track.frameRate = rate;
    track.title = std::move(title);
    track.selected = selected;
    return track;
}

MediaPlayerState stateWith(const QList<MediaTrack>& streamTracks, const QString& currentId)
{
    MediaPlayerState state;
    state.videoTracks = withTrackChoices(streamTracks);
    // The id is looked up in the extended list, not in streamTracks, so a row can name "auto" or
    // "no" as current without building such a track itself.
    state.videoTrack = trackWithId(state.videoTracks, currentId);
    return state;
}

} // namespace

class VideoTrackLabelsTest : public QObject {
    Q_OBJECT

private slots:
    void qualityOfOneTrack_data()
    {
        QTest::addColumn<MediaTrack>("track");
        QTest::addColumn<QString>("quality");
        QTest::newRow("sizes win over the title")
            << video("1", 1920, 1080, {}, QStringLiteral("HD")) << "1920x1080";
        QTest::newRow("title without sizes")
            << video("1", {}, {}, {}, QStringLiteral("HD 720p")) << "HD 720p";
        // Width 1280 without a height cannot make a size text, and with no title to fall back on
        // the result is "auto".
        QTest::newRow("one size alone is not enough") << video("1", 1280, {}) << "auto";
        // QString() fills the optional, so the title is present but empty; it must read the same
        // as no title.
        QTest::newRow("empty title reads auto") << video("1", {}, {}, {}, QString()) << "auto";
    }
    void qualityOfOneTrack()
    {
        QFETCH(MediaTrack, track);
        QFETCH(QString, quality);
        QCOMPARE(videoTrackQuality(track), quality);
    }

    void fpsOfOneTrack_data()
    {
        QTest::addColumn<MediaTrack>("track");
        QTest::addColumn<QString>("fps");
        // A numeric rate gets at least one decimal, so 25.0 does not shrink to "25".
        QTest::newRow("whole rate keeps one zero") << video("1", {}, {}, 25.0) << "25.0";
        QTest::newRow("shortest decimal") << video("1", {}, {}, 29.97) << "29.97";
        QTest::newRow("film rate") << video("1", {}, {}, 23.976) << "23.976";
        QTest::newRow("rate from the title, any case")
            << video("1", {}, {}, {}, QStringLiteral("1080p 59.94 FPS")) << "59.94";
        QTest::newRow("title without a blank")
            << video("1", {}, {}, {}, QStringLiteral("1080p 23.976fps")) << "23.976";
        // A rate found in the title is shown as written there: "50" gets no ".0", unlike the
        // numeric 25.0 above.
        QTest::newRow("whole number in the title")
            << video("1", {}, {}, {}, QStringLiteral("50 FPS")) << "50";
        QTest::newRow("neither") << video("1", {}, {}, {}, QStringLiteral("HD")) << "--";
    }
    void fpsOfOneTrack()
    {
        QFETCH(MediaTrack, track);
        QFETCH(QString, fps);
        QCOMPARE(videoTrackFps(track), fps);
    }

    // The badges follow what plays: "auto" is the user's choice, never a track with details.
    void badges_data()
    {
        QTest::addColumn<QList<MediaTrack>>("tracks");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("fps");
        QTest::newRow("1280x720 at 25 fps under auto shows the playing track")
            << QList<MediaTrack>{video("1", 1280, 720, 25.0, {}, true)} << "auto"
            << "1280x720"
            << "25.0";
        QTest::newRow("auto shows the track the engine picked, not the first")
            << QList<MediaTrack>{video("1", 640, 360, 25.0), video("2", 1920, 1080, 50.0, {}, true)} << "auto"
            << "1920x1080"
            << "50.0";
        // No track is marked selected here, so the label takes track 1 with 640x360 at 30 fps.
        QTest::newRow("auto before the engine picked falls back to the first real track")
            << QList<MediaTrack>{video("1", 640, 360, 30.0), video("2", 1920, 1080)} << "auto"
            << "640x360"
            << "30.0";
        // Track 1 still carries the selected flag, but the explicit choice "2" outranks it, so a
        // switch shows in the badges at once.
        QTest::newRow("a chosen track is described")
            << QList<MediaTrack>{video("1", 640, 360, 25.0, {}, true), video("2", 1920, 1080, 50.0)} << "2"
            << "1920x1080"
            << "50.0";
        QTest::newRow("no tracks listed") << QList<MediaTrack>{} << "auto"
                                          << "auto"
                                          << "--";
        // The current entry "no" has no size or rate of its own, so the badges fall back to track
        // 1 instead of reading "auto" and "--".
        QTest::newRow("video off never describes the no choice")
            << QList<MediaTrack>{video("1", 1280, 720, 25.0)} << "no"
            << "1280x720"
            << "25.0";
        QTest::newRow("track without details")
            << QList<MediaTrack>{video("1", {}, {}, {}, {}, true)} << "auto"
            << "auto"
            << "--";
    }
    void badges()
    {
        QFETCH(QList<MediaTrack>, tracks);
        QFETCH(QString, current);
        QFETCH(QString, quality);
        QFETCH(QString, fps);
        const MediaPlayerState state = stateWith(tracks, current);
        QCOMPARE(videoQualityLabel(state), quality);
        QCOMPARE(videoFpsLabel(state), fps);
    }
};

QTEST_GUILESS_MAIN(VideoTrackLabelsTest)
#include "tst_video_track_labels.moc"
