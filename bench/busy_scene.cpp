/*
 * Describes one fixed busy screen as plain data and turns that data into a live scene.
 * MakeBusyContent derives positions, sizes and colours from loop indices and constants, with no
 * randomness, so separate calls give equal content. BuildBusyScene loads the sprite manifest and
 * fonts, makes a canvas, and hangs the backdrop, floor, panels, labels, bodies and emitters under
 * it in that order. The tree is woken last, when every component already has its values.
 */
#include "bench/busy_scene.h"

#include "platform/game.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/widgets.h"

namespace {

const char* kFigures[] = {"Sarari", "Jyoshi",  "Ojii",    "Obaa",  "Kodomo",   "Tantei", "Keikan",
                          "Yankee", "Rikishi", "Neko",    "Inu",   "Robot",    "Obake",  "Uchujin",
                          "Ninja",  "Idol",    "Obousan", "Kishi", "Ojousama", "Kaizoku"};
const char* kTexts[] = {
    "カルマ 42", "どれを つかいますか？", "1,250 G", "Lv 7",     "にく",
    "×3",        "ハンバーガー",          "つぎへ",  "30にちめ", "たいへん よくできました"};

}  // namespace

BusyContent MakeBusyContent() {
  BusyContent c;
  c.background = "UI/menu_back";
  // The count must not pass the number of names in kFigures, which is indexed directly by i.
  for (int i = 0; i < 20; ++i) {
    // Rows of five, stacked upwards: i = 7 is column 2 of row 1, so x = -300 + 300 = 0 and y = 150
    // + 200 = 350.
    float x = -300 + static_cast<float>(i % 5) * 150.f;
    float y = 150 + static_cast<float>(i / 5) * 200.f;
    // The steps keep each channel within 0 to 255 for 20 bodies: i = 19 gives 242, 105 and 120 +
    // 703 % 130 = 173. Red would overflow from i = 21.
    Color tint = Color::Rgb255(90 + i * 8, 200 - i * 5, 120 + (i * 37) % 130);
    c.bodies.push_back({std::string("CustomerColor/") + kFigures[i],
                        std::string("CustomerBase/") + kFigures[i],
                        {x, y},
                        {125, 175},
                        tint});
  }
  const char* panels[] = {"UI/slot", "UI/window", "UI/button", "UI/panel_dark", "UI/popup"};
  for (int i = 0; i < 30; ++i) {
    float x = -300 + static_cast<float>(i % 6) * 120.f;
    // Rows of six going down: the last panel, i = 29, lands at x = 300, y = -570.
    float y = -130 - static_cast<float>(i / 6) * 110.f;
    c.panels.push_back({panels[i % 5], {x, y}, {110, 100}});
  }
  const int sizes[] = {40, 32, 24, 16};
  for (int i = 0; i < 100; ++i) {
    float x = -250 + static_cast<float>(i % 4) * 170.f;
    // The row step equals the label height, so rows touch without overlapping. Columns are 170
    // apart but 340 wide, so neighbouring boxes do overlap.
    float y = 600 - static_cast<float>(i / 4) * 48.f;
    Color col = Color::Rgb255(255, 255 - (i * 9) % 120, 150 + (i * 13) % 100);
    // Size and column both follow i % 4, so each column has a single font size. Text and size
    // together repeat after 20 labels.
    c.labels.push_back({kTexts[i % 10], sizes[i % 4], {x, y}, {340, 48}, col});
  }
  c.emitters.push_back({{-200, -100}, "", 10, Color::Rgb255(255, 220, 80), 50});
  c.emitters.push_back({{200, -100}, "", 15, Color::Rgb255(220, 60, 60), 50});
  c.emitters.push_back({{-200, 300}, "UI/particle_steam", 25, Color{1, 1, 1, 0.8f}, 50});
  c.emitters.push_back({{200, 300}, "UI/sparkle", 25, Color::Rgb255(255, 240, 120), 50});
  return c;
}

void BuildBusyScene(Game& game, const BusyContent& c) {
  Services& svc = game.Svc();
  svc.resources.LoadSpriteManifest();
  svc.fonts.Load(svc.resources, &svc.log);
  Scene& scene = game.GetScene();
  GameObject& canvas = scene.Create("Canvas");
  canvas.Rect.Size = {720, 1280};
  canvas.Add<CanvasScaler>();
  GameObject& back = scene.Create("Back", &canvas);
  back.Rect.Size = {720, 1280};
  back.Add<Image>().Sprite = c.background;

  GameObject& floor = scene.Create("Floor", &canvas);
  floor.Rect.LocalPosition = {0, -40, 0};
  floor.Rect.Size = {720, 20};
  // The floor must stay put while the bodies land on it. Its top edge is at -40 + 10 = -30.
  floor.Add<Body2D>().Dynamic = false;

  for (size_t i = 0; i < c.panels.size(); ++i) {
    auto& p = c.panels[i];
    GameObject& o = scene.Create("Panel" + std::to_string(i), &canvas);
    o.Rect.LocalPosition = {p.pos.x, p.pos.y, 0};
    o.Rect.Size = p.size;
    o.Add<Image>().Sprite = p.sprite;
  }
  for (size_t i = 0; i < c.labels.size(); ++i) {
    auto& l = c.labels[i];
    GameObject& o = scene.Create("Label" + std::to_string(i), &canvas);
    o.Rect.LocalPosition = {l.pos.x, l.pos.y, 0};
    o.Rect.Size = l.size2;
    auto& t = o.Add<Text>();
    t.Value = l.text;
    t.Size = l.size;
    t.Col = l.col;
  }
  for (size_t i = 0; i < c.bodies.size(); ++i) {
    auto& b = c.bodies[i];
    GameObject& o = scene.Create("Customer" + std::to_string(i), &canvas);
    o.Rect.LocalPosition = {b.pos.x, b.pos.y, 0};
    o.Rect.Size = b.size;
    o.Add<Body2D>();
    // Both layers are children of the body's object, so they move with it. The colour layer is
    // created first because the base belongs over it.
    GameObject& col = scene.Create("Color", &o);
    col.Rect.Size = b.size;
    auto& ci = col.Add<Image>();
    ci.Sprite = b.color;
    ci.Col = b.tint;
    GameObject& base = scene.Create("Base", &o);
    base.Rect.Size = b.size;
    base.Add<Image>().Sprite = b.base;
  }
  for (size_t i = 0; i < c.emitters.size(); ++i) {
    auto& e = c.emitters[i];
    GameObject& o = scene.Create("Emitter" + std::to_string(i), &canvas);
    o.Rect.LocalPosition = {e.pos.x, e.pos.y, 0};
    auto& pe = o.Add<ParticleEmitter>();
    pe.Sprite = e.sprite;
    pe.StartSize = e.size;
    pe.StartColor = e.col;
    pe.MaxParticles = e.max;
    // 60 a second living 1.5 seconds would make 90 particles, above the 50 each emitter allows, so
    // MaxParticles sets the count.
    pe.Rate = 60;
    pe.Duration = 1e9f;
    pe.Lifetime = 1.5f;
    pe.Speed = 150;
    pe.Gravity = {0, -100};
    pe.PlayOnAwake = true;
  }
  scene.AwakeTree(scene.Root());
}
