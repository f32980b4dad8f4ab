#include "host/HostMain.h"

#include "pc/Fatal.h"

#include <iostream>

namespace blx {

int RunHosted(int argc, char** argv, const ProgramSpec& spec)
{
    MachineConfig config;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc)
            config.dataDir = argv[++i];
        else if (a == "--headless")
            ;
        else
            args.push_back(a);
    }
    try {
        Pc pc(config);
        ProgramRun run{pc, args, {}};
        spec.run(run);
        if (pc.VideoMode() != 0x13)
            std::cout << pc.Text().ToUtf8();
    } catch (const Fatal& f) {
        std::cerr << f.what() << "\n";
        return 1;
    } catch (const PowerOff& off) {
        return off.exitCode;
    }
    return 0;
}

} // namespace blx
