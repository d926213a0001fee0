/*
 * Builds titles, channel names, people, programmes, categories and plots by picking from fixed
 * word lists. Most functions draw from the caller's generator and keep no state, so a name depends
 * on that generator's state and on the lists. The category functions draw nothing and count
 * through their list by index instead. title makes the clean title with its language, and
 * providerTitle then dresses it up the way a provider would list it, using the language to decide
 * which forms fit. Adding, removing or moving a word, or changing the number of draws, changes the
 * names that existing seeds produce.
 */
#include "NameGenerator.h"

#include <vector>

namespace fakeprovider::names {

namespace {

using Words = std::vector<std::string>;

// These lists are filled during start-up, so the functions here must not be called from the
// initialiser of a global in another file: the lists could still be empty then.
const Words kAdjectives = {"Silent",    "Broken",  "Golden",   "Hidden",   "Last",   "Crimson", "Distant",
                           "Frozen",    "Burning", "Lonely",   "Endless",  "Savage", "Quiet",   "Bright",
                           "Hollow",    "Wild",    "Secret",   "Lost",     "Final",  "Dark",    "Iron",
                           "Velvet",    "Paper",   "Electric", "Northern", "Wicked", "Gentle",  "Restless",
                           "Shattered", "Sacred",  "Midnight", "Scarlet",  "Stolen", "Fading",  "Rising",
                           "Falling",   "Bitter",  "Sweet",    "Dusty",    "Neon"};
const Words kNouns = {"River",    "Harbor",   "Empire",  "Garden",   "Witness", "Signal",   "Horizon",
                      "Kingdom",  "Stranger", "Orchard", "Machine",  "Promise", "Shadow",   "Lighthouse",
                      "Frontier", "Crown",    "Mirror",  "Island",   "Canyon",  "Circus",   "Voyage",
                      "Protocol", "Verdict",  "Summer",  "Winter",   "Legacy",  "Hunter",   "Station",
                      "Letter",   "Bridge",   "Tide",    "Echo",     "Compass", "Fortress", "Desert",
                      "Dynasty",  "Heist",    "Orbit",   "Symphony", "Alibi"};
const Words kPlaces = {"Avalon",   "the North", "Marrakesh",  "Lisbon",          "the Valley",
                       "Berlin",   "the Coast", "Istanbul",   "Cairo",           "the Moon",
                       "Havana",   "Oslo",      "the Deep",   "Tangier",         "Kyoto",
                       "the City", "Sevilla",   "Alexandria", "the Borderlands", "Montréal"};
const Words kSpanishNouns = {"Sombra",   "Canción", "Última Noche", "Ciudad", "Tormenta",
                             "Frontera", "Mañana",  "Corazón",      "Isla",   "Memoria"};
const Words kSpanishTails = {"del Norte", "perdida", "de otoño", "sin nombre", "de papel", "en llamas"};
const Words kFrenchNouns = {"La Dernière Étoile", "Le Château", "L'Été",       "La Forêt",
                            "Le Voyageur",        "La Rivière", "Les Enfants", "Le Secret"};
const Words kFrenchTails = {"d'Hélène", "sans retour", "des Âmes", "de Noël", "éternel", "à Paris"};
// Unlike the Spanish and French lists, the German and Turkish ones hold whole titles. title()
// still adds a noun or a place to them, which gives more distinct results than the few entries
// alone.
const Words kGermanTitles = {"Die Brücke",      "Der Fährmann", "Schöne Grüße",  "Das Geständnis",
                             "Über den Wolken", "Die Rückkehr", "Der Schlüssel", "Nächte in Köln"};
const Words kTurkishTitles = {"Güneşin Oğlu",    "Kırık Kalpler",    "Yağmurdan Önce",
                              "Şehrin Işıkları", "Çocukluk Düşleri", "Gölgedeki Adam"};
const Words kArabicNouns = {"الطريق", "البيت", "الرحلة", "الحارس", "المدينة", "الليل",
                            "القمر",  "البحر", "السر",   "الوعد",  "الصحراء", "النهر"};
const Words kArabicAdjectives = {"الطويل", "الأخير", "الكبير", "المفقود",
                                 "البعيد", "الذهبي", "الصامت", "الجديد"};
// None of these tags contains a space, so a tag looks the same in the dotted form of a provider
// title as in the others.
const Words kQualityTags = {"1080p", "720p", "4K", "HD", "FHD", "HEVC", "WEB-DL", "BluRay"};
const Words kCountries = {"UK", "US", "FR", "DE", "ES", "TR", "AR", "IT", "NL"};
const Words kChannelBrands = {"Corvane News", "Atlas Sport",   "Mosaic Movies", "Nebula Kids",
                              "Harbor Music", "Orbit Docs",    "Prime Cinema",  "Summit Family",
                              "Télé Lumière", "Deportes Plus", "Kanal Öykü",    "Weltblick",
                              "Canal Étoile", "Sport Arena"};
const Words kArabicChannels = {"قناة الأخبار", "قناة الرياضة",   "قناة الأفلام",
                               "قناة الأطفال", "قناة الوثائقية", "قناة الدراما"};
// The empty entry stands for a channel without a tag; channel() checks for it so that the name
// doesn't end in a space.
const Words kChannelTags = {"HD", "FHD", "SD", "4K", "HEVC", ""};
const Words kFirstNames = {"Anna",   "James",  "Léa",     "Omar",  "Sofía", "Lukas",  "Noor",  "Elif",
                           "Marco",  "Hannah", "Youssef", "Chloé", "Mateo", "Ingrid", "Karim", "Zeynep",
                           "Julien", "Amira",  "Oliver",  "Björn", "Laila", "Renée",  "Tomás", "Ayşe"};
const Words kLastNames = {"Walker",   "Moreau",  "Haddad",    "García",   "Schröder", "Yılmaz",  "Rossi",
                          "Novak",    "Lefèvre", "Mansour",   "Andersen", "Okafor",   "Brennan", "Costa",
                          "Nakamura", "Dubois",  "Fernández", "Khalil",   "Müller",   "Şahin"};
// Full names, used as they stand, so that an Arabic first name is never joined to a Latin last
// name.
const Words kArabicPeople = {"سارة منصور", "كريم حداد", "ليلى خليل", "عمر الشريف", "نور حسن", "يوسف سالم"};
const Words kProgrammes = {"Morning Briefing",
                           "World Report",
                           "Match Day Live",
                           "Nature Trails",
                           "Cartoon Club",
                           "Late Night Talk",
                           "Weather Update",
                           "Classic Cinema",
                           "Market Watch",
                           "Kitchen Stories",
                           "Le Journal de 20h",
                           "Noticias de la Mañana",
                           "Tagesschau am Abend",
                           "Akşam Haberleri",
                           "نشرة الأخبار",
                           "برنامج الصباح",
                           "News"};
// Category lists are read by position, not at random: the order here is the order in which indexes
// 0, 1, 2 and so on get their names.
const Words kLiveCategories = {
    "News",          "Sports",      "Movies",          "Kids",     "Music",          "Documentaries",
    "Entertainment", "أخبار عربية", "Cinéma Français", "Deportes", "Türk Kanalları", "Deutsch"};
const Words kMovieCategories = {"Action",      "Comedy",    "Drama",       "Horror",          "Thriller",
                                "Family",      "Animation", "Documentary", "Science Fiction", "Romance",
                                "أفلام عربية", "Comédie",   "Películas",   "Türk Filmleri",   "Klassiker"};
const Words kSeriesCategories = {
    "Drama Series",  "Comedy Series",     "Crime",       "Reality", "Kids Series",
    "مسلسلات عربية", "Séries Françaises", "Telenovelas", "Dizi",    "Anime"};
const Words kPlots = {"A quiet town hides a secret that one stubborn witness refuses to forget.",
                      "Two rivals must cross a frozen frontier before the last train leaves.",
                      "A family returns to the old harbor house and finds the letters they never sent.",
                      "When the signal goes dark, a young engineer is the only one who can bring it back.",
                      "Une enquête inattendue mène une journaliste au cœur d'un château oublié."};

// Gives a different name for every index by going round the list and adding a number from the
// second round on. With the 12 live categories, index 1 is "Sports", index 12 is "News 2", and
// index 25 is "Sports 3" (25 % 12 = 1, 25 / 12 + 1 = 3). The index must not be negative and the
// list must not be empty.
std::string numbered(const Words& words, int index)
{
    const auto size = static_cast<int>(words.size());
    const std::string& base = words[static_cast<std::size_t>(index % size)];
    return index < size ? base : base + ' ' + std::to_string(index / size + 1);
}

} // namespace

// One draw chooses the language and, for English, a second chooses the pattern. The language code
// returned must match the branch, since providerTitle relies on it.
GeneratedTitle title(SeededRandom& random)
{
    // The limits below are cumulative, so each share is the difference to the one before: 58
    // English, 10 Spanish, 8 French, 6 German, 5 Turkish and the remaining 13 Arabic. A form of 70
    // fails the tests for 58 and 68 and passes the one for 76, so it is French. Changing one limit
    // also changes the share of the next language.
    const int form = random.below(100);
    if (form < 58) {
        switch (random.below(4)) {
        case 0:
            return {"The " + random.pick(kAdjectives) + ' ' + random.pick(kNouns), "en"};
        case 1:
            return {random.pick(kNouns) + " of " + random.pick(kPlaces), "en"};
        case 2:
            // The two nouns are picked independently, so the same one can appear twice.
            return {random.pick(kAdjectives) + ' ' + random.pick(kNouns) + ' ' + random.pick(kNouns), "en"};
        default:
            return {"The " + random.pick(kNouns) + " of " + random.pick(kPlaces), "en"};
        }
    }
    if (form < 68)
        return {random.pick(kSpanishNouns) + ' ' + random.pick(kSpanishTails), "es"};
    if (form < 76)
        return {random.pick(kFrenchNouns) + ' ' + random.pick(kFrenchTails), "fr"};
    if (form < 82)
        return {random.pick(kGermanTitles) + ' ' + random.pick(kNouns), "de"};
    if (form < 87)
        return {random.pick(kTurkishTitles) + ' ' + random.pick(kPlaces), "tr"};
    return {random.pick(kArabicNouns) + ' ' + random.pick(kArabicAdjectives), "ar"};
}

// Chooses how the year and a quality tag are attached, then may add a dubbed or subtitled mark to
// an Arabic title. For "Silent River" and 1999, form 10 gives "Silent River (1999)", form 60
// "Silent River 1999", form 70 adds a tag after the bracketed year, and form 90 leaves the title
// bare. A client therefore can't count on finding a year in the name.
std::string providerTitle(const GeneratedTitle& title, int year, SeededRandom& random)
{
    const std::string yearText = std::to_string(year);
    const int form = random.below(100);
    std::string name;
    if (form < 55)
        name = title.title + " (" + yearText + ')';
    else if (form < 65)
        name = title.title + ' ' + yearText;
    else if (form < 75)
        name = title.title + " (" + yearText + ") " + random.pick(kQualityTags);
    else if (form < 80 && title.language != "ar") {
        // The dotted release style, such as "Silent.River.1999.720p". Arabic titles with a form
        // from 75 to 79 skip this branch and end up bare.
        name = title.title + '.' + yearText + '.' + random.pick(kQualityTags);
        // Replacing byte by byte keeps accented letters whole, because the byte for a space never
        // occurs inside a multi-byte UTF-8 character.
        for (char& c : name) {
            if (c == ' ')
                c = '.';
        }
    } else
        name = title.title;
    // The language is tested first, so other titles use up no draw here. Swapping the two
    // conditions would shift every later draw from the same generator.
    if (title.language == "ar" && random.percent(40))
        name += random.percent(50) ? " - مترجم" : " مدبلج";
    return name;
}

std::string channel(SeededRandom& random)
{
    // Arabic channels carry a number but no country prefix or tag, and return before the other
    // draws are made.
    if (random.percent(12))
        return random.pick(kArabicChannels) + ' ' + std::to_string(random.between(1, 9));
    // Builds up a name such as "UK: Atlas Sport 7 HD", in which the number and the tag can each be
    // missing.
    std::string name = random.pick(kCountries) + ": " + random.pick(kChannelBrands);
    if (random.percent(40))
        name += ' ' + std::to_string(random.between(1, 12));
    const std::string& tag = random.pick(kChannelTags);
    return tag.empty() ? name : name + ' ' + tag;
}

std::string person(SeededRandom& random)
{
    if (random.percent(10))
        return random.pick(kArabicPeople);
    // 24 first names and 20 last names give 480 pairs, so two people of a large pool can share a
    // name. Tell people apart by id, not by name.
    return random.pick(kFirstNames) + ' ' + random.pick(kLastNames);
}

std::string programme(SeededRandom& random)
{
    return random.pick(kProgrammes);
}

std::string liveCategory(int index)
{
    return numbered(kLiveCategories, index);
}

std::string movieCategory(int index)
{
    return numbered(kMovieCategories, index);
}

std::string seriesCategory(int index)
{
    return numbered(kSeriesCategories, index);
}

std::string plot(SeededRandom& random)
{
    return random.pick(kPlots);
}

} // namespace fakeprovider::names
