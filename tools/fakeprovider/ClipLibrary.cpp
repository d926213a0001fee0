/*
 * Makes short test clips by running ffmpeg and keeps them on disk and in memory. A request first
 * goes through ensure(), which returns at once when the clip is already in the cache folder and
 * otherwise has generate() write it into a scratch folder. It then goes through load(), which
 * reads the file once and serves later requests from m_loaded. A failed ffmpeg run leaves its
 * message in m_error.
 */
#include "ClipLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace fakeprovider {

namespace {

// Bump when a recipe changes, so caches made by an older recipe are not reused.
constexpr auto kClipFolder = "clips-v1";
// Serves as the clip's length in seconds and as its segment count: with -hls_time 1 and a key
// frame each second, 4 seconds give seg0.ts to seg3.ts. hlsSegment() takes its upper bound from it
// too.
constexpr int kHlsSegments = 4;

// Used in the cache folder and in the scratch folder alike, so generate() must write to exactly
// this name. For Hls it is a folder.
QString fileName(ClipLibrary::Clip clip)
{
    switch (clip) {
    case ClipLibrary::Clip::LiveTs:
        return QStringLiteral("live.ts");
    case ClipLibrary::Clip::MovieMp4:
        return QStringLiteral("movie.mp4");
    case ClipLibrary::Clip::MultiTrackMkv:
        return QStringLiteral("multitrack.mkv");
    case ClipLibrary::Clip::Hls:
        return QStringLiteral("hls");
    case ClipLibrary::Clip::LongMp4:
        return QStringLiteral("long.mp4");
    }
    return {};
}

QStringList pattern(const QString& size, int seconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc2=size=%1:rate=25:duration=%2").arg(size).arg(seconds)};
}

QStringList tone(int frequency, int seconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(frequency).arg(seconds)};
}

// At the 25 frames per second of pattern(), an interval of 25 frames puts a key frame at every
// full second, and turning scene-cut detection off keeps extra ones out. The 1-second HLS segments
// need this, as they are cut at key frames.
const QStringList kH264 = {QStringLiteral("-c:v"),
                           QStringLiteral("libx264"),
                           QStringLiteral("-preset"),
                           QStringLiteral("ultrafast"),
                           QStringLiteral("-crf"),
                           QStringLiteral("30"),
                           QStringLiteral("-pix_fmt"),
                           QStringLiteral("yuv420p"),
                           QStringLiteral("-g"),
                           QStringLiteral("25"),
                           QStringLiteral("-keyint_min"),
                           QStringLiteral("25"),
                           QStringLiteral("-sc_threshold"),
                           QStringLiteral("0")};
const QStringList kAac = {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
                          QStringLiteral("64k")};

constexpr auto kSubtitles = "1\n00:00:00,500 --> 00:00:02,000\nFirst subtitle line\n\n"
                            "2\n00:00:02,500 --> 00:00:04,500\nSecond subtitle line\n";

} // namespace

// Blocks the calling thread until ffmpeg ends or timeoutMs has passed. error must not be null; it
// is written only when the result is false.
bool runFfmpeg(const QStringList& arguments, QString* error, int timeoutMs)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (program.isEmpty()) {
        *error = QStringLiteral("ffmpeg was not found on PATH");
        return false;
    }
    QProcess process;
    // ffmpeg prints its messages to standard error; merging the channels lets readAll() below pick
    // them up.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program,
                  QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                              QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y")} +
                      arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // The second wait lets the killed process go before the QProcess is destroyed.
        process.waitForFinished(2'000);
        *error = QStringLiteral("ffmpeg did not finish: ") + process.errorString();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(process.readAll()).trimmed();
        return false;
    }
    return true;
}

// The generic cache location carries no application name, so test programs with different names
// still share one folder.
QString mediaCacheFolder(const QString& configured)
{
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/corvane-fakeprovider");
}

ClipLibrary::ClipLibrary(const QString& cacheFolder)
    : m_folder(cacheFolder + QLatin1Char('/') + QLatin1String(kClipFolder))
{
}

// An existing target is taken as complete, which holds because a clip reaches that name only by a
// rename from the scratch folder.
bool ClipLibrary::ensure(Clip clip)
{
    const QString target = m_folder + QLatin1Char('/') + fileName(clip);
    if (QFileInfo::exists(target))
        return true;
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("cannot create ") + m_folder;
        return false;
    }
    // The scratch folder lies inside the cache folder, so the rename stays on one file system. Its
    // name holds the process id: process 1234 builds live.ts inside tmp-1234-live.ts.
    const QString scratch =
        m_folder + QStringLiteral("/tmp-%1-").arg(QCoreApplication::applicationPid()) + fileName(clip);
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    const bool made = generate(clip, scratch);
    if (made) {
        // Another process may have won the race; its copy is as good as ours.
        const QString produced = clip == Clip::Hls ? scratch + QStringLiteral("/hls")
                                                   : scratch + QLatin1Char('/') + fileName(clip);
        QDir().rename(produced, target);
    }
    QDir(scratch).removeRecursively();
    // The rename's own result is not used: it fails when the target is already there, and that
    // still counts as success here.
    return QFileInfo::exists(target);
}

bool ClipLibrary::generate(Clip clip, const QString& scratch)
{
    QStringList arguments;
    switch (clip) {
    case Clip::LiveTs:
        arguments << pattern(QStringLiteral("426x240"), kLiveSeconds) << tone(440, kLiveSeconds) << kH264 << kAac
                  << QStringLiteral("-f") << QStringLiteral("mpegts") << scratch + QStringLiteral("/live.ts");
        break;
    case Clip::MovieMp4:
        // faststart moves the index to the front of the file, so a player can begin before it has
        // the end.
        arguments << pattern(QStringLiteral("640x360"), 5) << tone(440, 5) << kH264 << kAac
                  << QStringLiteral("-movflags") << QStringLiteral("+faststart") << QStringLiteral("-f")
                  << QStringLiteral("mp4") << scratch + QStringLiteral("/movie.mp4");
        break;
    case Clip::MultiTrackMkv: {
        QFile subtitles(scratch + QStringLiteral("/subtitles.srt"));
        if (!subtitles.open(QIODevice::WriteOnly) || subtitles.write(kSubtitles) < 0) {
            m_error = QStringLiteral("cannot write the subtitle file");
            return false;
        }
        subtitles.close();
        // ffmpeg numbers inputs in the order they are added: 0 the picture, 1 the 440 Hz tone, 2
        // the 660 Hz tone, 3 the subtitles. Without explicit maps it would pick a single audio
        // stream. The map order also makes the 440 Hz track s:a:0 (English) and the 660 Hz track
        // s:a:1 (Arabic).
        arguments << pattern(QStringLiteral("640x360"), 5) << tone(440, 5) << tone(660, 5)
                  << QStringLiteral("-i") << subtitles.fileName() << QStringLiteral("-map")
                  << QStringLiteral("0:v") << QStringLiteral("-map") << QStringLiteral("1:a")
                  << QStringLiteral("-map") << QStringLiteral("2:a") << QStringLiteral("-map")
                  << QStringLiteral("3:s") << kH264 << kAac << QStringLiteral("-c:s") << QStringLiteral("srt")
                  << QStringLiteral("-metadata:s:a:0") << QStringLiteral("language=eng")
                  << QStringLiteral("-metadata:s:a:0") << QStringLiteral("title=English")
                  << QStringLiteral("-metadata:s:a:1") << QStringLiteral("language=ara")
                  << QStringLiteral("-metadata:s:a:1") << QStringLiteral("title=Arabic")
                  << QStringLiteral("-metadata:s:s:0") << QStringLiteral("language=eng")
                  << QStringLiteral("-metadata:s:s:0") << QStringLiteral("title=English")
                  << QStringLiteral("-f") << QStringLiteral("matroska")
                  << scratch + QStringLiteral("/multitrack.mkv");
        break;
    }
    case Clip::Hls:
        QDir().mkpath(scratch + QStringLiteral("/hls"));
        // A list size of 0 keeps every segment in the playlist instead of only the latest ones.
        arguments << pattern(QStringLiteral("426x240"), kHlsSegments) << tone(440, kHlsSegments) << kH264
                  << kAac << QStringLiteral("-f") << QStringLiteral("hls") << QStringLiteral("-hls_time")
                  << QStringLiteral("1") << QStringLiteral("-hls_list_size") << QStringLiteral("0")
                  << QStringLiteral("-hls_playlist_type") << QStringLiteral("vod")
                  << QStringLiteral("-hls_segment_filename") << scratch + QStringLiteral("/hls/seg%d.ts")
                  << scratch + QStringLiteral("/hls/index.m3u8");
        break;
    case Clip::LongMp4:
        arguments << pattern(QStringLiteral("320x180"), 40) << tone(440, 40) << kH264 << kAac
                  << QStringLiteral("-movflags") << QStringLiteral("+faststart") << QStringLiteral("-f")
                  << QStringLiteral("mp4") << scratch + QStringLiteral("/long.mp4");
        break;
    }
    return runFfmpeg(arguments, &m_error);
}

// Entries stay for the life of the object, so a file changed on disk later is not read again. A
// failed open is not remembered and is tried anew on the next call.
std::optional<QByteArray> ClipLibrary::load(const QString& path)
{
    if (const auto it = m_loaded.find(path); it != m_loaded.end())
        return it->second;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read ") + path;
        return std::nullopt;
    }
    return m_loaded.emplace(path, file.readAll()).first->second;
}

std::optional<QByteArray> ClipLibrary::bytes(Clip clip)
{
    if (!ensure(clip))
        return std::nullopt;
    const QString path = m_folder + QLatin1Char('/') + fileName(clip);
    return load(clip == Clip::Hls ? path + QStringLiteral("/index.m3u8") : path);
}

std::optional<QByteArray> ClipLibrary::hlsSegment(int index)
{
    // The range is checked first, so a bad index neither runs ffmpeg nor changes m_error.
    if (index < 0 || index >= kHlsSegments || !ensure(Clip::Hls))
        return std::nullopt;
    return load(m_folder + QStringLiteral("/hls/seg%1.ts").arg(index));
}

bool ClipLibrary::prepare()
{
    bool ready = true;
    // ensure() stands left of && so that a failed clip does not stop the remaining ones; m_error
    // then holds the latest failure.
    for (const Clip clip : {Clip::LiveTs, Clip::MovieMp4, Clip::MultiTrackMkv, Clip::Hls, Clip::LongMp4})
        ready = ensure(clip) && ready;
    return ready;
}

} // namespace fakeprovider
