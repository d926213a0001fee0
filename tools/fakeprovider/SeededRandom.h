#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace fakeprovider {

// SplitMix64's finaliser: a well-spread 64-bit value from any input.
constexpr std::uint64_t mixBits(std::uint64_t value)
{
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// A small deterministic generator. Every generated item starts its own generator from (seed, stream, index),
// so any one item can be produced without producing the ones before it, and the output never depends on
// the standard library's distributions.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed)
        : m_state(seed)
    {
    }
    SeededRandom(std::uint64_t seed, std::uint64_t stream, std::uint64_t index)
        : m_state(mixBits(seed ^ mixBits(stream * 0x100000001B3ULL ^ mixBits(index))))
    {
    }

    std::uint64_t next()
    {
        m_state += 0x9E3779B97F4A7C15ULL;
        return mixBits(m_state);
    }
    // 0 <= result < bound (bound > 0).
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
    // lowest <= result <= highest.
    int between(int lowest, int highest) { return lowest + below(highest - lowest + 1); }
    bool percent(int chance) { return below(100) < chance; }

    template<class T> const T& pick(const std::vector<T>& values)
    {
        return values[static_cast<std::size_t>(below(static_cast<int>(values.size())))];
    }

private:
    std::uint64_t m_state;
};

// Stream numbers keep the item kinds apart, so channel 5 and movie 5 are unrelated.
enum class SeedStream : std::uint64_t {
    LiveChannel = 1,
    Movie,
    Series,
    Category,
    Guide,
    Person,
    Metadata,
    Episode,
    Trending,
};

inline SeededRandom seeded(std::uint64_t seed, SeedStream stream, std::uint64_t index)
{
    return SeededRandom(seed, static_cast<std::uint64_t>(stream), index);
}

// A stable hash of a text, for values derived from names or paths.
inline std::uint64_t textHash(std::string_view text)
{
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    return mixBits(hash);
}

} // namespace fakeprovider
