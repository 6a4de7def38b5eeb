// The scene tree drawn object by object: pictures, panels, texts, shadows and
// particles, each placed through its rect, scale and pivot.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/art_surface_impl.h"
#include "platform/game_object.h"
#include "platform/particles.h"
#include "platform/renderer_impl.h"
#include "platform/widgets.h"

using namespace render;

// One copy of a texture, as plain as it can be.
void Renderer::Impl::Copy(SDL_Texture* tex, const SDL_Rect& dst, int flip, Uint8 a, bool blend) {
  // Alpha and blend mode are state kept on the texture itself, so both are set before every copy;
  // otherwise the values of its previous use would carry over.
  SDL_SetTextureAlphaMod(tex, a);
  SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopy(sdl, tex, nullptr, &dst);
  else
    SDL_RenderCopyEx(sdl, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  if (record) Note(tex, dst, flip, a, blend);
}

// A local rect (around the pivot, y up) to target pixels; false when empty or
// off the canvas. Negative scales mirror.
bool Renderer::Impl::ToTarget(const Xform& x, float lx0, float ly0, float lx1, float ly1,
                              SDL_Rect* out, int* flip) const {
  // With position 100, scale -1 and local edges -20 and 20, the ends come out as 120 and 80; the
  // swap below orders them as 80 to 120 and reports the mirroring as a horizontal flip.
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
  // The canvas has its origin in the centre with y up, the target at the top left with y down. On
  // a canvas 600 high, a top edge at y 100 lands on row 200.
  float hw = static_cast<float>(canvasW) * 0.5f, hh = static_cast<float>(canvasH) * 0.5f;
  // The edges are rounded rather than the size, so two rects that share an edge also share its
  // pixel and leave no gap.
  int px0 = RoundPx(hw + wx0), px1 = RoundPx(hw + wx1);
  int py0 = RoundPx(hh - wy1), py1 = RoundPx(hh - wy0);
  if (px1 <= px0 || py1 <= py0) return false;
  if (px1 <= 0 || py1 <= 0 || px0 >= canvasW || py0 >= canvasH) return false;
  *out = {px0, py0, px1 - px0, py1 - py0};
  return true;
}

// Draws a graphic in a colour at an offset (canvas units, before scaling).
void Renderer::Impl::Draw(const Graphic& g, const Xform& x, Vec2 offset, Color col) {
  // An invisible colour returns before any tinted, panel or text texture is asked for, and so does
  // a rect that ToTarget rejects.
  Uint8 a = Channel(col.a);
  if (a == 0) return;
  SDL_Rect dst;
  int flip;
  // The offset joins the local rect before scaling, so an offset of 4 at scale 2 moves the picture
  // by 8 pixels, and a mirrored object mirrors its shadow's offset too.
  if (!ToTarget(x, g.x0 + offset.x, g.y0 + offset.y, g.x1 + offset.x, g.y1 + offset.y, &dst, &flip))
    return;
  SDL_Color c{Channel(col.r), Channel(col.g), Channel(col.b), a};
  SDL_Texture* tex = nullptr;
  bool opaque = false;
  switch (g.kind) {
    case Graphic::Kind::Fill:
      SDL_SetRenderDrawBlendMode(sdl, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, a);
      SDL_RenderFillRect(sdl, &dst);
      // A fill does not pass through Copy, so it has to record its own operation here.
      if (record) {
        Renderer::DrawOp op;
        op.dst = {dst.x, dst.y, dst.w, dst.h};
        op.r = c.r, op.g = c.g, op.b = c.b, op.a = a;
        op.blend = a != 255;
        record->push_back(op);
      }
      return;
    case Graphic::Kind::Sprite:
      // White leaves a sprite's colours as they are, so its own texture serves and no tinted copy
      // is looked up.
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
      // Text leaves `opaque` false, so it is blended even at full alpha.
      if (Cached* t = TextTexture(*g.text, c)) tex = t->tex;
      break;
  }
  if (!tex) return;
  // Blending costs several times a plain copy; a solid picture drawn solid needs none.
  Copy(tex, dst, flip, a, !(opaque && a == 255));
}

// The ring of copies a shadow draws: at its offset and, with a spread, around it.
void Renderer::Impl::ShadowOffsets(const Shadow& sh) {
  // The list is a member that each call refills, so DrawObject must use it before the next shadow.
  offsets.clear();
  offsets.push_back(sh.Offset);
  if (sh.Spread <= 0) return;
  // A spread up to kArtScale gives one ring at the spread itself, 9 offsets in all; a spread of
  // two and a half times kArtScale gives two rings, 17 offsets. The early return above keeps the
  // step positive, without which the loop would not end.
  float step = std::min(static_cast<float>(kArtScale), sh.Spread);
  // The small slack keeps the last ring when repeated addition lands just above the spread.
  for (float r = step; r <= sh.Spread + 0.001f; r += step) {
    static constexpr int kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                        {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (auto& d : kDirs)
      offsets.push_back(
          {sh.Offset.x + static_cast<float>(d[0]) * r, sh.Offset.y + static_cast<float>(d[1]) * r});
  }
}

// Gathers up to two graphics, image then text, in local coordinates, then draws their shadows, the
// graphics themselves and last the particles, so each layer covers the one before.
void Renderer::Impl::DrawObject(GameObject& o, const Xform& x) {
  Image* image = nullptr;
  Text* text = nullptr;
  Shadow* shadow = nullptr;
  Button* button = nullptr;
  ParticleEmitter* emitter = nullptr;
  // The first enabled component of each kind counts and a disabled one is treated as absent, so a
  // disabled button does not tint. The matching type id is what makes each static_cast valid.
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
  // A negative size counts by its magnitude; only scale mirrors. A width of 100 with pivot 0.25
  // spans -25 to 75.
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
    // The slots are reused from object to object, so each is reset before it is filled.
    g = Graphic{};
    g.x0 = rx0, g.y0 = ry0, g.x1 = rx1, g.y1 = ry1;
    g.col = image->Col;
    if (tint) g.col = Multiply(g.col, *tint);
    bool draw = g.col.a > 0;
    if (draw && !image->Sprite.empty()) {
      Sprite& s = GetSprite(image->Sprite);
      // A missing sprite shows as magenta at the image's own alpha, in place of its colour and
      // tint.
      if (s.missing) {
        g.col = Color{1, 0, 1, g.col.a};
      } else if (s.sliced) {
        g.kind = Graphic::Kind::Panel;
        // The panel is built at the unscaled size, and the object's scale is applied when it is
        // copied. A size that rounds to zero is not drawn.
        g.pw = RoundPx(rw);
        g.ph = RoundPx(rh);
        draw = g.pw > 0 && g.ph > 0;
      } else {
        g.kind = Graphic::Kind::Sprite;
      }
      g.sprite = &s;
      g.name = &image->Sprite;
    }
    // The slot is kept only when the image draws; otherwise the text overwrites it.
    if (draw) ++n, ++stats.images;
  }
  if (text && !text->Value.empty() && text->Col.a > 0) {
    Color col = text->Col;
    // An enabled image component takes the tint in the text's place, even when it is not visible.
    if (tint && !image) col = Multiply(col, *tint);
    // Fetched here for its size, which alignment needs; Draw asks for the texture again.
    if (Cached* c = TextTexture(*text, ToSdl(col))) {
      float w = static_cast<float>(c->w), h = static_cast<float>(c->h);
      // In a rect from -50 to 50, a text 30 wide starts at -50, 20 or -15 for left, right or
      // centre. A wider text runs past the rect instead of shrinking.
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
    // Both shadows go down before either graphic, so the text's shadow lies behind the image.
    for (int i = 0; i < n; ++i) {
      Color col = shadow->Col;
      // A faded graphic casts an equally faded shadow: 0.5 on 0.5 gives 0.25. The clamp stops an
      // alpha above 1 from strengthening it.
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

void Renderer::Impl::DrawParticles(const ParticleEmitter& e, const Xform& x) {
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
  // Particles follow the emitter's position but not its scale or mirroring.
  Xform at{x.pos, {1, 1}};
  for (const auto& p : live) {
    // A particle without a lifetime counts as finished, which avoids dividing by zero. At age 1 of
    // 4, size 10 and EndScale 3, t is 0.25, the size 15 and a fading alpha is at three quarters.
    float t = p.life > 0 ? std::clamp(p.age / p.life, 0.f, 1.f) : 1.f;
    float size = p.size * (1 + (e.EndScale - 1) * t);
    Color col = p.col;
    if (e.FadeOut) col.a *= 1 - t;
    // The particle's size is its width and the height follows the sprite's shape: size 10 with a
    // 40 by 20 sprite draws 10 by 5.
    float hw = size * 0.5f, hh = hw * aspect;
    g.x0 = p.pos.x - hw, g.y0 = p.pos.y - hh, g.x1 = p.pos.x + hw, g.y1 = p.pos.y + hh;
    Draw(g, at, {0, 0}, col);
    ++stats.particles;
  }
}

// Draws parents before their children and siblings in list order, so later objects cover earlier
// ones. A dead or inactive object hides its whole subtree.
void Renderer::Impl::DrawTree(const GameObject& parent, const Xform& px) {
  for (auto& child : parent.Children()) {
    GameObject& o = *child;
    if (!o.IsAlive() || !o.ActiveSelf()) continue;
    const auto& r = o.Rect;
    // A child 10 to the right of a parent at 100 with scale 2 lands at 120, and the scales
    // multiply down the tree.
    Xform x{{px.pos.x + r.LocalPosition.x * px.scale.x, px.pos.y + r.LocalPosition.y * px.scale.y},
            {px.scale.x * r.LocalScale.x, px.scale.y * r.LocalScale.y}};
    DrawObject(o, x);
    DrawTree(o, x);
  }
}
