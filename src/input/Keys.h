// Keys as the BIOS keyboard buffer holds them (ASCII code and scan code), named the way scripts name
// them, and characters between UTF-8 and code page 437. Both hosts deliver keys through these.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace blx {

struct KeyStroke
{
    uint8_t ascii = 0; // 0 for an extended key
    uint8_t scan = 0;
    bool operator==(const KeyStroke&) const = default;
};

// A character key (code page 437), with the scan code of its key on a US keyboard (0 if none).
KeyStroke CharacterKey(uint8_t ch);
// A key by its script name: one character, or Esc, Enter, Backspace, Tab, Space, Up, Down, Left,
// Right, Home, End, PgUp, PgDn, Insert, Delete, F1..F10 (names in any case).
std::optional<KeyStroke> NamedKey(std::string_view name);
// The script name of a key, so that a session can be written down as `key NAME` lines.
std::string KeyName(const KeyStroke& key);

// UTF-8 text as code page 437 bytes; nothing when a character has no code page 437 shape.
std::optional<std::vector<uint8_t>> Utf8ToCp437(std::string_view text);

} // namespace blx
