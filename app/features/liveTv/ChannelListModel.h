#pragma once

#include "BrowserChannelList.h"
#include "core/models/EpgProgram.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

// The live browser's rows: the shown category's channels under the name filter, each carrying its
// guide when shown (one channel's at a time, normally the selected one's).
class ChannelListModel : public BrowserChannelList {
    Q_OBJECT

public:
    enum Role {
        // [{title, start, end}]: the guide, when this row's channel has one shown
        ProgrammesRole = FirstGuideRole,
    };

    using BrowserChannelList::BrowserChannelList;

    void setGuide(QHash<QString, QList<EpgProgram>> guide);

    // A guide as the view reads it: a QList<EpgProgram> inside a QVariant reaches QML as an opaque value
    // that reads back as nothing, so the rows get plain maps of title, start and end (dates).
    static QVariantList programmeMaps(const QList<EpgProgram>& programmes);

protected:
    QVariant guideData(const Channel& channel, int role) const override;
    QHash<int, QByteArray> guideRoleNames() const override { return {{ProgrammesRole, "programmes"}}; }

private:
    QHash<QString, QList<EpgProgram>> m_guide;
};
