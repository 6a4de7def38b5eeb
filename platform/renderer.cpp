#include "platform/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "platform/fonts.h"
#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/resources.h"
#include "platform/widgets.h"

namespace {

constexpr int kArtScale = 5;  // one art pixel = 5 canvas units
// Caches are swept of what was not drawn lately once they pass a count or a size.
constexpr size_t kMaxTexts = 512, kMaxPanels = 128, kMaxTinted = 256;
constexpr size_t kMaxCacheBytes = 48u << 20;
// Glows get their own room: a pulsing glow makes one texture per alpha step of
// each picture, and those must not push the tinted pictures out (nor thrash).
constexpr size_t kMaxGlows = 640;
constexpr size_t kMaxGlowBytes = 64u << 20;
constexpr int kGlowAlphaStep = 4;
constexpr int kMaxCanvasSide = 8192;

Uint8 Channel(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.f));
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

int RoundPx(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

void NearestFilter(SDL_Texture* t) {
  if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
}

// Where an object sits: world position of its pivot and world scale.
struct Xform {
  Vec2 pos;
  Vec2 scale{1, 1};
};

// A surface as plain 32-bit pixels (ARGB8888), owned by the caller.
SDL_Surface* ToArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
}

Uint32* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

bool IsOpaque(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = Row(s, y);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 255) return false;
  }
  return true;
}

// Nearest-neighbour enlargement by k of an ARGB8888 surface.
SDL_Surface* Enlarge(SDL_Surface* src, int k) {
  SDL_Surface* dst =
      SDL_CreateRGBSurfaceWithFormat(0, src->w * k, src->h * k, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  for (int y = 0; y < dst->h; ++y) {
    const Uint32* s = Row(src, y / k);
    Uint32* d = Row(dst, y);
    for (int x = 0; x < dst->w; ++x) d[x] = s[x / k];
  }
  return dst;
}

// One axis of a nine-slice: for every destination pixel, the art pixel it shows.
// Borders keep their enlarged size; when they do not fit they shrink together.
void SliceAxis(int dstLen, int artLen, int lo, int hi, std::vector<int>& out) {
  out.resize(dstLen);
  int bl = lo * kArtScale, bh = hi * kArtScale;
  if (bl + bh > dstLen && lo + hi > 0) {
    bl = dstLen * lo / (lo + hi);
    bh = dstLen - bl;
  }
  int mid = dstLen - bl - bh;
  int artMid = artLen - lo - hi;
  for (int d = 0; d < dstLen; ++d) {
    int s;
    if (d < bl) {
      s = d * lo / bl;
    } else if (d >= dstLen - bh) {
      s = artLen - hi + (d - (dstLen - bh)) * hi / bh;
    } else if (artMid > 0) {
      s = lo + (d - bl) * artMid / mid;
    } else {
      s = lo;
    }
    out[d] = std::clamp(s, 0, artLen - 1);
  }
}

}  // namespace

PixelRect LetterboxRect(int outW, int outH, int canvasW, int canvasH) {
  if (outW <= 0 || outH <= 0 || canvasW <= 0 || canvasH <= 0) return {};
  double k = std::min(static_cast<double>(outW) / canvasW, static_cast<double>(outH) / canvasH);
  int w = std::clamp(static_cast<int>(std::lround(canvasW * k)), 1, outW);
  int h = std::clamp(static_cast<int>(std::lround(canvasH * k)), 1, outH);
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

Vec2 OutputToCanvas(float x, float y, const PixelRect& box, int canvasW, int canvasH) {
  if (box.w <= 0 || box.h <= 0) return {0, 0};
  const float cw = static_cast<float>(canvasW), ch = static_cast<float>(canvasH);
  float cx = (x - static_cast<float>(box.x)) * cw / static_cast<float>(box.w) - cw * 0.5f;
  float cy = ch * 0.5f - (y - static_cast<float>(box.y)) * ch / static_cast<float>(box.h);
  return {cx, cy};
}

void WindowScreenSize(int outW, int outH, int* w, int* h) {
  *w = outW;
  *h = outH;
  if (outW <= 0 || outH <= 0) return;
  if (int64_t{outW} * 16 > int64_t{outH} * 9) {
    *w = std::max(1, static_cast<int>(int64_t{outH} * 9 / 16));  // wider than 9:16
  } else if (int64_t{outW} * 39 < int64_t{outH} * 18) {
    *h = std::max(1, static_cast<int>(int64_t{outW} * 39 / 18));  // taller than 9:19.5
  }
}

struct Renderer::Impl {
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

  ~Impl() {
    ClearCaches();
    if (canvas) SDL_DestroyTexture(canvas);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (headlessSurface) SDL_FreeSurface(headlessSurface);
    if (window) SDL_DestroyWindow(window);
    if (imageStarted) IMG_Quit();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  void ClearCaches() {
    for (auto& [name, s] : sprites) {
      if (s.tex) SDL_DestroyTexture(s.tex);
      if (s.art) SDL_FreeSurface(s.art);
    }
    sprites.clear();
    for (Cache* cache : {&tinted, &panels, &texts, &glows}) {
      for (auto& [k, c] : cache->map) SDL_DestroyTexture(c.tex);
      cache->map.clear();
      cache->bytes = 0;
    }
  }

  bool Start() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
      error = std::string("SDL_image cannot read PNG: ") + IMG_GetError();
      return false;
    }
    imageStarted = true;
    if (opt.headless) {
      // No window: the software renderer draws into a surface; the canvas is
      // one of its render targets, so headless and windowed draw the same way.
      headlessSurface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
      if (headlessSurface) sdl = SDL_CreateSoftwareRenderer(headlessSurface);
      if (!sdl) {
        error = std::string("no software renderer: ") + SDL_GetError();
        return false;
      }
      return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("no video: ") + SDL_GetError();
      return false;
    }
    videoStarted = true;
    window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              opt.windowWidth, opt.windowHeight,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      error = std::string("no window: ") + SDL_GetError();
      return false;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (opt.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    sdl = SDL_CreateRenderer(window, -1, flags);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
      error = std::string("no renderer: ") + SDL_GetError();
      return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) == 0) vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
  }

  bool EnsureCanvas(int w, int h) {
    if (canvas && w == canvasW && h == canvasH) return true;
    if (canvas) SDL_DestroyTexture(canvas);
    canvas = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!canvas) {
      canvasW = canvasH = 0;
      return false;
    }
    NearestFilter(canvas);
    canvasW = w;
    canvasH = h;
    return true;
  }

  // ---- pictures ----

  // Art is drawn one art pixel to one image pixel: a full-screen picture is 144 x
  // 256. A file that declares far more is refused from its header, before the
  // decoder allocates for it (a small file can declare 20000 x 20000).
  static constexpr uint32_t kMaxArtSide = 1024;
  static std::string PictureTooLarge(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
      return {};  // the decoder says what is wrong
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(kPng, kPng + 8, head)) return {};
    auto be = [&](int at) {
      return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
             (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]);
    };
    uint32_t w = be(16), h = be(20);
    if (w <= kMaxArtSide && h <= kMaxArtSide) return {};
    return std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
           std::to_string(kMaxArtSide) + " x " + std::to_string(kMaxArtSide) + " art pixels";
  }

  SDL_Texture* MakeTexture(SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, surface);
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      NearestFilter(t);
      if (record) Name(t);
    }
    return t;
  }

  // ---- the draw list (benchmarks only) ----
  std::vector<Renderer::DrawOp>* record = nullptr;
  std::unordered_map<SDL_Texture*, uint64_t> pictureOf;  // a texture made anew gets a new number
  std::unordered_map<uint64_t, SDL_Texture*> textureOf;
  uint64_t pictures = 0;
  uint64_t Name(SDL_Texture* t) {
    auto [it, made] = pictureOf.try_emplace(t, 0);
    if (!made) textureOf.erase(it->second);
    it->second = ++pictures;
    textureOf[it->second] = t;
    return it->second;
  }
  void Note(SDL_Texture* t, const SDL_Rect& d, int flip, Uint8 a, bool blend) {
    auto it = pictureOf.find(t);
    Renderer::DrawOp op;
    op.picture = it != pictureOf.end() ? it->second : Name(t);
    op.dst = {d.x, d.y, d.w, d.h};
    op.flip = flip;
    op.a = a;
    op.blend = blend;
    record->push_back(op);
  }

  // One copy of a texture, as plain as it can be.
  void Copy(SDL_Texture* tex, const SDL_Rect& dst, int flip, Uint8 a, bool blend) {
    SDL_SetTextureAlphaMod(tex, a);
    SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopy(sdl, tex, nullptr, &dst);
    else
      SDL_RenderCopyEx(sdl, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    if (record) Note(tex, dst, flip, a, blend);
  }

  Sprite& GetSprite(const std::string& name) {
    auto it = sprites.find(name);
    if (it != sprites.end()) return it->second;
    Sprite& s = sprites[name];
    // Why the picture cannot be drawn, for its one log line.
    std::string why = "missing picture";
    if (resources) {
      if (auto path = resources->PathOf(name + ".png")) {
        std::error_code ec;
        std::string refused = PictureTooLarge(*path);
        if (!refused.empty()) {
          why = "picture refused (" + refused + "):";
        } else if (SDL_Surface* raw = IMG_Load(path->string().c_str())) {
          s.art = ToArgb(raw);
          SDL_FreeSurface(raw);
        } else if (std::filesystem::exists(*path, ec)) {
          why = std::string("unreadable picture (") + IMG_GetError() + "):";
        }
      } else {
        why = "picture refused (its path leaves the assets folder):";
      }
    }
    SDL_Surface* big = s.art ? Enlarge(s.art, kArtScale) : nullptr;
    if (big) s.tex = MakeTexture(big);
    if (!s.tex) {
      s.missing = true;
      if (big) SDL_FreeSurface(big);
      if (s.art) SDL_FreeSurface(s.art);
      s.art = nullptr;
      if (log) log->Write("renderer: " + why + " \"" + name + "\" (drawn as a magenta box)");
      return s;
    }
    s.w = big->w;
    s.h = big->h;
    s.opaque = IsOpaque(s.art);
    SDL_FreeSurface(big);
    if (resources) {
      if (auto info = resources->Sprite(name)) {
        for (int i = 0; i < 4; ++i) s.slice[i] = std::max(0, info->slice[i]);
        s.sliced = s.slice[0] + s.slice[1] + s.slice[2] + s.slice[3] > 0;
      }
    }
    return s;
  }

  void AppendInt(std::string& k, int v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    k.append(buf, r.ptr);
    k.push_back(',');
  }

  static bool IsWhite(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255; }

  // Art pixels times a colour (the multiply of a tinted picture), x5.
  SDL_Surface* TintedBig(SDL_Surface* art, SDL_Color c) {
    SDL_Surface* big = Enlarge(art, kArtScale);
    if (!big || IsWhite(c)) return big;
    for (int y = 0; y < big->h; ++y) {
      Uint32* row = Row(big, y);
      for (int x = 0; x < big->w; ++x) {
        Uint32 p = row[x];
        Uint32 r = ((p >> 16) & 255) * c.r / 255, g = ((p >> 8) & 255) * c.g / 255,
               b = (p & 255) * c.b / 255;
        row[x] = (p & 0xFF000000u) | r << 16 | g << 8 | b;
      }
    }
    return big;
  }

  Cached* Store(Cache& cache, SDL_Surface* surface) {
    bool opaque = IsOpaque(surface);
    SDL_Texture* tex = MakeTexture(surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    cache.bytes += static_cast<size_t>(w) * h * 4;
    return &(cache.map[key] = Cached{tex, w, h, frame, opaque});
  }

  Cached* Find(Cache& cache) {
    auto it = cache.map.find(key);
    if (it == cache.map.end()) return nullptr;
    it->second.used = frame;
    return &it->second;
  }

  void ColorKey(const std::string& base, SDL_Color c) {
    key.assign(base);
    key.push_back('\x1f');
    AppendInt(key, c.r);
    AppendInt(key, c.g);
    AppendInt(key, c.b);
  }

  // A picture in a colour, made once.
  Cached* Tinted(const std::string& name, Sprite& s, SDL_Color c) {
    ColorKey(name, c);
    if (Cached* hit = Find(tinted)) return hit;
    SDL_Surface* big = TintedBig(s.art, c);
    return big ? Store(tinted, big) : nullptr;
  }

  // A nine-slice picture at a size in a colour, borders kept at x5, made once.
  Cached* Panel(const std::string& name, Sprite& s, int w, int h, SDL_Color c) {
    ColorKey(name, c);
    AppendInt(key, w);
    AppendInt(key, h);
    if (Cached* hit = Find(panels)) return hit;
    SDL_Surface* dst = PanelSurface(s, w, h, c);
    return dst ? Store(panels, dst) : nullptr;
  }

  SDL_Surface* PanelSurface(Sprite& s, int w, int h, SDL_Color c) {
    SDL_Surface* art = s.art;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    SliceAxis(w, art->w, s.slice[0], s.slice[2], mapX);
    SliceAxis(h, art->h, s.slice[1], s.slice[3], mapY);
    bool white = IsWhite(c);
    for (int y = 0; y < h; ++y) {
      const Uint32* src = Row(art, mapY[y]);
      Uint32* d = Row(dst, y);
      for (int x = 0; x < w; ++x) {
        Uint32 p = src[mapX[x]];
        if (!white)
          p = (p & 0xFF000000u) | (((p >> 16) & 255) * c.r / 255) << 16 |
              (((p >> 8) & 255) * c.g / 255) << 8 | (p & 255) * c.b / 255;
        d[x] = p;
      }
    }
    return dst;
  }

  // ---- glows ----

  // A picture's glow (its copies in a colour and alpha at each of a shadow's
  // offsets, the later over the earlier) laid into one texture once, so a frame
  // blends it once instead of every copy. Offsets are in the picture's pixels,
  // y down. The layers are put together as blending them one by one onto the
  // screen would; the texture then blends onto the screen as their sum.
  std::vector<float> glowAcc;
  std::vector<std::pair<int, int>> glowShift;
  Cached* Glow(const Graphic& g, SDL_Color c, float kx, float ky) {
    const std::string& base = *g.name;
    ColorKey(base, c);
    AppendInt(key, c.a);
    AppendInt(key, g.pw);
    AppendInt(key, g.ph);
    glowShift.clear();
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
      int dx = RoundPx(offsets[i].x * kx), dy = RoundPx(-offsets[i].y * ky);
      if (i == 0) minX = maxX = dx, minY = maxY = dy;
      minX = std::min(minX, dx), maxX = std::max(maxX, dx);
      minY = std::min(minY, dy), maxY = std::max(maxY, dy);
      glowShift.push_back({dx, dy});
      AppendInt(key, dx);
      AppendInt(key, dy);
    }
    glowMin = {minX, minY}, glowMax = {maxX, maxY};
    if (Cached* hit = Find(glows)) return hit;
    SDL_Surface* src = g.kind == Graphic::Kind::Panel ? PanelSurface(*g.sprite, g.pw, g.ph, c)
                                                      : TintedBig(g.sprite->art, c);
    if (!src) return nullptr;
    int w = src->w + maxX - minX, h = src->h + maxY - minY;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) {
      SDL_FreeSurface(src);
      return nullptr;
    }
    // Premultiplied colour and coverage per pixel, layered with "over".
    glowAcc.assign(static_cast<size_t>(w) * h * 4, 0.f);
    const float mod = c.a / 255.f;
    for (auto [sx, sy] : glowShift) {
      int ox = sx - minX, oy = sy - minY;
      for (int y = 0; y < src->h; ++y) {
        const Uint32* row = Row(src, y);
        float* acc = &glowAcc[(static_cast<size_t>(y + oy) * w + ox) * 4];
        for (int x = 0; x < src->w; ++x, acc += 4) {
          Uint32 p = row[x];
          float a = static_cast<float>(p >> 24) / 255.f * mod;
          if (a <= 0) continue;
          float keep = 1 - a;
          acc[0] = static_cast<float>((p >> 16) & 255) * a + acc[0] * keep;
          acc[1] = static_cast<float>((p >> 8) & 255) * a + acc[1] * keep;
          acc[2] = static_cast<float>(p & 255) * a + acc[2] * keep;
          acc[3] = a + acc[3] * keep;
        }
      }
    }
    SDL_FreeSurface(src);
    for (int y = 0; y < h; ++y) {
      Uint32* d = Row(dst, y);
      const float* acc = &glowAcc[static_cast<size_t>(y) * w * 4];
      for (int x = 0; x < w; ++x, acc += 4) {
        float a = acc[3];
        if (a <= 0) {
          d[x] = 0;
          continue;
        }
        auto ch = [a](float v) { return static_cast<Uint32>(std::min(255.f, v / a + 0.5f)); };
        Uint32 alpha = static_cast<Uint32>(std::min(255.f, a * 255.f + 0.5f));
        d[x] = alpha << 24 | ch(acc[0]) << 16 | ch(acc[1]) << 8 | ch(acc[2]);
      }
    }
    return Store(glows, dst);
  }

  // Draws a picture's whole glow as one texture; false when it cannot (the
  // caller then draws the copies one by one).
  bool DrawGlow(const Graphic& g, const Xform& x, Color col) {
    if (g.kind != Graphic::Kind::Sprite && g.kind != Graphic::Kind::Panel) return false;
    // The alpha rounded to a step of 4 (at most 2/255 off, which no eye tells):
    // a pulsing glow then makes a quarter of the textures.
    int rounded = (Channel(col.a) + kGlowAlphaStep / 2) / kGlowAlphaStep * kGlowAlphaStep;
    Uint8 a = static_cast<Uint8>(std::min(255, rounded));
    if (a == 0) return true;
    bool panel = g.kind == Graphic::Kind::Panel;
    int texW = panel ? g.pw : g.sprite->w, texH = panel ? g.ph : g.sprite->h;
    float localW = g.x1 - g.x0, localH = g.y1 - g.y0;
    if (!(localW > 0) || !(localH > 0) || texW <= 0 || texH <= 0) return false;
    // Picture pixels per local unit.
    float kx = static_cast<float>(texW) / localW, ky = static_cast<float>(texH) / localH;
    Cached* t = Glow(g, {Channel(col.r), Channel(col.g), Channel(col.b), a}, kx, ky);
    if (!t) return false;
    SDL_Rect dst;
    int flip;
    if (!ToTarget(x, g.x0 + static_cast<float>(glowMin.first) / kx,
                  g.y0 - static_cast<float>(glowMax.second) / ky,
                  g.x1 + static_cast<float>(glowMax.first) / kx,
                  g.y1 - static_cast<float>(glowMin.second) / ky, &dst, &flip))
      return true;
    Copy(t->tex, dst, flip, 255, true);
    return true;
  }
  std::pair<int, int> glowMin, glowMax;

  // ---- text ----

  // The text in a colour at its strike, enlarged by the strike's scale, made once.
  Cached* TextTexture(const Text& t, SDL_Color c) {
    if (!fonts || !fonts->Loaded()) return nullptr;
    Fonts::Strike strike = fonts->Pick(t.Size);
    ColorKey(t.Value, c);
    AppendInt(key, strike.font);
    AppendInt(key, strike.px);
    AppendInt(key, strike.scale);
    AppendInt(key, static_cast<int>(t.Align));
    AppendInt(key, static_cast<int>(std::lround(t.LineSpacing * 1000)));
    if (Cached* hit = Find(texts)) return hit;
    auto* font = static_cast<TTF_Font*>(fonts->Handle(strike));
    if (!font) return nullptr;

    // Each line on its own (only "\n" breaks lines, as Fonts::Measure counts them).
    struct Line {
      SDL_Surface* s;
      int y;
    };
    std::vector<Line> lines;
    const float skip = static_cast<float>(TTF_FontLineSkip(font));
    int widest = 0, count = 0;
    std::string_view text = t.Value;
    size_t start = 0;
    std::string one;
    while (true) {
      size_t nl = text.find('\n', start);
      std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      int y = static_cast<int>(std::lround(static_cast<float>(count) * skip * t.LineSpacing));
      ++count;
      if (!line.empty()) {
        one.assign(line);
        SDL_Surface* s = TTF_RenderUTF8_Solid_Wrapped(font, one.c_str(), {255, 255, 255, 255}, 0);
        if (s) {
          lines.push_back({s, y});
          widest = std::max(widest, s->w);
        }
      }
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
    int height =
        static_cast<int>(std::lround(skip * (1 + static_cast<float>(count - 1) * t.LineSpacing)));
    Cached* result = nullptr;
    int k = strike.scale;
    SDL_Surface* dst = widest > 0 && height > 0
                           ? SDL_CreateRGBSurfaceWithFormat(0, widest * k, height * k, 32,
                                                            SDL_PIXELFORMAT_ARGB8888)
                           : nullptr;
    if (dst) {
      const Uint32 ink = 0xFF000000u | Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b;
      SDL_FillRect(dst, nullptr, 0);
      for (auto& l : lines) {
        int x0 = 0;
        if (t.Align == HAlign::Center) x0 = (widest - l.s->w) / 2;
        if (t.Align == HAlign::Right) x0 = widest - l.s->w;
        SDL_LockSurface(l.s);
        for (int sy = 0; sy < l.s->h; ++sy) {
          const Uint8* src = static_cast<const Uint8*>(l.s->pixels) + sy * l.s->pitch;
          for (int dy = 0; dy < k; ++dy) {
            int y = (l.y + sy) * k + dy;
            if (y < 0 || y >= dst->h) continue;
            Uint32* d = Row(dst, y);
            for (int sx = 0; sx < l.s->w; ++sx) {
              if (!src[sx]) continue;  // index 0 is the background of a solid render
              Uint32* p = d + (x0 + sx) * k;
              for (int dx = 0; dx < k; ++dx) p[dx] = ink;
            }
          }
        }
        SDL_UnlockSurface(l.s);
      }
      result = Store(texts, dst);
    }
    for (auto& l : lines) SDL_FreeSurface(l.s);
    return result;
  }

  // Drops what was not drawn lately once a cache has grown (texts that count up
  // make a new texture every frame, colours that pulse a new tint).
  void Sweep() {
    auto sweep = [&](Cache& cache, size_t limit, size_t bytes = kMaxCacheBytes) {
      if (cache.map.size() <= limit && cache.bytes <= bytes) return;
      for (auto it = cache.map.begin(); it != cache.map.end();) {
        if (it->second.used + 1 < frame) {
          cache.bytes -= static_cast<size_t>(it->second.w) * it->second.h * 4;
          SDL_DestroyTexture(it->second.tex);
          it = cache.map.erase(it);
        } else {
          ++it;
        }
      }
    };
    sweep(texts, kMaxTexts);
    sweep(panels, kMaxPanels);
    sweep(tinted, kMaxTinted);
    sweep(glows, kMaxGlows, kMaxGlowBytes);
  }

  // ---- drawing ----

  // A local rect (around the pivot, y up) to target pixels; false when empty or
  // off the canvas. Negative scales mirror.
  bool ToTarget(const Xform& x, float lx0, float ly0, float lx1, float ly1, SDL_Rect* out,
                int* flip) const {
    float wx0 = x.pos.x + lx0 * x.scale.x, wx1 = x.pos.x + lx1 * x.scale.x;
    float wy0 = x.pos.y + ly0 * x.scale.y, wy1 = x.pos.y + ly1 * x.scale.y;
    *flip = SDL_FLIP_NONE;
    if (wx0 > wx1) {
      std::swap(wx0, wx1);
      *flip |= SDL_FLIP_HORIZONTAL;
    }
    if (wy0 > wy1) {
      std::swap(wy0, wy1);
      *flip |= SDL_FLIP_VERTICAL;
    }
    float hw = static_cast<float>(canvasW) * 0.5f, hh = static_cast<float>(canvasH) * 0.5f;
    int px0 = RoundPx(hw + wx0), px1 = RoundPx(hw + wx1);
    int py0 = RoundPx(hh - wy1), py1 = RoundPx(hh - wy0);
    if (px1 <= px0 || py1 <= py0) return false;
    if (px1 <= 0 || py1 <= 0 || px0 >= canvasW || py0 >= canvasH) return false;
    *out = {px0, py0, px1 - px0, py1 - py0};
    return true;
  }

  // Draws a graphic in a colour at an offset (canvas units, before scaling).
  void Draw(const Graphic& g, const Xform& x, Vec2 offset, Color col) {
    Uint8 a = Channel(col.a);
    if (a == 0) return;
    SDL_Rect dst;
    int flip;
    if (!ToTarget(x, g.x0 + offset.x, g.y0 + offset.y, g.x1 + offset.x, g.y1 + offset.y, &dst,
                  &flip))
      return;
    SDL_Color c{Channel(col.r), Channel(col.g), Channel(col.b), a};
    SDL_Texture* tex = nullptr;
    bool opaque = false;
    switch (g.kind) {
      case Graphic::Kind::Fill:
        SDL_SetRenderDrawBlendMode(sdl, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, a);
        SDL_RenderFillRect(sdl, &dst);
        if (record) {
          Renderer::DrawOp op;
          op.dst = {dst.x, dst.y, dst.w, dst.h};
          op.r = c.r, op.g = c.g, op.b = c.b, op.a = a;
          op.blend = a != 255;
          record->push_back(op);
        }
        return;
      case Graphic::Kind::Sprite:
        if (IsWhite(c)) {
          tex = g.sprite->tex;
          opaque = g.sprite->opaque;
        } else if (Cached* t = Tinted(*g.name, *g.sprite, c)) {
          tex = t->tex;
          opaque = t->opaque;
        }
        break;
      case Graphic::Kind::Panel:
        if (Cached* t = Panel(*g.name, *g.sprite, g.pw, g.ph, c)) {
          tex = t->tex;
          opaque = t->opaque;
        }
        break;
      case Graphic::Kind::Text:
        if (Cached* t = TextTexture(*g.text, c)) tex = t->tex;
        break;
    }
    if (!tex) return;
    // Blending costs several times a plain copy; a solid picture drawn solid needs none.
    Copy(tex, dst, flip, a, !(opaque && a == 255));
  }

  // The ring of copies a shadow draws: at its offset and, with a spread, around it.
  void ShadowOffsets(const Shadow& sh) {
    offsets.clear();
    offsets.push_back(sh.Offset);
    if (sh.Spread <= 0) return;
    float step = std::min(static_cast<float>(kArtScale), sh.Spread);
    for (float r = step; r <= sh.Spread + 0.001f; r += step) {
      static constexpr int kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                          {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
      for (auto& d : kDirs)
        offsets.push_back({sh.Offset.x + static_cast<float>(d[0]) * r,
                           sh.Offset.y + static_cast<float>(d[1]) * r});
    }
  }

  static SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
  }

  void DrawObject(GameObject& o, const Xform& x) {
    Image* image = nullptr;
    Text* text = nullptr;
    Shadow* shadow = nullptr;
    Button* button = nullptr;
    ParticleEmitter* emitter = nullptr;
    for (auto& c : o.Components()) {
      Component* p = c.get();
      if (!p->Enabled()) continue;
      const void* id = p->TypeId();
      if (!image && id == Image::StaticTypeId())
        image = static_cast<Image*>(p);
      else if (!text && id == Text::StaticTypeId())
        text = static_cast<Text*>(p);
      else if (!shadow && id == Shadow::StaticTypeId())
        shadow = static_cast<Shadow*>(p);
      else if (!button && id == Button::StaticTypeId())
        button = static_cast<Button*>(p);
      else if (!emitter && id == ParticleEmitter::StaticTypeId())
        emitter = static_cast<ParticleEmitter*>(p);
    }
    if (!image && !text && !emitter) return;

    // The rect around the object's pivot (the centre unless the object says so).
    int n = 0;
    float rw = std::fabs(o.Rect.Size.x), rh = std::fabs(o.Rect.Size.y);
    float rx0 = -o.Rect.Pivot.x * rw, ry0 = -o.Rect.Pivot.y * rh;
    float rx1 = rx0 + rw, ry1 = ry0 + rh;
    // A control is drawn dimmed while it takes no taps, darker while held.
    const Color* tint = !button                 ? nullptr
                        : !button->Interactable ? &button->DisabledTint
                        : button->Pressed       ? &button->PressedTint
                                                : nullptr;
    if (image && image->Visible) {
      Graphic& g = graphics[n];
      g = Graphic{};
      g.x0 = rx0, g.y0 = ry0, g.x1 = rx1, g.y1 = ry1;
      g.col = image->Col;
      if (tint) g.col = Multiply(g.col, *tint);
      bool draw = g.col.a > 0;
      if (draw && !image->Sprite.empty()) {
        Sprite& s = GetSprite(image->Sprite);
        if (s.missing) {
          g.col = Color{1, 0, 1, g.col.a};
        } else if (s.sliced) {
          g.kind = Graphic::Kind::Panel;
          g.pw = RoundPx(rw);
          g.ph = RoundPx(rh);
          draw = g.pw > 0 && g.ph > 0;
        } else {
          g.kind = Graphic::Kind::Sprite;
        }
        g.sprite = &s;
        g.name = &image->Sprite;
      }
      if (draw) ++n, ++stats.images;
    }
    if (text && !text->Value.empty() && text->Col.a > 0) {
      Color col = text->Col;
      if (tint && !image) col = Multiply(col, *tint);
      if (Cached* c = TextTexture(*text, ToSdl(col))) {
        float w = static_cast<float>(c->w), h = static_cast<float>(c->h);
        float lx0 = text->Align == HAlign::Left    ? rx0
                    : text->Align == HAlign::Right ? rx1 - w
                                                   : (rx0 + rx1 - w) * 0.5f;
        float ly1 = text->VAlignment == VAlign::Top      ? ry1
                    : text->VAlignment == VAlign::Bottom ? ry0 + h
                                                         : (ry0 + ry1 + h) * 0.5f;
        Graphic& g = graphics[n];
        g = Graphic{};
        g.kind = Graphic::Kind::Text;
        g.text = text;
        g.x0 = lx0, g.y0 = ly1 - h, g.x1 = lx0 + w, g.y1 = ly1;
        g.col = col;
        ++n, ++stats.texts;
      }
    }
    if (shadow && n > 0) {
      ShadowOffsets(*shadow);
      for (int i = 0; i < n; ++i) {
        Color col = shadow->Col;
        col.a *= std::clamp(graphics[i].col.a, 0.f, 1.f);
        // A glow's copies are laid together once; a plain shadow is one copy.
        if (offsets.size() > 1 && DrawGlow(graphics[i], x, col)) continue;
        for (Vec2 off : offsets) Draw(graphics[i], x, off, col);
      }
      ++stats.shadows;
    }
    for (int i = 0; i < n; ++i) Draw(graphics[i], x, {0, 0}, graphics[i].col);
    if (emitter) DrawParticles(*emitter, x);
  }

  void DrawParticles(const ParticleEmitter& e, const Xform& x) {
    const auto& live = e.Live();
    if (live.empty()) return;
    Graphic g;
    if (!e.Sprite.empty()) {
      Sprite& s = GetSprite(e.Sprite);
      if (!s.missing) {
        g.kind = Graphic::Kind::Sprite;
        g.sprite = &s;
        g.name = &e.Sprite;
      }
    }
    float aspect = g.sprite && g.sprite->w > 0
                       ? static_cast<float>(g.sprite->h) / static_cast<float>(g.sprite->w)
                       : 1.f;
    Xform at{x.pos, {1, 1}};
    for (const auto& p : live) {
      float t = p.life > 0 ? std::clamp(p.age / p.life, 0.f, 1.f) : 1.f;
      float size = p.size * (1 + (e.EndScale - 1) * t);
      Color col = p.col;
      if (e.FadeOut) col.a *= 1 - t;
      float hw = size * 0.5f, hh = hw * aspect;
      g.x0 = p.pos.x - hw, g.y0 = p.pos.y - hh, g.x1 = p.pos.x + hw, g.y1 = p.pos.y + hh;
      Draw(g, at, {0, 0}, col);
      ++stats.particles;
    }
  }

  void DrawTree(const GameObject& parent, const Xform& px) {
    for (auto& child : parent.Children()) {
      GameObject& o = *child;
      if (!o.IsAlive() || !o.ActiveSelf()) continue;
      const auto& r = o.Rect;
      Xform x{
          {px.pos.x + r.LocalPosition.x * px.scale.x, px.pos.y + r.LocalPosition.y * px.scale.y},
          {px.scale.x * r.LocalScale.x, px.scale.y * r.LocalScale.y}};
      DrawObject(o, x);
      DrawTree(o, x);
    }
  }

  // The window's drawable size (the renderer's output size follows its target).
  void WindowPixels(int* w, int* h) const {
    *w = *h = 0;
    if (window) SDL_GetWindowSizeInPixels(window, w, h);
  }

  void Present() {
    int ow = 0, oh = 0;
    WindowPixels(&ow, &oh);
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    PixelRect box = LetterboxRect(ow, oh, canvasW, canvasH);
    if (box.w > 0 && box.h > 0) {
      SDL_Rect dst{box.x, box.y, box.w, box.h};
      SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
      // Shrunk, every canvas pixel must still count, or thin strokes of the
      // text drop out; enlarged, the art pixels stay sharp.
      SDL_SetTextureScaleMode(canvas, box.w < canvasW ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      SDL_RenderCopy(sdl, canvas, nullptr, &dst);
    }
    SDL_RenderPresent(sdl);
  }

  // A pointer event at a position in window points.
  void PushPointer(WindowEvent::Kind kind, float x, float y, const Renderer& self) {
    WindowEvent ev{kind, self.WindowToCanvas(x, y)};
    // Only the latest of several moves in a row matters.
    if (kind == WindowEvent::Kind::Move && !events.empty() &&
        events.back().kind == WindowEvent::Kind::Move)
      events.back() = ev;
    else
      events.push_back(ev);
  }

  // The finger that presses, while it is down (a second finger is ignored).
  bool fingerDown = false;
  SDL_FingerID finger = 0;
  // The window's place and size before it went full screen.
  bool haveWindowed = false;
  SDL_Rect windowed{0, 0, 0, 0};
};

Renderer::Renderer(RendererOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->opt = std::move(options);
  if (!impl_->Start() && impl_->sdl) {
    SDL_DestroyRenderer(impl_->sdl);
    impl_->sdl = nullptr;
  }
}

Renderer::~Renderer() = default;

bool Renderer::Ok() const { return impl_->sdl != nullptr; }
const std::string& Renderer::Error() const { return impl_->error; }
bool Renderer::Headless() const { return impl_->opt.headless; }

bool Renderer::ShouldRender() const {
  if (!impl_->sdl) return false;
  if (impl_->opt.headless) return impl_->everyFrame;
  Uint32 flags = SDL_GetWindowFlags(impl_->window);
  return (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void Renderer::SetRenderEveryFrame(bool on) { impl_->everyFrame = on; }

void Renderer::RecordDraws(std::vector<DrawOp>* ops) { impl_->record = ops; }

bool Renderer::PicturePixels(uint64_t picture, int* w, int* h, std::vector<uint32_t>* argb) {
  Impl& I = *impl_;
  auto it = I.textureOf.find(picture);
  if (it == I.textureOf.end() || !I.sdl) return false;
  SDL_Texture* tex = it->second;
  if (SDL_QueryTexture(tex, nullptr, nullptr, w, h) != 0) return false;
  // Copied unblended onto a clear target of its size and read back.
  SDL_Texture* target =
      SDL_CreateTexture(I.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, *w, *h);
  if (!target) return false;
  SDL_Texture* before = SDL_GetRenderTarget(I.sdl);
  SDL_SetRenderTarget(I.sdl, target);
  SDL_BlendMode mode;
  Uint8 alpha;
  SDL_GetTextureBlendMode(tex, &mode);
  SDL_GetTextureAlphaMod(tex, &alpha);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderCopy(I.sdl, tex, nullptr, nullptr);
  argb->resize(static_cast<size_t>(*w) * *h);
  bool ok =
      SDL_RenderReadPixels(I.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, argb->data(), *w * 4) == 0;
  SDL_SetTextureBlendMode(tex, mode);
  SDL_SetTextureAlphaMod(tex, alpha);
  SDL_SetRenderTarget(I.sdl, before);
  SDL_DestroyTexture(target);
  return ok;
}

void Renderer::Render(Game& game) {
  Impl& I = *impl_;
  if (!I.sdl) return;
  Services& svc = game.Svc();
  if (svc.resources.Root() != I.assetsRoot) {
    I.ClearCaches();
    I.assetsRoot = svc.resources.Root();
  }
  I.log = &svc.log;
  I.resources = &svc.resources;
  I.fonts = &svc.fonts;

  Vec2 size = game.CanvasSize();
  int w = std::clamp(static_cast<int>(std::lround(size.x)), 1, kMaxCanvasSide);
  int h = std::clamp(static_cast<int>(std::lround(size.y)), 1, kMaxCanvasSide);
  if (!I.EnsureCanvas(w, h)) {
    if (I.error.empty()) svc.log.Write(std::string("renderer: no canvas: ") + SDL_GetError());
    I.error = SDL_GetError();
    return;
  }
  SDL_SetRenderTarget(I.sdl, I.canvas);
  SDL_SetRenderDrawBlendMode(I.sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(I.sdl, 0, 0, 0, 255);
  SDL_RenderClear(I.sdl);

  I.stats = {};
  if (I.record) I.record->clear();
  GameObject& root = game.GetScene().Root();
  Xform x{{root.Rect.LocalPosition.x, root.Rect.LocalPosition.y},
          {root.Rect.LocalScale.x, root.Rect.LocalScale.y}};
  I.DrawObject(root, x);
  I.DrawTree(root, x);
  ++I.frame;
  I.Sweep();
  I.stats.cachedSprites = I.sprites.size();
  I.stats.cachedTexts = I.texts.map.size();
  I.stats.cachedPanels = I.panels.map.size();
  I.stats.cachedTinted = I.tinted.map.size();

  if (!I.opt.headless) I.Present();
  I.log = nullptr;
  I.resources = nullptr;
  I.fonts = nullptr;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
  Impl& I = *impl_;
  if (!I.sdl || !I.canvas) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, I.canvasW, I.canvasH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  SDL_Texture* was = SDL_GetRenderTarget(I.sdl);
  SDL_SetRenderTarget(I.sdl, I.canvas);
  bool ok =
      SDL_RenderReadPixels(I.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  SDL_SetRenderTarget(I.sdl, was);
  if (ok) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  }
  SDL_FreeSurface(s);
  return ok;
}

bool Renderer::ReadPixel(int x, int y, Color* out) {
  Impl& I = *impl_;
  if (!I.sdl || !I.canvas || x < 0 || y < 0 || x >= I.canvasW || y >= I.canvasH) return false;
  Uint32 px = 0;
  SDL_Rect r{x, y, 1, 1};
  SDL_Texture* was = SDL_GetRenderTarget(I.sdl);
  SDL_SetRenderTarget(I.sdl, I.canvas);
  bool ok = SDL_RenderReadPixels(I.sdl, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) == 0;
  SDL_SetRenderTarget(I.sdl, was);
  if (ok && out)
    *out = Color::Rgb255((px >> 16) & 255, (px >> 8) & 255, px & 255, (px >> 24) & 255);
  return ok;
}

const std::vector<WindowEvent>& Renderer::PollEvents() {
  Impl& I = *impl_;
  I.events.clear();
  if (I.opt.headless || !I.videoStarted) return I.events;
  using K = WindowEvent::Kind;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        I.events.push_back({K::Quit, {0, 0}});
        break;
      // Touches also arrive as synthetic mouse events; they are taken as touches.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          I.PushPointer(e.type == SDL_MOUSEBUTTONDOWN ? K::Press : K::Release,
                        static_cast<float>(e.button.x), static_cast<float>(e.button.y), *this);
        break;
      case SDL_MOUSEMOTION:
        if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
          I.PushPointer(K::Move, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                        *this);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.type == SDL_FINGERDOWN) {
          if (I.fingerDown) break;
          I.fingerDown = true;
          I.finger = e.tfinger.fingerId;
        } else if (!I.fingerDown || e.tfinger.fingerId != I.finger) {
          break;
        }
        K kind = e.type == SDL_FINGERDOWN ? K::Press
                 : e.type == SDL_FINGERUP ? K::Release
                                          : K::Move;
        if (kind == K::Release) I.fingerDown = false;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(I.window, &ww, &wh);
        I.PushPointer(kind, e.tfinger.x * static_cast<float>(ww),
                      e.tfinger.y * static_cast<float>(wh), *this);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.repeat == 0 &&
            (e.key.keysym.sym == SDLK_F11 ||
             ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
              (e.key.keysym.mod & KMOD_ALT))))
          ToggleFullscreen();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            I.events.push_back({K::Away, {0, 0}});
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            I.events.push_back({K::Back, {0, 0}});
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_DEVICE_RESET:
        // Every texture is gone: pictures and texts are made again on demand.
        I.ClearCaches();
        if (I.canvas) SDL_DestroyTexture(I.canvas);
        I.canvas = nullptr;
        break;
      default:
        break;
    }
  }
  return I.events;
}

bool Renderer::SetWindowIcon(const std::filesystem::path& png) {
  Impl& I = *impl_;
  if (!I.window) return true;
  SDL_Surface* icon = IMG_Load(png.string().c_str());
  if (!icon) return false;
  SDL_SetWindowIcon(I.window, icon);
  SDL_FreeSurface(icon);
  return true;
}

bool Renderer::Fullscreen() const {
  const Impl& I = *impl_;
  return I.window && (SDL_GetWindowFlags(I.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Renderer::ToggleFullscreen() {
  Impl& I = *impl_;
  if (!I.window) return;
  if (!Fullscreen()) {
    SDL_GetWindowPosition(I.window, &I.windowed.x, &I.windowed.y);
    SDL_GetWindowSize(I.window, &I.windowed.w, &I.windowed.h);
    I.haveWindowed = true;
    // The window is first made as large as its display: without a window
    // manager nobody else resizes it, while SDL takes it as full size from
    // here on, and the picture would be drawn for a window that is not there.
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(I.window);
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowPosition(I.window, bounds.x, bounds.y);
      SDL_SetWindowSize(I.window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(I.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(I.window, 0);
    if (I.haveWindowed && I.windowed.w > 0 && I.windowed.h > 0) {
      SDL_SetWindowSize(I.window, I.windowed.w, I.windowed.h);
      SDL_SetWindowPosition(I.window, I.windowed.x, I.windowed.y);
    }
  }
}

void Renderer::OutputSize(int* w, int* h) const {
  const Impl& I = *impl_;
  *w = I.canvasW;
  *h = I.canvasH;
  if (I.opt.headless || !I.sdl) return;
  I.WindowPixels(w, h);
}

void Renderer::ScreenSize(int* w, int* h) const {
  OutputSize(w, h);
  if (!impl_->opt.headless) WindowScreenSize(*w, *h, w, h);
}

Vec2 Renderer::WindowToCanvas(float x, float y) const {
  const Impl& I = *impl_;
  if (I.opt.headless || !I.window)
    return OutputToCanvas(x, y, {0, 0, I.canvasW, I.canvasH}, I.canvasW, I.canvasH);
  // Window points to drawable pixels (they differ on high-density screens).
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(I.window, &ww, &wh);
  I.WindowPixels(&ow, &oh);
  float px = x, py = y;
  if (ww > 0 && wh > 0) {
    px = x * static_cast<float>(ow) / static_cast<float>(ww);
    py = y * static_cast<float>(oh) / static_cast<float>(wh);
  }
  return OutputToCanvas(px, py, LetterboxRect(ow, oh, I.canvasW, I.canvasH), I.canvasW, I.canvasH);
}

bool Renderer::VsyncOn() const { return impl_->vsync; }

const Renderer::Stats& Renderer::LastStats() const { return impl_->stats; }

std::filesystem::path PrefPath(const std::string& org, const std::string& app) {
  // An empty XDG_DATA_HOME means unset (the desktop's rule); taken as it is, it
  // would put the game's folder at the root of the file system.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && !*xdg) unsetenv("XDG_DATA_HOME");
  char* p = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!p) return {};
  std::filesystem::path out(p);
  SDL_free(p);
  return out;
}

void OpenUrlInSystemBrowser(const std::string& url) { SDL_OpenURL(url.c_str()); }
