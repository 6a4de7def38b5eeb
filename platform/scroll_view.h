#pragma once
// A view that scrolls its content up and down: a drag over it or a turn of the
// mouse wheel moves the content, which stops at its top and bottom. Children of
// the content that lie wholly outside the view are shrunk to nothing (neither
// drawn nor hit); the screen's own panels above and below the view hide those
// that are partly out, so the view needs no clipping from the renderer.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/obj_ref.h"

// Drags and wheel turns of this frame, in canvas units (the front end fills it
// through Game::Scroll; the scroll views take those that fall on them).
struct ScrollInput {
  struct Event {
    Vec2 at;          // where the pointer is
    float drag = 0;   // the pointer moved up by this many units (down: negative)
    float wheel = 0;  // wheel notches, positive away from the player
  };
  std::vector<Event> events;
};

class ScrollView : public ComponentT<ScrollView> {
 public:
  static constexpr const char* kTypeName = "ScrollView";
  ObjRef Content;
  float WheelStep = 90;  // canvas units per wheel notch
  float Offset = 0;      // how far the content is scrolled down from its top

  // The content's height below its top edge, as its children lie now.
  float ContentHeight() const;
  float MaxOffset() const;
  void ScrollBy(float units);
  void ScrollToTop();

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  bool LateUpdateLast() const override { return true; }  // after the content's own layout
  void Reflect(Reflector& r) override;

 private:
  float restY_ = 0;  // the content's position at offset 0
  bool started_ = false;
  void Apply();
};
