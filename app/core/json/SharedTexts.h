#pragma once

#include <QString>

#include <string_view>

// Texts of many rows laid out back to back in a few large shared blocks. Each QString handed out points
// into a block and holds a reference to it, as a copy of a QString does: reading 100,000 rows costs a few
// allocations instead of one per text, and freeing the list frees a few blocks instead of every text.
// A string changed later detaches as any shared QString does. A block lives while any of its texts
// does. Used on one thread at a time.
class SharedTexts {
public:
    // About the characters of a catalogue row's texts, for sizing the blocks of a list.
    static constexpr qsizetype rowCharacters = 96;

    // Blocks hold at most about this many characters: lists of a few rows take small blocks.
    explicit SharedTexts(qsizetype expectedCharacters);
    SharedTexts(const SharedTexts&) = delete;
    SharedTexts& operator=(const SharedTexts&) = delete;

    // The UTF-8 text as a QString equal to QString::fromUtf8 of it. ASCII texts go into a block; the
    // empty text and others get a QString of their own.
    QString text(std::string_view utf8);

private:
    QStringPrivate m_block; // the current block; holds one reference of its own
    qsizetype m_used = 0;   // characters of the current block handed out, terminators included
    qsizetype m_blockCharacters = 0;
};
