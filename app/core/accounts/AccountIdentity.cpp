/*
 * Hashes the provider code or normalised host together with the user name into a key that stays
 * the same for the same account.
 */
#include "AccountIdentity.h"

#include "PlaylistBranding.h"
#include "SaveUserItem.h"
#include "core/identity/HostUrl.h"

#include <QCryptographicHash>

QString accountIdentity(const SaveUserItem& item)
{
    const QString code = item.providerCode.value_or(QString()).trimmed();
    QString source;
    // The dnsUrl counts only when the code is blank; a code that is itself an address is
    // normalised instead. Code "AB1" with user " joe " hashes "provider:AB1|joe".
    if (!code.isEmpty() && !PlaylistBranding::isDirect(code))
        source = QStringLiteral("provider:") + code;
    else
        source = QStringLiteral("direct:") +
                 HostUrl::normalize(code.isEmpty() ? item.dnsUrl.value_or(QString()) : code);
    const QString input = source + QLatin1Char('|') + item.userName.trimmed();
    return QString::fromLatin1(QCryptographicHash::hash(input.toUtf8(), QCryptographicHash::Sha256).toHex());
}
