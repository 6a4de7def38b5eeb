#pragma once
// The renderer: draws a Game's scene with SDL2's renderer into a canvas-sized
// target (one canvas unit = one target pixel), then presents that canvas
// letterboxed in the window. Headless there is no window: the software renderer
// draws only when asked (screenshots, benchmarks).
//
// The renderer also owns the window and its events, because it alone knows
// where the canvas sits in the window (taps are mapped back to canvas units).
// The front end in app/ reaches the device only through this header.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

class Game;

struct RendererOptions {
  bool headless = true;
  int windowWidth = 450, windowHeight = 800;  // window points (windowed only)
  std::string title = "カルマバーガー";
  bool vsync = true;
};

// What the window reports, in the game's terms: the pointer (the left mouse
// button or the first finger) going down, moving while down and coming up;
// the window going away (focus lost, minimised, hidden) and coming back.
struct WindowEvent {
  enum class Kind { Quit, Press, Move, Release, Away, Back };
  Kind kind = Kind::Quit;
  Vec2 canvas;  // canvas units (origin at the centre, y up)
};

// A rectangle of output pixels (origin at the top left, y down).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a canvas of canvasW x canvasH units sits in an output of outW x outH
// pixels: as large as it fits with its proportions kept, centred, black bars
// on the two other sides. Empty when either size is.
PixelRect LetterboxRect(int outW, int outH, int canvasW, int canvasH);
// An output pixel position to canvas units through that rectangle; points on
// the bars land outside the canvas.
Vec2 OutputToCanvas(float x, float y, const PixelRect& box, int canvasW, int canvasH);
// The screen a window of outW x outH pixels gives the game: the whole window
// while it is a portrait shape the game is laid out for (9:16 to 9:19.5),
// else the largest such shape inside it, so the rest becomes bars.
void WindowScreenSize(int outW, int outH, int* w, int* h);

class Renderer {
 public:
  explicit Renderer(RendererOptions options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when SDL could not give a window or a renderer (see Error()).
  bool Ok() const;
  const std::string& Error() const;
  bool Headless() const;

  // Whether the frame loop should draw this frame: windowed, while the window
  // can be seen; headless, only when SetRenderEveryFrame(true) (benchmarks).
  bool ShouldRender() const;
  void SetRenderEveryFrame(bool on);

  // Draws the scene into the canvas and, windowed, presents it.
  void Render(Game& game);
  // The canvas last drawn, as a PNG (parent folders are created).
  bool SaveScreenshot(const std::filesystem::path& file);
  // Colour of one canvas pixel of the last drawing (tests); false when outside.
  bool ReadPixel(int x, int y, Color* out);

  // Window (no-ops headless). Events are gathered into a list reused each call.
  const std::vector<WindowEvent>& PollEvents();
  // The window's icon from a PNG (no-op headless); false when it cannot be read.
  bool SetWindowIcon(const std::filesystem::path& png);
  // Full screen on the window's display and back to the window as it was.
  void ToggleFullscreen();
  bool Fullscreen() const;
  // Drawable size of the window in pixels (headless: the canvas size).
  void OutputSize(int* w, int* h) const;
  // The screen the window gives the game (WindowScreenSize of the drawable
  // size); headless: the canvas size.
  void ScreenSize(int* w, int* h) const;
  // A point in window coordinates to canvas units, through the letterbox.
  Vec2 WindowToCanvas(float x, float y) const;
  // True when presenting waits for the display's refresh.
  bool VsyncOn() const;

  // What a frame drew, copy by copy, for a benchmark floor that draws the same
  // pictures the plainest way. Nothing is kept unless a list is given; each
  // Render then refills it.
  struct DrawOp {
    uint64_t picture = 0;  // 0: a filled rect; else the texture (see PicturePixels)
    PixelRect dst;
    int flip = 0;                          // 1 mirrored across, 2 upside down
    uint8_t r = 0, g = 0, b = 0, a = 255;  // a fill's colour; a copy's alpha
    bool blend = false;
  };
  void RecordDraws(std::vector<DrawOp>* ops);
  // The pixels (ARGB, row by row) of a picture of the last frame's list.
  bool PicturePixels(uint64_t picture, int* w, int* h, std::vector<uint32_t>* argb);

  struct Stats {
    int images = 0, texts = 0, particles = 0, shadows = 0;
    size_t cachedSprites = 0, cachedTexts = 0, cachedPanels = 0, cachedTinted = 0;
  };
  const Stats& LastStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The folder where this device keeps the app's own files (SDL's pref path,
// created when missing); empty when there is none.
std::filesystem::path PrefPath(const std::string& org, const std::string& app);
// Opens a web address in the system browser (installed as the app's URL opener).
void OpenUrlInSystemBrowser(const std::string& url);
