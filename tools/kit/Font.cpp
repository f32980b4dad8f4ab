/*
 * Holds the glyph shapes of two pixel fonts as constant row tables and offers each font as a
 * FontFace, which joins the cell size to a lookup function. A lookup switches on the character and
 * returns a pointer to one byte per row, top row first, or nullptr when there is no case for it.
 * The arrays carry no length, so a reader must take its row count and its bit positions from the
 * same FontFace that gave it the pointer.
 */
#include "Font.h"

namespace blxkit {

namespace {

// Glyph shapes drawn for this game, row by row.
const uint8_t* BigRows(char c)
{
    // The cases run without a gap from the space to the backquote, so capitals, digits and
    // punctuation have shapes. Lower-case letters have none and end in the default branch; text
    // must be in capitals before it is looked up if its letters are to be found.
    switch (c) {
    case ' ': {
        // A blank shape is not the same as no shape: the space returns seven zero rows, so a
        // reader can walk them like those of any other glyph. The array is static, as in each case
        // below, so the pointer stays valid after the return and nobody has to free it.
        static const uint8_t g[] = {0, 0, 0, 0, 0, 0, 0};
        return g;
    }
    case '!': {
        static const uint8_t g[] = {4, 4, 4, 4, 4, 0, 4};
        return g;
    }
    case '"': {
        static const uint8_t g[] = {10, 10, 0, 0, 0, 0, 0};
        return g;
    }
    case '#': {
        static const uint8_t g[] = {10, 10, 31, 10, 31, 10, 10};
        return g;
    }
    case '$': {
        // With five columns, bit 4 is the left edge and bit 0 the right. Row 1 is 15, binary
        // 01111, which leaves the left column empty; row 2 is 20, binary 10100, which sets columns
        // 0 and 2.
        static const uint8_t g[] = {4, 15, 20, 14, 5, 30, 4};
        return g;
    }
    case '%': {
        static const uint8_t g[] = {24, 25, 2, 4, 8, 19, 3};
        return g;
    }
    case '&': {
        static const uint8_t g[] = {12, 18, 20, 8, 21, 18, 13};
        return g;
    }
    case '\'': {
        static const uint8_t g[] = {4, 4, 8, 0, 0, 0, 0};
        return g;
    }
    case '(': {
        // The closing bracket below is this shape mirrored: 2 (00010) becomes 8 (01000) and 4
        // stays in the middle. A change to one of the pair needs the mirrored change in the other.
        static const uint8_t g[] = {2, 4, 8, 8, 8, 4, 2};
        return g;
    }
    case ')': {
        static const uint8_t g[] = {8, 4, 2, 2, 2, 4, 8};
        return g;
    }
    case '*': {
        static const uint8_t g[] = {0, 4, 21, 14, 21, 4, 0};
        return g;
    }
    case '+': {
        static const uint8_t g[] = {0, 4, 4, 31, 4, 4, 0};
        return g;
    }
    case ',': {
        // The tail has to stay inside the cell, since there is no row under the seventh for a
        // descender. The comma therefore takes rows 4 to 6.
        static const uint8_t g[] = {0, 0, 0, 0, 12, 4, 8};
        return g;
    }
    case '-': {
        static const uint8_t g[] = {0, 0, 0, 31, 0, 0, 0};
        return g;
    }
    case '.': {
        static const uint8_t g[] = {0, 0, 0, 0, 0, 12, 12};
        return g;
    }
    case '/': {
        static const uint8_t g[] = {0, 1, 2, 4, 8, 16, 0};
        return g;
    }
    case '0': {
        // Rows 2 to 4 hold 19, 21 and 25, a slanted stroke through the middle. It is all that
        // tells the zero from the letter O, which has 17 in those rows.
        static const uint8_t g[] = {14, 17, 19, 21, 25, 17, 14};
        return g;
    }
    case '1': {
        static const uint8_t g[] = {4, 12, 4, 4, 4, 4, 14};
        return g;
    }
    case '2': {
        static const uint8_t g[] = {14, 17, 1, 2, 4, 8, 31};
        return g;
    }
    case '3': {
        static const uint8_t g[] = {30, 1, 1, 14, 1, 1, 30};
        return g;
    }
    case '4': {
        static const uint8_t g[] = {2, 6, 10, 18, 31, 2, 2};
        return g;
    }
    case '5': {
        static const uint8_t g[] = {31, 16, 30, 1, 1, 17, 14};
        return g;
    }
    case '6': {
        static const uint8_t g[] = {6, 8, 16, 30, 17, 17, 14};
        return g;
    }
    case '7': {
        static const uint8_t g[] = {31, 1, 2, 4, 8, 8, 8};
        return g;
    }
    case '8': {
        static const uint8_t g[] = {14, 17, 17, 14, 17, 17, 14};
        return g;
    }
    case '9': {
        static const uint8_t g[] = {14, 17, 17, 15, 1, 2, 12};
        return g;
    }
    case ':': {
        static const uint8_t g[] = {0, 12, 12, 0, 12, 12, 0};
        return g;
    }
    case ';': {
        // Same as the colon down to row 4; only the last two rows differ, where 4 and 8 form the
        // tail.
        static const uint8_t g[] = {0, 12, 12, 0, 12, 4, 8};
        return g;
    }
    case '<': {
        static const uint8_t g[] = {2, 4, 8, 16, 8, 4, 2};
        return g;
    }
    case '=': {
        static const uint8_t g[] = {0, 0, 31, 0, 31, 0, 0};
        return g;
    }
    case '>': {
        static const uint8_t g[] = {8, 4, 2, 1, 2, 4, 8};
        return g;
    }
    case '?': {
        static const uint8_t g[] = {14, 17, 1, 2, 4, 0, 4};
        return g;
    }
    case '@': {
        static const uint8_t g[] = {14, 17, 23, 21, 23, 16, 14};
        return g;
    }
    case 'A': {
        // Read as bits, 14 is 01110, 17 is 10001 and 31 is 11111: a rounded top, two uprights and
        // a full bar in row 3.
        static const uint8_t g[] = {14, 17, 17, 31, 17, 17, 17};
        return g;
    }
    case 'B': {
        static const uint8_t g[] = {30, 17, 17, 30, 17, 17, 30};
        return g;
    }
    case 'C': {
        static const uint8_t g[] = {14, 17, 16, 16, 16, 17, 14};
        return g;
    }
    case 'D': {
        static const uint8_t g[] = {30, 17, 17, 17, 17, 17, 30};
        return g;
    }
    case 'E': {
        static const uint8_t g[] = {31, 16, 16, 30, 16, 16, 31};
        return g;
    }
    case 'F': {
        // Differs from the E above only in the last row, 16 instead of 31, which drops the foot.
        static const uint8_t g[] = {31, 16, 16, 30, 16, 16, 16};
        return g;
    }
    case 'G': {
        static const uint8_t g[] = {14, 17, 16, 23, 17, 17, 15};
        return g;
    }
    case 'H': {
        static const uint8_t g[] = {17, 17, 17, 31, 17, 17, 17};
        return g;
    }
    case 'I': {
        static const uint8_t g[] = {14, 4, 4, 4, 4, 4, 14};
        return g;
    }
    case 'J': {
        static const uint8_t g[] = {7, 2, 2, 2, 2, 18, 12};
        return g;
    }
    case 'K': {
        static const uint8_t g[] = {17, 18, 20, 24, 20, 18, 17};
        return g;
    }
    case 'L': {
        static const uint8_t g[] = {16, 16, 16, 16, 16, 16, 31};
        return g;
    }
    case 'M': {
        static const uint8_t g[] = {17, 27, 21, 21, 17, 17, 17};
        return g;
    }
    case 'N': {
        static const uint8_t g[] = {17, 17, 25, 21, 19, 17, 17};
        return g;
    }
    case 'O': {
        static const uint8_t g[] = {14, 17, 17, 17, 17, 17, 14};
        return g;
    }
    case 'P': {
        static const uint8_t g[] = {30, 17, 17, 30, 16, 16, 16};
        return g;
    }
    case 'Q': {
        // The first four rows are those of the O; the tail is made by the last three, 21, 18 and
        // 13.
        static const uint8_t g[] = {14, 17, 17, 17, 21, 18, 13};
        return g;
    }
    case 'R': {
        // The upper four rows match the P, and the leg comes from 20, 18 and 17, one column
        // further right in each row.
        static const uint8_t g[] = {30, 17, 17, 30, 20, 18, 17};
        return g;
    }
    case 'S': {
        static const uint8_t g[] = {14, 17, 16, 14, 1, 17, 14};
        return g;
    }
    case 'T': {
        static const uint8_t g[] = {31, 4, 4, 4, 4, 4, 4};
        return g;
    }
    case 'U': {
        static const uint8_t g[] = {17, 17, 17, 17, 17, 17, 14};
        return g;
    }
    case 'V': {
        static const uint8_t g[] = {17, 17, 17, 17, 17, 10, 4};
        return g;
    }
    case 'W': {
        static const uint8_t g[] = {17, 17, 17, 21, 21, 21, 10};
        return g;
    }
    case 'X': {
        static const uint8_t g[] = {17, 17, 10, 4, 10, 17, 17};
        return g;
    }
    case 'Y': {
        static const uint8_t g[] = {17, 17, 10, 4, 4, 4, 4};
        return g;
    }
    case 'Z': {
        static const uint8_t g[] = {31, 1, 2, 4, 8, 16, 31};
        return g;
    }
    case '[': {
        static const uint8_t g[] = {14, 8, 8, 8, 8, 8, 14};
        return g;
    }
    case '\\': {
        // The forward slash with its rows in reverse order; both leave the first and last row
        // empty.
        static const uint8_t g[] = {0, 16, 8, 4, 2, 1, 0};
        return g;
    }
    case ']': {
        static const uint8_t g[] = {14, 2, 2, 2, 2, 2, 14};
        return g;
    }
    case '^': {
        static const uint8_t g[] = {4, 10, 17, 0, 0, 0, 0};
        return g;
    }
    case '_': {
        static const uint8_t g[] = {0, 0, 0, 0, 0, 0, 31};
        return g;
    }
    case '`': {
        static const uint8_t g[] = {8, 4, 2, 0, 0, 0, 0};
        return g;
    }
    // Callers must test for nullptr before they index the rows. Bytes above 127 end here too,
    // whether char is signed or not.
    default:
        return nullptr;
    }
}

// Works like BigRows, but with five rows of three bits, so bit 2 is the left column and 7 fills a
// row. The set is smaller: space, exclamation mark, plus, minus, question mark, digits and
// capitals. A text with a full stop, colon or slash has shapes in the big font but not here.
const uint8_t* TinyRows(char c)
{
    switch (c) {
    case ' ': {
        static const uint8_t g[] = {0, 0, 0, 0, 0};
        return g;
    }
    case '!': {
        static const uint8_t g[] = {2, 2, 2, 0, 2};
        return g;
    }
    case '+': {
        static const uint8_t g[] = {0, 2, 7, 2, 0};
        return g;
    }
    case '-': {
        static const uint8_t g[] = {0, 0, 7, 0, 0};
        return g;
    }
    case '0': {
        // The corners are set here, while the letter O below has 2 in its first and last row. That
        // is the only difference between the two.
        static const uint8_t g[] = {7, 5, 5, 5, 7};
        return g;
    }
    case '1': {
        static const uint8_t g[] = {2, 6, 2, 2, 7};
        return g;
    }
    case '2': {
        static const uint8_t g[] = {6, 1, 2, 4, 7};
        return g;
    }
    case '3': {
        static const uint8_t g[] = {6, 1, 2, 1, 6};
        return g;
    }
    case '4': {
        static const uint8_t g[] = {5, 5, 7, 1, 1};
        return g;
    }
    case '5': {
        static const uint8_t g[] = {7, 4, 6, 1, 6};
        return g;
    }
    case '6': {
        static const uint8_t g[] = {3, 4, 7, 5, 7};
        return g;
    }
    case '7': {
        static const uint8_t g[] = {7, 1, 2, 2, 2};
        return g;
    }
    case '8': {
        // The letter B uses 6 where this has 7, so it lacks the right-hand pixel in rows 0, 2 and
        // 4.
        static const uint8_t g[] = {7, 5, 7, 5, 7};
        return g;
    }
    case '9': {
        static const uint8_t g[] = {7, 5, 7, 1, 6};
        return g;
    }
    case '?': {
        static const uint8_t g[] = {6, 1, 2, 0, 2};
        return g;
    }
    case 'A': {
        static const uint8_t g[] = {2, 5, 7, 5, 5};
        return g;
    }
    case 'B': {
        static const uint8_t g[] = {6, 5, 6, 5, 6};
        return g;
    }
    case 'C': {
        static const uint8_t g[] = {3, 4, 4, 4, 3};
        return g;
    }
    case 'D': {
        static const uint8_t g[] = {6, 5, 5, 5, 6};
        return g;
    }
    case 'E': {
        static const uint8_t g[] = {7, 4, 6, 4, 7};
        return g;
    }
    case 'F': {
        static const uint8_t g[] = {7, 4, 6, 4, 4};
        return g;
    }
    case 'G': {
        static const uint8_t g[] = {3, 4, 5, 5, 3};
        return g;
    }
    case 'H': {
        static const uint8_t g[] = {5, 5, 7, 5, 5};
        return g;
    }
    case 'I': {
        static const uint8_t g[] = {7, 2, 2, 2, 7};
        return g;
    }
    case 'J': {
        static const uint8_t g[] = {1, 1, 1, 5, 2};
        return g;
    }
    case 'K': {
        static const uint8_t g[] = {5, 5, 6, 5, 5};
        return g;
    }
    case 'L': {
        static const uint8_t g[] = {4, 4, 4, 4, 7};
        return g;
    }
    case 'M': {
        // M fills rows 1 and 2, H fills row 2 alone, and W fills rows 2 and 3. Moving one full row
        // would turn one of these letters into another.
        static const uint8_t g[] = {5, 7, 7, 5, 5};
        return g;
    }
    case 'N': {
        // Only the last row, 5 instead of 6, keeps this from being the D.
        static const uint8_t g[] = {6, 5, 5, 5, 5};
        return g;
    }
    case 'O': {
        static const uint8_t g[] = {2, 5, 5, 5, 2};
        return g;
    }
    case 'P': {
        static const uint8_t g[] = {6, 5, 6, 4, 4};
        return g;
    }
    case 'Q': {
        static const uint8_t g[] = {2, 5, 5, 6, 3};
        return g;
    }
    case 'R': {
        static const uint8_t g[] = {6, 5, 6, 5, 5};
        return g;
    }
    case 'S': {
        static const uint8_t g[] = {3, 4, 2, 1, 6};
        return g;
    }
    case 'T': {
        static const uint8_t g[] = {7, 2, 2, 2, 2};
        return g;
    }
    case 'U': {
        static const uint8_t g[] = {5, 5, 5, 5, 7};
        return g;
    }
    case 'V': {
        static const uint8_t g[] = {5, 5, 5, 5, 2};
        return g;
    }
    case 'W': {
        static const uint8_t g[] = {5, 5, 7, 7, 5};
        return g;
    }
    case 'X': {
        static const uint8_t g[] = {5, 5, 2, 5, 5};
        return g;
    }
    case 'Y': {
        static const uint8_t g[] = {5, 5, 2, 2, 2};
        return g;
    }
    case 'Z': {
        // The full top row, 7 instead of 6, is all that sets the Z apart from the digit 2.
        static const uint8_t g[] = {7, 1, 2, 4, 7};
        return g;
    }
    // As in the big font, nullptr means no shape, and the caller decides what to do with it.
    default:
        return nullptr;
    }
}

} // namespace

// Width and height must agree with the tables behind the function: a larger height would read past
// the end of a glyph, and another width would shift the columns. The extern declaration in the
// header is needed as well, because a const object at namespace scope is otherwise private to its
// source file.
const FontFace Font5x7{5, 7, BigRows};
const FontFace Font3x5{3, 5, TinyRows};

} // namespace blxkit
