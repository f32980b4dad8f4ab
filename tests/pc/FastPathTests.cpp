// The poll fast path against the machine read by read: a loop that polls leaves at the same time,
// with the same value and the same count of calls, and the host meets every retrace on the way with
// the same time and count; what is not a pure poll is not passed over.
#include "Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace blx {
namespace {

// What the host saw at each retrace.
struct AtRetrace
{
    uint64_t frame, now, calls, keyReads, mouseReads;
    bool operator==(const AtRetrace&) const = default;
};

struct Ended
{
    uint64_t value;  // what the loop left with
    uint64_t passes; // the passes the program itself made
};

// Two machines alike but for the fast path, the same hook at each of their retraces.
struct Pair
{
    struct Side
    {
        Side(MachineConfig config, bool readByRead) : m(With(std::move(config), readByRead))
        {
            m.host.frameLimit = 50;
            m.host.onRetrace = [this](Pc& pc, uint64_t frame) {
                seen.push_back({frame, pc.Now(), pc.Calls(), pc.KeyReads(), pc.MouseReads()});
                if (hook)
                    hook(pc, frame);
            };
        }
        static MachineConfig With(MachineConfig config, bool readByRead)
        {
            config.readByRead = readByRead;
            return config;
        }
        test::TestMachine m;
        std::function<void(Pc&, uint64_t)> hook;
        std::vector<AtRetrace> seen;
    };
    explicit Pair(const MachineConfig& config = {}) : fast(config, false), slow(config, true) {}
    Side fast, slow;

    void OnRetrace(const std::function<void(Pc&, uint64_t)>& hook) { fast.hook = slow.hook = hook; }
    // Runs `program` on both and checks that they ended alike; gives what each program saw.
    template <typename Program> std::pair<Ended, Ended> Run(Program program, const std::string& what)
    {
        const Ended a = program(fast.m.pc), b = program(slow.m.pc);
        EXPECT_EQ(a.value, b.value) << what;
        EXPECT_EQ(fast.m.pc.Now(), slow.m.pc.Now()) << what;
        EXPECT_EQ(fast.m.pc.Calls(), slow.m.pc.Calls()) << what;
        EXPECT_EQ(fast.m.pc.KeyReads(), slow.m.pc.KeyReads()) << what;
        EXPECT_EQ(fast.m.pc.MouseReads(), slow.m.pc.MouseReads()) << what;
        EXPECT_TRUE(fast.seen == slow.seen) << what;
        return {a, b};
    }
};

TEST(FastPath, AHintedStatusWaitLeavesAtTheReadThatSeesItsBitsChange)
{
    struct Loop
    {
        const char* what;
        Pc::WaitWhile test;
        uint64_t mostPasses; // the passes the loop makes with the fast path
        // A loop on bits that never change ends with the third frame; as the fast path returns every
        // read in which a retrace begins, it still makes the same reads.
    };
    const Loop loops[] = {
        {"while in retrace", {0x08, 0x08}, 1},
        {"until a retrace", {0x08, 0x00}, 1},
        {"while blanked", {0x01, 0x01}, 2}, // the read in which a retrace begins is one
        {"while a line is shown", {0x01, 0x00}, 1},
        {"while blanked out of the retrace", {0x09, 0x01}, 1},
        {"on a bit that never changes", {0x02, 0x00}, 4},
    };
    const uint64_t starts[] = {0,
                               10,
                               Pc::FrameNs - 1'500,
                               Pc::FrameNs - 5'000, // a read ends as the retrace begins
                               Pc::FrameNs,
                               Pc::FrameNs + Pc::RetraceNs - 3'000, // one ends as it ends
                               Pc::FrameNs + Pc::RetraceNs - 1,
                               Pc::FrameNs + Pc::RetraceNs,
                               Pc::FrameNs + 3'189'000, // line 100, shown
                               Pc::FrameNs + 3'205'000, // line 100, blanked
                               5 * Pc::FrameNs + 13'887'321};
    for (const Loop& loop : loops)
        for (const uint64_t start : starts) {
            Pair pair;
            const auto program = [&](Pc& pc) {
                pc.AdvanceTo(start);
                const uint64_t last = pc.FrameCount() + 3;
                Ended e{0, 0};
                do {
                    e.value = pc.In(0x3DA, loop.test);
                    ++e.passes;
                } while ((e.value & loop.test.bits) == loop.test.value && pc.FrameCount() < last);
                return e;
            };
            const std::string what = std::string(loop.what) + " from " + std::to_string(start);
            EXPECT_LE(pair.Run(program, what).first.passes, loop.mostPasses) << what;
        }
}

// Loops of polls without a hint: each runs until a key or a button comes, which the host hands over
// at the start of frame 7 (the mouse moves at frame 3); a status read in a pass only costs its time.
TEST(FastPath, RepeatedPollsPassAtOnceUntilInputCan)
{
    enum Read
    {
        Status,
        Key,
        Mouse
    };
    const struct
    {
        const char* what;
        std::vector<Read> pass;
        bool key; // a key comes, else a button
    } loops[] = {
        {"key", {Key}, true},
        {"mouse", {Mouse}, false},
        {"key and mouse, a key", {Key, Mouse}, true},
        {"key and mouse, a button", {Key, Mouse}, false},
        {"mouse and key", {Mouse, Key}, true},
        {"status, key and mouse", {Status, Key, Mouse}, false},
    };
    for (const auto& loop : loops)
        // Some passes end as a retrace begins: of reads of 2 us, 5 us, and 7 us for a key and the mouse.
        for (const uint64_t start : {uint64_t(0), uint64_t(777), Pc::FrameNs - 20'000, Pc::FrameNs - 21'000,
                                     2 * Pc::FrameNs + 4'321}) {
            Pair pair;
            pair.OnRetrace([&](Pc& pc, uint64_t frame) {
                if (frame == 3)
                    pc.Mouse().SetPosition(10, 20); // read, and the loop goes on
                if (frame == 7 && loop.key)
                    pc.Keys().Push('k', 0x25);
                if (frame == 7 && !loop.key)
                    pc.Mouse().SetButtons(1);
            });
            const auto program = [&](Pc& pc) {
                pc.AdvanceTo(start);
                for (Ended e{0, 1};; ++e.passes)
                    for (const Read read : loop.pass) {
                        Regs r;
                        r.ax = 3;
                        if (read == Status)
                            pc.In(0x3DA);
                        else if (read == Key)
                            e.value = pc.ReadKey().size();
                        else
                            pc.Interrupt(0x33, r), e.value = r.bx;
                        if (e.value != 0)
                            return e;
                    }
            };
            const std::string what = std::string(loop.what) + " from " + std::to_string(start);
            const Ended e = pair.Run(program, what).first;
            EXPECT_EQ(pair.fast.m.pc.FrameCount(), 7u) << what;
            if (loop.pass.size() < 3) {
                EXPECT_LT(e.passes, 40u) << what << ": a few passes a frame";
            }
        }
}

// A loop that does anything else between its polls is not a pure poll: it makes every pass.
TEST(FastPath, ALoopThatDoesMoreThanPollMakesEveryPass)
{
    const struct
    {
        const char* what;
        void (*between)(Pc&, uint16_t pass);
    } loops[] = {
        {"a count in memory", [](Pc& pc, uint16_t pass) { pc.PokeWord(0x2000, 0, pass); }},
        {"a pixel", [](Pc& pc, uint16_t pass) { pc.VideoMemory()[pass % 64000] = 1; }},
        {"a port write", [](Pc& pc, uint16_t) { pc.Out(0x3C8, 0); }},
        {"time let pass", [](Pc& pc, uint16_t) { pc.Spend(1); }},
    };
    for (const auto& loop : loops) {
        Pair pair;
        pair.OnRetrace([](Pc& pc, uint64_t frame) {
            if (frame == 2)
                pc.Keys().Push('k', 0x25);
        });
        const auto program = [&](Pc& pc) {
            Ended e{0, 0};
            while (pc.ReadKey().empty())
                loop.between(pc, uint16_t(++e.passes));
            e.value = pc.PeekWord(0x2000, 0);
            return e;
        };
        const auto [fast, slow] = pair.Run(program, loop.what);
        EXPECT_EQ(fast.passes, slow.passes) << loop.what;
        EXPECT_GT(fast.passes, 1000u) << loop.what;
    }
}

// The calibration's loop: readings that show the time of the one before pass at once and are
// counted, also where the clock goes back to 0 at midnight.
TEST(FastPath, ClockReadingsThatShowTheSameTimePassAtOnce)
{
    for (const double start : {0.0, 43200.0, 43200.004, 43200.0099, 86399.985, 86399.99, 86399.9999}) {
        MachineConfig config;
        config.startSeconds = start;
        Pair pair(config);
        const auto program = [](Pc& pc) {
            Ended e{0, 0};
            double shown = pc.TimeOfDay();
            uint64_t readings = 1;
            for (int change = 0; change < 5; ++change) {
                uint64_t repeats = 0;
                shown = pc.TimeOfDayAfter(shown, repeats);
                readings += repeats + 1;
                ++e.passes;
            }
            e.value = readings * 10'000'000'000 + uint64_t(std::llround(shown * 100));
            return e;
        };
        const std::string what = "from " + std::to_string(start);
        const Ended e = pair.Run(program, what).first;
        EXPECT_EQ(e.value / 10'000'000'000, pair.fast.m.pc.Calls()) << what << ": every reading counted";
        EXPECT_EQ(e.passes, 5u);
    }
}

// A delay's passes in one step: the host meets each retrace within them with the passes up to it
// counted.
TEST(FastPath, DelayPassesAreMadeInOneStep)
{
    for (const uint64_t passes : {0, 1, 3'333, 3'334, 40'000}) {
        Pair pair;
        const auto program = [passes](Pc& pc) {
            pc.AdvanceTo(Pc::FrameNs - 2 * cost::DelayPass - 1);
            pc.DelayPasses(passes);
            return Ended{0, 0};
        };
        pair.Run(program, std::to_string(passes) + " passes");
        EXPECT_EQ(pair.fast.m.pc.Calls(), passes);
    }
}

void UntilRetrace(Pc& pc)
{
    pc.In(0x3DA, {0x08, 0x00});
}

void WhileShown(Pc& pc)
{
    pc.In(0x3DA, {0x01, 0x00});
}

// The window sleeps through the time a poll lets pass: the host is handed each stretch longer than
// a display line, never one that reaches a retrace, and ends it where the poll goes on.
TEST(FastPath, TheHostIsGivenTheTimeAPollLetsPass)
{
    struct SleepingHost : test::TestHost
    {
        std::vector<std::pair<uint64_t, uint64_t>> idles;
        void Idle(Pc& pc, uint64_t until) override
        {
            idles.push_back({pc.Now(), until});
            EXPECT_LT(until, pc.NextRetraceStart());
            pc.AdvanceTo(until);
        }
    };
    const struct
    {
        const char* what;
        void (*poll)(Pc&);
        size_t idles;      // stretches handed over in the first frame
        uint64_t lastFrom; // how far before the retrace the last stretch ends, at most
    } polls[] = {
        {"a wait for the retrace", UntilRetrace, 1, cost::Port},
        {"a key read", [](Pc& pc) { pc.ReadKey(); }, 1, cost::Key},
        {"a wait on a line's blanking", WhileShown, 0, Pc::FrameNs},
    };
    for (const auto& p : polls) {
        test::TestMachine m;
        SleepingHost host;
        m.pc.Attach(&host);
        m.pc.AdvanceTo(Pc::FrameNs + 3'189'000); // line 100, shown
        while (m.pc.FrameCount() < 2)
            p.poll(m.pc);
        ASSERT_EQ(host.idles.size(), p.idles) << p.what;
        for (const auto& [from, until] : host.idles) {
            EXPECT_GT(until, from + Pc::LineNs) << p.what;
            EXPECT_GE(until + p.lastFrom, 2 * Pc::FrameNs) << p.what;
        }
    }
}

} // namespace
} // namespace blx
