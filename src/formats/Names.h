// The plain file name: the one kind of name the game, its file services, the tools and the intro
// player accept for a file of the data folder.
#pragma once
#include <string>
#include <string_view>

namespace blx {

// True when `name` names a file of the folder itself, as a DOS name can: not empty, not "." or "..",
// and only printable ASCII without blanks, drive or folder separators (no '/', '\\' or ':').
// Blanks and control bytes are refused (DOS names hold neither); the blanks that pad a level's
// background name field are dropped before the name is checked.
bool IsPlainName(std::string_view name);

// The name in lower case (ASCII letters only), as names are compared where case does not count.
std::string LowerCase(std::string_view name);

} // namespace blx
