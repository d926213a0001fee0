#pragma once

#include "core/player/MediaPlayer.h"
#include "core/player/PlayerAspectMode.h"
#include "core/player/SubtitleAppearance.h"

#include <QPointer>
#include <QQuickItem>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>

class MpvHandle;
class MpvPlayer;
class RenderNotifier;
class VideoWakeLock;

// Draws a player's video, centred on black, with no controls of its own: the fit, an optional forced
// aspect ratio and the subtitle style are the engine's to apply. Keeps the display awake while shown.
// The picture comes from a view made for the window's scene graph: OpenGlVideoView under OpenGL,
// SoftwareVideoView otherwise; this item holds everything the two share.
//
//   PlayerVideo { anchors.fill: parent; player: controller.player; fit: VideoFit.Contain
//                 aspectRatio: 16 / 9; subtitleStyle: controller.subtitleStyle }
class PlayerVideoItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlayerVideo)
    Q_PROPERTY(MediaPlayer* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(VideoFit::Fit fit READ fit WRITE setFit NOTIFY fitChanged)
    // 0: the picture's own aspect ratio.
    Q_PROPERTY(qreal aspectRatio READ aspectRatio WRITE setAspectRatio NOTIFY aspectRatioChanged)
    Q_PROPERTY(SubtitleViewConfiguration subtitleStyle READ subtitleStyle WRITE setSubtitleStyle NOTIFY
                   subtitleStyleChanged)
    // Pixels at the bottom the subtitles stay above, beside their own padding (a control bar over them).
    Q_PROPERTY(qreal subtitleBottomInset READ subtitleBottomInset WRITE setSubtitleBottomInset NOTIFY
                   subtitleBottomInsetChanged)
    // Pauses the player when the window is sent to the background (hidden or minimised, not a mere loss
    // of focus); playback does not resume by itself on return.
    Q_PROPERTY(bool pausesInBackground MEMBER m_pausesInBackground NOTIFY pausesInBackgroundChanged)
    // Video frames of the engine drawn into this item so far: proof that a picture reached the screen.
    Q_PROPERTY(int renderedFrames READ renderedFrames NOTIFY renderedFramesChanged)

public:
    explicit PlayerVideoItem(QQuickItem* parent = nullptr);
    ~PlayerVideoItem() override;

    MediaPlayer* player() const { return m_player; }
    void setPlayer(MediaPlayer* player);
    VideoFit::Fit fit() const { return m_fit; }
    void setFit(VideoFit::Fit fit);
    qreal aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(qreal ratio);
    const SubtitleViewConfiguration& subtitleStyle() const { return m_subtitleStyle; }
    void setSubtitleStyle(const SubtitleViewConfiguration& style);
    qreal subtitleBottomInset() const { return m_subtitleBottomInset; }
    void setSubtitleBottomInset(qreal inset);
    int renderedFrames() const { return m_renderedFrames; }

    // A window in this state counts as sent to the background.
    static bool isBackground(QWindow::Visibility visibility);

    // For the view's renderer, while the UI thread waits for it: the core to draw.
    std::shared_ptr<MpvHandle> renderHandle() const;
    // On the UI thread: the view draws again at the next frame.
    void redraw();
    // From the renderer, on the UI thread.
    void renderContextChanged(const std::weak_ptr<MpvHandle>& handle, bool ready);
    // From the renderer, on the UI thread: `count` more video frames were drawn.
    void framesRendered(int count);

signals:
    void playerChanged();
    void fitChanged();
    void aspectRatioChanged();
    void subtitleStyleChanged();
    void subtitleBottomInsetChanged();
    void pausesInBackgroundChanged();
    void renderedFramesChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void applyLayout();
    void applySubtitleStyle();
    void applyProperties(const QList<QPair<QString, QString>>& properties);
    void createView(QQuickWindow* window);
    void watchWindow(QQuickWindow* window);
    void updateWakeLock();
    void onWindowVisibility(QWindow::Visibility visibility);

    QPointer<MediaPlayer> m_player;
    QMetaObject::Connection m_handleConnection;
    QList<QPointer<MpvPlayer>> m_engines; // every engine player shown here, for the render context's word
    VideoFit::Fit m_fit = VideoFit::Contain;
    qreal m_aspectRatio = 0;
    SubtitleViewConfiguration m_subtitleStyle;
    qreal m_subtitleBottomInset = 0;
    std::shared_ptr<RenderNotifier> m_notifier;
    QQuickItem* m_view = nullptr; // a child filling this item, once it is in a window
    std::unique_ptr<VideoWakeLock> m_wakeLock;
    QMetaObject::Connection m_windowVisibility;
    QMetaObject::Connection m_windowState;
    bool m_pausesInBackground = false;
    int m_renderedFrames = 0;
};
