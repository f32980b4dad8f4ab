// The one build-time choice between the two programs of the tree.
#pragma once

namespace blx {

enum class BuildVariant
{
    Main,
    Alt
};

#ifdef BLX_VARIANT_ALT
inline constexpr BuildVariant Variant = BuildVariant::Alt;
#else
inline constexpr BuildVariant Variant = BuildVariant::Main;
#endif
inline constexpr bool IsAlt = Variant == BuildVariant::Alt;

} // namespace blx
