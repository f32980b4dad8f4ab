// Whether the window starts the audio library at all: only where something could play.
#include "sound/SoundDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace blx {
namespace {

namespace fs = std::filesystem;

// Checks the decision whether sound could play, against a made-up machine for each row. The loop
// builds the row's files under a temporary root and its variables in a map, then hands
// SoundMayPlay that root and a lookup into the map, so neither the real devices nor the real
// environment decide the answer. The root is removed and built again for each row, so rows do not
// affect one another.
struct Case
{
    const char* what;
    std::vector<std::string> files;                 // under the stand-in root: "path" or "path=contents"
    std::map<std::string, std::string> environment; // "@" in a value is the stand-in root
    bool mayPlay;
};

TEST(SoundMayPlay, OnlyWhereACardAServerOrAChosenDriverCouldPlay)
{
    const std::string uid = std::to_string(getuid());
    // The rows that expect silence hold near misses: a runtime folder without a sound socket, a
    // server line commented out with a semicolon, and variables that are set but empty.
    const std::vector<Case> cases = {
        {"nothing at all", {}, {}, false},
        {"an empty runtime folder and settings without a server",
         {"run/user/" + uid + "/bus", "etc/pulse/client.conf=autospawn = no\n; default-server = tcp:x\n"},
         {{"HOME", "@/home"}},
         false},
        {"empty names in the environment", {}, {{"PULSE_SERVER", ""}, {"SDL_AUDIODRIVER", ""}}, false},
        {"an ALSA card", {"dev/snd/controlC0"}, {}, true},
        {"an OSS device", {"dev/dsp"}, {}, true},
        {"PulseAudio's socket", {"rt/pulse/native"}, {{"XDG_RUNTIME_DIR", "@/rt"}}, true},
        {"PipeWire's socket", {"rt/pipewire-0"}, {{"XDG_RUNTIME_DIR", "@/rt"}}, true},
        {"the default runtime folder", {"run/user/" + uid + "/pulse/native"}, {}, true},
        {"a server in the environment", {}, {{"PULSE_SERVER", "tcp:speakers.local"}}, true},
        {"a driver chosen for SDL", {}, {{"SDL_AUDIODRIVER", "dummy"}}, true},
        {"a server in the system's settings", {"etc/pulse/client.conf=  default-server = tcp:x\n"}, {}, true},
        {"a server in a settings drop-in",
         {"etc/pulse/client.conf.d/50-net.conf=default-server=x\n"},
         {},
         true},
        {"a server in the user's settings",
         {"home/.config/pulse/client.conf=default-server = unix:/s\n"},
         {{"HOME", "@/home"}},
         true},
        {"the user's settings under XDG_CONFIG_HOME",
         {"cfg/pulse/client.conf=default-server = unix:/s\n"},
         {{"XDG_CONFIG_HOME", "@/cfg"}, {"HOME", "@/home"}},
         true},
    };
    for (const Case& c : cases) {
        // The process number keeps test programs running at the same time out of each other's
        // folders.
        const fs::path root = fs::temp_directory_path() / ("blx-sound-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& file : c.files) {
            // Only the first equals sign divides path from contents, so the contents may hold
            // more: "etc/pulse/client.conf=  default-server = tcp:x" keeps its second one and its
            // leading spaces.
            const size_t eq = file.find('=');
            const fs::path path = root / file.substr(0, eq);
            fs::create_directories(path.parent_path());
            // An entry without contents becomes an empty regular file, which stands in for a
            // device or socket, so the answer may depend on the name being there but not on its
            // type.
            std::ofstream(path) << (eq == std::string::npos ? "" : file.substr(eq + 1));
        }
        std::map<std::string, std::string> env;
        // Taken by copy, since the table is const and the @ is replaced in place.
        for (auto [name, value] : c.environment) {
            if (const size_t at = value.find('@'); at != std::string::npos)
                value.replace(at, 1, root.string());
            env[name] = value;
        }
        // Gives null for a missing name but an empty string for an empty one, so the two can be
        // told apart as with getenv. The pointers stay good because env does not change during the
        // call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SoundMayPlay(lookup, root.string()), c.mayPlay) << c.what;
        fs::remove_all(root);
    }
}

} // namespace
} // namespace blx
