#pragma once

namespace quorvel::pinyin {

/// One block of code points with the upper-case first letter of each character's reading,
/// or a space where the character has none (or is outside GBK).
struct Block
{
    char32_t first;
    char32_t last;
    const char *letters;
};

extern const Block kBlocks[];
extern const int kBlockCount;

} // namespace quorvel::pinyin
