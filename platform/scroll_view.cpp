/*
 * Turns drags and wheel turns over the view into a clamped offset, then places the content by it.
 * Update gathers the input and LateUpdate clamps again before Apply moves the content and hides
 * children outside the view. Start must record the resting position before Apply may move
 * anything.
 */
#include "platform/scroll_view.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/services.h"

// Positions are relative to the content's centre. With content 200 high and a child 100 high at y
// -300, top is 100 and bottom -350, giving 450.
float ScrollView::ContentHeight() const {
  GameObject* content = Content.Get();
  if (!content) return 0;
  const float top = content->Rect.Size.y * 0.5f;
  float bottom = top;
  for (auto& ch : content->Children())
    if (ch->IsAlive() && ch->ActiveSelf())
      bottom = std::min(bottom, ch->Rect.LocalPosition.y - ch->Rect.Size.y * 0.5f);
  return top - bottom;
}

float ScrollView::MaxOffset() const {
  // The floor of 0 pins content shorter than the view and keeps the clamp range valid.
  return std::max(0.f, ContentHeight() - Object().Rect.Size.y);
}

void ScrollView::ScrollBy(float units) { Offset = std::clamp(Offset + units, 0.f, MaxOffset()); }

void ScrollView::ScrollToTop() { Offset = 0; }

void ScrollView::Start() {
  if (GameObject* content = Content.Get()) restY_ = content->Rect.LocalPosition.y;
  started_ = true;
}

void ScrollView::OnEnable() { ScrollToTop(); }

void ScrollView::Update() {
  const Bounds view = Object().WorldRect();
  for (const ScrollInput::Event& e : Svc().scroll.events)
    if (view.Contains(e.at)) ScrollBy(e.drag - e.wheel * WheelStep);
}

void ScrollView::LateUpdate() {
  // The content may have shrunk since the last scroll (a new screen's worth).
  Offset = std::clamp(Offset, 0.f, MaxOffset());
  Apply();
}

void ScrollView::Apply() {
  GameObject* content = Content.Get();
  if (!content || !started_) return;
  content->Rect.LocalPosition.y = restY_ + Offset;
  const Bounds view = Object().WorldRect();
  const float viewTop = view.center.y + view.size.y * 0.5f;
  const float viewBottom = view.center.y - view.size.y * 0.5f;
  const float contentY = content->WorldPosition().y;
  for (auto& ch : content->Children()) {
    if (!ch->IsAlive()) continue;
    const float y = contentY + ch->Rect.LocalPosition.y;
    const float half = ch->Rect.Size.y * 0.5f;
    // A child merely touching an edge is outside. Scale is overwritten either way, but
    // ContentHeight reads Size, so hiding a child leaves the scroll range unchanged.
    const bool outside = y - half >= viewTop || y + half <= viewBottom;
    ch->Rect.LocalScale = outside ? Vec3{0, 0, 1} : Vec3{1, 1, 1};
  }
}

void ScrollView::Reflect(Reflector& r) {
  REFLECT(r, Content);
  REFLECT(r, WheelStep);
  REFLECT(r, Offset);
}
