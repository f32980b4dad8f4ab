// Recording a window session as a headless script, and playing one back in the window.
//
// A recording starts with the machine it was made on as a comment line that --script and --replay
// apply beneath the command line:
//   # blx-options: --time 16:03:12.25 --cpu 486 --svga vesa --vram 2048 --mouse 3
// and then holds every input at the display frame the window handed it to the PC: `wait N` for the
// frames between, `mouse X Y`, `buttons B`, `key NAME`. Each frame's lines are written out at once,
// so a recording cut short (the window killed) is a valid script up to its last line; one that ends
// with the program ends with a `wait` up to the frame the program ended at.
#pragma once
#include "formats/Files.h"
#include "pc/Pc.h"
#include "picture/Layout.h"
#include "script/Script.h"
#include "script/ScriptInput.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace blx {

// The options of a recording's header lines, as command-line arguments (machine options and --time
// only; anything else there is left out).
std::vector<std::string> RecordedOptions(const std::string& scriptText);
// The header line of a recording made on `config`.
std::string RecordingHeader(const MachineConfig& config);
// The header line naming the level set a recording was made with ("# blx-levels: ID", the save
// folder's name for it): a replay on other levels would go elsewhere.
std::string LevelSetHeader(const std::string& dataSetId);
// The level set a recording's header names; nothing for a script that names none.
std::optional<std::string> RecordedLevelSet(const std::string& scriptText);
// A time of day as --time can give it back exactly: rounded to hundredths.
double RecordableTimeOfDay(double seconds);

class Recorder
{
public:
    // Creates the file (through the file layer: never through a link) and writes the header; throws
    // std::runtime_error when it cannot. `program` starts the one line of a write that fails later.
    Recorder(const std::filesystem::path& file, const MachineConfig& config, uint64_t startFrame,
             std::string program = "blx");
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // What the window handed over at the retrace of `frame`: a pointer position if it moved, the
    // buttons, and the keys the buffer took.
    void Input(uint64_t frame, std::optional<Point> pointer, uint16_t buttons,
               const std::vector<KeyStroke>& keys);
    // The program ended (or the window closed) at `frame`.
    void Finish(uint64_t frame);

private:
    void Wait(uint64_t frame);
    // Writes out what the frame's lines hold; false (and one line) when the file could not take it.
    bool WriteOut();

    std::ostringstream out_; // the lines not yet written
    GrowingFile file_;
    std::string program_;
    uint64_t frame_ = 0;
    uint16_t buttons_ = 0;
    bool finished_ = false, failed_ = false;
};

} // namespace blx
