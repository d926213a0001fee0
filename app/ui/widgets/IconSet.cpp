/*
 * Finds an icon's code point by binary search in IconTable and returns it as a string to draw in
 * the icon font. One process-wide object registers the font in its constructor and serves both C++
 * and QML.
 */
#include "IconSet.h"

#include "IconTable.h"
#include "core/logging/Logging.h"

#include <QFontDatabase>
#include <QQmlEngine>

#include <algorithm>
#include <optional>

namespace {

std::optional<char32_t> codePointOf(const QString& name)
{
    const QByteArray key = name.toLatin1();
    const std::string_view wanted(key.constData(), size_t(key.size()));
    // Binary search needs the entries sorted by name in byte order; lower_bound may stop at a
    // later name, hence the equality check below.
    const auto found = std::lower_bound(IconTable::entries.begin(), IconTable::entries.end(), wanted,
                                        [](const IconTable::Entry& entry, std::string_view value) {
                                            return entry.name < value;
                                        });
    if (found == IconTable::entries.end() || found->name != wanted)
        return std::nullopt;
    return found->codePoint;
}

} // namespace

IconSet::IconSet()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/corvane/icons/materialdesignicons.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A failed load gives id -1, which has no families, so this one check covers it.
    if (families.isEmpty())
        qCWarning(lcUi).noquote() << "The icon font could not be loaded from the resources";
    else
        m_family = families.constFirst();
}

IconSet& IconSet::instance()
{
    static IconSet* set = new IconSet; // lives as long as the process, like the fonts it registered
    return *set;
}

IconSet* IconSet::create(QQmlEngine*, QJSEngine*)
{
    IconSet* set = &instance();
    // Without this the engine could take ownership and delete the object that instance() still
    // hands out.
    QQmlEngine::setObjectOwnership(set, QQmlEngine::CppOwnership);
    return set;
}

QString IconSet::family() const
{
    return m_family;
}

QString IconSet::glyph(const QString& name) const
{
    if (name.isEmpty())
        return {};
    const std::optional<char32_t> codePoint = codePointOf(name);
    if (!codePoint) {
        qCWarning(lcUi).noquote() << "No icon named" << name << "in the icon set";
        return {};
    }
    // A code point above U+FFFF needs two UTF-16 units, which fromUcs4 produces.
    return QString::fromUcs4(&*codePoint, 1);
}

bool IconSet::contains(const QString& name) const
{
    return codePointOf(name).has_value();
}
