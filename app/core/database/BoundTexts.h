#pragma once

#include <QStringView>

#include <memory>
#include <string_view>
#include <vector>

// The UTF-8 of the texts bound to one statement, kept until its bindings are cleared, so that SQLite reads
// them where they are instead of copying each into an allocation of its own (a bulk insert binds hundreds
// of texts per statement). The blocks stay for the next set of bindings. Used on one thread.
class BoundTexts {
public:
    // Texts up to this many characters are kept here; longer ones are rare and SQLite copies them.
    static constexpr qsizetype maxCharacters = 1024;

    // The text as UTF-8 that stays in place until clear(); at most maxCharacters characters.
    std::string_view add(QStringView text);
    // The texts are no longer bound: their room is used again.
    void clear();

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        qsizetype size = 0;
    };
    std::vector<Block> m_blocks;
    std::size_t m_current = 0; // the block being filled
    qsizetype m_used = 0;      // bytes of it in use
};
