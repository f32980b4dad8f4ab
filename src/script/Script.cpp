/*
 * Turns the text of a script into a list of ScriptCommand values and refuses a bad line with a
 * ScriptError that carries its number. LoadScript reads the file and hands its bytes to
 * ParseScript, which cuts them into lines, drops blank and comment lines and passes the rest to
 * ParseLine as a command word and the text after it. Parsing finishes before a list is returned,
 * so one bad line means no commands at all. The commands own their strings and keys, so they may
 * outlive the text they were parsed from.
 */
#include "script/Script.h"

#include "formats/Message.h"

#include <charconv>

namespace blx {
namespace {

// Accepts a word only when all of it is a decimal number within low..high, both ends included.
// Nothing comes back for an empty word, for trailing characters as in "12a", for a leading plus
// sign and for a number too large for an int.
std::optional<int> Number(std::string_view word, int low, int high)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// The words are views into `text` and must not outlive it. Runs of blanks and tabs count as one
// gap, so an empty word never comes out.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t')
            ++at;
        if (at > start)
            words.push_back(text.substr(start, at - start));
    }
    return words;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// `rest` is used in two ways: commands with fixed arguments take it apart through Words, while
// `key`, `type` and the file commands read it directly, because blanks matter there.
ScriptCommand ParseLine(std::string_view command, std::string_view rest, int line)
{
    const auto fail = [line](const std::string& message) { return ScriptError(line, message); };
    const auto words = Words(rest);
    ScriptCommand c;
    c.line = line;
    const auto count = [&](size_t low, size_t high, const char* usage) {
        if (words.size() < low || words.size() > high)
            throw fail(std::string("usage: ") + usage);
    };
    // The range 0..7 is the three button bits together: 5 means left and middle down, 0 means all
    // released.
    const auto buttons = [&](std::string_view w) {
        const auto b = Number(w, 0, 7);
        if (!b)
            throw fail("buttons are a number 0..7 (1 left, 2 right, 4 middle), not '" +
                       Shown(std::string(w)) + "'");
        return *b;
    };
    if (command == "wait") {
        count(1, 1, "wait FRAMES");
        const auto n = Number(words[0], 0, 100'000'000);
        if (!n)
            throw fail("wait takes a number of frames, not '" + Shown(std::string(words[0])) + "'");
        c.kind = ScriptCommand::Kind::Wait;
        c.frames = *n;
    } else if (command == "mouse") {
        count(2, 3, "mouse X Y [BUTTONS]");
        const auto x = Number(words[0], 0, 319), y = Number(words[1], 0, 199);
        if (!x || !y)
            throw fail("the pointer goes to X 0..319 and Y 0..199");
        c.kind = ScriptCommand::Kind::Mouse;
        c.x = *x;
        c.y = *y;
        // Without a third word `buttons` stays empty, which ScriptInput::Run takes as leaving the
        // buttons as they are; an explicit 0 releases them.
        if (words.size() == 3)
            c.buttons = buttons(words[2]);
    } else if (command == "buttons") {
        count(1, 1, "buttons B");
        c.kind = ScriptCommand::Kind::Buttons;
        c.buttons = buttons(words[0]);
    } else if (command == "key") {
        // A blank is a key too, so the name is the rest of the line as it stands.
        const std::string_view name = rest == " " ? rest : Trim(rest);
        const auto key = NamedKey(name);
        if (!key)
            throw fail("no key named '" + Shown(std::string(name)) + "'");
        c.kind = ScriptCommand::Kind::Keys;
        c.keys.push_back(*key);
    } else if (command == "type") {
        std::string text;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == 'n' || rest[i + 1] == '\\')) {
                text += rest[i + 1] == 'n' ? '\r' : '\\';
                ++i;
            } else {
                text += rest[i];
            }
        }
        // The whole text is converted before any key is made, since one UTF-8 character may be
        // several bytes but must become one key.
        const auto bytes = Utf8ToCp437(text);
        if (!bytes)
            throw fail("the text has a character the PC cannot show");
        c.kind = ScriptCommand::Kind::Keys;
        for (const uint8_t b : *bytes)
            c.keys.push_back(CharacterKey(b));
    } else if (command == "snap" || command == "shot" || command == "screen" || command == "state" ||
               command == "tones") {
        // The name is the trimmed rest of the line rather than its first word, so a file name may
        // contain blanks. Once it is not empty, `words` has at least one entry and words[0] below
        // is valid.
        const std::string_view file = Trim(rest);
        if (file.empty())
            throw fail(std::string(command) + " needs a file name");
        c.kind = command == "snap"     ? ScriptCommand::Kind::Snap
                 : command == "shot"   ? ScriptCommand::Kind::Shot
                 : command == "screen" ? ScriptCommand::Kind::Screen
                 : command == "state"  ? ScriptCommand::Kind::State
                                       : ScriptCommand::Kind::Tones;
        c.file = std::string(file);
        // shot WxH FILE: a first word of digits, x and digits is the size.
        if (const size_t x = words[0].find('x');
            c.kind == ScriptCommand::Kind::Shot && words.size() > 1 && x != std::string_view::npos &&
            words[0].find_first_not_of("0123456789x") == std::string_view::npos) {
            // For "shot 640x480 a.png" the x is at 3, giving 640 and 480, and the name is what
            // follows the first word: "a.png". A lone "shot 640x480" is taken as a file name and
            // keeps the default size. A size such as "640x" is an error, because its empty half is
            // not a number.
            const auto w = Number(words[0].substr(0, x), 1, ShotSizeLimit),
                       h = Number(words[0].substr(x + 1), 1, ShotSizeLimit);
            if (!w || !h)
                throw fail("a shot is 1.." + std::to_string(ShotSizeLimit) + " pixels each way, not '" +
                           std::string(words[0]) + "'");
            c.width = *w;
            c.height = *h;
            c.file = std::string(Trim(file.substr(words[0].size())));
        }
    } else {
        throw fail("unknown command '" + Shown(std::string(command)) + "'");
    }
    return c;
}

} // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text)
{
    std::vector<ScriptCommand> script;
    int line = 0;
    size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view s = text.substr(at, end - at);
        // For a last line without a line feed this steps past the end of the text, which ends the
        // loop after that line is parsed.
        at = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers in errors match those
        // of the file.
        ++line;
        // Drops the carriage return of a CR LF line end, which would otherwise become part of a
        // file name or a typed key.
        if (!s.empty() && s.back() == '\r')
            s.remove_suffix(1);
        // The trimmed copy only decides whether to skip the line. Parsing goes on with `s`, whose
        // trailing blanks `type` and `key` still need.
        const std::string_view trimmed = Trim(s);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        // The command word, then everything after the one blank that follows it.
        while (s.front() == ' ' || s.front() == '\t')
            s.remove_prefix(1);
        // "type  hi" with two blanks gives the command "type" and the rest " hi": only the first
        // blank separates. With no blank at all, the command is the whole line and the rest is
        // empty.
        const size_t space = s.find_first_of(" \t");
        const std::string_view command = s.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view{} : s.substr(space + 1);
        script.push_back(ParseLine(command, rest, line));
    }
    return script;
}

std::vector<ScriptCommand> LoadScript(const std::filesystem::path& path)
{
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = ReadRegularFile(path, ScriptFileLimit, Longer::Refuse);
    } catch (const FileError& e) {
        throw ScriptError(0, "cannot read the script: " + e.reason);
    }
    if (!bytes)
        throw ScriptError(0, "cannot read the script: no such file");
    // The view points into `bytes`, which lives until ParseScript has returned.
    return ParseScript(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

} // namespace blx
