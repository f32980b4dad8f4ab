// The game's variables as one JSON object, each under its own name, for the script host's `state`
// command; and the list of those variables, which the dump writes and a test holds against GameState.
#pragma once
#include "state/Game.h"

#include <cstddef>
#include <string>

namespace blx {

std::string DumpState(const Game& g);

// An array that the dump writes from a lower bound other than 0.
template <typename Array> struct ArrayFrom
{
    const Array& array;
    size_t from;
};

// The variables of a group, each under its own name.
template <typename Visit> void VisitVariables(const ProbeState& p, Visit&& visit)
{
    visit("SvgaProbeDone", p.SvgaProbeDone);
    visit("SvgaCode", p.SvgaCode);
    visit("VideoMemoryKb", p.VideoMemoryKb);
}

template <typename Visit> void VisitVariables(const MouseLayerState& m, Visit&& visit)
{
    visit("MousePresent", m.MousePresent);
    visit("MouseReady", m.MouseReady);
}

template <typename Visit> void VisitVariables(const RegisterBlock& r, Visit&& visit)
{
    visit("AX", r.AX);
    visit("BX", r.BX);
    visit("CX", r.CX);
    visit("DX", r.DX);
    visit("BP", r.BP);
    visit("SI", r.SI);
    visit("DI", r.DI);
    visit("FLAGS", r.FLAGS);
}

// Calls visit(name, variable) once for every variable of GameState, in the order of the dump: the
// members of the routine groups' structs one by one among the others, except the probe's and the
// mouse layer's, which come as one variable each (as a RegisterBlock does).
template <typename Visit> void VisitVariables(const GameState& g, Visit&& visit)
{
    // Core game variables.
    visit("Score", g.Score);
    visit("Lives", g.Lives);
    visit("Level", g.Level);
    visit("PlayMode", g.PlayMode);
    visit("SoundMode", g.SoundMode);
    visit("NextBonusBallScore", g.NextBonusBallScore);
    visit("BallSpeed", g.BallSpeed);
    visit("SlowTimer", g.SlowTimer);
    visit("BrickSet", g.BrickSet);
    visit("LevelFileName", g.LevelFileName);
    visit("BackgroundFileName", g.BackgroundFileName);
    visit("BricksToClear", g.BricksToClear);
    visit("BricksCleared", g.BricksCleared);
    visit("ScoreColour", g.ScoreColour);
    visit("ScoreColourStep", g.ScoreColourStep);
    visit("HighScoresFromPlay", g.HighScoresFromPlay);
    visit("OptionsFromTitle", g.OptionsFromTitle);
    visit("LevelPassword", ArrayFrom<decltype(g.LevelPassword)>{g.LevelPassword, 1});
    visit("PasswordText", g.PasswordText);
    visit("StarCount", g.StarCount);
    visit("StarLayerSize", g.StarLayerSize);
    // Mouse.
    visit("MouseX", g.MouseX);
    visit("MouseY", g.MouseY);
    visit("MouseButtons", g.MouseButtons);
    // Paddle and special effects.
    visit("PrevPaddleX", g.PrevPaddleX);
    visit("PaddleDelta", g.PaddleDelta);
    visit("ReverseControls", g.ReverseControls);
    visit("CatchMode", g.CatchMode);
    visit("CatchTimer", g.CatchTimer);
    visit("FloorOn", g.FloorOn);
    visit("FloorTimer", g.FloorTimer);
    // Falling items.
    visit("CapsuleFalling", g.CapsuleFalling);
    visit("CapsuleX", g.CapsuleX);
    visit("CapsuleY", g.CapsuleY);
    visit("CapsuleType", g.CapsuleType);
    visit("CapsuleChosen", g.CapsuleChosen);
    visit("FallingToken", g.FallingToken);
    visit("TokenX", g.TokenX);
    visit("TokenY", g.TokenY);
    visit("TokensHeld", g.TokensHeld);
    visit("BonusBallFalling", g.BonusBallFalling);
    visit("BonusBallY", g.BonusBallY);
    // Balls.
    visit("BallX", g.BallX);
    visit("BallY", g.BallY);
    visit("BallActive", g.BallActive);
    visit("BallStuck", g.BallStuck);
    visit("BallOffset", g.BallOffset);
    visit("BallLeft", g.BallLeft);
    visit("BallUp", g.BallUp);
    visit("BallBoost", g.BallBoost);
    visit("PaddleSpeedClass", g.PaddleSpeedClass);
    // Bricks and the level record's fields.
    visit("BrickX", g.BrickX);
    visit("BrickY", g.BrickY);
    visit("BrickType", g.BrickType);
    visit("BrickHard", g.BrickHard);
    visit("BrickGone", g.BrickGone);
    visit("BrickXField", g.BrickXField);
    visit("BrickYField", g.BrickYField);
    visit("BrickTypeField", g.BrickTypeField);
    visit("BrickHardField", g.BrickHardField);
    visit("BricksToClearField", g.BricksToClearField);
    visit("BackgroundFileNameField", g.BackgroundFileNameField);
    visit("BrickSetField", g.BrickSetField);
    visit("SetOriginX", g.SetOriginX);
    visit("SetOriginY", g.SetOriginY);
    visit("ShownPassword", g.ShownPassword);
    // The frame loop.
    visit("KeyText", g.FrameLoop.KeyText);
    visit("ScoreText", g.FrameLoop.ScoreText);
    visit("LevelText", g.FrameLoop.LevelText);
    visit("CycleOffset", g.FrameLoop.CycleOffset);
    visit("CycleDirection", g.FrameLoop.CycleDirection);
    visit("CapsuleRoll", g.Bricks.CapsuleRoll);
    visit("TokenRoll", g.Bricks.TokenRoll);
    // Title, options screen and high-score table.
    visit("TitleText", g.Title.TitleText);
    visit("ScrollPos", g.Title.ScrollPos);
    visit("PointerX", g.Title.PointerX);
    visit("PointerY", g.Title.PointerY);
    visit("PointerFresh", g.Title.PointerFresh);
    visit("OptPaddleX", g.Options.OptPaddleX);
    visit("OptBallX", g.Options.OptBallX);
    visit("OptBallY", g.Options.OptBallY);
    visit("OptBallHeld", g.Options.OptBallHeld);
    visit("OptBallDir", g.Options.OptBallDir);
    visit("CircleY", g.Options.CircleY);
    visit("CircleDown", g.Options.CircleDown);
    visit("PictureY", g.Options.PictureY);
    visit("PictureRising", g.Options.PictureRising);
    visit("PictureSpeed", g.Options.PictureSpeed);
    visit("QuitAnswer", g.Options.QuitAnswer);
    visit("StarX", g.Options.StarX);
    visit("StarY", g.Options.StarY);
    visit("StarSpeed", g.Options.StarSpeed);
    visit("StarColour", g.Options.StarColour);
    visit("StarUnder", g.Options.StarUnder);
    visit("HighScoreRank", g.HighScores.HighScoreRank);
    visit("HighScoreValue", g.HighScores.HighScoreValue);
    visit("HighScoreName", g.HighScores.HighScoreName);
    visit("NewEntryRank", g.HighScores.NewEntryRank);
    // Palette.
    visit("PaletteRed", g.PaletteRed);
    visit("PaletteGreen", g.PaletteGreen);
    visit("PaletteBlue", g.PaletteBlue);
    visit("FadeRed", g.FadeRed);
    visit("FadeGreen", g.FadeGreen);
    visit("FadeBlue", g.FadeBlue);
    visit("LoadedRed", g.LoadedRed);
    visit("LoadedGreen", g.LoadedGreen);
    visit("LoadedBlue", g.LoadedBlue);
    visit("GreyLevel", g.GreyLevel);
    visit("PaletteRecords", g.PaletteRecords);
    visit("PaletteFileName", g.PaletteFileName);
    visit("GreyMode", g.GreyMode);
    // Drawing state and the generator behind Random.
    visit("CurrentColour", g.CurrentColour);
    visit("CursorRow", g.CursorRow);
    visit("CursorColumn", g.CursorColumn);
    visit("RandomState", g.RandomState);
    // blxalt.
    visit("MouseRegsIn", g.Alt.MouseRegsIn);
    visit("MouseRegsOut", g.Alt.MouseRegsOut);
    visit("DelayCount", g.Alt.DelayCount);
    visit("OptionsRequest", g.OptionsRequest);
    // Sprite sheets.
    visit("ObjectSprites", g.ObjectSprites);
    visit("BrickSprites", g.BrickSprites);
    visit("CapsuleSprites", g.CapsuleSprites);
    visit("IconSprites", g.IconSprites);
    visit("BrickBackgrounds", g.BrickBackgrounds);
    visit("BallBackgrounds", g.BallBackgrounds);
    visit("FallingBackgrounds", g.FallingBackgrounds);
    visit("TokenSlotBackgrounds", g.TokenSlotBackgrounds);
    visit("LifeSlotBackgrounds", g.LifeSlotBackgrounds);
    visit("FloorBackground", g.FloorBackground);
    visit("PasswordBox", g.PasswordBox);
    visit("PointerSprite", g.PointerSprite);
    visit("ScrollLine", g.ScrollLine);
    visit("FontGlyphs", g.FontGlyphs);
    visit("OptionsPicture", g.OptionsPicture);
    // blxmain's hardware layer: the probe's and the mouse layer's variables.
    visit("Probe", g.Probe);
    visit("MouseLayer", g.MouseLayer);
}

} // namespace blx
