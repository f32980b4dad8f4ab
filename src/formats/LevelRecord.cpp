/*
 * Keeps a level as its raw bytes and converts a field to a number at each call, so nothing cached
 * can go stale after Put.
 */
#include "formats/LevelRecord.h"

#include "formats/Numbers.h"

#include <algorithm>
#include <cmath>

namespace blx {
namespace {

int Value(const std::string& field)
{
    // A field holds at most 3 characters, so its value is always a small whole number.
    return int(NumberValue(field));
}

} // namespace

int LevelRecord::BrickX(int i) const
{
    return Value(BrickXField(i));
}
int LevelRecord::BrickY(int i) const
{
    return Value(BrickYField(i));
}
int LevelRecord::BrickType(int i) const
{
    return Value(BrickTypeField(i));
}
int LevelRecord::BrickHard(int i) const
{
    return Value(BrickHardField(i));
}
int LevelRecord::Count() const
{
    return Value(CountField());
}
int LevelRecord::Set() const
{
    return Value(SetField());
}

std::string LevelRecord::BackgroundName() const
{
    // Trims from the back only: a blank in front or in the middle stays and is left for the name
    // check.
    std::string name = Background();
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.pop_back();
    return name;
}

void LevelRecord::Put(size_t offset, const std::string& text)
{
    // The copy is cut at the record's end: "12" at offset 410 has room for one byte and stores
    // "1". A short text leaves the rest of the field as it was.
    std::copy_n(text.begin(), std::min(text.size(), bytes.size() - std::min(offset, bytes.size())),
                bytes.begin() + std::ptrdiff_t(offset));
}

std::optional<LevelRecord> LevelFromFile(std::span<const uint8_t> file)
{
    if (file.size() < LevelRecordBytes)
        return std::nullopt;
    LevelRecord level;
    std::copy_n(file.begin(), LevelRecordBytes, level.bytes.begin());
    return level;
}

std::vector<uint8_t> LevelFile(const LevelRecord& level)
{
    return std::vector<uint8_t>(level.bytes.begin(), level.bytes.end());
}

std::optional<std::string> FieldText(int value, int width)
{
    // A minus sign takes a place too: 7 in width 3 gives two blanks and "7", while -5 in width 1
    // gives nothing.
    const std::string digits = std::to_string(value);
    if (int(digits.size()) > width)
        return std::nullopt;
    return std::string(size_t(width) - digits.size(), ' ') + digits;
}

} // namespace blx
