/*
 * Assembles working player controls for one test and takes them apart again. setUp prepares the
 * platform, clock and counters, make builds the engine, controls and overlay on them and starts
 * both, and tearDown releases them. setUp has to come before make, which hands on the clock.
 */
#pragma once

#include "FakeMediaPlayer.h"
#include "FakePlatform.h"
#include "ManualClock.h"
#include "PlayerControls.h"
#include "PlayerOverlay.h"

#include <QCoreApplication>
#include <QObject>

#include <memory>

// Real controls and their overlay over the fake engine, every timer on a manual clock; the hooks count the
// reopens and saves they are asked for. A test class derives from it and calls setUp/tearDown from its
// init/cleanup slots.
class PlayerControlsFixture : public QObject {
protected:
    void setUp()
    {
        m_platform = std::make_unique<FakePlatform>();
        m_clock = std::make_shared<ManualClock>();
        m_allowed = true;
        m_reopens = 0;
        m_saves = 0;
    }

    void tearDown()
    {
        // The overlay was built on a reference to the controls, so it must go first.
        m_overlay.reset();
        m_controls.reset();
        // Work queued by the destruction runs while the platform still exists.
        QCoreApplication::processEvents();
        m_platform.reset();
    }

    PlayerControls& make(PlayerControlsVariant variant = PlayerControlsVariant::movie())
    {
        auto player = std::make_unique<FakeMediaPlayer>();
        // Taken before ownership moves to the controls, so tests can still script the engine.
        m_player = player.get();
        // ensurePlayback reads m_allowed when it is called, so a test may change the answer after
        // make.
        m_controls = std::make_unique<PlayerControls>(
            std::move(variant), PlayerControlsEnvironment{.player = std::move(player),
                                                          .clock = m_clock,
                                                          .access = nullptr,
                                                          .ensurePlayback = [this] { return m_allowed; }});
        m_controls->setHooks(PlayerControlsHooks{
            .reopen = [this]() -> QCoro::Task<void> {
                ++m_reopens;
                co_return;
            },
            .saveProgress = [this]() -> QCoro::Task<void> {
                ++m_saves;
                co_return;
            },
        });
        m_controls->setMediaKey(QStringLiteral("movie:77"));
        m_overlay = std::make_unique<PlayerOverlay>(*m_controls);
        m_controls->start();
        m_overlay->start();
        return *m_controls;
    }

    // Valid only after make, which creates the overlay.
    PlayerOverlay& overlay() { return *m_overlay; }

    std::unique_ptr<FakePlatform> m_platform;
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<PlayerControls> m_controls;
    std::unique_ptr<PlayerOverlay> m_overlay;
    // Not owned; it must not be used once m_controls is gone.
    FakeMediaPlayer* m_player = nullptr;
    bool m_allowed = true;
    int m_reopens = 0;
    int m_saves = 0;
};
