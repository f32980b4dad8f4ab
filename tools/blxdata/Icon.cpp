#include "Icon.h"

#include "DataSet.h"
#include "Formats.h"
#include "formats/Message.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <sys/stat.h>

namespace blxdata {

using blxkit::Bytes;
using blxkit::ToolError;

namespace {

struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

using Grid = std::vector<Rgba>; // IconGrid x IconGrid

// The reference points into the map and is good only as long as the caller's map lives.
const Bytes& FileOf(const std::map<std::string, Bytes>& dataSet, const std::string& name)
{
    const auto it = dataSet.find(name);
    if (it == dataSet.end())
        throw ToolError("icon: the data set has no " + name);
    return it->second;
}

// The first level background of the set: a picture that is none of the fixed screens.
std::string BackgroundOf(const std::map<std::string, Bytes>& dataSet)
{
    // A new full-screen .ark in the data set must be added here, or it may be taken for a level
    // background. The map is walked in name order, so the choice is the same on each run.
    static const char* fixed[] = {"set1.ark",   "title.ark", "options.ark",
                                  "hiscrs.ark", "over.ark",  "end.ark"};
    for (const auto& file : dataSet) {
        const std::string& name = file.first;
        if (name.ends_with(".ark") && !name.starts_with("intro") &&
            std::none_of(std::begin(fixed), std::end(fixed), [&](const char* f) { return name == f; }))
            return name;
    }
    throw ToolError("icon: the data set has no level background");
}

// Whether pixel (x, y) of a size x size square lies inside it once its corners are rounded by `radius`.
bool InsideTile(int x, int y, int size = IconGrid, double radius = 10)
{
    const double low = radius, high = size - radius;
    const double cx = std::clamp(x + 0.5, low, high), cy = std::clamp(y + 0.5, low, high);
    return std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius;
}

// The grid's places of the bricks (two rows of three, brick k at column k % 3 and row k / 3), the
// ball and the paddle.
constexpr int BrickX = 2, BrickY = 9, BrickWidth = 20, BrickHeight = 10;
constexpr int BallX = 38, BallY = 37, BallSize = 5;
constexpr int PaddleX = 12, PaddleY = 50, PaddleWidth = 40, PaddleHeight = 5;

// The grid: the tile, and unless `tileOnly` the bricks, the ball and the paddle on it.
Grid DrawGrid(const std::map<std::string, Bytes>& dataSet, bool tileOnly = false)
{
    const blxkit::Picture sheet = blxkit::DecodeArk(FileOf(dataSet, "set1.ark"), "set1.ark");
    const std::string backgroundName = BackgroundOf(dataSet);
    const blxkit::Picture background = blxkit::DecodeArk(FileOf(dataSet, backgroundName), backgroundName);
    const blxkit::Palette palette = blxkit::DecodePalette(FileOf(dataSet, "pal.hok"), "pal.hok");
    const auto colour = [&](uint8_t index) {
        const auto& c = palette.rgb[index];
        return Rgba{blxkit::WidenLevel(c[0]), blxkit::WidenLevel(c[1]), blxkit::WidenLevel(c[2]), 255};
    };
    Grid grid(IconGrid * IconGrid);
    // A piece of the play field (right of the left wall, under the score bar) as the tile.
    for (int y = 0; y < IconGrid; ++y)
        for (int x = 0; x < IconGrid; ++x)
            if (InsideTile(x, y))
                grid[size_t(y * IconGrid + x)] = colour(background.At(40 + x, 60 + y));
    if (tileOnly)
        return grid;
    // Copies the sheet's rectangle of brick set 1 (cell origin 0, 0) to (toX, toY).
    const auto put = [&](int x1, int y1, int x2, int y2, int toX, int toY) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                grid[size_t((toY + y - y1) * IconGrid + toX + x - x1)] = colour(sheet.At(x, y));
    };
    for (int k = 0; k < 6; ++k) // bricks 1..6
        put(20 * (k % 2), 10 * (k / 2), 20 * (k % 2) + 19, 10 * (k / 2) + 9, BrickX + BrickWidth * (k % 3),
            BrickY + BrickHeight * (k / 3));
    put(0, 40, 4, 44, BallX, BallY);      // the ball
    put(6, 40, 45, 44, PaddleX, PaddleY); // the paddle
    return grid;
}

// The sizes below the grid's are drawn for their size, pixel by pixel in the grid's own colours, so
// they stay sharp: the tile, the six bricks with a light top and left edge and a dark bottom and right
// one, the ball with its light side, the paddle with its caps and its middle mark.
struct SmallLayout
{
    int size;
    double radius;      // of the tile's corners
    int brickX, brickY; // the first brick's top left
    int brickWidth, brickHeight;
    int ballX, ballY, ballSize;
    int paddleX, paddleY, paddleWidth, paddleHeight, capWidth, markWidth;
    bool lines; // the play field's grid lines
};
constexpr SmallLayout SmallLayouts[] = {
    {16, 3, 2, 2, 4, 2, 9, 8, 2, 4, 12, 8, 2, 1, 0, false},
    {22, 3.5, 2, 3, 6, 3, 13, 12, 2, 5, 16, 12, 2, 2, 2, false},
    {24, 4, 3, 3, 6, 3, 14, 13, 2, 6, 18, 12, 2, 2, 2, false},
    {32, 5, 1, 4, 10, 5, 19, 18, 3, 6, 25, 20, 3, 3, 2, true},
    {48, 7.5, 3, 7, 14, 7, 28, 27, 4, 9, 37, 30, 4, 5, 4, true},
};

uint32_t Luma(const Rgba& c)
{
    return 299u * c.r + 587u * c.g + 114u * c.b;
}

// A part's three tones: its most common colour, its lightest and its darkest.
struct Shades
{
    Rgba light, main, dark;
};

Shades ShadesOf(const Grid& grid, int x0, int y0, int width, int height)
{
    std::vector<std::pair<Rgba, int>> counts;
    Shades s;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            const Rgba& p = grid[size_t(y * IconGrid + x)];
            auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == p; });
            if (it == counts.end())
                counts.emplace_back(p, 1);
            else
                ++it->second;
            if (x == x0 && y == y0) {
                s.light = s.dark = p;
            } else {
                s.light = Luma(p) > Luma(s.light) ? p : s.light;
                s.dark = Luma(p) < Luma(s.dark) ? p : s.dark;
            }
        }
    s.main = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                 return a.second < b.second;
             })->first;
    return s;
}

// The field's grid lines in the tile: the columns (or rows) where most of the tile's middle shows
// one colour lighter than the field's; `line` becomes that colour.
std::vector<int> FieldLines(const Grid& tile, const Rgba& field, bool rows, Rgba& line)
{
    std::vector<int> lines;
    for (int i = 0; i < IconGrid; ++i) {
        const Shades along = ShadesOf(tile, rows ? 12 : i, rows ? i : 12, rows ? 40 : 1, rows ? 1 : 40);
        int count = 0;
        for (int j = 12; j < 52; ++j)
            count += tile[size_t(rows ? i * IconGrid + j : j * IconGrid + i)] == along.main;
        if (count >= 30 && Luma(along.main) > Luma(field)) {
            lines.push_back(i);
            line = along.main;
        }
    }
    return lines;
}

IconImage DrawSmall(const std::map<std::string, Bytes>& dataSet, const SmallLayout& l)
{
    const Grid tile = DrawGrid(dataSet, true), grid = DrawGrid(dataSet);
    const Rgba field = ShadesOf(tile, 12, 12, 40, 40).main;
    Rgba line = field;
    const std::vector<int> columns = FieldLines(tile, field, false, line),
                           rows = FieldLines(tile, field, true, line);
    const auto onLine = [&](const std::vector<int>& lines, int at) {
        return l.lines &&
               std::any_of(lines.begin(), lines.end(), [&](int i) { return i * l.size / IconGrid == at; });
    };

    Grid out(size_t(l.size) * size_t(l.size));
    const auto set = [&](int x, int y, const Rgba& c) { out[size_t(y * l.size + x)] = c; };
    for (int y = 0; y < l.size; ++y)
        for (int x = 0; x < l.size; ++x)
            if (InsideTile(x, y, l.size, l.radius))
                set(x, y, onLine(columns, x) || onLine(rows, y) ? line : field);
    for (int k = 0; k < 6; ++k) {
        // The brick's own bevel: its top row's colour, its face's and its bottom row's.
        const int gx = BrickX + BrickWidth * (k % 3), gy = BrickY + BrickHeight * (k / 3);
        const Shades s{ShadesOf(grid, gx, gy, BrickWidth, 1).main,
                       ShadesOf(grid, gx, gy, BrickWidth, BrickHeight).main,
                       ShadesOf(grid, gx, gy + BrickHeight - 1, BrickWidth, 1).main};
        const int x0 = l.brickX + l.brickWidth * (k % 3), y0 = l.brickY + l.brickHeight * (k / 3);
        for (int y = 0; y < l.brickHeight; ++y)
            for (int x = 0; x < l.brickWidth; ++x) {
                const bool top = y == 0 && x < l.brickWidth - 1, left = x == 0 && y < l.brickHeight - 1;
                const bool bottom = y == l.brickHeight - 1, right = x == l.brickWidth - 1;
                if (l.brickHeight > 2)
                    set(x0 + x, y0 + y, top || left ? s.light : bottom || right ? s.dark : s.main);
                else // no room for the edges: a light first pixel and a dark last one mark the brick
                    set(x0 + x, y0 + y, left && y == 0 ? s.light : right && bottom ? s.dark : s.main);
            }
    }
    const Shades ball = ShadesOf(grid, BallX, BallY, BallSize, BallSize);
    for (int y = 0; y < l.ballSize; ++y)
        for (int x = 0; x < l.ballSize; ++x) {
            const int last = l.ballSize - 1, side = x + y;
            const bool corner = l.ballSize > 3 && (x == 0 || x == last) && (y == 0 || y == last);
            if (!corner)
                set(l.ballX + x, l.ballY + y,
                    side < last    ? ball.light
                    : side == last ? ball.main
                                   : ball.dark);
        }
    // The paddle's rows from the sprite's, its caps, body and middle mark each from a column of it.
    for (int y = 0; y < l.paddleHeight; ++y) {
        const int row = PaddleY + (2 * y + 1) * PaddleHeight / (2 * l.paddleHeight);
        const auto at = [&](int column) { return grid[size_t(row * IconGrid + PaddleX + column)]; };
        for (int x = 0; x < l.paddleWidth; ++x) {
            const bool cap = x < l.capWidth || x >= l.paddleWidth - l.capWidth;
            const bool mark = std::abs(2 * x + 1 - l.paddleWidth) < l.markWidth;
            set(l.paddleX + x, l.paddleY + y, cap ? at(2) : mark ? at(PaddleWidth / 2) : at(PaddleWidth / 4));
        }
    }

    IconImage image{l.size, std::vector<uint8_t>(out.size() * 4)};
    for (size_t i = 0; i < out.size(); ++i) {
        const Rgba& p = out[i];
        image.rgba[4 * i] = p.r;
        image.rgba[4 * i + 1] = p.g;
        image.rgba[4 * i + 2] = p.b;
        image.rgba[4 * i + 3] = p.a;
    }
    return image;
}

// Writes the file only when its bytes change, so what is built from it is not built again.
void WriteIfChanged(const std::string& path, const Bytes& bytes)
{
    try {
        if (blxkit::ReadFile(path) == bytes)
            return;
    } catch (const ToolError&) {
    }
    blxkit::WriteFileAtomic(path, bytes);
}

} // namespace

IconImage DrawIcon(const std::map<std::string, Bytes>& dataSet, int size)
{
    for (const SmallLayout& layout : SmallLayouts)
        if (layout.size == size)
            return DrawSmall(dataSet, layout);
    const Grid grid = DrawGrid(dataSet);
    IconImage image{size, std::vector<uint8_t>(size_t(size) * size_t(size) * 4)};
    // Each icon pixel is the area-weighted mean of the grid pixels it covers (colours weighted by
    // their alpha), so small sizes blend and large ones keep the pixels sharp.
    const double step = double(IconGrid) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            const double x0 = x * step, x1 = x0 + step, y0 = y * step, y1 = y0 + step;
            for (int gy = int(y0); gy < int(std::ceil(y1)) && gy < IconGrid; ++gy)
                for (int gx = int(x0); gx < int(std::ceil(x1)) && gx < IconGrid; ++gx) {
                    const double w = (std::min(x1, gx + 1.0) - std::max(x0, double(gx))) *
                                     (std::min(y1, gy + 1.0) - std::max(y0, double(gy)));
                    const Rgba& p = grid[size_t(gy * IconGrid + gx)];
                    const double wa = w * p.a;
                    r += wa * p.r;
                    g += wa * p.g;
                    b += wa * p.b;
                    a += wa;
                }
            uint8_t* out = &image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            const double area = step * step;
            if (a > 0) {
                out[0] = uint8_t(std::lround(r / a));
                out[1] = uint8_t(std::lround(g / a));
                out[2] = uint8_t(std::lround(b / a));
            }
            out[3] = uint8_t(std::lround(std::min(255.0, a / area)));
        }
    return image;
}

std::string IconSvg(const std::map<std::string, Bytes>& dataSet)
{
    const Grid grid = DrawGrid(dataSet);
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << IconGrid << "\" height=\"" << IconGrid
        << "\" viewBox=\"0 0 " << IconGrid << " " << IconGrid << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < IconGrid; ++y)
        for (int x = 0; x < IconGrid;) {
            // Runs compare alpha too, so a run is wholly opaque or wholly transparent; transparent
            // ones are passed over without a rectangle. The run is at least 1, so x always moves
            // on.
            const Rgba p = grid[size_t(y * IconGrid + x)];
            int run = 1;
            while (x + run < IconGrid && grid[size_t(y * IconGrid + x + run)] == p)
                ++run;
            if (p.a != 0) {
                // Seven characters and the terminator fill the buffer exactly. Alpha needs no
                // attribute because DrawGrid makes only 0 or 255.
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%02x%02x%02x", p.r, p.g, p.b);
                svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run
                    << "\" height=\"1\" fill=\"" << fill << "\"/>\n";
            }
            x += run;
        }
    svg << "</svg>\n";
    return svg.str();
}

Bytes EncodeRgbaPng(const IconImage& image)
{
    try {
        return blx::EncodePng(blx::RgbaImage{image.size, image.size, image.rgba});
    } catch (const blx::FormatError& e) {
        throw ToolError(std::string("icon: cannot encode a PNG: ") + e.what());
    }
}

void WriteIcons(const std::string& assetsDir, const std::string& outDir, const std::string& name)
{
    const auto dataSet = MakeDataSet(assetsDir);
    const auto makeFolders = [](const std::string& path) {
        for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
            const std::string part = path.substr(0, at);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                throw ToolError(part + ": cannot make the folder: " + std::strerror(errno));
            if (at == std::string::npos)
                return;
        }
    };
    for (int size : IconSizes) {
        const std::string dir =
            outDir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        makeFolders(dir);
        WriteIfChanged(dir + "/" + name + ".png", EncodeRgbaPng(DrawIcon(dataSet, size)));
    }
    makeFolders(outDir + "/hicolor/scalable/apps");
    const std::string svg = IconSvg(dataSet);
    WriteIfChanged(outDir + "/hicolor/scalable/apps/" + name + ".svg", Bytes(svg.begin(), svg.end()));

    const IconImage window = DrawIcon(dataSet, 64);
    std::ostringstream cpp;
    cpp << "// Made by blxdata --icons: the window's icon, " << window.size << " x " << window.size
        << " RGBA.\n#include \"window/WindowIcon.h\"\n\nnamespace blx {\nnamespace {\nconst uint8_t Pixels[] "
           "= "
           "{";
    for (size_t i = 0; i < window.rgba.size(); ++i)
        cpp << (i % 16 == 0 ? "\n    " : " ") << int(window.rgba[i]) << ",";
    cpp << "\n};\n} // namespace\n\nIconPixels WindowIcon()\n{\n    return {" << window.size << ", "
        << window.size << ", Pixels};\n}\n\n} // namespace blx\n";
    const std::string source = cpp.str();
    WriteIfChanged(outDir + "/WindowIcon.cpp", Bytes(source.begin(), source.end()));
}

int WriteIconsCommand(const std::string& assetsDir, const std::string& outDir, const std::string& name)
{
    try {
        WriteIcons(assetsDir, outDir, name);
        return 0;
    } catch (const std::exception& e) {
        blx::Tell(std::cerr, "blxdata", e.what());
        return 1;
    }
}

} // namespace blxdata
