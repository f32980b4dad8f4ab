// The files a folder must hold to be taken as the game's data folder: those the game needs by their
// fixed names before play can start. Levels, their backgrounds and the intro are looked up later.
#pragma once
#include <string>
#include <vector>

namespace blx {

inline const std::vector<std::string> GameDataSet = {
    "title.hok", "pal.hok", "over.hok", "end.hok",     "title.ark", "options.ark", "hiscrs.ark",
    "over.ark",  "end.ark", "set1.ark", "lemfont.fnt", "title.spc", "hiscrs.pnt",
};

// The files the game replaces in its save folder.
inline const std::vector<std::string> GameSavedFiles = {"hiscrs.pnt"};

} // namespace blx
