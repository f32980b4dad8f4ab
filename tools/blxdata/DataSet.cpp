/*
 * Builds the game's data set in memory as a map from file name to encoded bytes, then writes that
 * map to a folder. Levels and texts are read from the assets folder and converted, while pictures
 * and palettes come from the drawing functions and go through the encoders. The whole map is
 * finished before the output folder is touched, so an exception while building it leaves that
 * folder as it was.
 */
#include "DataSet.h"

#include "Art.h"
#include "LevelText.h"
#include "PlayPalette.h"
#include "Texts.h"
#include "formats/IntroScript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace blxdata {

using blxkit::Bytes;
using blxkit::ToolError;

namespace {

std::string ReadText(const std::string& path)
{
    Bytes b = blxkit::ReadFile(path);
    return std::string(b.begin(), b.end());
}

Bytes FromText(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

} // namespace

std::map<std::string, Bytes> MakeDataSet(const std::string& assetsDir)
{
    std::map<std::string, Bytes> files;
    std::string a = assetsDir + "/";
    for (int n = 1; n <= 100; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "levels/L%03d.txt", n);
        std::string path = a + name;
        blxkit::LevelRecord l = blxkit::ParseLevelText(ReadText(path), path);
        // Overwrites the buffer, so path must already hold its own copy of the source name: for n
        // = 7, levels/L007.txt is read and L007.LEV is stored.
        std::snprintf(name, sizeof name, "L%03d.LEV", n);
        files[name] = blxkit::EncodeLevel(l);
    }
    blxkit::Palette play = PlayPalette();
    files["pal.hok"] = blxkit::EncodePalette(play);
    files["set1.ark"] = blxkit::EncodeArk(SpriteSheet());
    // Both functions count from 1: k = 1 gives bg01.ark, drawn with theme 0.
    for (int k = 1; k <= BackgroundCount; ++k)
        files[BackgroundName(k)] = blxkit::EncodeArk(Background(k));
    Screen title = TitleScreen();
    files["title.ark"] = blxkit::EncodeArk(title.picture);
    files["title.hok"] = blxkit::EncodePalette(title.palette);
    files["lemfont.fnt"] = blxkit::EncodeArk(TitleFont());
    files["title.spc"] = FromText(ScrollTextFile(ReadText(a + "scrolltext.txt"), a + "scrolltext.txt"));
    files["options.ark"] = blxkit::EncodeArk(OptionsScreen());
    files["hiscrs.ark"] = blxkit::EncodeArk(HighScoreScreen());
    files["hiscrs.pnt"] = FromText(HighScoreFile(ReadText(a + "hiscores.txt"), a + "hiscores.txt"));
    Screen over = GameOverScreen();
    files["over.ark"] = blxkit::EncodeArk(over.picture);
    files["over.hok"] = blxkit::EncodePalette(over.palette);
    Screen end = EndingScreen();
    files["end.ark"] = blxkit::EncodeArk(end.picture);
    files["end.hok"] = blxkit::EncodePalette(end.palette);
    Screen logo = IntroLogo();
    files["intro1.ark"] = blxkit::EncodeArk(logo.picture);
    files["intro1.hok"] = blxkit::EncodePalette(logo.palette);
    Screen scene = IntroScene();
    files["intro2.ark"] = blxkit::EncodeArk(scene.picture);
    files["intro2.hok"] = blxkit::EncodePalette(scene.palette);
    files["intro.scr"] = FromText(blx::IntroScriptFile(ReadText(a + "intro.txt"), a + "intro.txt"));
    return files;
}

void WriteDataSet(const std::string& assetsDir, const std::string& outDir)
{
    std::map<std::string, Bytes> files = MakeDataSet(assetsDir);
    // Only the last folder of the path is made, so its parent must exist; EEXIST is accepted to
    // let a later run reuse the folder.
    if (::mkdir(outDir.c_str(), 0755) != 0 && errno != EEXIST)
        throw ToolError(outDir + ": cannot make the folder: " + std::strerror(errno));
    // Files in the folder that the map doesn't name stay there, and a failed write leaves the
    // earlier ones in place.
    for (const auto& [name, bytes] : files) {
        std::string path = outDir + "/" + name;
        // an unchanged file is left alone, so its time stamp says when it last changed
        bool same = false;
        // A file that can't be read counts as changed: same stays false and it is written.
        try {
            same = blxkit::ReadFile(path) == bytes;
        } catch (const ToolError&) {
        }
        if (!same)
            blxkit::WriteFileAtomic(path, bytes);
    }
}

} // namespace blxdata
