#pragma once

#include "ReplayChannelModel.h"

#include "ChannelBrowserController.h"
#include "core/database/CatalogueRows.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ReplayGuideLoader;
struct LivePlayerRequest;

// The replay browser: the channels whose provider keeps an archive, under the name filter, the selected
// channel's preview and archived programmes, and the hand-over to the full-screen live player on a
// second press. Archived programmes are shown for information only; playing always plays the live stream.
class ReplayController : public ChannelBrowserController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReplayChannelModel* channels READ channels CONSTANT)
    Q_PROPERTY(QString selectedCategoryName READ selectedCategoryName NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedProgrammeTitle READ selectedProgrammeTitle NOTIFY guideChanged)
    Q_PROPERTY(QString selectedProgrammeTimeRange READ selectedProgrammeTimeRange NOTIFY guideChanged)
    Q_PROPERTY(double currentTimeFraction READ currentTimeFraction NOTIFY nowChanged)
    Q_PROPERTY(bool openingPlayer READ opening NOTIFY openingPlayerChanged)

public:
    static constexpr QRgb kDefaultBackground = 0xFF101010;
    static constexpr QRgb kDefaultAccent = 0xFFCDAE50;

    explicit ReplayController(QObject* parent = nullptr);
    ReplayController(Hooks hooks, QObject* parent);
    // The end sequence: preview guard and player, clock, guide request, database.
    ~ReplayController() override;

    ReplayChannelModel* channels() { return &m_channels; }
    QString selectedCategoryName() const;
    QString selectedProgrammeTitle() const;
    QString selectedProgrammeTimeRange() const;
    double currentTimeFraction() const;
    bool openingPlayer() const { return opening(); }
    const QList<Channel>& replayChannels() const { return m_channels.channels(); }
    // The replay channels whose name holds the trimmed, lower-cased search text.
    QList<Channel> filteredReplayChannels() const { return m_channels.shownChannels(); }
    ReplayGuideLoader* guide() const { return m_guide; }

    Q_INVOKABLE void retry();

    QCoro::Task<void> loadReplayChannels();
    QCoro::Task<void> selectChannel(Channel channel);
    QCoro::Task<void> openReplayPlayer(Channel channel) { return openFullScreenPlayer(std::move(channel)); }

signals:
    void guideChanged();
    void openingPlayerChanged();

protected:
    BrowserChannelList& channelList() override { return m_channels; }
    PreviewHandOver::Browser handOverBrowser() override;
    void startGuide() override;
    QCoro::Task<void> load() override { return loadReplayChannels(); }
    QCoro::Task<void> onChannelPressed(Channel channel) override { return selectChannel(std::move(channel)); }
    void endGuide() override;

private:
    void setSelection(std::optional<Channel> channel);
    std::shared_ptr<LivePlayerRequest> playerRequest(const Channel& channel) const;

    ReplayGuideLoader* m_guide = nullptr;
    ReplayChannelModel m_channels;
};
