/*
 * Walks the scene tree depth first with an explicit stack and collects a text report for each rect
 * that leaves the canvas and each label too small for its text. Rects are compared in world units,
 * labels in their own unscaled units. Nothing in the scene is changed.
 */
#include "platform/layout_check.h"

#include <cmath>

#include "platform/fonts.h"
#include "platform/game.h"
#include "platform/numeric.h"
#include "platform/widgets.h"

namespace {
std::string Num(float v) { return numeric::FloatText(std::round(v * 10) / 10); }

// The rect's extent along one axis against the canvas [-half, half].
bool AxisFits(float centre, float size, float half, float tol) {
  float lo = centre - std::fabs(size) * 0.5f, hi = centre + std::fabs(size) * 0.5f;
  bool inside = lo >= -half - tol && hi <= half + tol;
  // With half 400 and tol 0.5, centre 390 and size 40 span 370 to 410: past the edge without
  // covering the canvas, so it fails. Size 900 at centre 0 spans -450 to 450 and passes as a
  // backdrop.
  bool covers = lo <= -half + tol && hi >= half - tol;
  return inside || covers;
}
}  // namespace

std::vector<LayoutProblem> CheckLayout(Game& game, Vec2 canvas, const LayoutCheckOptions& options) {
  std::vector<LayoutProblem> out;
  Scene& scene = game.GetScene();
  const Fonts& fonts = game.Svc().fonts;
  bool fontsReported = false;
  const float tol = options.tolerance;

  // Children are pushed last to first, so they pop in tree order and the problems come out in that
  // order.
  std::vector<GameObject*> stack;
  for (auto it = scene.Root().Children().rbegin(); it != scene.Root().Children().rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // This comes before the children are pushed, so a skipped object takes its whole subtree with
    // it.
    if (!o->IsAlive() || (options.skip && options.skip(*o))) continue;
    for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it)
      stack.push_back(it->get());

    const Text* text = o->Get<Text>();
    if (!o->Get<Image>() && !text && !o->Get<Button>()) continue;
    const Bounds r = o->WorldRect();
    const std::string path = o->Path();
    if (!AxisFits(r.center.x, r.size.x, canvas.x * 0.5f, tol) ||
        !AxisFits(r.center.y, r.size.y, canvas.y * 0.5f, tol))
      out.push_back({path, "rect at (" + Num(r.center.x) + ", " + Num(r.center.y) + ") size " +
                               Num(r.size.x) + " x " + Num(r.size.y) + " leaves the canvas " +
                               Num(canvas.x) + " x " + Num(canvas.y)});

    if (!text || text->Value.empty()) continue;
    if (!fonts.Loaded()) {
      // Reported once, at the first label with text; the walk goes on because rects can still be
      // checked without fonts.
      if (!fontsReported) out.push_back({path, "no fonts loaded: text sizes cannot be checked"});
      fontsReported = true;
      continue;
    }
    // Measured in the label's own units: the scale applies to both alike.
    const Vec2 m = fonts.Measure(text->Value, text->Size, text->LineSpacing);
    const Vec2 box = o->Rect.Size;
    if (m.x > std::fabs(box.x) + tol || m.y > std::fabs(box.y) + tol)
      out.push_back({path, "text \"" + text->Value + "\" needs " + Num(m.x) + " x " + Num(m.y) +
                               ", the rect is " + Num(box.x) + " x " + Num(box.y)});
  }
  return out;
}
