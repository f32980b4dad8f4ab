/*
 * Converts between characters, script names and the ASCII and scan code pairs of the keyboard
 * buffer. Reading a name tries it as a single character first, by way of the UTF-8 and code page
 * 437 conversion, and then looks in the name table; writing one looks in the table first and falls
 * back to the character.
 */
#include "input/Keys.h"

#include "pc/Keyboard.h"
#include "pc/TextScreen.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace blx {
namespace {

struct NamedStroke
{
    std::string_view name;
    KeyStroke key;
};

// Space is listed although it is a printable character, so that KeyName writes a word for it and
// not a blank.
constexpr NamedStroke Names[] = {
    {"Esc", {27, scan::Esc}},      {"Enter", {13, scan::Enter}},  {"Backspace", {8, scan::Backspace}},
    {"Tab", {9, scan::Tab}},       {"Space", {' ', scan::Space}}, {"Up", {0, scan::Up}},
    {"Down", {0, scan::Down}},     {"Left", {0, scan::Left}},     {"Right", {0, scan::Right}},
    {"Home", {0, scan::Home}},     {"End", {0, scan::End}},       {"PgUp", {0, scan::PageUp}},
    {"PgDn", {0, scan::PageDown}}, {"Insert", {0, scan::Insert}}, {"Delete", {0, scan::Delete}},
    {"F1", {0, scan::F1}},         {"F2", {0, scan::F1 + 1}},     {"F3", {0, scan::F1 + 2}},
    {"F4", {0, scan::F1 + 3}},     {"F5", {0, scan::F1 + 4}},     {"F6", {0, scan::F1 + 5}},
    {"F7", {0, scan::F1 + 6}},     {"F8", {0, scan::F1 + 7}},     {"F9", {0, scan::F1 + 8}},
    {"F10", {0, scan::F1 + 9}},
};

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

// Scan codes of the US keyboard for the printable ASCII characters 20h..7Eh (shifted or not).
// clang-format off
constexpr std::array<uint8_t, 95> PrintableScan = {
    // blank !"#$%&'()*+,-./
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    // 0-9 :;<=>?
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    // @ A-O
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // P-Z [\]^_
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    // ` a-o
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // p-z {|}~
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};
// clang-format on

// Decodes one UTF-8 character at `at`; 0xFFFFFFFF when the bytes are not UTF-8.
char32_t DecodeUtf8(std::string_view text, size_t& at)
{
    // The caller must make sure that `at` is inside the text. It moves past the bytes consumed,
    // here the lead byte, whose high bits tell how many continuation bytes follow.
    const auto b = uint8_t(text[at++]);
    int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0)
        return 0xFFFFFFFF;
    // Keeps the lead byte's payload bits. For C3 A9 that is 3, and the loop then makes 3 << 6 |
    // 29h = E9h.
    char32_t c = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
    for (; more > 0; --more) {
        // A character cut short fails here, with the offending byte left unread.
        if (at >= text.size() || (uint8_t(text[at]) & 0xC0) != 0x80)
            return 0xFFFFFFFF;
        c = c << 6 | (uint8_t(text[at++]) & 0x3F);
    }
    return c;
}

} // namespace

KeyStroke CharacterKey(uint8_t ch)
{
    switch (ch) {
    case 8:
        return {8, scan::Backspace};
    case 9:
        return {9, scan::Tab};
    case 13:
        return {13, scan::Enter};
    case 27:
        return {27, scan::Esc};
    default:
        break;
    }
    // The table starts at the blank, so 'A' (41h) reads entry 33 and 'a' (61h) entry 65; both hold
    // 1Eh, the same key.
    if (ch >= 0x20 && ch <= 0x7E)
        return {ch, PrintableScan[size_t(ch - 0x20)]};
    return {ch, 0};
}

std::optional<KeyStroke> NamedKey(std::string_view name)
{
    // The length is tested after conversion, so a character of several UTF-8 bytes still counts as
    // one. Longer names such as "F1" go on to the table.
    if (const auto cp = Utf8ToCp437(name); cp && cp->size() == 1 && (*cp)[0] >= 0x20)
        return CharacterKey((*cp)[0]);
    for (const auto& n : Names)
        if (SameName(n.name, name))
            return n.key;
    return std::nullopt;
}

std::string KeyName(const KeyStroke& key)
{
    // Both codes must match an entry. Otherwise the name comes from the ASCII code alone, and the
    // scan code is not kept in it.
    for (const auto& n : Names)
        if (n.key == key)
            return std::string(n.name);
    return Utf8(Cp437ToUnicode(key.ascii));
}

std::optional<std::vector<uint8_t>> Utf8ToCp437(std::string_view text)
{
    std::vector<uint8_t> out;
    for (size_t at = 0; at < text.size();) {
        const char32_t c = DecodeUtf8(text, at);
        if (c < 0x80) {
            out.push_back(uint8_t(c));
            continue;
        }
        int found = -1;
        for (int b = 0x80; b < 0x100 && found < 0; ++b)
            if (Cp437ToUnicode(uint8_t(b)) == c)
                found = b;
        // One character without a match refuses the whole text. Malformed UTF-8 ends here too, as
        // the decoder's failure value is no character. Empty text gives an empty result, not a
        // refusal.
        if (found < 0)
            return std::nullopt;
        out.push_back(uint8_t(found));
    }
    return out;
}

} // namespace blx
