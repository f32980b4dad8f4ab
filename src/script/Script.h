// The headless host's script: one command a line, `#` starts a comment line.
//   wait N               N display frames pass
//   mouse X Y [BUTTONS]  the pointer moves to (X, Y) in mouse-driver units, buttons optionally set
//   buttons B            exactly the buttons B are down (1 left, 2 right, 4 middle)
//   key NAME             one key (see NamedKey)
//   type TEXT            each character a key; \n is Enter, \\ a backslash
//   snap FILE.png        the picture the player sees
//   shot [WxH] FILE.png  the same as the window shows it at W x H, by default F12's 1280 x 960
//   screen FILE.txt      the text screen as UTF-8
//   state FILE.json      the program's state, as the program dumps it
//   tones FILE           the tones so far, one a line: start (ms), frequency (Hz), duration (ms)
// Input commands run at the start of a retrace, as the window delivers input, so a session played in
// the window can be written down as the same commands and replayed.
#pragma once
#include "formats/Files.h"
#include "input/Keys.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace blx {

struct ScriptCommand
{
    enum class Kind
    {
        Wait,
        Mouse,
        Buttons,
        Keys,
        Snap,
        Shot,
        Screen,
        State,
        Tones
    };
    Kind kind = Kind::Wait;
    int line = 0;
    int frames = 0;                 // Wait
    int x = 0, y = 0;               // Mouse
    std::optional<int> buttons;     // Mouse (optional), Buttons
    std::vector<KeyStroke> keys;    // Keys
    std::filesystem::path file;     // Snap, Shot, Screen, State, Tones
    int width = 1280, height = 960; // Shot
};

// A script line that cannot be run, or an output file that cannot be written; line 0 is the file.
struct ScriptError : std::runtime_error
{
    // Control bytes of the message (from the script's own text) are kept escaped: it stays one line.
    ScriptError(int atLine, std::string_view message) : std::runtime_error(Printable(message)), line(atLine)
    {}
    int line;
};

// The most pixels a shot may be wide or high.
inline constexpr int ShotSizeLimit = 8192;
// The most a script file may hold.
inline constexpr size_t ScriptFileLimit = 16 << 20;

// Parses a script's text; a UTF-8 byte-order mark at its start is passed over.
std::vector<ScriptCommand> ParseScript(std::string_view text);
// Reads and parses a script file; a missing or unreadable file, anything but a regular file and one
// larger than ScriptFileLimit are a ScriptError of line 0.
std::vector<ScriptCommand> LoadScript(const std::filesystem::path& path);

} // namespace blx
