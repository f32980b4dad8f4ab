// Sequential input from a text file, item by item: numbers end at a blank, a comma or the end of a
// line; texts end at a comma or the end of a line, or run between double quotes. NUL bytes are
// dropped. A line ends with a carriage return (a line feed right after it goes with it) or a lone
// line feed. The game's text files are read this way: the scroll text and the high-score table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace blx {

class TextItems
{
public:
    TextItems(std::span<const uint8_t> bytes, std::string fileName);

    // The next item as an integer; a number outside -32768..32767 is a FormatError "Overflow: NAME".
    // Past the last item, either is a FormatError "Input past end of file: NAME".
    int16_t Number();
    // The next item as text.
    std::string Text();

private:
    void SkipBlanks();
    void StartItem();
    void EndItem();
    bool At(char c) const { return pos_ < bytes_.size() && bytes_[pos_] == uint8_t(c); }
    bool AtItemEnd() const;

    std::vector<uint8_t> bytes_;
    std::string fileName_;
    size_t pos_ = 0;
};

} // namespace blx
