// The state dump. Arrays run from their lower bound; a sprite sheet is the list of its slots from slot
// 1, each the hex text of its bytes; a string's bytes above 126 and below 32 are written as \u00XX
// escapes; the generator's 64-bit state as the text of its number.
#include "state/StateDump.h"

#include <cstdio>
#include <type_traits>

namespace blx {
namespace {

// The JSON text of one variable's value.
class JsonValue
{
public:
    explicit JsonValue(std::string& out) : out_(out) {}

    template <typename T> void Write(const T& v)
    {
        if constexpr (std::is_same_v<T, uint64_t>)
            Quote(std::to_string(v)); // beyond the numbers a JSON reader keeps exactly
        else if constexpr (std::is_floating_point_v<T>)
            out_ += SingleText(v);
        else if constexpr (std::is_integral_v<T>)
            out_ += std::to_string(v);
        else if constexpr (std::is_same_v<T, std::string>)
            Quote(v);
        else if constexpr (std::is_same_v<T, SpriteSheet>)
            Sheet(v);
        else if constexpr (std::is_same_v<T, RegisterBlock>)
            Registers(v);
        else
            Array(v, 0);
    }
    template <typename Array> void Write(const ArrayFrom<Array>& a) { this->Array(a.array, a.from); }

private:
    template <typename A> void Array(const A& a, size_t from)
    {
        out_ += '[';
        for (size_t k = from; k < a.size(); ++k) {
            if (k > from)
                out_ += ", ";
            Write(a[k]);
        }
        out_ += ']';
    }

    // A sprite sheet: the list of its slots from slot 1, each the hex text of its bytes.
    void Sheet(const SpriteSheet& sheet)
    {
        static constexpr char Hex[] = "0123456789abcdef";
        out_ += '[';
        for (int slot = 1; slot <= sheet.Slots(); ++slot) {
            out_ += slot > 1 ? ", \"" : "\"";
            const uint8_t* bytes = sheet.Slot(slot);
            for (size_t k = 0; k < sheet.SlotBytes(); ++k) {
                out_ += Hex[bytes[k] >> 4];
                out_ += Hex[bytes[k] & 15];
            }
            out_ += '"';
        }
        out_ += ']';
    }

    void Registers(const RegisterBlock& r)
    {
        out_ += '{';
        bool first = true;
        VisitVariables(r, [&](const char* name, uint16_t v) {
            out_ += first ? "\"" : ", \"";
            out_ += name;
            out_ += "\": " + std::to_string(v);
            first = false;
        });
        out_ += '}';
    }

    static std::string SingleText(float v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", double(v));
        return buffer;
    }

    void Quote(const std::string& v)
    {
        out_ += '"';
        for (const char c : v) {
            const auto b = uint8_t(c);
            if (b == '"' || b == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (b < 32 || b > 126) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", b);
                out_ += buffer;
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }

    std::string& out_;
};

// Writes each variable as a member of one object; a group's variables as members of their own.
class JsonObject
{
public:
    template <typename T> void operator()(const char* name, const T& v)
    {
        if constexpr (std::is_same_v<T, ProbeState> || std::is_same_v<T, MouseLayerState>) {
            VisitVariables(v, *this);
        } else {
            text_ += text_.empty() ? "{\n  \"" : ",\n  \"";
            text_ += name;
            text_ += "\": ";
            JsonValue(text_).Write(v);
        }
    }

    std::string Done() { return text_ + "\n}\n"; }

private:
    std::string text_;
};

} // namespace

std::string DumpState(const Game& g)
{
    JsonObject j;
    VisitVariables(static_cast<const GameState&>(g), j);
    return j.Done();
}

} // namespace blx
