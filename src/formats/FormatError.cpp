#include "formats/FormatError.h"

#include "formats/Files.h"

namespace blx {

FormatError::FormatError(std::string_view message) : std::runtime_error(Printable(message)) {}

} // namespace blx
