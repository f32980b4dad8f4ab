// The emulated PC the game was written for: memory, ports, interrupts and the DOS services, with no
// processor emulated. The game is native code that calls these devices; a host drives the machine's
// time, shows its display and feeds its input.
#pragma once
#include "Cpu.h"
#include "Dos.h"
#include "Keyboard.h"
#include "MouseDriver.h"
#include "Regs.h"
#include "Speaker.h"
#include "TextScreen.h"
#include "Vga.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace blx {

class Pc;

// What drives a PC: the window, or the headless script runner.
class HostLink
{
public:
    virtual ~HostLink() = default;
    // A vertical retrace begins at pc.Now(): show video memory through the DAC, hand over due input.
    virtual void Retrace(Pc& pc) = 0;
    // The program only polls, and nothing it can see changes before `until` (emulated ns). The host
    // lets that time pass (sleeping on the wall clock or skipping ahead) and moves the PC on to it with
    // pc.AdvanceTo(). Input is handed over at the retraces only, so a poll's fast path knows when
    // what it reads may change.
    virtual void Idle(Pc& pc, uint64_t until) = 0;
    // A tone has just started on the speaker.
    virtual void ToneStarted(Pc&, const Tone&) {}
    // Extra environment for a program the command interpreter starts (window hand-over, headless flag).
    virtual std::vector<std::string> ChildEnvironment() { return {}; }
    // A program the host runs itself, in-process, instead of the command interpreter starting it (the
    // browser page has no processes): its exit status, or nothing to start it as usual.
    virtual std::optional<int> RunProgram(Pc&, const std::vector<std::string>& /*words*/)
    {
        return std::nullopt;
    }
    // The command interpreter waits for a program it started: called again and again until the program
    // ends, each call waiting a short while on the wall clock (the program runs in real time, outside
    // the PC). Returning false switches the PC off: the program is ended and the run stops with
    // PowerOff.
    virtual bool ChildRunning(Pc& pc) = 0;
};

// How the machine is put together; the hosts' options choose it.
struct MachineConfig
{
    int cpuClass = 486;                  // 86, 286, 386 or 486
    std::string svga = "vesa";           // card name from VideoCardNames(), or "none" for a plain VGA
    int videoKb = 2048;                  // video memory of the card
    int mouseButtons = 3;                // buttons of the mouse driver; 0 = no driver installed
    std::filesystem::path dataDir = "."; // the DOS current directory: every data file lives here
    // Where the game's writes go, and what reads see before the data folder; without one, writes are
    // kept in memory for the run. The data folder is never written.
    std::optional<std::filesystem::path> saveDir;
    // The save folder is read but never written: what the game writes is kept in memory for the run
    // (the host found a file there that cannot be replaced, such as a write-protected table).
    bool saveReadOnly = false;
    // A folder of files laid over the data folder (a pack of levels): reads see it after the save
    // folder and before the data folder; it is never written.
    std::optional<std::filesystem::path> packDir;
    std::vector<std::filesystem::path> programDirs; // searched first by the command interpreter
    // Files outside the data directory that DOS serves under their own names, as if they lay in it
    // (blxview's palette from another folder).
    std::vector<std::filesystem::path> extraFiles;
    double startSeconds = 12 * 3600; // time of day at power-on, seconds since midnight
    // Every poll read one by one, each its own step of emulated time, with no fast path and no idle
    // waits: the machine as a loop of single reads meets it, which the fast path is held against.
    bool readByRead = false;
};

// Emulated cost of each kind of call, in nanoseconds.
namespace cost {
inline constexpr uint64_t Port = 1'000;
inline constexpr uint64_t Interrupt = 5'000;
inline constexpr uint64_t Key = 2'000;
// A clock reading and a pass of an empty counting loop, as on a 486: 0.2 s holds about 10 000
// readings, and a third as many passes last about one display frame.
inline constexpr uint64_t Clock = 20'000;
inline constexpr uint64_t DelayPass = 4'280;
inline constexpr uint64_t File = 200'000;
} // namespace cost

class Pc
{
public:
    // The display's timing in the 320 x 200 mode: 25.175 MHz pixel clock, 800 x 449 per frame. A frame
    // starts with the vertical retrace; the 400 lines shown are lines 37..436, and of each line the
    // first 640 clocks are shown, the rest blanked.
    static constexpr uint64_t FrameNs = 14'268'123; // 70.086 Hz
    static constexpr uint64_t RetraceNs = 63'555;   // vertical sync: two lines of 800 clocks
    static constexpr uint64_t LineNs = 31'778;      // one line of 800 clocks

    explicit Pc(MachineConfig config);
    ~Pc();
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    void Attach(HostLink* host) { host_ = host; }
    HostLink* Host() const { return host_; }
    const MachineConfig& Config() const { return config_; }

    // --- Memory: the first megabyte, addressed as segment:offset as the processor does: the address
    // wraps at 1 MB, video memory (A0000h..BFFFFh) is decoded by the card, the video BIOS ROM
    // (C0000h..C7FFFh) ignores writes.
    uint8_t Peek(uint16_t seg, uint16_t off);
    void Poke(uint16_t seg, uint16_t off, uint8_t value);
    uint16_t PeekWord(uint16_t seg, uint16_t off);
    void PokeWord(uint16_t seg, uint16_t off, uint16_t value);
    // Blocks of bytes: byte k is the byte at seg:(off + k), the offset wrapping at 64 KB as a string
    // instruction's does, so a block behaves exactly as the same bytes one by one.
    void ReadBlock(uint16_t seg, uint16_t off, std::span<uint8_t> out);
    void WriteBlock(uint16_t seg, uint16_t off, std::span<const uint8_t> bytes);
    void FillBlock(uint16_t seg, uint16_t off, size_t count, uint8_t value);
    // The megabyte as it is stored, past the card's decoding and the ROM's protection: for the hosts
    // and the tests.
    std::span<uint8_t, 0x100000> Memory()
    {
        MayWriteScreen();
        return std::span<uint8_t, 0x100000>(memory_.data(), 0x100000);
    }
    // Segment A000h: in the 320 x 200 mode pixel (x, y) is byte y * 320 + x.
    uint8_t* VideoMemory()
    {
        MayWriteScreen();
        return &memory_[0xA0000];
    }
    const uint8_t* VideoMemory() const { return &memory_[0xA0000]; }
    // Segment B800h: 80 x 25 cells of character and attribute.
    uint8_t* TextMemory()
    {
        MayWriteScreen();
        return &memory_[0xB8000];
    }
    const uint8_t* TextMemory() const { return &memory_[0xB8000]; }
    // A count that moves on with every call that may write the screen's memory: a write through
    // Poke() and the blocks, each call above that gives a pointer to write through, and each use of
    // the text screen. A host that finds it unchanged since its last picture need not look at the
    // memory. So a pointer from them is for use at once: it is not kept past a call that may let time
    // pass, as a retrace shows what was written before it.
    uint64_t ScreenWrites() const { return screenWrites_; }
    // The video BIOS ROM's 8 x 8 character shapes: 256 x 8 bytes, top row first, bit 7 leftmost.
    const uint8_t* RomFont() const { return &memory_[RomFontAddress]; }
    // BIOS data area byte 0040:0049, the current video mode.
    uint8_t VideoMode() const { return memory_[0x449]; }

    // --- Ports and interrupts.
    uint8_t In(uint16_t port) { return port == 0x3DA ? PollStatus() : InOther(port); }
    // What a loop that reads a port waits on: it reads again while the port's `bits` read `value`.
    struct WaitWhile
    {
        uint8_t bits;
        uint8_t value;
    };
    // A read of `port` by such a loop, which gives its test as a hint: the reads that would find the
    // bits so pass at once, each with its time and its count, and the one returned is the first that
    // finds them otherwise, or the one in which the next retrace begins.
    uint8_t In(uint16_t port, WaitWhile loop);
    void Out(uint16_t port, uint8_t value);
    void Interrupt(uint8_t number, Regs& regs);

    // --- Keyboard: a non-waiting read of one key: "" none, one character, or "\0" + scan code.
    std::string ReadKey();
    // How often the program has read the keyboard, and the mouse driver's position and buttons (the
    // reads a fast path let pass included): a host tells from them what the program waits for (keys
    // alone while a line is typed).
    uint64_t KeyReads() const { return keyReads_; }
    uint64_t MouseReads() const { return mouseReads_; }

    // --- Time of day in seconds since midnight, in steps of 1/100 s.
    double TimeOfDay();
    // The clock read by a loop that goes on reading while it shows `shown`: the first reading that
    // shows another time. The readings before it pass at once, each with its time and its count, and
    // `repeats` is how many there were: a loop that counts its readings adds them.
    double TimeOfDayAfter(double shown, uint64_t& repeats);
    // --- One pass of an empty counting loop: the processor busy for a fixed time, not polling.
    void DelayPass();
    // That many passes one after the other, in one step: each with its time and its count, and the
    // host called at every retrace begun within them, as one by one.
    void DelayPasses(uint64_t passes);

    // --- PC speaker: waits until the previous tone has ended, starts this one, returns at once.
    void PlayTone(double hz, double ticks);

    // --- DOS: files in the data directory, and the command interpreter.
    Dos& Files();
    // Runs a command line and waits for it; returns its exit status. A missing program is reported
    // on the text screen, as the command interpreter does, and the PC goes on.
    int Shell(const std::string& commandLine);

    // --- Devices, for the hosts and the tests.
    Vga& Video() { return *vga_; }
    const Vga& Video() const { return *vga_; }
    Keyboard& Keys() { return keyboard_; }
    MouseDriver& Mouse() { return mouse_; }
    Speaker& Sound() { return speaker_; }
    TextScreen& Text()
    {
        MayWriteScreen();
        return text_;
    }
    Cpu& Processor() { return cpu_; }

    // --- Time. Every call into the PC costs a little emulated time, so polling always moves on.
    uint64_t Now() const { return now_; }
    uint64_t FrameCount() const { return frames_; }
    // The calls that cost time since power-on: each port read and write, interrupt, key read, clock
    // reading, delay pass and file or program call, those that a fast path let pass included.
    uint64_t Calls() const { return calls_; }
    bool InRetrace() const { return InRetraceAt(now_); }
    uint64_t NextRetraceStart() const { return nextRetrace_; }
    // Moves emulated time on to `t` (never back), calling the host at every retrace start passed.
    void AdvanceTo(uint64_t t)
    {
        if (t >= nextRetrace_)
            PassRetraces(t);
        else if (t > now_)
            now_ = t;
    }
    void Spend(uint64_t ns)
    {
        if (now_ + ns < nextRetrace_)
            now_ += ns;
        else
            AdvanceTo(now_ + ns);
    }
    static constexpr uint32_t RomFontAddress = 0xC6000;

private:
    bool InRetraceAt(uint64_t t) const;

    // The polls that the fast path follows when no hint is given. A run of polls, one after the
    // other with nothing else between (no other call, no write to memory, no time let pass from
    // outside), is one pass of a loop once its first poll comes again: the program is taken to go on
    // making that pass while each poll reads what it read in the last one, and the passes that would
    // all end before any of them could read something new pass at once. What a key or mouse read
    // finds changes only at a retrace, where the host hands over input: when the keyboard is still
    // empty and the mouse where the last pass read it, nothing new comes before the next retrace.
    enum class Poll : uint8_t
    {
        Status,
        Key,
        Mouse
    };
    struct PassRead
    {
        Poll what;
        uint64_t start; // the time the read began at
        uint64_t seen;  // the status: till when it reads the same; a key read: whether it took one;
                        // the mouse: where it was (MouseState())
    };
    // Called as a poll begins; returns the time it begins at, after any passes let pass.
    uint64_t StartPoll(Poll what);
    void EndPoll(Poll what, uint64_t start, uint64_t seen)
    {
        pass_[passReads_++] = {what, start, seen};
        passEnd_ = now_;
    }
    uint64_t MouseState() const
    {
        return uint64_t(uint16_t(mouse_.X())) | uint64_t(uint16_t(mouse_.Y())) << 16 |
               uint64_t(mouse_.Buttons()) << 32;
    }
    // The passes of the loop whose pass began with pass_[first] that would end before anything
    // changes pass at once.
    void SkipPasses(size_t first);
    // Any call that does something, and any write to memory, ends a run of polls.
    void Activity() { passReads_ = 0; }
    // A call that does something: counted, its time spent, a run of polls ended.
    void Charge(uint64_t ns)
    {
        ++calls_;
        Spend(ns);
        Activity();
    }
    void MayWriteScreen()
    {
        ++screenWrites_;
        passReads_ = 0;
    }
    // The program only polls until `t`, which lies before the next retrace: the host may let the time
    // pass on the wall clock.
    void LetPass(uint64_t t);

    // Input status 1: bit 3 vertical retrace, bit 0 display disabled. A read resets the attribute
    // controller's flip-flop. The status is worked out only when it changes.
    uint8_t ReadStatus()
    {
        ++calls_;
        Spend(cost::Port);
        vga_->Card().ResetAttributeFlipFlop();
        if (now_ >= statusUntil_)
            UpdateStatus();
        return status_;
    }
    uint8_t PollStatus();
    // The first time from `t` on at which the loop's bits of port 3DAh read other than its value.
    uint64_t StatusChange(uint64_t t, WaitWhile loop) const;
    uint8_t InOther(uint16_t port);
    void PassRetraces(uint64_t t);
    // Port 3DAh's bits from now on, and when they next change.
    void UpdateStatus();
    void ReadMousePosition(Regs& regs);
    // The clock's reading at time `t`.
    double ClockAt(uint64_t t) const;

    MachineConfig config_;
    HostLink* host_ = nullptr;
    std::vector<uint8_t> memory_;
    std::unique_ptr<Vga> vga_;
    Keyboard keyboard_;
    MouseDriver mouse_;
    Speaker speaker_;
    TextScreen text_;
    Cpu cpu_;
    std::unique_ptr<Dos> dos_;
    uint64_t now_ = 0;
    uint64_t frames_ = 0;
    uint64_t nextRetrace_ = FrameNs;
    uint64_t calls_ = 0;
    // The run of polls since anything else: each kind at most once, as a kind coming again ends it.
    std::array<PassRead, 3> pass_{};
    size_t passReads_ = 0;
    uint64_t passEnd_ = 0; // when the last of them ended
    uint8_t status_ = 0;   // port 3DAh's bits 0 and 3, as they stay until statusUntil_
    uint64_t statusUntil_ = 0;
    size_t statusSpan_ = 0; // which of the frame's spans between changes status_ is of
    uint64_t screenWrites_ = 1;
    uint64_t keyReads_ = 0, mouseReads_ = 0;
};

} // namespace blx
