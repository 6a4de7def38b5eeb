#pragma once
// The renderer's inside, shared by the files that each hold one of its jobs:
//   window.cpp         the device: SDL start-up, the window, its events, presenting
//   texture_cache.cpp  pictures as loaded and the textures made from them per colour
//   glow.cpp           a shadow's ring of copies laid into one texture
//   text_draw.cpp      texts laid out line by line into textures
//   scene_draw.cpp     the scene tree drawn object by object
//   draw_record.cpp    the list of what a frame drew (benchmarks)
//   screenshot.cpp     reading the canvas back (screenshots, tests)
//   renderer.cpp       the frame: the canvas made ready, the tree drawn, the caches swept
// Only the renderer's own files include this header.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/renderer.h"

class Fonts;
class GameObject;
class Log;
class ParticleEmitter;
class Resources;
class Shadow;
class Text;

namespace render {

// Caches are swept of what was not drawn lately once they pass a count or a size.
constexpr size_t kMaxTexts = 512, kMaxPanels = 128, kMaxTinted = 256;
constexpr size_t kMaxCacheBytes = 48u << 20;
// Glows get their own room: a pulsing glow makes one texture per alpha step of
// each picture, and those must not push the tinted pictures out (nor thrash).
constexpr size_t kMaxGlows = 640;
constexpr size_t kMaxGlowBytes = 64u << 20;
constexpr int kGlowAlphaStep = 4;
constexpr int kMaxCanvasSide = 8192;

inline Uint8 Channel(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.f));
}

inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

inline int RoundPx(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

inline void NearestFilter(SDL_Texture* t) {
  if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
}

// Where an object sits: world position of its pivot and world scale.
struct Xform {
  Vec2 pos;
  Vec2 scale{1, 1};
};

}  // namespace render

struct Renderer::Impl {
  using Xform = render::Xform;

  RendererOptions opt;
  std::string error;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Surface* headlessSurface = nullptr;
  SDL_Texture* canvas = nullptr;
  int canvasW = 0, canvasH = 0;
  bool videoStarted = false, imageStarted = false, vsync = false;
  bool everyFrame = false;
  uint64_t frame = 0;
  Stats stats;

  // A picture as loaded: its art (one pixel per art pixel) and, untinted, its
  // texture enlarged x5.
  struct Sprite {
    SDL_Surface* art = nullptr;
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;  // enlarged size
    int slice[4] = {0, 0, 0, 0};
    bool sliced = false;
    bool missing = false;
    bool opaque = false;  // no transparent pixel
  };
  // A texture made for one use: a tinted picture, a nine-slice panel at a size,
  // a text in a colour.
  struct Cached {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t used = 0;
    bool opaque = false;
  };
  struct Cache {
    std::unordered_map<std::string, Cached> map;
    size_t bytes = 0;
  };
  std::unordered_map<std::string, Sprite> sprites;
  Cache tinted, panels, texts, glows;
  std::filesystem::path assetsRoot;  // the caches belong to one assets folder

  // Per-frame state, reused so that drawing allocates nothing once warm.
  Log* log = nullptr;
  const Resources* resources = nullptr;
  const Fonts* fonts = nullptr;
  std::string key;
  std::vector<Vec2> offsets;
  std::vector<int> mapX, mapY;
  std::vector<WindowEvent> events;

  // What an object draws; its texture is chosen per colour (the colour is baked
  // into the texture: a colour-modulated copy costs several plain ones).
  struct Graphic {
    enum class Kind { Fill, Sprite, Panel, Text } kind = Kind::Fill;
    Sprite* sprite = nullptr;
    const std::string* name = nullptr;  // the picture's name (the object owns it)
    const Text* text = nullptr;
    int pw = 0, ph = 0;                    // panel size
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // local rect around the pivot, y up
    Color col;
  };
  Graphic graphics[2];

  ~Impl();

  // ---- the device (window.cpp) ----
  bool Start();
  bool EnsureCanvas(int w, int h);
  // The window's drawable size (the renderer's output size follows its target).
  void WindowPixels(int* w, int* h) const;
  void Present();
  // A pointer event at a position in window points.
  void PushPointer(WindowEvent::Kind kind, float x, float y, const Renderer& self);
  // The finger that presses, while it is down (a second finger is ignored).
  bool fingerDown = false;
  SDL_FingerID finger = 0;
  // The window's place and size before it went full screen.
  bool haveWindowed = false;
  SDL_Rect windowed{0, 0, 0, 0};

  // ---- pictures and their caches (texture_cache.cpp) ----
  void ClearCaches();
  static std::string PictureTooLarge(const std::filesystem::path& path);
  SDL_Texture* MakeTexture(SDL_Surface* surface);
  Sprite& GetSprite(const std::string& name);
  void AppendInt(std::string& k, int v);
  static bool IsWhite(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255; }
  SDL_Surface* TintedBig(SDL_Surface* art, SDL_Color c);
  Cached* Store(Cache& cache, SDL_Surface* surface);
  Cached* Find(Cache& cache);
  void ColorKey(const std::string& base, SDL_Color c);
  Cached* Tinted(const std::string& name, Sprite& s, SDL_Color c);
  Cached* Panel(const std::string& name, Sprite& s, int w, int h, SDL_Color c);
  SDL_Surface* PanelSurface(Sprite& s, int w, int h, SDL_Color c);
  void Sweep();

  // ---- glows (glow.cpp) ----
  std::vector<float> glowAcc;
  std::vector<std::pair<int, int>> glowShift;
  std::pair<int, int> glowMin, glowMax;
  Cached* Glow(const Graphic& g, SDL_Color c, float kx, float ky);
  bool DrawGlow(const Graphic& g, const Xform& x, Color col);

  // ---- text (text_draw.cpp) ----
  Cached* TextTexture(const Text& t, SDL_Color c);

  // ---- drawing (scene_draw.cpp) ----
  void Copy(SDL_Texture* tex, const SDL_Rect& dst, int flip, Uint8 a, bool blend);
  bool ToTarget(const Xform& x, float lx0, float ly0, float lx1, float ly1, SDL_Rect* out,
                int* flip) const;
  void Draw(const Graphic& g, const Xform& x, Vec2 offset, Color col);
  void ShadowOffsets(const Shadow& sh);
  static SDL_Color ToSdl(Color c) {
    return {render::Channel(c.r), render::Channel(c.g), render::Channel(c.b), render::Channel(c.a)};
  }
  void DrawObject(GameObject& o, const Xform& x);
  void DrawParticles(const ParticleEmitter& e, const Xform& x);
  void DrawTree(const GameObject& parent, const Xform& px);

  // ---- the draw list, benchmarks only (draw_record.cpp) ----
  std::vector<Renderer::DrawOp>* record = nullptr;
  std::unordered_map<SDL_Texture*, uint64_t> pictureOf;  // a texture made anew gets a new number
  std::unordered_map<uint64_t, SDL_Texture*> textureOf;
  uint64_t pictures = 0;
  uint64_t Name(SDL_Texture* t);
  void Note(SDL_Texture* t, const SDL_Rect& d, int flip, Uint8 a, bool blend);
};
