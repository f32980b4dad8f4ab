/*
 * Turns the program's arguments into a HostOptions and builds the help text that describes them.
 * ParseHostOptions walks the list once through an ArgReader, which holds the position and any
 * value given after '='; an option's name has to be read before its value, because both come from
 * that one reader. Values are checked as they are read, and a failed check throws OptionError, so
 * the caller gets a complete result or none. ParseTimeOfDay stands apart, so that recordings can
 * use the same time format.
 */
#include "session/Options.h"

#include "formats/Message.h"

#include "input/Bindings.h"
#include "pc/Vga.h"
#include "session/InstallPaths.h"

#include <algorithm>
#include <charconv>

namespace blx {
namespace {

// Accepts a decimal integer only if it fills the whole text: "12x", " 12" and "+12" give nothing,
// and so does a number too large for int.
std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars succeeds on a leading number and leaves the rest, so comparing end with the end
    // of the text is what refuses "12x".
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The value of an option that takes one: "--opt value" or "--opt=value".
class ArgReader
{
public:
    // Keeps a reference, not a copy: the argument list must outlive the reader.
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

    bool Done() const { return next_ >= args_.size(); }
    // The next argument; an option with "=value" is split into name and pending value.
    std::string Next()
    {
        // There is no bounds check here, so the caller must have seen Done() return false.
        std::string a = args_[next_++];
        // A value that the previous option never took is dropped here, so it cannot be handed to
        // the next one. Options without a value have to check HasInlineValue() before this point.
        inlineValue_.reset();
        if (a.starts_with("--")) {
            // Only the first '=' splits: "--script=a=b" gives the name "--script" and the value
            // "a=b". Short options such as -h are not split at all.
            if (const auto eq = a.find('='); eq != std::string::npos) {
                inlineValue_ = a.substr(eq + 1);
                a.resize(eq);
            }
        }
        return a;
    }
    // Gives the inline value if there is one, otherwise consumes the next argument, whatever it
    // looks like: in "--script --help", "--help" becomes the file name. "--save=" yields an empty
    // string rather than the missing-value error, so options that need some text test for that
    // themselves.
    std::string Value(const std::string& option)
    {
        if (inlineValue_) {
            std::string v = *inlineValue_;
            // The inline value is used up here; a second call for the same option would move on to
            // the next argument.
            inlineValue_.reset();
            return v;
        }
        if (Done())
            throw OptionError("option " + option + " needs a value");
        return args_[next_++];
    }
    bool HasInlineValue() const { return inlineValue_.has_value(); }

private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;
    std::optional<std::string> inlineValue_;
};

// Both bounds are inclusive. With 1 and 16, as --scale passes them, "16" is returned, while "0",
// "17" and "4x" all throw the same message.
int IntOption(ArgReader& in, const std::string& option, int low, int high)
{
    const std::string text = in.Value(option);
    const auto value = ParseInt(text);
    if (!value || *value < low || *value > high)
        throw OptionError("option " + option + " takes a number from " + std::to_string(low) + " to " +
                          std::to_string(high) + ", not '" + Shown(text) + "'");
    return *value;
}

// One of a few names: "option --vsync takes on or off, not 'x'".
std::string ChoiceOption(ArgReader& in, const std::string& option, const std::vector<std::string>& names)
{
    // The match is exact and case-sensitive, so "On" is refused where "on" is allowed.
    const std::string text = in.Value(option);
    if (std::find(names.begin(), names.end(), text) != names.end())
        return text;
    std::string list;
    // Joins the names as prose: nothing before the first, " or " before the last, ", " between.
    // Three names give "sharp, integer or stretch", two give "on or off".
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    throw OptionError("option " + option + " takes " + list + ", not '" + Shown(text) + "'");
}

} // namespace

// Takes exactly two digits per field, so "9:00:00" is malformed. The result lies from 0 up to
// 86399.99; "24:00:00" is refused.
std::optional<double> ParseTimeOfDay(std::string_view text)
{
    // HH:MM:SS with an optional .c or .cc
    const auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    // The length has to be settled first, since everything below indexes the text without
    // checking. Length 9, a dot with no digit after it, is left out on purpose of the rule that a
    // fraction has one or two digits.
    if (text.size() != 8 && text.size() != 10 && text.size() != 11)
        return std::nullopt;
    if (text[2] != ':' || text[5] != ':' || (text.size() > 8 && text[8] != '.'))
        return std::nullopt;
    // Positions 2, 5 and 8 are the separators already checked above; each other character must be
    // a digit before the arithmetic below can rely on it.
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 2 && i != 5 && i != 8 && !digit(i))
            return std::nullopt;
    const auto two = [&](size_t i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
    const int hh = two(0), mm = two(3), ss = two(6);
    if (hh > 23 || mm > 59 || ss > 59)
        return std::nullopt;
    // A single fraction digit counts tenths, so it is multiplied by ten: ".5" is 50 hundredths,
    // the same as ".50". "01:02:03.5" becomes 3600 + 120 + 3 + 0.5 = 3723.5.
    const int hundredths = text.size() == 10 ? (text[9] - '0') * 10 : text.size() == 11 ? two(9) : 0;
    return hh * 3600.0 + mm * 60.0 + ss + hundredths / 100.0;
}

// Options not given keep their value from `base`. When a single-valued option is repeated, the
// last one wins; positional arguments are appended to those already in `base`.
HostOptions ParseHostOptions(const std::vector<std::string>& args, HostOptions base)
{
    HostOptions o = std::move(base);
    ArgReader in(args);
    bool positionalOnly = false;
    while (!in.Done()) {
        const std::string a = in.Next();
        // A lone "-" counts as positional, but anything else with a leading dash is looked up as
        // an option, so "-5" ends in the unknown-option error.
        if (positionalOnly || !a.starts_with("-") || a == "-") {
            o.positional.push_back(a);
            continue;
        }
        // For options that can only be switched on. Without the check, "--headless=off" would
        // silently turn headless on, because the pending value would be dropped by the next read.
        const auto flag = [&](bool& target) {
            if (in.HasInlineValue())
                throw OptionError("option " + Shown(a) + " takes no value");
            target = true;
        };
        // Unlike flag, this needs a value and can also switch off a setting that `base` had on.
        const auto onOff = [&](bool& target) {
            const std::string v = in.Value(a);
            if (v != "on" && v != "off")
                throw OptionError("option " + a + " takes on or off, not '" + Shown(v) + "'");
            target = v == "on";
        };
        if (a == "--") {
            positionalOnly = true;
        } else if (a == "--headless") {
            flag(o.headless);
        } else if (a == "--fullscreen") {
            // The bare form must not reach onOff, which would consume the next argument as its
            // value. As a result "--fullscreen off" switches fullscreen on and leaves "off" as a
            // positional argument; only the '=' form can switch it off.
            if (in.HasInlineValue())
                onOff(o.fullscreen); // --fullscreen=off, as the settings file says it
            else
                flag(o.fullscreen);
        } else if (a == "--help" || a == "-h") {
            flag(o.help);
        } else if (a == "--version") {
            flag(o.version);
        } else if (a == "--script") {
            o.script = in.Value(a);
            o.headless = true;
        } else if (a == "--data") {
            const std::string dir = in.Value(a);
            // The error_code overload keeps a file system error from throwing its own exception
            // type; the folder then counts as missing and the user gets an OptionError.
            std::error_code ec;
            if (dir.empty() || !std::filesystem::is_directory(dir, ec))
                throw OptionError("option --data: no such folder: " + Shown(dir));
            o.dataDir = dir;
        } else if (a == "--levels") {
            const std::string dir = in.Value(a);
            std::error_code ec;
            // Looser than --data: a path where nothing exists passes, and only an empty name or
            // something that is there but is no folder is refused.
            if (dir.empty() || (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)))
                throw OptionError("option --levels: not a folder: " + dir);
            o.levelsDir = dir;
        } else if (a == "--save") {
            const std::string dir = in.Value(a);
            // Only emptiness is checked, so a save folder that does not exist yet is accepted.
            if (dir.empty())
                throw OptionError("option --save needs a folder");
            o.saveDir = dir;
        } else if (a == "--time") {
            const std::string text = in.Value(a);
            // Assigned before the check, which does no harm: if parsing fails, the exception
            // discards `o` as a whole. The same holds for --svga below.
            o.startSeconds = ParseTimeOfDay(text);
            if (!o.startSeconds)
                throw OptionError("option --time takes HH:MM:SS or HH:MM:SS.cc, not '" + Shown(text) + "'");
        } else if (a == "--scale") {
            // The lowest value is 1, so the 0 that stands for "as large as fits" comes only from
            // `base` and cannot be typed.
            o.scale = IntOption(in, a, 1, 16);
        } else if (a == "--scaling") {
            o.scaling = ChoiceOption(in, a, {"sharp", "integer", "stretch"});
        } else if (a == "--renderer") {
            o.renderer = ChoiceOption(in, a, {"auto", "software", "accelerated"});
        } else if (a == "--vsync") {
            // ChoiceOption has already thrown for other words, so anything but "on" here is "off".
            o.vsync = ChoiceOption(in, a, {"on", "off"}) == "on";
        } else if (a == "--cpu") {
            const std::string text = in.Value(a);
            const auto value = ParseInt(text);
            // A list of four values rather than a range, so IntOption does not fit: it would let
            // 87 through.
            if (!value || (*value != 86 && *value != 286 && *value != 386 && *value != 486))
                throw OptionError("option --cpu takes 86, 286, 386 or 486, not '" + Shown(text) + "'");
            o.cpuClass = *value;
        } else if (a == "--svga") {
            o.svga = in.Value(a);
            // The names come from the same call that the help text uses, so a card added there is
            // accepted here and listed in both the error and the help.
            const auto names = VideoCardNames();
            if (std::find(names.begin(), names.end(), o.svga) == names.end()) {
                std::string known;
                for (const auto& n : names)
                    known += (known.empty() ? "" : ", ") + n;
                throw OptionError("option --svga: unknown card '" + Shown(o.svga) + "' (known: " + known +
                                  ")");
            }
        } else if (a == "--vram") {
            o.videoKb = IntOption(in, a, 64, 65536);
        } else if (a == "--mouse") {
            o.mouseButtons = IntOption(in, a, 0, 3);
        } else if (a == "--config") {
            // Stored as given, like the files of --script, --record and --replay: whether it can
            // be opened is not looked at here.
            o.config = in.Value(a);
        } else if (a == "--volume") {
            o.volume = IntOption(in, a, 0, 100);
        } else if (a == "--pause-on-focus-loss") {
            onOff(o.pauseOnFocusLoss);
        } else if (a == "--dead-zone") {
            o.deadZone = IntOption(in, a, 0, 90);
        } else if (a == "--mute-key" || a == "--paddle-button-key" || a == "--screenshot-key" ||
                   a == "--pause-key") {
            // Four options share one check. The conditional below picks the field itself, not a
            // copy, so the final assignment writes into `o`; it falls through to pauseKey, so a
            // key option added to the condition above needs its own arm there too.
            const std::string text = in.Value(a);
            if (const auto error = KeyBindingError(text))
                throw OptionError("option " + a + ": " + *error);
            (a == "--mute-key"            ? o.muteKey
             : a == "--paddle-button-key" ? o.paddleButtonKey
             : a == "--screenshot-key"    ? o.screenshotKey
                                          : o.pauseKey) = text;
        } else if (a == "--record") {
            o.record = in.Value(a);
        } else if (a == "--replay") {
            o.replay = in.Value(a);
        } else {
            // Reached by anything with a leading dash that no branch took, including single-dash
            // spellings such as "-script".
            throw OptionError("unknown option " + Shown(a));
        }
    }
    return o;
}

std::string HostOptionsHelp()
{
    // The card names, wrapped under the option's text.
    std::string cards, line = "  --svga NAME           video card (default vesa):";
    for (const auto& n : VideoCardNames()) {
        // The 2 counts the space and the comma that go with each name, which keeps a line of names
        // within 100 columns.
        if (line.size() + n.size() + 2 > 100) {
            cards += line + "\n";
            // The indent stops one column short of the text, because each name brings its own
            // leading space.
            line = "                       ";
        }
        line += " " + n + ",";
    }
    // With at least one card name the last character is a comma, which the line break replaces.
    line.back() = '\n';
    cards += line;
    // Adjacent literals join before any + applies; only the installed data folder and the card
    // list are inserted at run time. The defaults and ranges are typed by hand, so changing one in
    // HostOptions or in the parser, such as the volume's 70 or 0..100, means changing it here as
    // well.
    return "Host options:\n"
           "  --headless            no window and no sound; a virtual clock that skips ahead while the\n"
           "                        program only polls; without --script the run ends at the first retrace\n"
           "  --script FILE         run headless on the commands of FILE (implies --headless)\n"
           "  --data DIR            the data folder; without it the first that holds the data set of:\n"
           "                        the current folder, data beside the program (a build), the\n"
           "                        installed one, " +
           std::string(InstalledDataFolder) +
           " from the program's folder\n"
           "  --levels DIR          a pack: a folder of level files (L001.LEV...), and pictures or\n"
           "                        palettes if it has its own, laid over the data set\n"
           "  --save DIR            the save folder for the files the game writes (the high scores);\n"
           "                        default in a window: $XDG_DATA_HOME/blx/ID (~/.local/share/blx/ID),\n"
           "                        ID naming the data set; headless: kept in memory for the run\n"
           "  --time HH:MM:SS.cc    the time of day the PC starts at (headless default 12:00:00.00)\n"
           "  --scale N             window of N times 320 x 240 (default: as large as fits)\n"
           "  --fullscreen          start in desktop fullscreen; Alt+Enter toggles it\n"
           "  --scaling sharp|integer|stretch  sharp: 4:3, whole factors and a smooth remainder (default);\n"
           "                        integer: whole factors only, black around; stretch: the whole window\n"
           "  --renderer auto|software|accelerated  draw with the graphics hardware where there is one\n"
           "                        (auto, the default), or always in software\n"
           "  --vsync on|off        present in step with the display (default on; accelerated only)\n"
           "  --config FILE         the settings file (default $XDG_CONFIG_HOME/blx/blx.conf; headless runs\n"
           "                        read one only when given)\n"
           "  --volume 0..100       sound volume (default 70)\n"
           "  --pause-on-focus-loss on|off  stop the PC while the window has no focus (default on)\n"
           "  --dead-zone 0..90     percent of a gamepad stick's travel that does nothing (default 15)\n"
           "  --mute-key KEY, --paddle-button-key KEY, --screenshot-key KEY, --pause-key KEY\n"
           "                        the window's keys (default Alt+M, Left Ctrl, F12, Pause; none for no "
           "key)\n"
           "  --record FILE         write the session as a script that --script or --replay plays back\n"
           "  --replay FILE         play a recorded session in the window at the game's speed\n"
           "  --cpu 86|286|386|486  processor class of the PC (default 486)\n" +
           cards +
           "  --vram KB             video memory of the card (default 2048)\n"
           "  --mouse 0|1|2|3       buttons of the mouse driver, 0 for no driver (default 3)\n"
           "  --help, --version\n"
           "\n"
           "Script commands, one a line, # starts a comment line; a line '# blx-options: --time T --cpu N\n"
           "--svga NAME --vram KB --mouse B' (as --record writes it) sets those options beneath the command "
           "line:\n"
           "  wait N                let N display frames pass (70.086 a second)\n"
           "  mouse X Y [BUTTONS]   move the pointer to X 0..319, Y 0..199; buttons 1 left, 2 right, 4 "
           "middle\n"
           "  buttons B             press exactly the buttons B\n"
           "  key NAME              one key: a character, or Esc, Enter, Backspace, Tab, Space, Up, Down,\n"
           "                        Left, Right, Home, End, PgUp, PgDn, Insert, Delete, F1..F10\n"
           "  type TEXT             each character a key; \\n is Enter, \\\\ a backslash\n"
           "  snap FILE.png         the picture as the player sees it\n"
           "  shot [WxH] FILE.png   the same as the window shows it at W x H (default 1280x960)\n"
           "  screen FILE.txt       the text screen as UTF-8\n"
           "  state FILE.json       the program's state\n"
           "  tones FILE            the tones so far: start (ms), frequency (Hz), duration (ms)\n"
           "\n"
           "Exit codes: 0 the program ended by itself, 1 it stopped on a run-time failure, 2 bad options or\n"
           "a bad script line, 3 the script ran out while the program was still running.\n";
}

} // namespace blx
