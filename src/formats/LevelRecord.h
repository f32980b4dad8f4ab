// The level file: one record of 411 bytes of text fields placing 50 bricks on a background picture
// and naming the brick set (a cell of the sprite sheet, formats/SpriteSheetFile.h).
#pragma once
#include "formats/PlayField.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace blx {

inline constexpr size_t LevelRecordBytes = 411;

// Field places within the record: brick i (1..50) is x (3), y (3), type (1), hard flag (1).
constexpr size_t BrickFieldOffset(int i)
{
    return 8 * size_t(i - 1);
}
inline constexpr size_t BrickXSize = 3, BrickYSize = 3, BrickTypeSize = 1, BrickHardSize = 1;
inline constexpr size_t CountOffset = 400, CountSize = 2;
inline constexpr size_t NameOffset = 402, NameSize = 8;
inline constexpr size_t SetOffset = 410, SetSize = 1;

// One level record, kept as its raw bytes; the numeric values are read as the game reads them.
struct LevelRecord
{
    std::array<char, LevelRecordBytes> bytes{};

    std::string Field(size_t offset, size_t size) const { return std::string(bytes.data() + offset, size); }
    std::string BrickXField(int i) const { return Field(BrickFieldOffset(i), BrickXSize); }
    std::string BrickYField(int i) const { return Field(BrickFieldOffset(i) + 3, BrickYSize); }
    std::string BrickTypeField(int i) const { return Field(BrickFieldOffset(i) + 6, BrickTypeSize); }
    std::string BrickHardField(int i) const { return Field(BrickFieldOffset(i) + 7, BrickHardSize); }
    std::string CountField() const { return Field(CountOffset, CountSize); }
    std::string Background() const { return Field(NameOffset, NameSize); } // the name field as stored
    std::string SetField() const { return Field(SetOffset, SetSize); }

    int BrickX(int i) const; // i = 1..50
    int BrickY(int i) const;
    int BrickType(int i) const;
    int BrickHard(int i) const;
    int Count() const;
    int Set() const;
    // The background's file name: the name field without its trailing blanks and zero bytes.
    std::string BackgroundName() const;

    // Puts `text` into the record from `offset` on.
    void Put(size_t offset, const std::string& text);
    bool operator==(const LevelRecord&) const = default;
};

// The record a level file holds: record 1, its first 411 bytes (the game reads no more, so any
// bytes after them are not used); nothing when the file is shorter.
std::optional<LevelRecord> LevelFromFile(std::span<const uint8_t> file);
// The level file of one record.
std::vector<uint8_t> LevelFile(const LevelRecord& level);

// A number right-aligned with blanks in a field of `width`; nothing when it does not fit.
std::optional<std::string> FieldText(int value, int width);

} // namespace blx
