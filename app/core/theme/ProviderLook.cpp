/*
 * Fills a look from ProviderBranding, putting the caller's default wherever a colour is none; the
 * icon is taken as it is.
 */
#include "ProviderLook.h"

#include "ProviderBranding.h"

ProviderLook ProviderLook::fromServerDetails(const nlohmann::ordered_json& serverDetails,
                                             QRgb defaultBackground, QRgb defaultAccent)
{
    const ProviderBranding branding = ProviderBranding::fromServerDetails(serverDetails);
    ProviderLook look;
    look.background = QColor::fromRgba(branding.darkColor.value_or(defaultBackground));
    look.accent = QColor::fromRgba(branding.themeColor.value_or(defaultAccent));
    look.icon = branding.iconUrl;
    return look;
}

ProviderLook ProviderLook::fromServerDetails(const std::optional<nlohmann::ordered_json>& serverDetails)
{
    // Dereferencing selects the JSON overload with its default colours; passing the optional
    // itself would call this function again.
    return serverDetails ? fromServerDetails(*serverDetails) : ProviderLook();
}
