// The renderer draws a tiny scene headless; the canvas pixels are checked:
// nearest filtering, colour multiply, children over parents, shadows behind,
// nine-slice borders, text crispness, and the fonts' strike choice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/game.h"
#include "platform/game_object.h"
#include "platform/particles.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/widgets.h"

namespace fs = std::filesystem;

namespace {

// ---- a minimal PNG writer (stored deflate), so the test makes its own pictures ----

uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c;
}

void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  Be32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Be32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// Pixels as 0xRRGGBBAA, row by row.
void WritePng(const fs::path& file, int w, int h, const std::vector<uint32_t>& px) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < w; ++x)
      for (int s = 24; s >= 0; s -= 8) raw.push_back(static_cast<uint8_t>(px[y * w + x] >> s));
  }
  std::vector<uint8_t> z{0x78, 0x01};
  for (size_t at = 0; at < raw.size() || at == 0;) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    bool last = at + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(n & 255);
    z.push_back(static_cast<unsigned char>(n >> 8));
    z.push_back(~n & 255);
    z.push_back((~n >> 8) & 255);
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Be32(ihdr, w);
  Be32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), png.size());
}

constexpr uint32_t kRed = 0xFF0000FF, kBlue = 0x0000FFFF, kGrey = 0xC8C8C8FF, kWhite = 0xFFFFFFFF,
                   kClear = 0;

// A canvas of 100 x 60 units (= pixels) over a folder of test pictures.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("render_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    WritePng(root_ / "T/redblue.png", 2, 1, {kRed, kBlue});
    WritePng(root_ / "T/grey.png", 1, 1, {kGrey});
    // 3 x 3 frame: red border, blue middle; the border is one art pixel.
    WritePng(root_ / "T/frame.png", 3, 3, {kRed, kRed, kRed, kRed, kBlue, kRed, kRed, kRed, kRed});
    WritePng(root_ / "T/halfclear.png", 2, 1, {kWhite, kClear});
    std::ofstream(root_ / "sprites.json")
        << R"({"T/redblue": {"w": 2, "h": 1, "slice": [0,0,0,0], "frames": 1},
               "T/frame": {"w": 3, "h": 3, "slice": [1,1,1,1], "frames": 1}})";
    if (fs::exists(fs::path(BURGER_ASSET_OUT) / "fonts/fonts.json"))
      fs::copy(fs::path(BURGER_ASSET_OUT) / "fonts", root_ / "fonts", fs::copy_options::recursive);

    GameOptions o;
    o.assets = root_;
    o.screenWidth = 100;
    o.screenHeight = 60;
    game_ = std::make_unique<Game>(o);
    game_->Svc().log.SetEcho(false);
    game_->Svc().resources.LoadSpriteManifest();
    game_->Svc().fonts.Load(game_->Svc().resources, nullptr);
    auto& scaler = Make("Canvas", {0, 0}, {100, 60}).Add<CanvasScaler>();
    scaler.Reference = {100, 60};
    renderer_ = std::make_unique<Renderer>(RendererOptions{});
    ASSERT_TRUE(renderer_->Ok()) << renderer_->Error();
  }
  void TearDown() override {
    renderer_.reset();
    game_.reset();
    fs::remove_all(root_);
  }

  GameObject& Make(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = game_->GetScene().Create(name, parent);
    o.Rect.LocalPosition = {pos.x, pos.y, 0};
    o.Rect.Size = size;
    return o;
  }
  Image& Fill(GameObject& o, Color c) {
    auto& im = o.Add<Image>();
    im.Col = c;
    return im;
  }
  Image& Picture(GameObject& o, const std::string& sprite, Color c = Color::White()) {
    auto& im = o.Add<Image>();
    im.Sprite = sprite;
    im.Col = c;
    return im;
  }

  void Draw() { renderer_->Render(*game_); }
  // Canvas pixel (x right, y down from the top-left corner) as 0xRRGGBB.
  uint32_t Px(int x, int y) {
    Color c;
    EXPECT_TRUE(renderer_->ReadPixel(x, y, &c)) << x << "," << y;
    auto ch = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
    return ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
  }

  fs::path root_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(RenderTest, PicturesAreEnlargedAndStretchedWithNearestFiltering) {
  // 2 x 1 art pixels at their own size x5 (10 x 5), then stretched to 40 x 10.
  // Canvas centre is (50, 30); the first object spans x 0..10, y 0..5.
  Picture(Make("Own", {-45, 27.5f}, {10, 5}), "T/redblue");
  Picture(Make("Stretched", {0, 0}, {40, 10}), "T/redblue");
  Draw();
  EXPECT_EQ(Px(0, 0), 0xFF0000u);
  EXPECT_EQ(Px(4, 4), 0xFF0000u);
  EXPECT_EQ(Px(5, 0), 0x0000FFu);
  EXPECT_EQ(Px(9, 4), 0x0000FFu);
  EXPECT_EQ(Px(10, 0), 0x000000u);
  // Stretched: x 30..70, the halves meet at 50 with no blended column between.
  EXPECT_EQ(Px(30, 30), 0xFF0000u);
  EXPECT_EQ(Px(49, 25), 0xFF0000u);
  EXPECT_EQ(Px(50, 25), 0x0000FFu);
  EXPECT_EQ(Px(69, 34), 0x0000FFu);
  EXPECT_EQ(Px(70, 30), 0x000000u);
}

TEST_F(RenderTest, ColourMultipliesPicturesAndFills) {
  Picture(Make("Tinted", {-25, 0}, {20, 20}), "T/grey", Color{0.5f, 1, 0, 1});
  Fill(Make("Fill", {25, 0}, {20, 20}), Color::Rgb255(10, 200, 30));
  auto& half = Make("HalfAlpha", {0, 20}, {10, 10});
  Fill(half, Color{1, 1, 1, 0.5f});
  Draw();
  EXPECT_EQ(Px(25, 30), 0x64C800u);  // 200 x (0.5, 1, 0)
  EXPECT_EQ(Px(75, 30), 0x0AC81Eu);
  uint32_t blended = Px(50, 10);  // half white over black
  EXPECT_NEAR(static_cast<int>(blended >> 16), 128, 1);
}

TEST_F(RenderTest, ChildrenDrawOverParentsAndLaterSiblingsOverEarlier) {
  auto& parent = Make("Parent", {0, 0}, {60, 40});
  Fill(parent, Color::Rgb255(255, 0, 0));
  Fill(Make("Child", {0, 0}, {20, 20}, &parent), Color::Rgb255(0, 255, 0));
  // A later sibling of the parent overlaps it (and its child) on the right.
  Fill(Make("Later", {25, 0}, {20, 20}), Color::Rgb255(0, 0, 255));
  Draw();
  EXPECT_EQ(Px(50, 30), 0x00FF00u);  // child over its parent
  EXPECT_EQ(Px(25, 30), 0xFF0000u);  // parent where no child is
  EXPECT_EQ(Px(74, 30), 0x0000FFu);  // later sibling over the parent
}

TEST_F(RenderTest, InactiveObjectsAndTheirChildrenAreNotDrawn) {
  auto& parent = Make("Hidden", {0, 0}, {60, 40});
  Fill(parent, Color::Rgb255(255, 0, 0));
  Fill(Make("Child", {0, 0}, {20, 20}, &parent), Color::Rgb255(0, 255, 0));
  parent.SetActive(false);
  auto& off = Make("DisabledImage", {-40, 0}, {10, 10});
  Fill(off, Color::White()).SetEnabled(false);
  Draw();
  EXPECT_EQ(Px(50, 30), 0x000000u);
  EXPECT_EQ(Px(10, 30), 0x000000u);
}

TEST_F(RenderTest, ShadowIsDrawnBehindAtItsOffsetAndSpreadMakesAGlow) {
  auto& o = Make("Shadowed", {-20, 0}, {20, 20});  // x 20..40, y 20..40
  Fill(o, Color::White());
  auto& sh = o.Add<Shadow>();
  sh.Col = Color::Rgb255(255, 0, 0);
  sh.Offset = {5, -5};
  auto& g = Make("Glowing", {30, 0}, {10, 10});  // x 75..85, y 25..35
  Fill(g, Color::White());
  auto& glow = g.Add<Shadow>();
  glow.Col = Color::Rgb255(0, 0, 255);
  glow.Offset = {0, 0};
  glow.Spread = 5;
  Draw();
  EXPECT_EQ(Px(30, 30), 0xFFFFFFu);  // the graphic over its shadow
  EXPECT_EQ(Px(42, 42), 0xFF0000u);  // shadow only: right of and below the graphic
  EXPECT_EQ(Px(22, 18), 0x000000u);  // nothing above-left
  for (auto [x, y] : {std::pair{72, 30}, {88, 30}, {80, 22}, {80, 38}, {72, 22}, {88, 38}})
    EXPECT_EQ(Px(x, y), 0x0000FFu) << x << "," << y;
  EXPECT_EQ(Px(80, 30), 0xFFFFFFu);
}

TEST_F(RenderTest, AGlowsSeeThroughCopiesOfAPictureBlendOneOverAnother) {
  // Red and blue halves (x 45..55); copies at 5 and 10 units to the right: at
  // x 55..60 the blue half of the first copy lies under the red half of the
  // second, each blended at half alpha onto black, in that order.
  auto& o = Make("Glowing", {0, 0}, {10, 5});
  Picture(o, "T/redblue");
  auto& glow = o.Add<Shadow>();
  glow.Col = Color{1, 1, 1, 0.5f};
  glow.Spread = 10;
  for (int pass = 0; pass < 2; ++pass) {  // made, then from the cache
    Draw();
    auto near = [](uint32_t got, uint32_t want) {
      for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((got >> shift) & 255) -
                     static_cast<int>((want >> shift) & 255)) > 2)
          return false;
      return true;
    };
    EXPECT_PRED2(near, Px(57, 30), 0x800040u) << std::hex << Px(57, 30);
    EXPECT_PRED2(near, Px(62, 30), 0x000080u) << std::hex << Px(62, 30);  // one blue copy
    EXPECT_EQ(Px(52, 30), 0x0000FFu);                                     // the picture on top
    EXPECT_EQ(Px(67, 30), 0x000000u);                                     // beyond the glow
  }
}

TEST_F(RenderTest, ShadowTakesTheGraphicsShapeNotItsRect) {
  // Half of the picture is transparent: its shadow is too. The shadow colour
  // multiplies the picture as the graphic's own colour would.
  auto& o = Make("Half", {0, 0}, {20, 10});  // x 40..60, y 25..35
  Picture(o, "T/halfclear");
  auto& sh = o.Add<Shadow>();
  sh.Col = Color::Rgb255(255, 0, 0);
  sh.Offset = {0, -10};                                 // 10 units down: y 35..45
  auto& g = Make("GreyShadowed", {-35, 20}, {10, 10});  // x 10..20, y 5..15
  Picture(g, "T/grey");
  auto& gs = g.Add<Shadow>();
  gs.Col = Color::Rgb255(0, 255, 0);
  gs.Offset = {10, 0};
  Draw();
  EXPECT_EQ(Px(45, 40), 0xFF0000u);
  EXPECT_EQ(Px(55, 40), 0x000000u);
  EXPECT_EQ(Px(25, 10), 0x00C800u);
}

TEST_F(RenderTest, NineSliceKeepsBordersAtFiveUnits) {
  Picture(Make("Panel", {0, 0}, {60, 40}), "T/frame");  // x 20..80, y 10..50
  Draw();
  EXPECT_EQ(Px(20, 10), 0xFF0000u);
  EXPECT_EQ(Px(24, 30), 0xFF0000u);  // left border: 5 wide
  EXPECT_EQ(Px(25, 30), 0x0000FFu);
  EXPECT_EQ(Px(74, 30), 0x0000FFu);
  EXPECT_EQ(Px(75, 30), 0xFF0000u);  // right border starts 5 from the edge
  EXPECT_EQ(Px(50, 14), 0xFF0000u);
  EXPECT_EQ(Px(50, 15), 0x0000FFu);
  EXPECT_EQ(Px(50, 45), 0xFF0000u);
  EXPECT_EQ(renderer_->LastStats().cachedPanels, 1u);
  Draw();  // the same size is built once
  EXPECT_EQ(renderer_->LastStats().cachedPanels, 1u);
}

TEST_F(RenderTest, ScaleAndPivotPlaceTheRect) {
  auto& parent = Make("Scaled", {0, 0}, {10, 10});
  parent.Rect.LocalScale = {2, 2, 1};
  // Child at local (10, 0) lands at world (20, 0); 10 x 10 drawn 20 x 20.
  Fill(Make("Child", {10, 0}, {10, 10}, &parent), Color::Rgb255(0, 255, 0));
  // A bar growing from its left end: pivot (0, 0.5) at x = -50.
  auto& bar = Make("Bar", {-50, -20}, {30, 6});
  bar.Rect.Pivot = {0, 0.5f};
  Fill(bar, Color::Rgb255(255, 0, 0));
  Draw();
  EXPECT_EQ(Px(61, 21), 0x00FF00u);
  EXPECT_EQ(Px(79, 39), 0x00FF00u);
  EXPECT_EQ(Px(80, 30), 0x000000u);
  EXPECT_EQ(Px(0, 50), 0xFF0000u);
  EXPECT_EQ(Px(29, 50), 0xFF0000u);
  EXPECT_EQ(Px(30, 50), 0x000000u);
}

TEST_F(RenderTest, DisabledAndHeldButtonsAreTinted) {
  auto& o = Make("Button", {0, 0}, {20, 20});
  Fill(o, Color::White());
  auto& b = o.Add<Button>();
  b.Interactable = false;
  b.DisabledTint = Color::Rgb255(128, 64, 32);
  b.PressedTint = Color::Rgb255(64, 128, 192);
  b.Pressed = true;  // a control that takes no taps never looks pressed
  Draw();
  EXPECT_EQ(Px(50, 30), 0x804020u);
  b.Interactable = true;
  Draw();
  EXPECT_EQ(Px(50, 30), 0x4080C0u);
  b.Pressed = false;
  Draw();
  EXPECT_EQ(Px(50, 30), 0xFFFFFFu);
}

TEST_F(RenderTest, MissingPictureIsAMagentaBoxLoggedOnce) {
  Picture(Make("Missing", {0, 0}, {20, 20}), "T/nothing");
  Draw();
  Draw();
  EXPECT_EQ(Px(50, 30), 0xFF00FFu);
  auto& lines = game_->Svc().log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](auto& l) { return l.find("T/nothing") != std::string::npos; }),
            1);
}

// A small file that declares a huge picture is refused from its header, before
// the decoder would allocate gigabytes for it.
TEST_F(RenderTest, APictureDeclaringAHugeSizeIsRefusedBeforeDecoding) {
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Be32(ihdr, 20000);
  Be32(ihdr, 20000);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IEND", {});
  std::ofstream(root_ / "T/huge.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  Picture(Make("Huge", {0, 0}, {20, 20}), "T/huge");
  Draw();
  EXPECT_EQ(Px(50, 30), 0xFF00FFu);
  auto& lines = game_->Svc().log.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](auto& l) {
    return l.find(
               "picture refused (20000 x 20000 is larger than 1024 x 1024 art pixels): "
               "\"T/huge\"") != std::string::npos;
  })) << ::testing::PrintToString(lines);
}

TEST_F(RenderTest, ParticlesAreDrawnAroundTheEmitterAndFade) {
  auto& o = Make("Emitter", {-30, 0}, {10, 10});
  auto& e = o.Add<ParticleEmitter>();
  e.StartColor = Color::Rgb255(0, 255, 0);
  e.StartSize = 6;
  e.Speed = 0;
  e.SpeedJitter = 0;
  e.Lifetime = 1;
  e.Burst = 1;
  e.Rate = 0;
  e.FadeOut = true;
  game_->GetScene().AwakeTree(game_->GetScene().Root());
  e.Play();
  Draw();
  EXPECT_EQ(Px(20, 30), 0x00FF00u);  // at the emitter, full colour at birth
  EXPECT_EQ(renderer_->LastStats().particles, 1);
  game_->Frame(0.5f);
  Draw();
  uint32_t faded = Px(20, 30);
  EXPECT_NEAR(static_cast<int>((faded >> 8) & 255), 128, 2);  // half its life: half alpha
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheCanvas) {
  Fill(Make("Fill", {0, 0}, {100, 60}), Color::Rgb255(1, 2, 3));
  Draw();
  fs::path shot = root_ / "shots/one.png";
  ASSERT_TRUE(renderer_->SaveScreenshot(shot));
  std::ifstream in(shot, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(shot), 50u);
}

TEST_F(RenderTest, WindowPointsMapThroughTheLetterbox) {
  // A square window around the 100 x 60 canvas: bars above and below. The
  // dummy video driver keeps the window off the desktop.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  RendererOptions o;
  o.headless = false;
  o.windowWidth = 200;
  o.windowHeight = 200;
  o.vsync = false;
  Renderer windowed(o);
  if (!windowed.Ok()) GTEST_SKIP() << "no window here: " << windowed.Error();
  int w = 0, h = 0;
  windowed.OutputSize(&w, &h);
  ASSERT_EQ(w, 200);
  ASSERT_EQ(h, 200);
  windowed.Render(*game_);
  // The canvas fills the width (x2): 200 x 120, from y = 40 to 160.
  auto near = [](Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
  };
  EXPECT_TRUE(near(windowed.WindowToCanvas(100, 100), {0, 0}));
  EXPECT_TRUE(near(windowed.WindowToCanvas(0, 40), {-50, 30}));
  EXPECT_TRUE(near(windowed.WindowToCanvas(200, 160), {50, -30}));
  EXPECT_TRUE(windowed.WindowToCanvas(100, 10).y > 30);  // in the bar: off the canvas
}

// ---- text, with the game's real fonts ----

class TextRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (!game_->Svc().fonts.Loaded()) GTEST_SKIP() << "no fonts in " << BURGER_ASSET_OUT;
  }
  Text& Label(GameObject& o, const std::string& s, int size, Color c = Color::White()) {
    auto& t = o.Add<Text>();
    t.Value = s;
    t.Size = size;
    t.Col = c;
    return t;
  }
};

TEST_F(TextRenderTest, TextIsCrispInItsColourAndCachedOnce) {
  // 40 units = a strike times a whole scale: every pixel is the text colour or the background.
  Label(Make("Label", {0, 0}, {100, 60}), "あ", 40, Color::Rgb255(250, 240, 50));
  Draw();
  int ink = 0, other = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      uint32_t p = Px(x, y);
      if (p == 0xFAF032u)
        ++ink;
      else if (p != 0)
        ++other;
    }
  int k = game_->Svc().fonts.Pick(40).scale;
  EXPECT_GT(ink, 0);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(ink % (k * k), 0) << "scale " << k;  // whole font pixels, k x k each
  EXPECT_EQ(renderer_->LastStats().cachedTexts, 1u);
  Draw();
  EXPECT_EQ(renderer_->LastStats().cachedTexts, 1u);
}

TEST_F(TextRenderTest, TextIsAlignedInItsRect) {
  // One full-width glyph at 40 units is 40 x 40; the rect is the whole canvas.
  auto& o = Make("Label", {0, 0}, {100, 60});
  auto& t = Label(o, "■", 40);
  auto inkColumns = [&] {
    int lo = 100, hi = -1;
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 60; ++y)
        if (Px(x, y) != 0) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return std::pair{lo, hi};
  };
  t.Align = HAlign::Left;
  Draw();
  auto left = inkColumns();
  t.Align = HAlign::Right;
  Draw();
  auto right = inkColumns();
  ASSERT_GE(left.second, 0);
  EXPECT_LT(left.first, 10);
  EXPECT_GT(right.second, 90);
  EXPECT_EQ(right.first - left.first, 60);  // the 40-wide text moves across 100 - 40
}

TEST_F(TextRenderTest, ShadowOfTextFollowsTheGlyphs) {
  auto& o = Make("Label", {0, 0}, {100, 60});
  Label(o, "■", 40);
  auto& sh = o.Add<Shadow>();
  sh.Col = Color::Rgb255(255, 0, 0);
  sh.Offset = {5, -5};
  Draw();
  int white = 0, red = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      uint32_t p = Px(x, y);
      white += p == 0xFFFFFFu;
      red += p == 0xFF0000u;
    }
  EXPECT_GT(white, 0);
  EXPECT_GT(red, 0);
  EXPECT_LT(red, white);  // only the rim the offset uncovers
}

TEST_F(TextRenderTest, CachesStayBoundedWhenTextsAndColoursChangeEveryFrame) {
  // A counter counting up and a tint pulsing make a new texture every frame;
  // what is no longer drawn is let go.
  auto& label = Label(Make("Counter", {0, 0}, {100, 60}), "0", 16);
  auto& tinted = Picture(Make("Pulse", {0, 0}, {10, 10}), "T/grey");
  for (int i = 0; i < 1500; ++i) {
    label.Value = std::to_string(i);
    tinted.Col = Color::Rgb255(i % 256, (i / 256) % 256, 128);
    Draw();
  }
  const auto& s = renderer_->LastStats();
  EXPECT_LE(s.cachedTexts, 513u);
  EXPECT_LE(s.cachedTinted, 257u);
  EXPECT_GE(s.cachedTexts, 1u);
}

TEST(FontsTest, PickTakesTheLargestStrikeThatDividesElseTheNearestBelow) {
  fs::path root = fs::temp_directory_path() / ("fonts_test_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::path misaki = fs::path(BURGER_ASSET_OUT) / "fonts/misaki_gothic.ttf";
  if (!fs::exists(misaki)) GTEST_SKIP() << "no " << misaki;
  fs::create_directories(root / "fonts");
  fs::copy(misaki, root / "fonts/m.ttf");
  // The same file at two strikes stands in for two bitmap fonts.
  std::ofstream(root / "fonts/fonts.json")
      << R"([{"file": "m.ttf", "px": 8}, {"file": "m.ttf", "px": 12}, {"file": "gone.ttf", "px": 16}])";
  Resources res(root, nullptr);
  Log log;
  log.SetEcho(false);
  Fonts fonts;
  ASSERT_TRUE(fonts.Load(res, &log));
  EXPECT_TRUE(log.Lines().size() == 1 && log.Lines()[0].find("gone.ttf") != std::string::npos);
  struct Case {
    int size, px, scale;
  } cases[] = {
      {8, 8, 1},
      {12, 12, 1},
      {24, 12, 2},
      {40, 8, 5},
      {48, 12, 4},
      {30, 12, 2},  // 30: nothing divides; 24 (12 x 2) is the nearest below, before 8
                    // x 3
      {20, 8, 2},
      {4, 8, 1},  // below every strike: the smallest at its own size
  };
  for (auto c : cases) {
    Fonts::Strike s = fonts.Pick(c.size);
    EXPECT_EQ(s.px, c.px) << c.size;
    EXPECT_EQ(s.scale, c.scale) << c.size;
  }
  fs::remove_all(root);
}

TEST(FontsTest, MeasureAndGlyphs) {
  fs::path misaki = fs::path(BURGER_ASSET_OUT) / "fonts/misaki_gothic.ttf";
  if (!fs::exists(misaki)) GTEST_SKIP() << "no " << misaki;
  fs::path root = fs::temp_directory_path() / ("fonts_measure_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "fonts");
  fs::copy(misaki, root / "fonts/m.ttf");
  std::ofstream(root / "fonts/fonts.json") << R"([{"file": "m.ttf", "px": 8}])";
  Resources res(root, nullptr);
  Fonts fonts;
  ASSERT_TRUE(fonts.Load(res, nullptr));
  // Misaki: full-width glyphs 8 px wide, half-width 4, lines 8 px apart; x5 at 40.
  EXPECT_EQ(fonts.Measure("あい", 40), (Vec2{80, 40}));
  EXPECT_EQ(fonts.Measure("AB", 40), (Vec2{40, 40}));
  EXPECT_EQ(fonts.Measure("あい\nう", 40), (Vec2{80, 80}));
  EXPECT_EQ(fonts.Measure("あ\r\nう", 40), (Vec2{40, 80}));
  EXPECT_EQ(fonts.Measure("あ\nう", 40, 1.5f), (Vec2{40, 100}));
  EXPECT_EQ(fonts.Measure("", 40), (Vec2{0, 0}));
  EXPECT_TRUE(fonts.HasGlyph(U'丼', 40));
  EXPECT_TRUE(fonts.HasGlyph(U'カ'));
  EXPECT_FALSE(fonts.HasGlyph(0x2764, 40));
  fs::remove_all(root);
}

TEST(FontsTest, BrokenFontListLoadsNothingAndSaysWhere) {
  fs::path root = fs::temp_directory_path() / ("fonts_bad_" + std::to_string(::getpid()));
  fs::create_directories(root / "fonts");
  Log log;
  log.SetEcho(false);
  Resources res(root, &log);
  for (const char* text : {"{not json", R"({"file": "a.ttf"})", R"([{"file": 3, "px": 8}])",
                           R"([{"file": "../../etc/passwd", "px": 8}])"}) {
    std::ofstream(root / "fonts/fonts.json") << text;
    Fonts fonts;
    EXPECT_FALSE(fonts.Load(res, &log)) << text;
    EXPECT_FALSE(fonts.Loaded());
    EXPECT_EQ(fonts.Measure("abc", 40), (Vec2{0, 0}));
    EXPECT_FALSE(fonts.HasGlyph('a'));
  }
  EXPECT_FALSE(log.Lines().empty());
  fs::remove_all(root);
}

}  // namespace
