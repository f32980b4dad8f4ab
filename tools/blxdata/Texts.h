// The text files of the data set, made from their sources in assets/.
#pragma once
#include <string>

namespace blxdata {

// "title.spc" from the scroll text: each source line (not '#') becomes one quoted item with a blank after it.
std::string ScrollTextFile(const std::string& source, const std::string& name);
// "hiscrs.pnt" from ten "NAME SCORE" lines, best first.
std::string HighScoreFile(const std::string& source, const std::string& name);

} // namespace blxdata
