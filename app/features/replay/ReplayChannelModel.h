#pragma once

#include "ReplayGuide.h"

#include "BrowserChannelList.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The replay browser's rows: the archived channels under the name filter, which one is loading and the
// programmes shown (the first three of the selected channel's list).
class ReplayChannelModel : public BrowserChannelList {
    Q_OBJECT

public:
    enum Role {
        LoadingRole = FirstGuideRole,
        ProgrammesRole, // [{title, timeRange}], at most three
    };
    static constexpr int kShownProgrammes = 3;

    using BrowserChannelList::BrowserChannelList;

    void setGuide(QHash<QString, QList<ReplayProgram>> shown, QSet<QString> loading);

protected:
    QVariant guideData(const Channel& channel, int role) const override;
    QHash<int, QByteArray> guideRoleNames() const override
    {
        return {{LoadingRole, "loading"}, {ProgrammesRole, "programmes"}};
    }

private:
    QHash<QString, QList<ReplayProgram>> m_shown;
    QSet<QString> m_loading;
};
