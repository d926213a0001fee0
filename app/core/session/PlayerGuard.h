#pragma once

#include <QObject>

#include <memory>

// A player's registration with the playback access state. remove() (or destroying the guard) ends both
// watches: the access state's changes and the player's playing signal.
class PlayerGuard {
public:
    PlayerGuard() = default;
    explicit PlayerGuard(std::unique_ptr<QObject> watch)
        : m_watch(std::move(watch))
    {
    }
    PlayerGuard(PlayerGuard&&) noexcept = default;
    PlayerGuard& operator=(PlayerGuard&&) noexcept = default;

    void remove() { m_watch.reset(); }
    bool isActive() const { return m_watch != nullptr; }

private:
    // The context object of both connections: deleting it disconnects them.
    std::unique_ptr<QObject> m_watch;
};
