#include "formats/TextItems.h"

#include "formats/FormatError.h"
#include "formats/Numbers.h"

#include <algorithm>
#include <string_view>

namespace blx {

TextItems::TextItems(std::span<const uint8_t> bytes, std::string fileName)
    : bytes_(bytes.begin(), bytes.end()), fileName_(std::move(fileName))
{
    bytes_.erase(std::remove(bytes_.begin(), bytes_.end(), uint8_t(0)), bytes_.end());
}

// Skips the blanks before an item or after a number or a closing quote.
void TextItems::SkipBlanks()
{
    while (At(' '))
        ++pos_;
}

// Skips to the first character of the next item; there must be one.
void TextItems::StartItem()
{
    SkipBlanks();
    if (pos_ >= bytes_.size())
        throw FormatError("Input past end of file: " + fileName_);
}

bool TextItems::AtItemEnd() const
{
    return pos_ >= bytes_.size() || At(',') || At('\r') || At('\n');
}

// Consumes what ends an item: blanks, then one comma or one line end.
void TextItems::EndItem()
{
    SkipBlanks();
    if (At(',')) {
        ++pos_;
    } else if (At('\r')) {
        ++pos_;
        if (At('\n'))
            ++pos_;
    } else if (At('\n')) {
        ++pos_;
    }
}

int16_t TextItems::Number()
{
    StartItem();
    const size_t start = pos_;
    while (!AtItemEnd() && !At(' '))
        ++pos_;
    // The number is as much of the item as reads as one: a sign, digits, a fraction; otherwise 0.
    const std::string_view item(reinterpret_cast<const char*>(bytes_.data()) + start, pos_ - start);
    const double rounded = NumberValue(item);
    EndItem();
    const auto value = Int16Value(rounded);
    if (!value)
        throw FormatError("Overflow: " + fileName_);
    return *value;
}

std::string TextItems::Text()
{
    StartItem();
    std::string text;
    if (At('"')) {
        const auto open = bytes_.begin() + std::ptrdiff_t(pos_ + 1);
        const auto close = std::find(open, bytes_.end(), uint8_t('"'));
        text.assign(open, close);
        pos_ = size_t(close - bytes_.begin()) + (close == bytes_.end() ? 0 : 1);
    } else {
        const size_t start = pos_;
        while (!AtItemEnd())
            ++pos_;
        text.assign(bytes_.begin() + std::ptrdiff_t(start), bytes_.begin() + std::ptrdiff_t(pos_));
    }
    EndItem();
    return text;
}

} // namespace blx
