// Fixtures for the screens, built in code: the title's font, scroll text and picture, the options
// picture, the high-score table and the picture screens; a machine past start-up and a new game; and
// input that arrives at the start of retraces, step after step.
#pragma once
#include "play/PlayKit.h"
#include "screens/Screens.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace blx::test {

// Colours of the fixture pictures.
constexpr int TitleColour = 90, TitleEdgeColour = 91; // the title picture; its column 319
constexpr int OptionsPictureColour = 77;              // the options screen's bouncing picture
constexpr int OptionsMarkColour = 5;                  // a block of the options picture that is not background
constexpr int HighScorePictureColour = 3, OverColour = 4, EndColour = 8;

// A screen image file loading `pixels` at the top-left corner of the screen.
inline std::vector<uint8_t> ImageFile(const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> file(7 + pixels.size());
    const uint8_t header[7] = {
        0xFD, 0x00, 0xA0, 0x00, 0x00, uint8_t(pixels.size()), uint8_t(pixels.size() >> 8)};
    std::copy(header, header + 7, file.begin());
    std::copy(pixels.begin(), pixels.end(), file.begin() + 7);
    return file;
}

// A picture of one colour.
inline std::vector<uint8_t> Plain(int colour)
{
    return std::vector<uint8_t>(64000, uint8_t(colour));
}

inline void Fill(std::vector<uint8_t>& p, int x1, int y1, int x2, int y2, int colour)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            p[size_t(y * 320 + x)] = uint8_t(colour);
}

// The font picture: the cell of glyph k is all colour k.
inline std::vector<uint8_t> FontPixels()
{
    std::vector<uint8_t> p(16 * 320, 0);
    for (int k = 1; k <= 66; ++k) {
        const int x = 6 * ((k - 1) % 53), y = 8 * ((k - 1) / 53);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 6; ++c)
                p[size_t((y + r) * 320 + x + c)] = uint8_t(k);
    }
    return p;
}

// The pointer image of the title picture: a pattern with holes of colour 0.
inline int PointerPixel(int x, int y)
{
    return (x + y) % 4 == 0 ? 0 : 40 + x + 9 * y;
}

inline std::vector<uint8_t> TitlePixels()
{
    std::vector<uint8_t> p = Plain(TitleColour);
    Fill(p, 319, 0, 319, 199, TitleEdgeColour);
    for (int y = 0; y <= 11; ++y)
        for (int x = 0; x <= 8; ++x)
            p[size_t(y * 320 + x)] = uint8_t(PointerPixel(x, y));
    return p;
}

inline std::vector<uint8_t> OptionsPixels()
{
    std::vector<uint8_t> p = Plain(6);
    Fill(p, 143, 30, 177, 60, OptionsPictureColour);
    Fill(p, 40, 40, 60, 60, OptionsMarkColour);
    return p;
}

inline std::string TableText(const std::vector<std::pair<std::string, int>>& rows)
{
    std::string t;
    for (size_t i = 0; i < rows.size(); ++i)
        t += NumberText(int(i) + 1) + "\r\n" + rows[i].first + "\r\n" + NumberText(rows[i].second) + "\r\n";
    return t;
}

// The table 10000, 9000, ..., 1000 of players A1..A10.
inline std::vector<std::pair<std::string, int>> StandardRows()
{
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back({"A" + std::to_string(i), 1000 * (11 - i)});
    return rows;
}

// A machine with every data file of the screens, past start-up and a new game.
struct ScreenMachine : PlayMachine
{
    explicit ScreenMachine(MachineConfig config = {}) : PlayMachine({{100, 50}}, -1, std::move(config))
    {
        WriteFile("title.spc", std::string("2\r\n\"AB\"\r\nc\r\n"));
        WriteFile("lemfont.fnt", ImageFile(FontPixels()));
        WriteFile("title.ark", ImageFile(TitlePixels()));
        WriteFile("options.ark", ImageFile(OptionsPixels()));
        WriteFile("hiscrs.ark", ImageFile(Plain(HighScorePictureColour)));
        WriteFile("over.ark", ImageFile(Plain(OverColour)));
        WriteFile("end.ark", ImageFile(Plain(EndColour)));
        WriteFile("hiscrs.pnt", TableText(StandardRows()));
        host.onRetrace = [this](Pc&, uint64_t frame) { OnRetrace(frame); };
        // Character shapes that tell every character apart: the blank is empty, any other character c
        // has c in its top row and the complement below it.
        uint8_t* shapes = &pc.Memory()[Pc::RomFontAddress];
        for (int c = 0; c < 256; ++c) {
            std::fill(shapes + 8 * c, shapes + 8 * c + 8, uint8_t(0));
            if (c != ' ')
                shapes[8 * c] = uint8_t(c), shapes[8 * c + 1] = uint8_t(~c);
        }
        pc.Keys().Push(' ', scan::Space); // ends the probe screen's wait
        if (StartUp(g()) != Screen::NewGame || NewGame(g()) != Screen::Title)
            throw std::runtime_error("the machine did not start");
    }

    // The way from the title into play, on level 1.
    void EnterPlay()
    {
        if (EnterLevel(g()) != Screen::StartLevel || StartLevel(g()) != Screen::Play)
            throw std::runtime_error("play did not start");
    }

    // The next input step: `frames` retraces after the step before it (and once `when` holds), `act`.
    void Then(uint64_t frames, std::function<void()> act, std::function<bool()> when = {})
    {
        if (steps.empty())
            lastStep = pc.FrameCount();
        steps.push_back({frames, std::move(when), std::move(act)});
    }
    void ThenWhen(std::function<bool()> when, std::function<void()> act)
    {
        Then(0, std::move(act), std::move(when));
    }
    // Stops a run that goes on for more than `frames` retraces from now.
    void Limit(uint64_t frames) { host.frameLimit = pc.FrameCount() + frames; }

    // Types keys: as many as the keyboard buffer takes now, the rest as it empties, retrace by retrace.
    void Type(const std::string& text)
    {
        typing += text;
        FeedKeys();
    }
    // The characters printed in the graphics mode from text row, column on: each cell is matched
    // against the character shapes of the video BIOS; '?' for a cell that shows none of them.
    std::string TextAt(int row, int column, int length) const
    {
        std::string text;
        for (int col = column; col < column + length; ++col) {
            char found = '?';
            for (int ch = 32; ch < 127 && found == '?'; ++ch) {
                bool same = true;
                for (int r = 0; r < 8 && same; ++r)
                    for (int c = 0; c < 8 && same; ++c)
                        same = ((pc.RomFont()[ch * 8 + r] & (0x80 >> c)) != 0) ==
                               (CellColour(row, col, r, c) != 0);
                if (same)
                    found = char(ch);
            }
            text += found;
        }
        return text;
    }
    // The colour of the written pixels of a text cell (0 when it holds none).
    int TextColourAt(int row, int column) const
    {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (const int colour = CellColour(row, column, r, c))
                    return colour;
        return 0;
    }
    int CellColour(int row, int column, int r, int c) const
    {
        return Pixel(8 * (column - 1) + c, 8 * (row - 1) + r);
    }
    // The 80 x 25 text screen's row (1-based), trailing blanks dropped.
    std::string TextRow(int row) const
    {
        std::string line;
        for (int c = 0; c < 80; ++c)
            line += char(const_cast<Pc&>(pc).Text().CharAt(row - 1, c));
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
    // The file as the game sees it now: what it wrote this run (kept in memory without a save folder),
    // else the data folder's.
    std::string File(const std::string& name) const
    {
        const auto bytes = const_cast<Pc&>(pc).Files().Read(name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    // The data folder's own file, which the game never writes.
    std::string DataFile(const std::string& name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::function<void()> watch; // runs at every retrace

private:
    struct Step
    {
        uint64_t frames;
        std::function<bool()> when;
        std::function<void()> act;
    };
    void FeedKeys()
    {
        size_t n = 0;
        for (; n < typing.size() && pc.Keys().Count() < Keyboard::Capacity; ++n) {
            const char c = typing[n];
            pc.Keys().Push(uint8_t(c), c == '\r' ? scan::Enter : c == '\b' ? scan::Backspace : 0);
        }
        typing.erase(0, n);
    }
    void OnRetrace(uint64_t frame)
    {
        FeedKeys();
        if (watch)
            watch();
        while (!steps.empty()) {
            Step& s = steps.front();
            if (frame < lastStep + s.frames || (s.when && !s.when()))
                return;
            auto act = std::move(s.act);
            steps.pop_front();
            lastStep = frame;
            act();
        }
    }
    std::deque<Step> steps;
    uint64_t lastStep = 0;
    std::string typing;
};

} // namespace blx::test
