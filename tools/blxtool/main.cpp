// blxtool: the author's tools for the game's pictures and levels.
#include "Formats.h"
#include "LevelText.h"
#include "Sheet.h"
#include "ToolFiles.h"
#include "formats/Message.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

using namespace blxkit;

namespace {

// The commands, one a line after "usage: " (and after "  or:  " in --help).
constexpr const char* Commands[] = {
    "blxtool ark2png PICTURE.ark PALETTE.hok OUT.png [--scale N]",
    "blxtool png2ark IN.png OUT.ark [OUT.hok]",
    "blxtool lev2txt FILE.LEV",
    "blxtool txt2lev FILE.txt [OUT.LEV]",
    "blxtool levpng FILE.LEV OUT.png [--scale N]",
    "blxtool sheet OUT.png [--data FOLDER] [--levels FIRST-LAST]",
    "blxtool check FILE.LEV|FILE.txt",
};

// The empty text marks the first command, which alone gets the prefix `first`.
std::string UsageLines(const char* first, const char* others)
{
    std::string text;
    for (const char* c : Commands)
        text += std::string(text.empty() ? first : others) + c + "\n";
    return text;
}

// Exit code 2 means a wrong command line; work that fails exits with 1.
int Usage()
{
    std::fputs(UsageLines("usage: ", "       ").c_str(), stderr);
    return 2;
}

// Takes "--scale N" off the end of the arguments.
int TakeScale(std::vector<std::string>& args)
{
    // The option is found at any position, and the first one with a value after it counts. A
    // "--scale" as the last argument is left in place, and then counts as an ordinary argument in
    // the caller's check.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--scale") {
            // atoi gives 0 for text that is not a number, which the range check refuses.
            int s = std::atoi(args[i + 1].c_str());
            if (s < 1 || s > 8)
                throw ToolError("--scale takes 1..8");
            // Both words are removed so that the caller can count and index what is left as plain
            // file names.
            args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
            return s;
        }
    return 1;
}

// Takes its own copy of the arguments because TakeScale erases from them.
int Ark2Png(std::vector<std::string> a)
{
    int scale = TakeScale(a);
    if (a.size() != 3)
        return Usage();
    Picture p = ReadArk(a[0]);
    Palette pal = ReadPalette(a[1]);
    WritePng(a[2], ToIndexed(p, pal, scale));
    return 0;
}

int Png2Ark(const std::vector<std::string>& a)
{
    if (a.size() != 2 && a.size() != 3)
        return Usage();
    IndexedImage img = ReadIndexedPng(a[0]);
    // Pixels are taken over as they are, without scaling or cropping, so the size has to fit the
    // screen already.
    if (img.width != ScreenWidth || img.height < 1 || img.height > ScreenHeight)
        throw ToolError(a[0] + ": a picture is 320 pixels wide and 1..200 rows high, not " +
                        std::to_string(img.width) + " x " + std::to_string(img.height));
    Picture p;
    p.rows = img.height;
    p.pixels = img.pixels;
    // Picture and palette are both encoded before either file is written, so an encoding that
    // throws leaves both outputs untouched.
    Bytes ark = EncodeArk(p);
    Bytes hok;
    if (a.size() == 3) {
        Palette pal;
        // A PNG palette may have fewer than 256 colours; the entries past its end keep the values
        // a new Palette starts with.
        for (size_t i = 0; i < img.palette.size() && i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                pal.rgb[i][size_t(c)] = NarrowLevel(img.palette[i][size_t(c)]);
        hok = EncodePalette(pal);
    }
    WriteFileAtomic(a[1], ark);
    if (a.size() == 3)
        WriteFileAtomic(a[2], hok);
    return 0;
}

int Lev2Txt(const std::vector<std::string>& a)
{
    if (a.size() != 1)
        return Usage();
    std::cout << FormatLevelText(ReadLevel(a[0]));
    return std::cout.good() ? 0 : 1;
}

int Txt2Lev(const std::vector<std::string>& a)
{
    if (a.size() != 1 && a.size() != 2)
        return Usage();
    Bytes text = ReadFile(a[0]);
    // The path goes along as the name, so a parse error reads "FILE.txt:LINE: what".
    LevelRecord l = ParseLevelText(std::string(text.begin(), text.end()), a[0]);
    std::string out = a.size() == 2 ? a[1] : "";
    // An empty second argument is treated like a missing one.
    if (out.empty()) {
        std::string base = a[0];
        auto dot = base.find_last_of('.');
        auto slash = base.find_last_of('/');
        // The dot must come after the last slash to be an extension: "levels/L007.txt" becomes
        // "levels/L007.LEV", while "my.dir/L007" keeps its whole path and becomes
        // "my.dir/L007.LEV".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            base = base.substr(0, dot);
        out = base + ".LEV";
    }
    WriteFileAtomic(out, EncodeLevel(l));
    return 0;
}

int LevPng(std::vector<std::string> a)
{
    int scale = TakeScale(a);
    if (a.size() != 2)
        return Usage();
    LevelRecord l = ReadLevel(a[0]);
    // Brick sheet, background and palette are all read from the level's own folder, so the level
    // has to lie beside them.
    std::string dir = DirName(a[0]);
    Picture p = RenderLevel(l, dir, LevelNumberFromName(BaseName(a[0])));
    WritePng(a[1], ToIndexed(p, ReadPalette(dir + "pal.hok"), scale));
    return 0;
}

// Tells everything that would keep a level from being shipped; exit 1 when there is anything.
int Check(const std::vector<std::string>& a)
{
    if (a.size() != 1)
        return Usage();
    LevelRecord l;
    // Only these two spellings of the extension select the text form; any other name is read as a
    // level record. The size test also keeps the subtraction from going below zero.
    if (a[0].size() > 4 &&
        (a[0].substr(a[0].size() - 4) == ".txt" || a[0].substr(a[0].size() - 4) == ".TXT")) {
        Bytes text = ReadFile(a[0]);
        l = ParseLevelText(std::string(text.begin(), text.end()), a[0]);
    } else {
        l = ReadLevel(a[0]);
    }
    // Only a record that could be read or parsed gets this far. A syntax error has already been
    // thrown, and main reports it alone with the same exit code 1.
    std::vector<std::string> problems = CheckLevel(l);
    for (const auto& p : problems)
        blx::Tell(std::cerr, "blxtool", blx::Shown(a[0]) + ": " + p);
    return problems.empty() ? 0 : 1;
}

int SheetCommand(std::vector<std::string> a)
{
    std::string dir = ".";
    // "--data" and "--levels" are taken out in separate passes, so they may stand in either order
    // around the output name. A repeated option stays behind and fails the count below.
    for (size_t i = 0; i + 1 < a.size(); ++i)
        if (a[i] == "--data") {
            dir = a[i + 1];
            a.erase(a.begin() + long(i), a.begin() + long(i) + 2);
            break;
        }
    int first = 1, last = 100;
    for (size_t i = 0; i + 1 < a.size(); ++i)
        if (a[i] == "--levels") {
            const std::string range = a[i + 1];
            const size_t dash = range.find('-');
            first = std::atoi(range.substr(0, dash).c_str());
            // Without a dash `last` becomes 0, which the check below refuses: "7" gives 7 and 0,
            // "5-9" gives 5 and 9. A single level is written "7-7".
            last = dash == std::string::npos ? 0 : std::atoi(range.substr(dash + 1).c_str());
            if (first < 1 || last > 100 || first > last)
                throw ToolError("--levels takes FIRST-LAST within 1..100");
            a.erase(a.begin() + long(i), a.begin() + long(i) + 2);
            break;
        }
    if (a.size() != 1)
        return Usage();
    // File names are appended straight to the folder, so it must end in a slash. An empty folder
    // stays empty and means the current one.
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    WritePng(a[0], ContactSheet(dir, first, last));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::printf(
            "%s\nThe author's tools for BLX pictures and levels: pictures to PNG and back, levels to text\n"
            "and back, a level as the player sees it, a contact sheet of the data set, a level check.\n",
            UsageLines("Usage: ", "  or:  ").c_str());
        return 0;
    }
    if (command == "--version") {
        std::printf("blxtool 1.0\n");
        return 0;
    }
    // Skips the program name and the command; the argc test above makes sure both are there. With
    // nothing after the command the list is empty.
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "ark2png")
            return Ark2Png(args);
        if (command == "png2ark")
            return Png2Ark(args);
        if (command == "lev2txt")
            return Lev2Txt(args);
        if (command == "txt2lev")
            return Txt2Lev(args);
        if (command == "levpng")
            return LevPng(args);
        if (command == "sheet")
            return SheetCommand(args);
        if (command == "check")
            return Check(args);
        // An unknown command ends here with the usage text and code 2.
        return Usage();
    } catch (const ToolError& e) {
        blx::Tell(std::cerr, "blxtool", e.what());
        return 1;
    } catch (const std::exception& e) {
        blx::Tell(std::cerr, "blxtool", e.what());
        return 1;
    }
}
