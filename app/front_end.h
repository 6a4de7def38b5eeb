#pragma once
// The front ends around one Game: the window (real time, mouse and touch) and
// the headless runs (fixed steps, no sleeping, drawing only for screenshots).
#include <filesystem>
#include <iosfwd>
#include <optional>

class Game;
class InputRecorder;
class Renderer;

// Runs the game in its window until the window closes or the game quits. With a
// recorder, every press and release goes through it, and the game steps in
// fixed frames (as a headless replay does) so that the run replays exactly.
// While the window is away (focus lost, minimised) the game holds still and
// silent; it goes on where it was when the window comes back.
int RunWindowed(Game& game, Renderer& renderer, InputRecorder* recorder = nullptr);
// Holds the game still and silent (away) or lets it go on.
void SetAway(Game& game, bool away);

// One frame's window input for the game: the pointer's events (through the
// recorder when there is one), the window going away and coming back (told in
// *away, and the game held still and silent meanwhile) and the window's screen
// size. False when the window was asked to close.
bool FeedWindow(Game& game, Renderer& renderer, InputRecorder* recorder = nullptr,
                bool* away = nullptr);

// Runs `frames` fixed-step frames (stopping early when the game quits), then
// draws the last frame and, with a screenshot folder, saves it as last.png.
int RunHeadless(Game& game, Renderer& renderer, int frames,
                const std::optional<std::filesystem::path>& shotDir, std::ostream& out);
