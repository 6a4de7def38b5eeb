/*
 * Draws the busy content with bare SDL, doing the costly work once. The constructor loads,
 * enlarges, tints and slices the pictures, renders the texts and turns them all into textures;
 * Draw then only copies textures and fills squares. The texture lists run parallel to the vectors
 * of the copied content, and Draw pairs them by index, so every item needs an entry even when it
 * has no picture. Ok must be true before Draw is called.
 */
#include "bench/floor.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/fonts.h"

namespace {
// Target size in pixels, and the factor by which each art pixel is enlarged.
constexpr int kW = 720, kH = 1280, kArt = 5;

// Returns null when the picture cannot be loaded; otherwise the caller owns the surface. The fixed
// 32-bit format lets Tint and Make read pixels as whole words.
SDL_Surface* LoadArt(const std::filesystem::path& assets, const std::string& name) {
  SDL_Surface* raw = IMG_Load((assets / (name + ".png")).string().c_str());
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return s;
}

// Starts fully transparent. Blending is off so that a later blit from this surface copies its
// alpha instead of mixing it into the destination.
SDL_Surface* Blank(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

// Colours are baked into the pixels once: a colour-modulated copy costs several plain ones.
void Tint(SDL_Surface* s, Color c) {
  // Clamps before rounding to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, and values above 1
  // become 255.
  auto ch = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
  Uint32 r = ch(c.r), g = ch(c.g), b = ch(c.b);
  for (int y = 0; y < s->h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint32 p = row[x];
      // Alpha stays as it was and each colour channel is multiplied by the tint: 200 under a tint
      // of 128 gives 200 * 128 / 255 = 100. A white tint changes nothing.
      row[x] = (p & 0xFF000000u) | (((p >> 16) & 255) * r / 255) << 16 |
               (((p >> 8) & 255) * g / 255) << 8 | (p & 255) * b / 255;
    }
  }
}

// The caller keeps art and owns the result. Blending is switched off on art because a blended blit
// onto the transparent surface would alter the colours of half-transparent pixels.
SDL_Surface* Scaled(SDL_Surface* art, int k) {
  SDL_Surface* s = Blank(art->w * k, art->h * k);
  SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(art, nullptr, s, nullptr);
  return s;
}
}  // namespace

struct FloorFrame::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* r = nullptr;
  SDL_Texture* target = nullptr;
  struct Tex {
    SDL_Texture* t = nullptr;
    int w = 0, h = 0;
  };
  Tex background;
  // Indexed like the content's own vectors; an entry with a null texture stands for something that
  // has no picture.
  std::vector<Tex> bodyColors, bodyBases, particles, panels, labels;
  BusyContent c;

  // Takes ownership of s and frees it, so the caller must not touch the surface afterwards. The
  // size is kept in Tex for Copy to use.
  Tex Make(SDL_Surface* s) {
    Tex t{SDL_CreateTextureFromSurface(r, s), s->w, s->h};
    // Solid pictures are copied without blending, the cheapest copy there is.
    bool opaque = true;
    // The scan ends after the first row holding a pixel that is not fully opaque.
    for (int y = 0; y < s->h && opaque; ++y) {
      const Uint32* row =
          reinterpret_cast<const Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x)
        if ((row[x] >> 24) != 255) opaque = false;
    }
    SDL_SetTextureBlendMode(t.t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.t, SDL_ScaleModeNearest);
    SDL_FreeSurface(s);
    return t;
  }

  // A missing file gives an empty Tex, which Copy skips. Tinting has to come before Make, which
  // frees the enlarged surface.
  Tex Picture(const std::filesystem::path& assets, const std::string& name,
              Color tint = Color::White()) {
    SDL_Surface* art = LoadArt(assets, name);
    Tex t;
    if (art) {
      SDL_Surface* big = Scaled(art, kArt);
      Tint(big, tint);
      t = Make(big);
      SDL_FreeSurface(art);
    }
    return t;
  }

  // Takes the centre of the picture in scene coordinates, with the origin mid-screen and y
  // upwards, and finds the top-left corner with y downwards. A 110 x 100 panel at (-300, -130)
  // starts at x = 360 - 300 - 55 = 5 and y = 640 + 130 - 50 = 720.
  void Copy(const Tex& t, float cx, float cy) {
    if (!t.t) return;
    SDL_Rect d{static_cast<int>(std::floor(kW / 2 + cx - static_cast<float>(t.w) / 2.f + 0.5f)),
               static_cast<int>(std::floor(kH / 2 - cy - static_cast<float>(t.h) / 2.f + 0.5f)),
               t.w, t.h};
    SDL_RenderCopy(r, t.t, nullptr, &d);
  }
};

FloorFrame::FloorFrame(const BusyContent& content, const std::filesystem::path& assets,
                       const Fonts& fonts)
    : impl_(std::make_unique<Impl>()) {
  Impl& I = *impl_;
  // Draw reads positions and emitter settings long after construction, when the caller's content
  // may be gone.
  I.c = content;
  IMG_Init(IMG_INIT_PNG);
  // The software renderer needs a surface to exist, but frames go into the target texture, so one
  // pixel is enough.
  I.surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  I.r = SDL_CreateSoftwareRenderer(I.surface);
  if (!I.r) return;
  I.target = SDL_CreateTexture(I.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);

  nlohmann::json manifest;
  std::ifstream in(assets / "sprites.json");
  // With exceptions off, malformed JSON yields a discarded value that is not an object, and the
  // slices below stay zero.
  if (in) manifest = nlohmann::json::parse(in, nullptr, false);

  I.background = I.Picture(assets, content.background);
  for (auto& b : content.bodies) {
    I.bodyColors.push_back(I.Picture(assets, b.color, b.tint));
    I.bodyBases.push_back(I.Picture(assets, b.base));
  }
  for (auto& e : content.emitters)
    I.particles.push_back(e.sprite.empty() ? Impl::Tex{} : I.Picture(assets, e.sprite, e.col));

  // Nine-slice panels made once at their size: borders x5, the rest stretched.
  for (auto& p : content.panels) {
    SDL_Surface* art = LoadArt(assets, p.sprite);
    int w = static_cast<int>(p.size.x), h = static_cast<int>(p.size.y);
    // Border widths in art pixels, in the order left, top, right, bottom.
    int sl[4] = {0, 0, 0, 0};
    if (manifest.is_object() && manifest.contains(p.sprite))
      for (int i = 0; i < 4; ++i) sl[i] = manifest[p.sprite]["slice"][i].get<int>();
    SDL_Surface* big = Scaled(art, kArt);
    SDL_Surface* out = Blank(w, h);
    // Cut positions in the enlarged art and, below, in the panel. Art 16 wide with side slices of
    // 4 is cut at 0, 20, 60, 80; on a 110-wide panel these map to 0, 20, 90, 110, so only the
    // middle stretches.
    int xs[4] = {0, sl[0] * kArt, big->w - sl[2] * kArt, big->w};
    int ys[4] = {0, sl[1] * kArt, big->h - sl[3] * kArt, big->h};
    int xd[4] = {0, sl[0] * kArt, w - sl[2] * kArt, w};
    int yd[4] = {0, sl[1] * kArt, h - sl[3] * kArt, h};
    SDL_SetSurfaceBlendMode(big, SDL_BLENDMODE_NONE);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        SDL_Rect s{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        SDL_Rect d{xd[i], yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j]};
        // Zero slices leave the outer cells empty; they are skipped and the middle cell stretches
        // over the whole panel.
        if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) SDL_BlitScaled(big, &s, out, &d);
      }
    SDL_FreeSurface(big);
    SDL_FreeSurface(art);
    I.panels.push_back(I.Make(out));
  }
  // Texts rendered once at the engine's strike and enlarged to their final size.
  for (auto& l : content.labels) {
    Fonts::Strike s = fonts.Pick(l.size);
    auto* font = static_cast<TTF_Font*>(fonts.Handle(s));
    SDL_Surface* solid =
        font ? TTF_RenderUTF8_Solid(font, l.text.c_str(), {255, 255, 255, 255}) : nullptr;
    if (!solid) {
      // An empty entry keeps the later labels at their own index.
      I.labels.push_back({});
      continue;
    }
    // Solid text comes as an 8-bit palette surface, which Tint and Make could not read as 32-bit
    // pixels. It is rendered white so that Tint's multiplication gives exactly the label colour.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(solid, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(solid);
    SDL_Surface* big = Scaled(argb, s.scale);
    Tint(big, l.col);
    I.labels.push_back(I.Make(big));
    SDL_FreeSurface(argb);
  }
}

// Textures go before the renderer, because destroying a renderer also frees its textures. The
// renderer goes before the surface it draws on. The null checks cover a constructor that returned
// early.
FloorFrame::~FloorFrame() {
  Impl& I = *impl_;
  auto drop = [](Impl::Tex& t) {
    if (t.t) SDL_DestroyTexture(t.t);
  };
  drop(I.background);
  for (auto* list : {&I.bodyColors, &I.bodyBases, &I.particles, &I.panels, &I.labels})
    for (auto& t : *list) drop(t);
  if (I.target) SDL_DestroyTexture(I.target);
  if (I.r) SDL_DestroyRenderer(I.r);
  if (I.surface) SDL_FreeSurface(I.surface);
  IMG_Quit();
}

bool FloorFrame::Ok() const { return impl_->r && impl_->target; }

void FloorFrame::Draw(int frame) {
  Impl& I = *impl_;
  SDL_SetRenderTarget(I.r, I.target);
  // Particle squares leave their own draw colour behind, so black is set again before each clear.
  SDL_SetRenderDrawColor(I.r, 0, 0, 0, 255);
  SDL_RenderClear(I.r);
  I.Copy(I.background, 0, 0);
  for (size_t i = 0; i < I.panels.size(); ++i)
    I.Copy(I.panels[i], I.c.panels[i].pos.x, I.c.panels[i].pos.y);
  for (size_t i = 0; i < I.labels.size(); ++i)
    I.Copy(I.labels[i], I.c.labels[i].pos.x, I.c.labels[i].pos.y);
  // Bodies fall to the floor and stay there.
  float fall = static_cast<float>(std::min(frame, 120)) * 6.f;
  for (size_t i = 0; i < I.c.bodies.size(); ++i) {
    auto& b = I.c.bodies[i];
    // Bodies drop 6 units a frame and rest at 57.5: the scene floor's top at -30 plus half the
    // body height, 87.5. The lowest row, from 150, lands at frame 16; the highest, from 750, at
    // frame 116, before the fall stops growing at 120.
    float y = std::max(b.pos.y - fall, 57.5f);
    I.Copy(I.bodyColors[i], b.pos.x, y);
    I.Copy(I.bodyBases[i], b.pos.x, y);
  }
  // Particles: spread out from each emitter, fading with age.
  for (size_t k = 0; k < I.c.emitters.size(); ++k) {
    auto& e = I.c.emitters[k];
    Impl::Tex& tex = I.particles[k];
    for (int i = 0; i < e.max; ++i) {
      // Particles are staggered by 7 frames and restart every 90. At frame 10, particle 20 has age
      // 150 % 90 / 90 = 0.67, so it is 100 units out at about a third of its alpha.
      float age = static_cast<float>((frame + i * 7) % 90) / 90.f;
      float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(e.max);
      float x = e.pos.x + std::cos(a) * 150 * age, y = e.pos.y + std::sin(a) * 150 * age;
      Uint8 alpha = static_cast<Uint8>(e.col.a * (1 - age) * 255);
      if (tex.t) {
        // The alpha belongs to the texture, which all particles of this emitter share, so it is
        // set before each copy.
        SDL_SetTextureAlphaMod(tex.t, alpha);
        I.Copy(tex, x, y);
      } else {
        SDL_SetRenderDrawBlendMode(I.r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(I.r, static_cast<Uint8>(e.col.r * 255),
                               static_cast<Uint8>(e.col.g * 255), static_cast<Uint8>(e.col.b * 255),
                               alpha);
        // Squares are drawn when there is no texture, and are centred here because Copy needs one.
        int s = static_cast<int>(e.size);
        SDL_Rect d{static_cast<int>(kW / 2 + x - static_cast<float>(s / 2)),
                   static_cast<int>(kH / 2 - y - static_cast<float>(s / 2)), s, s};
        SDL_RenderFillRect(I.r, &d);
      }
    }
  }
}
