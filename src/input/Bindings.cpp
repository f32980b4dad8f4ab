/*
 * Parses a key's written name into a key code and required modifiers, and tests key presses
 * against the result. One parser fills in both the binding and the reason for refusal; the two
 * public functions run it and return one half each, so they agree on every text.
 */
#include "input/Bindings.h"

#include "formats/Message.h"

#include <algorithm>
#include <cctype>

namespace blx {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

struct Parsed
{
    KeyBinding binding;
    std::string error;
};

Parsed Parse(std::string_view text)
{
    Parsed p;
    // Leaves both the key unknown and the error empty: a valid binding that matches no press.
    if (text == "none" || text == "None")
        return p;
    static constexpr std::pair<std::string_view, Uint16> Modifiers[] = {
        {"Ctrl+", KMOD_CTRL}, {"Alt+", KMOD_ALT}, {"Shift+", KMOD_SHIFT}};
    // Passes repeat until one strips nothing, so prefixes may come in any order: "shift+ctrl+F5"
    // loses "shift+" in the first pass and "ctrl+" in the second.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [name, bit] : Modifiers)
            if (text.size() > name.size() && StartsWithNoCase(text, name)) {
                p.binding.modifiers |= bit;
                text.remove_prefix(name.size());
                found = true;
            }
    }
    const std::string name(text);
    p.binding.key = SDL_GetKeyFromName(name.c_str());
    // Shift alone does not lift the refusal: "Shift+M" still types text.
    if (p.binding.key == SDLK_UNKNOWN) {
        p.error = "no key named '" + Shown(name) + "'";
    } else if (p.binding.key < 128 && std::isprint(int(p.binding.key)) &&
               (p.binding.modifiers & (KMOD_CTRL | KMOD_ALT)) == 0) {
        p.error = "'" + Shown(name) + "' types text; add Ctrl+ or Alt+";
    }
    return p;
}

} // namespace

bool KeyBinding::Matches(const SDL_Keysym& pressed) const
{
    if (key == SDLK_UNKNOWN || pressed.sym != key)
        return false;
    // Modifiers the binding does not ask for are ignored, so "F12" also matches Shift+F12.
    for (const Uint16 bit : {Uint16(KMOD_CTRL), Uint16(KMOD_ALT), Uint16(KMOD_SHIFT)})
        if ((modifiers & bit) && !(pressed.mod & bit))
            return false;
    return true;
}

std::optional<KeyBinding> ParseKeyBinding(std::string_view text)
{
    Parsed p = Parse(text);
    if (!p.error.empty())
        return std::nullopt;
    return p.binding;
}

std::optional<std::string> KeyBindingError(std::string_view text)
{
    Parsed p = Parse(text);
    if (p.error.empty())
        return std::nullopt;
    return p.error;
}

} // namespace blx
