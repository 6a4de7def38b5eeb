#pragma once
// The front ends around one Game: the window (real time, mouse and touch) and
// the headless runs (fixed steps, no sleeping, drawing only for screenshots).
#include <filesystem>
#include <iosfwd>
#include <optional>

class Game;
class Renderer;

// Runs the game in its window until the window closes or the game quits.
int RunWindowed(Game& game, Renderer& renderer);

// One frame's window input for the game: the pointer's events and the
// window's screen size. False when the window was asked to close.
bool FeedWindow(Game& game, Renderer& renderer);

// Runs `frames` fixed-step frames (stopping early when the game quits), then
// draws the last frame and, with a screenshot folder, saves it as last.png.
int RunHeadless(Game& game, Renderer& renderer, int frames,
                const std::optional<std::filesystem::path>& shotDir, std::ostream& out);

