// A run on the headless host: options, script commands, outputs and exit codes.
#include "Harness.h"
#include "HostKit.h"
#include "formats/Message.h"
#include "programs/HostMain.h"
#include "script/Script.h"
#include "script/ScriptHost.h"
#include "session/Folders.h"
#include "session/Options.h"

#include <gtest/gtest.h>

#include <set>

#include <sstream>
#include <sys/stat.h>

namespace blx {
namespace {

struct Outcome
{
    int code = -1;
    std::string out, err;
};

// Gives each test a new folder, which serves as the data folder for Go and takes the script and
// the output files. The destructor removes it even when an assertion has ended the test early.
struct HostFixture : ::testing::Test
{
    std::filesystem::path dir = test::FreshFolder();
    ~HostFixture() override { std::filesystem::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Runs `program` headless on the script text, with the test folder as the data folder.
    Outcome Go(const std::string& script, std::function<void(ProgramRun&)> program,
               std::vector<std::string> extra = {})
    {
        // The temporary stream closes at the end of this statement, so the script is completely
        // written before RunHosted opens it.
        std::ofstream(dir / "script.txt") << script;
        std::vector<std::string> args = {"--headless", "--script", Path("script.txt"), "--data",
                                         dir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Invoke(args, std::move(program));
    }
    // Runs with exactly the arguments given: unlike Go it adds neither --headless nor a data
    // folder. `count` is the number of file arguments the program declares, so 0 makes any plain
    // argument an error and 1 makes a missing one an error.
    Outcome Invoke(const std::vector<std::string>& args, std::function<void(ProgramRun&)> program,
                   size_t count = 0)
    {
        ProgramEntry entry;
        entry.name = "testprog";
        entry.about = "a test program";
        entry.arguments = count ? "FILE" : "";
        entry.argumentCount = count;
        entry.run = std::move(program);
        std::ostringstream out, err;
        Outcome r;
        r.code = RunHosted(args, entry, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
};

// Waits for keys until "q".
void UntilQ(ProgramRun& run)
{
    // ReadKey is where the program waits, and the script plays on meanwhile. If the script ends
    // before it sends q, the run is stopped from inside this call.
    while (run.pc.ReadKey() != "q") {
    }
}

TEST_F(HostFixture, ExitCodes)
{
    // The three ways a run can finish are told apart by the code: the program returns, the script
    // has no more commands while the program still waits, or the program throws Fatal, whose text
    // is printed after the program's name.
    EXPECT_EQ(Go("wait 5\nkey q\nwait 5\n", UntilQ).code, exitcode::Ended);
    EXPECT_EQ(Go("wait 5\n", UntilQ).code, exitcode::ScriptOut);
    EXPECT_EQ(Go("", UntilQ).code, exitcode::ScriptOut) << "an empty script runs out at the first retrace";
    EXPECT_EQ(Go("", [](ProgramRun&) {}).code, exitcode::Ended) << "a program that ends before any retrace";
    const Outcome failed = Go("wait 5\n", [](ProgramRun&) { throw Fatal("File not found: title.ark"); });
    EXPECT_EQ(failed.code, exitcode::Failed);
    EXPECT_EQ(failed.err, "testprog: File not found: title.ark\n");
}

TEST_F(HostFixture, BadScriptOrOptionsAreCodeTwoAndTheProgramNeverRuns)
{
    // One flag is shared by all the runs below, so the single check at the end covers each of
    // them.
    bool ran = false;
    const auto program = [&](ProgramRun&) { ran = true; };
    // snap lacks its file name. The script is parsed as a whole before the program starts, so even
    // the valid first line has no effect.
    const Outcome badLine = Go("wait 1\nsnap\n", program);
    EXPECT_EQ(badLine.code, exitcode::BadInput);
    EXPECT_NE(badLine.err.find("line 2"), std::string::npos) << badLine.err;
    EXPECT_EQ(Invoke({"--script", Path("none.txt")}, program).code, exitcode::BadInput);
    EXPECT_EQ(Invoke({"--headless", "--cpu", "586"}, program).code, exitcode::BadInput);
    EXPECT_EQ(Invoke({"--headless", "extra"}, program).code, exitcode::BadInput) << "takes no arguments";
    EXPECT_EQ(Invoke({"--headless"}, program, 1).code, exitcode::BadInput) << "needs one";
    EXPECT_FALSE(ran);
}

TEST_F(HostFixture, HelpListsTheOptionsAndTheCards)
{
    // Asking for help must print and return without starting the program; the callback fails the
    // test if it is reached.
    const Outcome help = Invoke({"--help"}, [](ProgramRun&) { FAIL(); });
    EXPECT_EQ(help.code, 0);
    for (const char* option :
         {"--headless", "--script", "--data", "--time", "--scale", "--fullscreen", "--cpu", "--svga",
          "--vram", "--mouse", "--version", "wait N", "snap FILE.png"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // The names come from the program's own list, so a card added there has to appear in the help
    // too.
    for (const auto& card : VideoCardNames())
        EXPECT_NE(help.out.find(card), std::string::npos) << card;
    EXPECT_EQ(Invoke({"--version"}, [](ProgramRun&) {}).out, "testprog 1.0\n");
}

TEST_F(HostFixture, WaitCountsDisplayFrames)
{
    const auto program = [](ProgramRun& run) {
        run.stateDump = [&run] { return std::to_string(run.pc.FrameCount()); };
        UntilQ(run);
    };
    // The first state command runs before the program has set its dump and writes the default {}.
    // The waits add up: the second dump comes at frame 5 and the third at 5 + 70 = 75.
    Go("state " + Path("a.json") + "\nwait 5\nstate " + Path("b.json") + "\nwait 70\nstate " + Path("c.json"),
       program);
    EXPECT_EQ(test::ReadText(dir / "a.json"), "{}\n") << "before the program registered its dump";
    EXPECT_EQ(test::ReadText(dir / "b.json"), "5");
    EXPECT_EQ(test::ReadText(dir / "c.json"), "75");
}

TEST_F(HostFixture, TheHostKeepsTheDumpItIsGiven)
{
    MachineConfig config;
    config.dataDir = dir;
    // Here the host is attached to a machine by hand, without RunHosted, and given a dump from the
    // start, so the file must hold that text and not the default {}.
    Pc pc(config);
    ScriptHost host(ParseScript("wait 1\nstate " + Path("a.json") + "\n"),
                    [] { return std::string("{\"k\": 1}\n"); });
    pc.Attach(&host);
    host.Start(pc);
    // Ten frames are asked for, but the script has only one wait. The host ends the run by
    // throwing PowerOff out of AdvanceTo, after the state command has written its file.
    EXPECT_THROW(pc.AdvanceTo(10 * Pc::FrameNs), PowerOff) << "the script runs out";
    EXPECT_EQ(test::ReadText(dir / "a.json"), "{\"k\": 1}\n");
}

TEST_F(HostFixture, MouseAndButtonsReachTheDriver)
{
    const auto program = [](ProgramRun& run) {
        run.stateDump = [&run] {
            Regs r;
            // Function 3 of the mouse interrupt 33h returns the position in CX and DX and the
            // buttons in BX, so the test sees what a program would see through the driver.
            r.ax = 3;
            run.pc.Interrupt(0x33, r);
            return std::to_string(r.cx) + " " + std::to_string(r.dx) + " " + std::to_string(r.bx);
        };
        UntilQ(run);
    };
    // The buttons command leaves the position alone, and a mouse command without a third number
    // leaves the buttons alone. That is why 6 is still there after the move to 319, 0.
    Go("mouse 100 50 1\nwait 1\nstate " + Path("a") + "\nbuttons 6\nwait 1\nstate " + Path("b") +
           "\nmouse 319 0\nwait 1\nstate " + Path("c"),
       program);
    EXPECT_EQ(test::ReadText(dir / "a"), "100 50 1");
    EXPECT_EQ(test::ReadText(dir / "b"), "100 50 6");
    EXPECT_EQ(test::ReadText(dir / "c"), "319 0 6") << "buttons stay as they were";
}

TEST_F(HostFixture, TypedTextArrivesWholeAndTextModeEndGoesToTheTerminal)
{
    const auto program = [](ProgramRun& run) {
        std::string typed;
        // Enter reaches the program as "\r" and ends the loop; it is not added to the text.
        for (std::string k; (k = run.pc.ReadKey()) != "\r";)
            typed += k;
        run.pc.Text().Write("typed " + typed + "\r\n");
    };
    // The text has 30 characters, and Enter makes 31, so the host must refill the buffer as the
    // program empties it. The script's \n stands for that Enter key. In the expected output, the
    // CR LF the program writes has become a plain line feed.
    const Outcome r = Go("type the quick brown fox jumps over\\n\nwait 200\n", program);
    EXPECT_EQ(r.code, exitcode::Ended);
    EXPECT_EQ(r.out, "typed the quick brown fox jumps over\n") << "more than the 15 keys the buffer holds";
}

TEST_F(HostFixture, SnapShowsThePictureThroughTheDac)
{
    const auto program = [](ProgramRun& run) {
        Regs r;
        // Mode 13h gives 320 by 200 pixels of one byte each, so offset 319 is the last pixel of
        // the top row.
        r.ax = 0x13;
        run.pc.Interrupt(0x10, r);
        std::fill(run.pc.VideoMemory(), run.pc.VideoMemory() + 64000, 4);
        run.pc.VideoMemory()[319] = 5;
        // Port 3C8h selects the colour to write and 3C9h takes its red, green and blue in turn,
        // then moves on to the next colour. The six levels therefore set colour 4 and colour 5.
        run.pc.Out(0x3C8, 4);
        for (const uint8_t level : {63, 32, 1, 0, 0, 63})
            run.pc.Out(0x3C9, level);
        UntilQ(run);
    };
    Go("wait 2\nsnap " + Path("g.png") + "\nshot " + Path("big.png") + "\nshot 960x720 " + Path("s.png") +
           "\n",
       program);
    // snap: the picture itself; shot: as the window and F12 show it, at 4:3 (each pixel 4 or 3 wide).
    struct Case
    {
        const char* file;
        int width, height;
        std::vector<std::pair<int, uint32_t>> firstRow;
    };
    // The 6-bit levels are widened to 8 bits: 63 becomes FF, 32 becomes 82 and 1 becomes 04. At
    // 1280 wide each pixel takes four columns, so pixel 319 starts at 319 * 4 = 1276; at 960 wide
    // it takes three and starts at 957.
    const Case cases[] = {
        {"g.png", 320, 200, {{0, 0xFF8204u}, {318, 0xFF8204u}, {319, 0x0000FFu}}},
        {"big.png", 1280, 960, {{0, 0xFF8204u}, {1275, 0xFF8204u}, {1276, 0x0000FFu}, {1279, 0x0000FFu}}},
        {"s.png", 960, 720, {{0, 0xFF8204u}, {956, 0xFF8204u}, {957, 0x0000FFu}, {959, 0x0000FFu}}},
    };
    for (const auto& c : cases) {
        const auto png = test::ReadPng(dir / c.file);
        ASSERT_TRUE(png) << c.file;
        EXPECT_EQ(png->width, c.width) << c.file;
        EXPECT_EQ(png->height, c.height) << c.file;
        for (const auto& [x, colour] : c.firstRow)
            EXPECT_EQ(png->pixels[size_t(x)], colour) << c.file << " x " << x;
    }
}

TEST_F(HostFixture, TextModeSnapAndScreen)
{
    const auto program = [](ProgramRun& run) {
        // The three bytes are double-line box characters in code page 437; the screen command must
        // write them as UTF-8.
        run.pc.Text().Write("Score: 1234\r\n\xC9\xCD\xBB");
        UntilQ(run);
    };
    Go("wait 1\nsnap " + Path("t.png") + "\nscreen " + Path("t.txt") + "\n", program);
    EXPECT_EQ(test::ReadText(dir / "t.txt"), "Score: 1234\n╔═╗\n");
    const auto png = test::ReadPng(dir / "t.png");
    ASSERT_TRUE(png);
    // 80 columns of 8 pixels and 25 rows of 16 give 640 by 400.
    EXPECT_EQ(png->width, 640);
    EXPECT_EQ(png->height, 400);
}

TEST_F(HostFixture, TonesAreListed)
{
    const auto program = [](ProgramRun& run) {
        // Durations are in timer ticks, about 18.2065 a second, so half a tick lasts 500 /
        // 18.2065, or about 27.46 ms.
        run.pc.PlayTone(500, 0.5);
        run.pc.PlayTone(1000, 0.5);
        UntilQ(run);
    };
    Go("wait 10\ntones " + Path("tones.txt") + "\n", program);
    std::istringstream lines(test::ReadText(dir / "tones.txt"));
    double start1, hz1, ms1, start2, hz2, ms2;
    lines >> start1 >> hz1 >> ms1 >> start2 >> hz2 >> ms2;
    // The stream fails if the file holds fewer than six numbers, so the values below are checked
    // only when both tones were listed.
    ASSERT_TRUE(lines);
    EXPECT_EQ(hz1, 500);
    EXPECT_EQ(hz2, 1000);
    EXPECT_NEAR(ms1, 500 / 18.2065, 0.01);
    // The second tone was requested at once but has to start where the first one ends.
    EXPECT_NEAR(start2, start1 + ms1, 0.1);
}

TEST_F(HostFixture, StartTimeOfDay)
{
    const auto program = [](ProgramRun& run) {
        run.stateDump = [] { return std::string(); };
        // Hundredths of a second since midnight: noon is 12 * 3600 * 100 = 4320000, and
        // 07:30:15.25 is 27015.25 seconds, or 2701525.
        run.pc.Text().Write(std::to_string(int(run.pc.TimeOfDay() * 100)));
    };
    EXPECT_EQ(Go("", program).out, "4320000\n") << "headless runs start at noon";
    EXPECT_EQ(Go("", program, {"--time", "07:30:15.25"}).out, "2701525\n");
}

TEST_F(HostFixture, UnwritableOutputIsABadScriptLine)
{
    const Outcome r = Go("wait 1\n\nsnap " + Path("no/such/folder/x.png") + "\n", UntilQ);
    EXPECT_EQ(r.code, exitcode::BadInput);
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
}

// Only a regular file of a bounded size is a script; anything else is refused with one line before
// the program runs, without waiting on it or reading it to its end.
TEST_F(HostFixture, AScriptIsARegularFileOfBoundedSize)
{
    // Opening a FIFO for reading normally blocks until something writes to it, so the type has to
    // be checked first or this test would hang. /dev/zero would never reach an end.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder");
    std::ofstream(dir / "huge");
    // The file is one byte over the limit and is made by resizing, so the test need not write 16
    // MB.
    std::filesystem::resize_file(dir / "huge", ScriptFileLimit + 1);
    const struct
    {
        std::string script, reason;
    } cases[] = {
        {Path("folder"), "not a regular file"}, {"/dev/zero", "not a regular file"},
        {Path("fifo"), "not a regular file"},   {Path("huge"), "larger than 16777216 bytes"},
        {Path("none"), "no such file"},
    };
    for (const auto& c : cases) {
        bool ran = false;
        const Outcome r = Invoke({"--headless", "--script", c.script}, [&](ProgramRun&) { ran = true; });
        EXPECT_EQ(r.code, exitcode::BadInput) << c.script;
        EXPECT_EQ(r.err, "testprog: " + c.script + ": cannot read the script: " + c.reason + "\n");
        EXPECT_FALSE(ran);
    }
}

// Every line a run prints follows the message rule, whatever the player or a shared recording feeds
// it: each option of --help, a settings file and a recording's header, with hostile values.
TEST_F(HostFixture, HostileValuesInEveryOptionSettingAndHeaderStayOneLineEach)
{
    // An escape sequence, a bell, a line break and a very long run of one letter: the control
    // bytes test the escaping, the length tests the cutting.
    const std::string hostile = "\x1b]0;owned\x07\r\n" + std::string(3000, 'v');
    std::set<std::string> options;
    const std::string help = HostOptionsHelp();
    // Takes the option names from the help text itself, so a new option is covered without a
    // change here. A name runs from the two dashes to the first character that is neither a
    // lower-case letter nor a dash; the set drops repeats.
    for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        const size_t end = help.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        options.insert(help.substr(at, end - at));
    }
    // Guards the scan above: if the help changed its form and few names were found, the loop would
    // pass having tested almost nothing.
    ASSERT_GT(options.size(), 20u);
    // The text is used once as a value and once as a setting's name, since either may be quoted in
    // a message. Its line break also splits the file into extra lines.
    std::ofstream(dir / "blx.conf") << "volume = " << hostile << "\n" << hostile << " = 1\n";
    std::ofstream(dir / "shared.txt") << "# blx-options: --svga " << hostile << " --time " << hostile << "\n"
                                      << "wait 1\n";
    std::vector<std::vector<std::string>> runs;
    for (const auto& option : options)
        runs.push_back({"--headless", "--data", dir.string(), option + "=" + hostile});
    runs.push_back({"--headless", "--data", dir.string(), "--config", Path("blx.conf")});
    runs.push_back({"--headless", "--data", dir.string(), "--script", Path("shared.txt")});
    runs.push_back({"--headless", "--data", dir.string(), hostile});
    // Exit codes are not compared, because only the printed lines matter here. Apart from the
    // usage hints, each line must start with the program's name, hold no raw control byte, keep to
    // the line limit and show less than ShownValueLimit of the long value.
    for (const auto& args : runs) {
        const Outcome r = Invoke(args, [](ProgramRun&) {});
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("Usage: ") || line.starts_with("Try '"))
                continue;
            EXPECT_TRUE(line.starts_with("testprog: ")) << args.back().substr(0, 30) << ": " << line;
            EXPECT_EQ(line.find_first_of("\x1b\x07\r"), std::string::npos) << line;
            EXPECT_LE(line.size(), PlayerLineLimit) << line.substr(0, 60);
            EXPECT_EQ(line.find(std::string(ShownValueLimit, 'v')), std::string::npos)
                << "a long value cut" << line.substr(0, 60);
        }
    }
}

TEST_F(HostFixture, AScriptMayStartWithAByteOrderMark)
{
    EXPECT_EQ(Go("\xEF\xBB\xBFwait 5\nkey q\nwait 5\n", UntilQ).code, exitcode::Ended);
    const Outcome bad = Go("\xEF\xBB\xBFnope\n", UntilQ);
    EXPECT_EQ(bad.err, "testprog: " + Path("script.txt") + " line 1: unknown command 'nope'\n");
}

// Control bytes in a message are shown escaped: every message is one line, and a NUL cuts none short.
TEST_F(HostFixture, MessagesShowControlBytesEscaped)
{
    std::string name = "Bad file name: a\rb";
    // The NUL is added as a single character, since text assigned from a literal would stop at it
    // and the rest of the name would be lost.
    name += '\0';
    name += "c\x1b";
    const Outcome fatal = Go("", [&](ProgramRun&) { throw Fatal(name); });
    EXPECT_EQ(fatal.code, exitcode::Failed);
    EXPECT_EQ(fatal.err, "testprog: Bad file name: a\\rb\\x00c\\x1b\n");

    // In the second case the CR next to the line feed belongs to the line end and is dropped,
    // while the one before it stays in the value and is shown as \r.
    const struct
    {
        std::string line, message;
    } lines[] = {
        {std::string("key a\0b", 7), "no key named 'a\\x00b'"},
        {"wait 1\r\r", "wait takes a number of frames, not '1\\r'"},
        {"snap\x7f x.png", "unknown command 'snap\\x7f'"},
    };
    for (const auto& c : lines)
        EXPECT_EQ(Go(c.line + "\n", UntilQ).err,
                  "testprog: " + Path("script.txt") + " line 1: " + c.message + "\n");

    const Outcome time = Invoke({"--headless", "--time", "12:00\n00"}, UntilQ);
    EXPECT_EQ(time.code, exitcode::BadInput);
    // Only the first line is compared, as more may follow it. The line break inside the value must
    // not end that line early.
    EXPECT_EQ(time.err.substr(0, time.err.find('\n') + 1),
              "testprog: option --time takes HH:MM:SS or HH:MM:SS.cc, not '12:00\\n00'\n");
}

TEST(DataFolder, CurrentFolderWhenItHoldsTheDataSetElseBesideTheProgram)
{
    const auto here = test::FreshFolder(), program = test::FreshFolder();
    std::filesystem::create_directory(program / "data");
    std::ofstream(program / "data" / "pal.hok") << "x";
    EXPECT_EQ(DefaultDataFolder(here, program, {"pal.hok"}), program / "data");
    // Both folders now hold the file, so this shows that the current folder comes first, and that
    // the name matches whatever its case.
    std::ofstream(here / "PAL.HOK") << "x";
    EXPECT_EQ(DefaultDataFolder(here, program, {"pal.hok"}), here);
    std::filesystem::remove_all(here);
    std::filesystem::remove_all(program);
}

} // namespace
} // namespace blx
