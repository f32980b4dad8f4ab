/*
 * Reads and writes the scroll text: a count, then the quoted items, which ReadScrollText joins
 * with nothing between them.
 */
#include "formats/ScrollText.h"

#include "formats/FormatError.h"
#include "formats/TextItems.h"

#include <algorithm>

namespace blx {

std::string ReadScrollText(std::span<const uint8_t> file, const std::string& name)
{
    TextItems in(file, name);
    const int count = in.Number();
    std::string text;
    // A count of zero or less reads no items and gives an empty text.
    for (int i = 1; i <= count; ++i) {
        text += in.Text();
        if (text.size() > ScrollTextLimit)
            throw FormatError("String too long: " + name);
    }
    return text;
}

bool IsScrollTextItem(const std::string& item)
{
    // Taken as unsigned, so bytes from 128 up are refused, not seen as negative. An empty item
    // passes.
    return std::all_of(item.begin(), item.end(),
                       [](unsigned char c) { return c >= 32 && c <= 126 && c != '"'; });
}

std::string ScrollTextFile(const std::vector<std::string>& items)
{
    std::string out = std::to_string(items.size()) + "\r\n";
    for (const auto& item : items) {
        if (!IsScrollTextItem(item))
            throw FormatError("title.spc: an item holds only printable characters and no double quotes");
        out += "\"" + item + "\"\r\n";
    }
    return out;
}

} // namespace blx
