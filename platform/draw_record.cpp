// The list of what a frame drew, copy by copy, for the benchmark floor.
#include <SDL2/SDL.h>

#include "platform/renderer_impl.h"

// Gives the texture a fresh number and retires its old one, keeping both maps in step. With
// pictures at 7, a texture known as 3 becomes 8 and textureOf loses 3.
uint64_t Renderer::Impl::Name(SDL_Texture* t) {
  auto [it, made] = pictureOf.try_emplace(t, 0);
  if (!made) textureOf.erase(it->second);
  it->second = ++pictures;
  textureOf[it->second] = t;
  return it->second;
}

void Renderer::Impl::Note(SDL_Texture* t, const SDL_Rect& d, int flip, Uint8 a, bool blend) {
  auto it = pictureOf.find(t);
  Renderer::DrawOp op;
  // A known texture keeps its number, so repeated draws of it compare equal; only an unseen one is
  // named here.
  op.picture = it != pictureOf.end() ? it->second : Name(t);
  op.dst = {d.x, d.y, d.w, d.h};
  op.flip = flip;
  op.a = a;
  op.blend = blend;
  record->push_back(op);
}

// The list is kept by pointer and Note appends to it, so it must outlive the recording.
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
  // Blend mode and alpha belong to the texture and the target to the renderer, so all three are
  // put back after the read, whether it succeeded or not.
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
