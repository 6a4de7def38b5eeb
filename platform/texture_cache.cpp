// Pictures as loaded (checked, enlarged x5, nine-slice borders) and the
// textures made from them per colour and size, kept and swept by use.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

#include "platform/art_surface_impl.h"
#include "platform/log.h"
#include "platform/renderer_impl.h"
#include "platform/resources.h"

using namespace render;

namespace {
// Art is drawn one art pixel to one image pixel: a full-screen picture is 144 x
// 256. A file that declares far more is refused from its header, before the
// decoder allocates for it (a small file can declare 20000 x 20000).
constexpr uint32_t kMaxArtSide = 1024;
}  // namespace

void Renderer::Impl::ClearCaches() {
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

// Art is drawn one art pixel to one image pixel: a full-screen picture is 144 x
// 256. A file that declares far more is refused from its header, before the
// decoder allocates for it (a small file can declare 20000 x 20000).
std::string Renderer::Impl::PictureTooLarge(const std::filesystem::path& path) {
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

SDL_Texture* Renderer::Impl::MakeTexture(SDL_Surface* surface) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, surface);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    NearestFilter(t);
    if (record) Name(t);
  }
  return t;
}

Renderer::Impl::Sprite& Renderer::Impl::GetSprite(const std::string& name) {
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

void Renderer::Impl::AppendInt(std::string& k, int v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  k.append(buf, r.ptr);
  k.push_back(',');
}

// Art pixels times a colour (the multiply of a tinted picture), x5.
SDL_Surface* Renderer::Impl::TintedBig(SDL_Surface* art, SDL_Color c) {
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

Renderer::Impl::Cached* Renderer::Impl::Store(Cache& cache, SDL_Surface* surface) {
  bool opaque = IsOpaque(surface);
  SDL_Texture* tex = MakeTexture(surface);
  int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  cache.bytes += static_cast<size_t>(w) * h * 4;
  return &(cache.map[key] = Cached{tex, w, h, frame, opaque});
}

Renderer::Impl::Cached* Renderer::Impl::Find(Cache& cache) {
  auto it = cache.map.find(key);
  if (it == cache.map.end()) return nullptr;
  it->second.used = frame;
  return &it->second;
}

void Renderer::Impl::ColorKey(const std::string& base, SDL_Color c) {
  key.assign(base);
  key.push_back('\x1f');
  AppendInt(key, c.r);
  AppendInt(key, c.g);
  AppendInt(key, c.b);
}

// A picture in a colour, made once.
Renderer::Impl::Cached* Renderer::Impl::Tinted(const std::string& name, Sprite& s, SDL_Color c) {
  ColorKey(name, c);
  if (Cached* hit = Find(tinted)) return hit;
  SDL_Surface* big = TintedBig(s.art, c);
  return big ? Store(tinted, big) : nullptr;
}

// A nine-slice picture at a size in a colour, borders kept at x5, made once.
Renderer::Impl::Cached* Renderer::Impl::Panel(const std::string& name, Sprite& s, int w, int h,
                                              SDL_Color c) {
  ColorKey(name, c);
  AppendInt(key, w);
  AppendInt(key, h);
  if (Cached* hit = Find(panels)) return hit;
  SDL_Surface* dst = PanelSurface(s, w, h, c);
  return dst ? Store(panels, dst) : nullptr;
}

SDL_Surface* Renderer::Impl::PanelSurface(Sprite& s, int w, int h, SDL_Color c) {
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

// Drops what was not drawn lately once a cache has grown (texts that count up
// make a new texture every frame, colours that pulse a new tint).
void Renderer::Impl::Sweep() {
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
