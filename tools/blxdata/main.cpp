// blxdata: makes the game's data set. Usage: blxdata OUTPUT-FOLDER
#include "DataSet.h"
#include "Icon.h"
#include "formats/Message.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--icons") // blxdata --icons OUTPUT-FOLDER NAME
        return blxdata::WriteIconsCommand(BLX_ASSETS_DIR, argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: blxdata OUTPUT-FOLDER\n");
        return 2;
    }
    try {
        blxdata::WriteDataSet(BLX_ASSETS_DIR, argv[1]);
    } catch (const std::exception& e) {
        blx::Tell(std::cerr, "blxdata", e.what());
        return 1;
    }
    return 0;
}
