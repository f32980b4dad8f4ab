// The cards by name, as the hosts' `--svga NAME` chooses them; "NAME+vesa" adds a VESA BIOS extension
// to any of them.
#include "pc/CardModel.h"
#include "pc/Vga.h"

namespace blx {

std::unique_ptr<VideoCard> MakeVideoCard(std::string_view name, int videoKb)
{
    constexpr std::string_view WithVesa = "+vesa";
    const bool vesa = name.size() > WithVesa.size() && name.ends_with(WithVesa);
    if (vesa)
        name.remove_suffix(WithVesa.size());
    auto card = MakeModelCard(name, videoKb);
    if (card && vesa)
        card->AddVesaBios();
    return card;
}

} // namespace blx
