// The password field of the options screen: ten level passwords that start play at every tenth
// level, and the codes that switch the play modes.
#include "display/Images.h"
#include "display/Palette.h"
#include "display/SpriteSlots.h"
#include "play/Play.h"
#include "screens/Screens.h"

namespace blx {

// Reads an entry at the password field and acts on it; a level password hands over to play.
Screen EnterPassword(Game& g)
{
    PutSprite(g, g.Options.OptBallX, g.Options.OptBallY, g.ObjectSprites, BallImage, DrawMode::Opaque);
    MoveTextCursor(g, 13, 17);
    PrintText(g, "        ");
    MoveTextCursor(g, 13, 17);
    g.PasswordText = UpperCase(ReadLine(g, "").substr(0, 8));

    for (int k = 1; k <= 10; ++k) {
        if (g.PasswordText == g.LevelPassword[k]) {
            g.Level = Int(10 * k - 1);
            g.OptionsFromTitle = 0;
            return AdvanceLevel(g);
        }
    }
    if (g.PasswordText == PracticeCode) {
        FadeInFromWhite(g);
        g.PlayMode = g.PlayMode == 0 ? Int(1) : Int(0);
    }
    if constexpr (!IsAlt) {
        if (g.PasswordText == ColourCode) {
            FadeInFromBlack(g);
            g.PlayMode = g.PlayMode == 0 || g.PlayMode == 1 ? Int(2) : Int(0);
        }
    }
    LoadScreenImage(g, "options.ark");
    return Screen::Continue;
}

} // namespace blx
