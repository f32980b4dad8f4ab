#include "Icon.h"

#include "DataSet.h"
#include "Formats.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// Whether grid pixel (x, y) lies inside the square with rounded corners.
bool InsideTile(int x, int y)
{
    constexpr double Radius = 10, Low = Radius, High = IconGrid - Radius;
    const double cx = std::clamp(x + 0.5, Low, High), cy = std::clamp(y + 0.5, Low, High);
    return std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= Radius;
}

Grid DrawGrid(const std::map<std::string, Bytes>& dataSet)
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
    // Copies the sheet's rectangle of brick set 1 (cell origin 0, 0) to (toX, toY).
    const auto put = [&](int x1, int y1, int x2, int y2, int toX, int toY) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                grid[size_t((toY + y - y1) * IconGrid + toX + x - x1)] = colour(sheet.At(x, y));
    };
    for (int k = 0; k < 6; ++k) // bricks 1..6: two rows of three
        put(20 * (k % 2), 10 * (k / 2), 20 * (k % 2) + 19, 10 * (k / 2) + 9, 2 + 20 * (k % 3),
            9 + 10 * (k / 3));
    put(0, 40, 4, 44, 38, 37);  // the ball
    put(6, 40, 45, 44, 12, 50); // the paddle
    return grid;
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
            const Rgba p = grid[size_t(y * IconGrid + x)];
            int run = 1;
            while (x + run < IconGrid && grid[size_t(y * IconGrid + x + run)] == p)
                ++run;
            if (p.a != 0) {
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
        std::fprintf(stderr, "blxdata: %s\n", e.what());
        return 1;
    }
}

} // namespace blxdata
