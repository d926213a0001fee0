#pragma once

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

// UTF-8 copies of the texts of a batch of rows, kept in place until cleared: a bulk insert binds them as
// they are, so SQLite neither allocates nor copies each value. Blocks are reused from batch to batch.
class BoundTexts {
public:
    // The text's UTF-8 form, valid until clear().
    std::string_view add(const QString& text);
    // Forgets every text; the blocks stay for the next batch.
    void clear();

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    static constexpr std::size_t kBlockBytes = 256 * 1024;

    std::vector<Block> m_blocks;
    std::size_t m_current = 0; // block being filled
    std::size_t m_used = 0;    // bytes used in it
};
