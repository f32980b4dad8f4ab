// Whether this machine has any way to play sound, looked for before the audio library is started:
// on a machine with neither a sound card nor a sound server, starting it loads half a dozen libraries
// that stay resident for the whole run (about 1.4 MB) only to find nothing.
#pragma once
#include "session/Settings.h" // EnvironmentLookup

#include <string>

namespace blx {

// False only where nothing could play: no sound card (ALSA's or OSS's device files), no sound
// server's socket (PulseAudio's or PipeWire's) in the user's runtime folder, no server named in the
// environment or in PulseAudio's client settings, and no audio driver chosen in the environment.
// Always true off Linux. `root` stands for the file system's root (for the tests).
bool SoundMayPlay(const EnvironmentLookup& env = ProcessEnvironment, const std::string& root = "/");

} // namespace blx
