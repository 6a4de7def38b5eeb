// The renderer's device: SDL started, the window made, its events read in the
// game's terms, full screen, and the canvas presented letterboxed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/renderer_impl.h"

using namespace render;

// Scales by the tighter of the two ratios and centres the result. A 720x1280 canvas in a 1920x1080
// output gets k = 0.84375, hence a box 608 wide and 1080 high at x = 656, y = 0. An empty size on
// either side gives an empty box, which callers test for.
PixelRect LetterboxRect(int outW, int outH, int canvasW, int canvasH) {
  if (outW <= 0 || outH <= 0 || canvasW <= 0 || canvasH <= 0) return {};
  double k = std::min(static_cast<double>(outW) / canvasW, static_cast<double>(outH) / canvasH);
  // Rounding may neither exceed the output nor shrink a very thin picture to nothing.
  int w = std::clamp(static_cast<int>(std::lround(canvasW * k)), 1, outW);
  int h = std::clamp(static_cast<int>(std::lround(canvasH * k)), 1, outH);
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

// Canvas coordinates have their origin in the centre and y pointing up, while the output counts
// from the top left downwards. The box's top left corner on a 720x1280 canvas becomes (-360, 640).
// Points on the black bars are not clamped and land beyond the canvas edge.
Vec2 OutputToCanvas(float x, float y, const PixelRect& box, int canvasW, int canvasH) {
  if (box.w <= 0 || box.h <= 0) return {0, 0};
  const float cw = static_cast<float>(canvasW), ch = static_cast<float>(canvasH);
  float cx = (x - static_cast<float>(box.x)) * cw / static_cast<float>(box.w) - cw * 0.5f;
  float cy = ch * 0.5f - (y - static_cast<float>(box.y)) * ch / static_cast<float>(box.h);
  return {cx, cy};
}

// Keeps the shape between 9:16 and 9:19.5 by cutting the side that is too long. 1920x1080 becomes
// 607x1080, and 1080x2400 becomes 1080x2340; shapes in between, and empty sizes, pass unchanged.
void WindowScreenSize(int outW, int outH, int* w, int* h) {
  *w = outW;
  *h = outH;
  if (outW <= 0 || outH <= 0) return;
  // Ratios are compared by cross-multiplying, in 64 bits so that the products cannot overflow an
  // int.
  if (int64_t{outW} * 16 > int64_t{outH} * 9) {
    *w = std::max(1, static_cast<int>(int64_t{outH} * 9 / 16));  // wider than 9:16
  } else if (int64_t{outW} * 39 < int64_t{outH} * 18) {
    *h = std::max(1, static_cast<int>(int64_t{outW} * 39 / 18));  // taller than 9:19.5
  }
}

// Undoes Start in reverse: textures go before the renderer that owns them, and the renderer before
// the surface or window it draws to. Each step checks its own pointer or flag, because Start may
// have stopped halfway.
Renderer::Impl::~Impl() {
  ClearCaches();
  if (canvas) SDL_DestroyTexture(canvas);
  if (sdl) SDL_DestroyRenderer(sdl);
  if (headlessSurface) SDL_FreeSurface(headlessSurface);
  if (window) SDL_DestroyWindow(window);
  if (imageStarted) IMG_Quit();
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// On failure it returns false with the reason in error and frees nothing; the destructor releases
// whatever was made up to then.
bool Renderer::Impl::Start() {
  // SDL reads this hint when a texture is created, so it must be set before the first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // IMG_Init returns the formats that are ready, so the PNG bit is tested rather than the whole
  // value.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    error = std::string("SDL_image cannot read PNG: ") + IMG_GetError();
    return false;
  }
  imageStarted = true;
  if (opt.headless) {
    // No window: the software renderer draws into a surface; the canvas is
    // one of its render targets, so headless and windowed draw the same way.
    headlessSurface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    // The surface is a single pixel because it only gives the renderer something to belong to; the
    // canvas has its own size.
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
  // Second try without acceleration or vsync, for machines where the first request is refused.
  if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl) {
    error = std::string("no renderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  // Records what the renderer really got, which may differ from what opt.vsync asked for.
  if (SDL_GetRendererInfo(sdl, &info) == 0) vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return true;
}

// Reuses the canvas while its size stays the same. A new size means a new texture, and the old
// picture is not carried over.
bool Renderer::Impl::EnsureCanvas(int w, int h) {
  if (canvas && w == canvasW && h == canvasH) return true;
  if (canvas) SDL_DestroyTexture(canvas);
  canvas = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!canvas) {
    // With zero sizes LetterboxRect returns an empty box, so Present shows plain black instead of
    // copying a missing texture.
    canvasW = canvasH = 0;
    return false;
  }
  NearestFilter(canvas);
  canvasW = w;
  canvasH = h;
  return true;
}

// The window's drawable size (the renderer's output size follows its target).
void Renderer::Impl::WindowPixels(int* w, int* h) const {
  *w = *h = 0;
  if (window) SDL_GetWindowSizeInPixels(window, w, h);
}

void Renderer::Impl::Present() {
  int ow = 0, oh = 0;
  WindowPixels(&ow, &oh);
  // The target must be the window again before clearing, otherwise the clear would wipe the canvas
  // that is about to be shown.
  SDL_SetRenderTarget(sdl, nullptr);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  PixelRect box = LetterboxRect(ow, oh, canvasW, canvasH);
  if (box.w > 0 && box.h > 0) {
    SDL_Rect dst{box.x, box.y, box.w, box.h};
    // The canvas replaces the black below it outright, so alpha left in its pixels does not darken
    // the picture.
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    // Shrunk, every canvas pixel must still count, or thin strokes of the
    // text drop out; enlarged, the art pixels stay sharp.
    SDL_SetTextureScaleMode(canvas, box.w < canvasW ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(sdl, canvas, nullptr, &dst);
  }
  SDL_RenderPresent(sdl);
}

// A pointer event at a position in window points.
void Renderer::Impl::PushPointer(WindowEvent::Kind kind, float x, float y, const Renderer& self) {
  // Converted on arrival, using the window and canvas sizes of this moment.
  WindowEvent ev{kind, self.WindowToCanvas(x, y)};
  // Only the latest of several moves in a row matters.
  if (kind == WindowEvent::Kind::Move && !events.empty() &&
      events.back().kind == WindowEvent::Kind::Move)
    events.back() = ev;
  else
    events.push_back(ev);
}

// Empties SDL's queue into a list owned by Impl. The returned reference stays the same, but its
// contents are replaced by the next call.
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
        // Movement counts only while the left button is held, so plain hovering produces no
        // events.
        if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
          I.PushPointer(K::Move, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                        *this);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // One finger at a time: the first to land is followed until it lifts. A second one landing
        // meanwhile is dropped here, and its later moves and lift fail the id check below.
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
        // SDL gives finger positions as fractions of the window, while PushPointer expects window
        // points: 0.5 across a window 400 points wide becomes 200.
        SDL_GetWindowSize(I.window, &ww, &wh);
        I.PushPointer(kind, e.tfinger.x * static_cast<float>(ww),
                      e.tfinger.y * static_cast<float>(wh), *this);
        break;
      }
      case SDL_KEYDOWN:
        // Key repeats are ignored, or holding the key down would flip the mode back and forth.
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
            // Minimising can also take the focus, so several Away events may come in a row, and
            // likewise Back; readers must cope with repeats.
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
        // canvasW and canvasH keep their values, so the null pointer is what makes EnsureCanvas
        // build a new texture even at the same size.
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
  // Without a window there is nothing to put an icon on, which counts as success; false means the
  // picture could not be loaded.
  if (!I.window) return true;
  SDL_Surface* icon = IMG_Load(png.string().c_str());
  if (!icon) return false;
  SDL_SetWindowIcon(I.window, icon);
  // SDL keeps its own copy of the icon, so the surface is released here.
  SDL_FreeSurface(icon);
  return true;
}

bool Renderer::Fullscreen() const {
  const Impl& I = *impl_;
  // The desktop full-screen flag includes this bit, so one test covers both kinds.
  return I.window && (SDL_GetWindowFlags(I.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Renderer::ToggleFullscreen() {
  Impl& I = *impl_;
  if (!I.window) return;
  if (!Fullscreen()) {
    // Position and size must be noted before the window is enlarged below, or leaving full screen
    // would restore the display's size.
    SDL_GetWindowPosition(I.window, &I.windowed.x, &I.windowed.y);
    SDL_GetWindowSize(I.window, &I.windowed.w, &I.windowed.h);
    I.haveWindowed = true;
    // The window is first made as large as its display: without a window
    // manager nobody else resizes it, while SDL takes it as full size from
    // here on, and the picture would be drawn for a window that is not there.
    SDL_Rect bounds;
    int display = SDL_GetWindowDisplayIndex(I.window);
    // If the display cannot be determined, the resize is skipped and full screen is still
    // requested.
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowPosition(I.window, bounds.x, bounds.y);
      SDL_SetWindowSize(I.window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(I.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Full screen is left first, so that the saved size and position apply to an ordinary window.
    SDL_SetWindowFullscreen(I.window, 0);
    if (I.haveWindowed && I.windowed.w > 0 && I.windowed.h > 0) {
      SDL_SetWindowSize(I.window, I.windowed.w, I.windowed.h);
      SDL_SetWindowPosition(I.window, I.windowed.x, I.windowed.y);
    }
  }
}

// Gives the window's size in drawable pixels, or the canvas size when headless or before a
// renderer exists.
void Renderer::OutputSize(int* w, int* h) const {
  const Impl& I = *impl_;
  *w = I.canvasW;
  *h = I.canvasH;
  if (I.opt.headless || !I.sdl) return;
  I.WindowPixels(w, h);
}

void Renderer::ScreenSize(int* w, int* h) const {
  OutputSize(w, h);
  // The sizes go in by value, so the same variables can take the result.
  if (!impl_->opt.headless) WindowScreenSize(*w, *h, w, h);
}

Vec2 Renderer::WindowToCanvas(float x, float y) const {
  const Impl& I = *impl_;
  // With no window the box is the whole canvas, so nothing is scaled: only the origin moves to the
  // centre and y is turned upwards.
  if (I.opt.headless || !I.window)
    return OutputToCanvas(x, y, {0, 0, I.canvasW, I.canvasH}, I.canvasW, I.canvasH);
  // Window points to drawable pixels (they differ on high-density screens).
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(I.window, &ww, &wh);
  I.WindowPixels(&ow, &oh);
  float px = x, py = y;
  if (ww > 0 && wh > 0) {
    // A window 400 points wide with 800 drawable pixels turns x = 100 into 200, the unit in which
    // the letterbox is measured.
    px = x * static_cast<float>(ow) / static_cast<float>(ww);
    py = y * static_cast<float>(oh) / static_cast<float>(wh);
  }
  // Uses the same box as Present, so a tap lands on the canvas point drawn under it.
  return OutputToCanvas(px, py, LetterboxRect(ow, oh, I.canvasW, I.canvasH), I.canvasW, I.canvasH);
}

bool Renderer::VsyncOn() const { return impl_->vsync; }
