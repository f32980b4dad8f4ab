// The scroll text "title.spc": a count, then that many text items (each in double quotes, one a line),
// which the title joins into the text it scrolls. Lines end with CR LF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace blx {

// The longest text the items may join into: a string of the game holds at most 32767 bytes.
inline constexpr size_t ScrollTextLimit = 32767;

// The items of the file joined into one text, read as the game reads them (formats/TextItems.h); a
// FormatError "String too long: NAME" as soon as they join into more than ScrollTextLimit bytes, or
// the reader's own when the file ends early or the count overflows.
std::string ReadScrollText(std::span<const uint8_t> file, const std::string& name);

// Whether an item can be written and read back as it is: printable characters, no double quote.
bool IsScrollTextItem(const std::string& item);
// The file of a scroll text's items; an item that IsScrollTextItem refuses is a FormatError.
std::string ScrollTextFile(const std::vector<std::string>& items);

} // namespace blx
