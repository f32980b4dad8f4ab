/*
 * Draws finished pictures from the parts in a data folder. RenderLevel checks a level record, then
 * stamps boxes of set1.ark onto the level's background. ContactSheet calls it for each level in
 * the range, adds the other screens when the range is 1 to 100, and shrinks the lot into one RGB
 * image. Names go through FindFile, so a folder holding BG01.ARK serves a request for bg01.ark. A
 * failure is thrown, so one bad level in the range means no sheet.
 */
#include "Sheet.h"

#include "Canvas.h"
#include "formats/Names.h"
#include "formats/SpriteSheetFile.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <filesystem>

namespace blxkit {

namespace {

// Finds `name` in `dir` without regard to case, as the game's file lookup does.
std::string FindFile(const std::string& dir, const std::string& name)
{
    // opendir needs a real folder name, but the result is still built from `dir`, so an empty
    // folder gives a bare file name.
    std::string folder = dir.empty() ? "." : dir;
    DIR* d = opendir(folder.c_str());
    std::string found;
    auto lower = [](std::string s) {
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    if (d) {
        while (dirent* e = readdir(d))
            if (lower(e->d_name) == lower(name)) {
                found = e->d_name;
                break;
            }
        closedir(d);
    }
    // With no match, or a folder that cannot be listed, the name comes back as asked, so the later
    // open fails with a message that names it.
    return dir + (found.empty() ? name : found);
}

// True when something is at `path`. Only looked at, never opened: a FIFO there would hold an open
// until a writer came; the reader then refuses what is not a regular file with one line.
bool Present(const std::string& path)
{
    std::error_code ec;
    // A symbolic link counts as present even when its target is gone, because the link itself is
    // looked at.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// Nothing is clipped: the caller must keep both boxes inside their pictures. Both are taken to be
// ScreenWidth pixels a row.
void Copy(Picture& to, const Picture& from, int sx, int sy, int w, int h, int dx, int dy)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            to.pixels[size_t(dy + y) * ScreenWidth + size_t(dx + x)] =
                from.pixels[size_t(sy + y) * ScreenWidth + size_t(sx + x)];
}

// Columns are 8 pixels wide and count from 1, so column 8 starts at x = 8 * 7 + 1 = 57.
void DrawDigits(Picture& p, int column, const std::string& digits, int colour)
{
    Canvas c;
    c.picture() = p;
    c.Text(8 * (column - 1) + 1, 0, digits, colour);
    p = c.picture();
}

} // namespace

int LevelNumberFromName(const std::string& name)
{
    // Only the length, the first letter and the first digit are checked; atoi then reads up to
    // three characters, so "L012.LEV" gives 12.
    if (name.size() == 8 && (name[0] == 'L' || name[0] == 'l') &&
        std::isdigit(static_cast<unsigned char>(name[1])))
        return std::atoi(name.substr(1, 3).c_str());
    return 0;
}

Picture RenderLevel(const LevelRecord& level, const std::string& dir, int levelNumber)
{
    Picture sheet = ReadArk(FindFile(dir, "set1.ark"));
    std::string bgName = level.BackgroundName();
    // The name comes out of the level record and is about to be joined to a path, so it is checked
    // before anything is opened.
    if (!blx::IsPlainName(bgName))
        throw ToolError("background name '" + bgName + "' is not a plain file name");
    Picture screen = ReadArk(FindFile(dir, bgName));
    // Copy does not clip, so the heights are settled before any box is copied.
    if (sheet.rows < 135 || screen.rows != ScreenHeight)
        throw ToolError("set1.ark or " + bgName + " is not a full screen");
    // A set without a cell of its own is drawn with the cell at 0,0 instead of being refused.
    Place cell = blx::SetCell(level.Set()).value_or(Place{0, 0});
    for (int i = 1; i <= LevelBricks; ++i) {
        int x = level.BrickX(i), y = level.BrickY(i), t = level.BrickType(i);
        if (t < 1 || t > blx::BrickTypes)
            throw ToolError("brick " + std::to_string(i) + ": type " + std::to_string(t) + " is not 1..6");
        // The limits are inclusive: a brick may touch the right or bottom edge. This check keeps
        // Copy inside the pixel array.
        if (x < 0 || x > ScreenWidth - blx::BrickWidth || y < 0 || y > ScreenHeight - blx::BrickHeight)
            throw ToolError("brick " + std::to_string(i) + ": " + std::to_string(x) + "," +
                            std::to_string(y) + " is not wholly on the screen");
        Place in = blx::BrickInCell(t);
        Copy(screen, sheet, cell.x + in.x, cell.y + in.y, blx::BrickWidth, blx::BrickHeight, x, y);
    }
    // Three lives, and the paddle in the middle of its way with the ball resting on it.
    const Place ball{cell.x + blx::BallInCell.x, cell.y + blx::BallInCell.y};
    for (int k = 1; k <= 3; ++k)
        Copy(screen, sheet, ball.x, ball.y, blx::BallSize, blx::BallSize, blx::LifeSlotX(k), blx::LifeSlotY);
    const int paddleX = (blx::PaddleLeftmost + blx::PaddleRightmost) / 2;
    Copy(screen, sheet, cell.x + blx::PaddleInCell.x, cell.y + blx::PaddleInCell.y, blx::PaddleWidth,
         blx::PaddleHeight, paddleX, blx::PaddleRow);
    Copy(screen, sheet, ball.x, ball.y, blx::BallSize, blx::BallSize, paddleX + 19, blx::BallRestRow);
    DrawDigits(screen, 8, "0", 17);
    // 0 is what LevelNumberFromName gives for a name without a number; the place is then left as
    // the background has it.
    if (levelNumber > 0)
        DrawDigits(screen, 21, std::to_string(levelNumber), 17);
    return screen;
}

RgbImage ContactSheet(const std::string& dir, int first, int last)
{
    struct Entry
    {
        std::string label;
        Picture picture;
        Palette palette;
    };
    std::vector<Entry> entries;
    Palette play = ReadPalette(FindFile(dir, "pal.hok"));
    for (int n = first; n <= last; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "L%03d.LEV", n);
        LevelRecord l = ReadLevel(FindFile(dir, name));
        entries.push_back(
            {std::string(name).substr(0, 4) + " SET " + std::to_string(l.Set()) + " " + l.BackgroundName(),
             RenderLevel(l, dir, n), play});
    }
    auto screen = [&](const std::string& ark, const std::string& hok) {
        entries.push_back({ark, ReadArk(FindFile(dir, ark)), ReadPalette(FindFile(dir, hok))});
    };
    // Asking for 1 to 100 outright is the same as asking for the whole set; a narrower range gets
    // levels only.
    const bool whole = first == 1 && last == 100;
    if (whole) {
        screen("title.ark", "title.hok");
        screen("lemfont.fnt", "title.hok");
        screen("options.ark", "pal.hok");
        screen("hiscrs.ark", "pal.hok");
        screen("over.ark", "over.hok");
        screen("end.ark", "end.hok");
        screen("set1.ark", "pal.hok");
        for (int k = 1; k <= 99; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "bg%02d.ark", k);
            // The first gap ends the run: with bg01 and bg02 there but no bg03, a bg04 is not
            // shown. The intro pictures below are tested one by one instead.
            if (!Present(FindFile(dir, name)))
                break;
            screen(name, "pal.hok");
        }
        for (const char* intro : {"intro1", "intro2"}) {
            if (!Present(FindFile(dir, std::string(intro) + ".ark")))
                continue;
            screen(std::string(intro) + ".ark", std::string(intro) + ".hok");
        }
    }

    // A cell is 10 rows of label, 100 rows of thumbnail and 4 of gap; across, it is 160 pixels and
    // a gap of 8.
    constexpr int Columns = 10, CellW = 168, CellH = 114, ThumbW = 160, ThumbH = 100;
    RgbImage out;
    // Rounds up, so a part-filled last row gets its space: 107 entries make (107 + 9) / 10 = 11
    // rows.
    int rows = int((entries.size() + Columns - 1) / Columns);
    out.width = Columns * CellW + 8;
    out.height = rows * CellH + 8;
    out.rgb.assign(size_t(out.width) * size_t(out.height) * 3, 24);
    // Drops pixels outside the image, so a long label in the last column cannot write past the
    // array.
    auto put = [&](int x, int y, int r, int g, int b) {
        if (x < 0 || y < 0 || x >= out.width || y >= out.height)
            return;
        size_t at = (size_t(y) * size_t(out.width) + size_t(x)) * 3;
        out.rgb[at] = uint8_t(r);
        out.rgb[at + 1] = uint8_t(g);
        out.rgb[at + 2] = uint8_t(b);
    };
    for (size_t e = 0; e < entries.size(); ++e) {
        // Entry 13 lands in column 3 of row 1: ox = 8 + 3 * 168 = 512, oy = 8 + 114 = 122.
        int ox = 8 + int(e % Columns) * CellW, oy = 8 + int(e / Columns) * CellH;
        const Entry& en = entries[e];
        for (size_t ch = 0; ch < en.label.size(); ++ch)
            for (int gy = 0; gy < 7; ++gy)
                for (int gx = 0; gx < 5; ++gx)
                    if (Canvas::GlyphPixel(Font5x7, en.label[ch], gx, gy))
                        put(ox + int(ch) * 6 + gx, oy + gy, 230, 230, 200);
        for (int y = 0; y < ThumbH; ++y)
            for (int x = 0; x < ThumbW; ++x) {
                // Each thumbnail pixel is the mean colour of a 2 x 2 block. Colours are averaged,
                // not palette indices, since neighbouring indices need not be similar colours.
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        int py = 2 * y + dy, px = 2 * x + dx;
                        if (py >= en.picture.rows)
                            continue;
                        const auto& c = en.palette.rgb[en.picture.At(px, py)];
                        for (int k = 0; k < 3; ++k)
                            sum[k] += WidenLevel(c[size_t(k)]);
                        ++n;
                    }
                // A picture may have fewer than 200 rows. With 135, y = 67 averages only the two
                // pixels of row 134, and from y = 68 on the grey fill stays.
                if (n == 0)
                    continue;
                put(ox + x, oy + 10 + y, sum[0] / n, sum[1] / n, sum[2] / n);
            }
    }
    return out;
}

} // namespace blxkit
