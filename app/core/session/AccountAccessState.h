#pragma once

#include <QMetaType>
#include <QString>

// The playback access state of one moment: which account it describes ("" for none), whether that
// account may not play, and whether it is the stored state because the sign-in service was unreachable.
class AccountAccessState {
    Q_GADGET
    Q_PROPERTY(QString identity READ identity CONSTANT)
    Q_PROPERTY(bool blocked READ blocked CONSTANT)
    Q_PROPERTY(bool offline READ offline CONSTANT)

public:
    AccountAccessState() = default;
    AccountAccessState(QString identity, bool blocked, bool offline)
        : m_identity(std::move(identity))
        , m_blocked(blocked)
        , m_offline(offline)
    {
    }

    QString identity() const { return m_identity; }
    bool blocked() const { return m_blocked; }
    bool offline() const { return m_offline; }

    bool operator==(const AccountAccessState&) const = default;

private:
    QString m_identity;
    bool m_blocked = false;
    bool m_offline = false;
};

Q_DECLARE_METATYPE(AccountAccessState)
