// Every program, tool and front end opens files through the file layer (src/formats/Files.h) and
// nothing else: a source file that opens one another way (streams, fopen, open, SDL_RWFromFile, a
// library's own file calls, node's fs) fails here, unless file-access-allowed.txt beside this test
// names it with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The name is also the word that the list of allowed uses must give for this kind, so renaming one
// here means changing the list as well.
struct Kind
{
    const char* name;
    std::regex pattern;
    bool script; // found in the page's JavaScript, not in C++
};

// The patterns are compiled once, at the first call, because AccessOn asks for them on every line
// scanned. The one for open refuses a letter, digit, underscore, dot or > just before the word, so
// file.open( and Reopen( do not match while ::open( does.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"stream", std::regex(R"(\b(std::)?(i|o)?fstream\b|\bfilebuf\b)"), false},
        {"fopen", std::regex(R"(\b(fopen|freopen|fdopen|popen|tmpfile)\s*\()"), false},
        {"open", std::regex(R"((^|[^\w.>])(::)?(open|openat|creat|mkstemp|mkostemp)\s*\()"), false},
        {"sdl", std::regex(R"(\bSDL_RW(From|)File\b|\bSDL_(LoadBMP|SaveBMP|LoadFile)\b|\bIMG_Load\b)"),
         false},
        {"libpng", std::regex(R"(\bpng_(init_io|image_write_to_file|image_begin_read_from_file)\b)"), false},
        {"node-fs", std::regex(R"(require\(\s*['"](node:)?fs['"]\s*\))"), true},
    };
    return kinds;
}

// The kinds of file access on one line of code (comment lines are passed over).
std::vector<std::string> AccessOn(std::string line, bool script)
{
    const size_t start = line.find_first_not_of(" \t");
    // Passes over blank lines, // lines and lines that start with *, as the inner lines of a block
    // comment do.
    if (start == std::string::npos || line.compare(start, 2, "//") == 0 || line.compare(start, 1, "*") == 0)
        return {};
    // Drops a comment behind the code, so that a call mentioned only there does not count.
    if (const size_t comment = line.find("//"); comment != std::string::npos)
        line.resize(comment);
    std::vector<std::string> found;
    // A kind is reported at most once per line however often it matches, but one line can give
    // several kinds, in the order of Kinds().
    for (const auto& k : Kinds())
        if (k.script == script && std::regex_search(line, k.pattern))
            found.push_back(k.name);
    return found;
}

TEST(FileUse, TheScanFindsEachKindOfAccess)
{
    struct Case
    {
        const char* line;
        bool script;
        std::vector<std::string> kinds;
    };
    // The later cases are near misses. A call named in a comment does not count, window.open( is
    // refused for its dot, Reopen( for the letter before "open", and IsOpen( for its capital, as
    // the patterns mind case.
    const Case cases[] = {
        {"    std::ifstream in(path);", false, {"stream"}},
        {"    std::ofstream(dir / name) << text;", false, {"stream"}},
        {"    FILE* f = std::fopen(path.c_str(), \"rb\");", false, {"fopen"}},
        {"    const int fd = open(\"/dev/null\", O_WRONLY);", false, {"open"}},
        {"    Fd fd(::open(path.c_str(), O_RDONLY));", false, {"open"}},
        {"    const int fd = mkstemp(probe.data());", false, {"open"}},
        {"    SDL_RWops* rw = SDL_RWFromFile(name, \"rb\");", false, {"sdl"}},
        {"    png_image_write_to_file(&image, path, 0, rgb, 0, nullptr);", false, {"libpng"}},
        {"const fs = require('fs');", true, {"node-fs"}},
        {"    // std::ifstream in(path); is how it was", false, {}},
        {"    file.Open(name); window.open(x); ReadRegularFile(path, 10);", false, {}},
        {"    Reopen(x); IsOpen();", false, {}},
        {"    SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);", false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccessOn(c.line, c.script), c.kinds) << c.line;
}

TEST(FileUse, OnlyTheFileLayerAndTheListedFilesOpenFiles)
{
    const fs::path root = BLX_SOURCE_DIR;
    // The allowed uses: "FILE KIND  # why".
    std::map<std::pair<std::string, std::string>, bool> allowed; // used or not
    std::ifstream list(root / "tests/formats/file-access-allowed.txt");
    // Stops here, because without the list every permitted use would be reported as a fault.
    ASSERT_TRUE(list) << "the list of allowed uses is missing";
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // Splitting at blanks means the # must stand alone: "FILE open # why" gives "#" as the
        // third word, while "#why" would fail. The reason itself is not read further.
        std::istringstream words(line);
        std::string file, kind, mark;
        words >> file >> kind >> mark;
        EXPECT_EQ(mark, "#") << "each allowed use says why: " << line;
        // Starts as unused; the scan below sets it to true at the first use it covers.
        allowed[{file, kind}] = false;
    }
    std::vector<std::string> found;
    // The file layer lies under src and gets no exception in the code, so its own uses have to be
    // in the list too. The tests folder is not scanned, which lets tests use streams freely.
    for (const char* top : {"src", "tools", "web"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            const bool script = ext == ".js";
            // Written from the root with forward slashes on every platform, because it is compared
            // with the names in the list.
            const auto relative = fs::relative(entry.path(), root).generic_string();
            // Only C, C++ and .js files are read. Installed node packages and the web tests are
            // left out, wherever else their names would match.
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".c" && !script) ||
                relative.find("/node_modules/") != std::string::npos || relative.starts_with("web/test/"))
                continue;
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                // The file's extension decides which patterns apply: .js lines are held against
                // the script kinds only, all others against the C and C++ kinds.
                for (const auto& kind : AccessOn(line, script)) {
                    // The key is file and kind together, so one entry covers every use of that
                    // kind in the file, but a second kind in the same file needs an entry of its
                    // own.
                    const auto it = allowed.find({relative, kind});
                    if (it != allowed.end())
                        it->second = true;
                    else
                        found.push_back(relative + ":" + std::to_string(number) + ": " + kind + ": " + line);
                }
            }
        }
    }
    // All finds are gathered first and shown together as path, line number, kind and text, so one
    // run names every place to change.
    EXPECT_TRUE(found.empty()) << "files opened outside the file layer:\n" << testing::PrintToString(found);
    // An entry that covered nothing fails as well. Otherwise a stale one would quietly permit the
    // same kind of access if it came back to that file.
    for (const auto& [use, used] : allowed)
        EXPECT_TRUE(used) << use.first << " " << use.second << " is listed but no longer used: take it off";
}

} // namespace
