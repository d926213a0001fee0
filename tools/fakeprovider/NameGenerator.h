#pragma once

#include "SeededRandom.h"

#include <string>

namespace fakeprovider {

// A title as the metadata service knows it, and its language.
struct GeneratedTitle {
    std::string title;
    std::string language; // "en", "es", "fr", "de", "tr" or "ar"
};

// Names for generated catalogues, in English, accented European languages and Arabic, from fixed word
// lists so that the same generator state always gives the same name.
namespace names {

GeneratedTitle title(SeededRandom& random);
// The title as a provider lists it: with a year, quality tags, dots or a subtitled mark now and then.
std::string providerTitle(const GeneratedTitle& title, int year, SeededRandom& random);
std::string channel(SeededRandom& random);
std::string person(SeededRandom& random);
std::string programme(SeededRandom& random);
std::string liveCategory(int index);
std::string movieCategory(int index);
std::string seriesCategory(int index);
std::string plot(SeededRandom& random);

} // namespace names
} // namespace fakeprovider
