#include "sound/SoundDevice.h"

#include "formats/Files.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

namespace blx {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

// A PulseAudio client settings file with a line that names the server to use.
bool NamesServer(const fs::path& file)
{
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = ReadRegularFile(file, 64 * 1024); // a settings file; a FIFO there is passed over
    } catch (const FileError&) {
        return false;
    }
    if (!bytes)
        return false;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 14, "default-server") == 0)
            return true;
    }
    return false;
}

// The settings file `dir`/client.conf and the ones in `dir`/client.conf.d.
bool SettingsNameServer(const fs::path& dir)
{
    if (NamesServer(dir / "client.conf"))
        return true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir / "client.conf.d", ec))
        if (entry.path().extension() == ".conf" && NamesServer(entry.path()))
            return true;
    return false;
}

} // namespace

bool SoundMayPlay(const EnvironmentLookup& env, const std::string& root)
{
#ifdef __linux__
    const auto given = [&](const char* name) {
        const char* value = env(name);
        return value && *value ? value : nullptr;
    };
    // A driver, a device or a server the player named is always tried.
    for (const char* name : {"SDL_AUDIODRIVER", "AUDIODEV", "PULSE_SERVER", "PIPEWIRE_REMOTE", "AUDIODEVICE"})
        if (given(name))
            return true;
    const fs::path top(root);
    if (Exists(top / "dev/snd") || Exists(top / "dev/dsp"))
        return true;
    const char* runtimeDir = given("XDG_RUNTIME_DIR");
    const fs::path runtime = runtimeDir ? fs::path(runtimeDir) : top / "run/user" / std::to_string(getuid());
    if (Exists(runtime / "pulse/native") || Exists(runtime / "pipewire-0"))
        return true;
    const auto config = UserConfigFolder(env);
    return SettingsNameServer(top / "etc/pulse") || (config && SettingsNameServer(*config / "pulse"));
#else
    (void)env;
    (void)root;
    return true;
#endif
}

} // namespace blx
