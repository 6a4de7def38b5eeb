#pragma once
// UI widgets: image, text label, button, shadow effect, canvas scaler, grid
// layout and the input event system switch. The renderer draws them; the event
// system delivers taps to buttons.
#include <string>
#include <vector>

#include "platform/action.h"
#include "platform/component.h"
#include "platform/math.h"

// A picture ("Item/NikuSyou") drawn over the object's rect, multiplied by Col.
// An empty sprite draws a plain rectangle in Col (a fill). CatchTaps makes it
// stop taps from reaching what lies below (tap blockers, pop-up backs).
class Image : public ComponentT<Image> {
 public:
  static constexpr const char* kTypeName = "Image";
  std::string Sprite;
  Color Col = Color::White();
  bool CatchTaps = false;
  bool Visible = true;  // false draws nothing but still catches taps when asked to
  void Reflect(Reflector& r) override;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A text label in the game's pixel font. Size is the font size in canvas units;
// the renderer picks a bitmap strike and an integer scale for it.
class Text : public ComponentT<Text> {
 public:
  static constexpr const char* kTypeName = "Text";
  std::string Value;
  int Size = 40;
  Color Col = Color::White();
  HAlign Align = HAlign::Center;
  VAlign VAlignment = VAlign::Middle;
  float LineSpacing = 1.0f;  // multiple of the font's line height
  bool PointFilter = false;  // set by Point(); the renderer is nearest-neighbour always
  // What the label may show from the tables ("CustomerCSV.DropName"): the
  // content check measures every value of those columns against the label.
  std::vector<std::string> Shows;
  void Reflect(Reflector& r) override;
};

// A tappable control: it fires when the pointer goes down and comes up on it.
// Held down under the pointer: drawn in PressedTint. Not interactable: drawn
// dimmed, taps do nothing.
class Button : public ComponentT<Button> {
 public:
  static constexpr const char* kTypeName = "Button";
  bool Interactable = true;
  std::vector<Action> OnClick;
  Color DisabledTint = {0.55f, 0.55f, 0.55f, 1.f};
  Color PressedTint = {0.75f, 0.75f, 0.75f, 1.f};
  // Held down under the pointer right now (the game's input sets it).
  bool Pressed = false;
  // Runs the click actions (the event system calls this for a tap).
  void Click();
  void Reflect(Reflector& r) override;
};

// Shadow/glow drawn behind the object's image or text: the same shape in Col,
// at Offset, and with Spread > 0 as a ring of copies around it (a glow).
// Switched on and off with SetEnabled.
class Shadow : public ComponentT<Shadow> {
 public:
  static constexpr const char* kTypeName = "Shadow";
  Color Col = {0, 0, 0, 0.5f};
  Vec2 Offset = {5, -5};
  float Spread = 0;
  void Reflect(Reflector& r) override;
};

// Fits the canvas to the screen: reference size and the match between width (0)
// and height (1).
class CanvasScaler : public ComponentT<CanvasScaler> {
 public:
  static constexpr const char* kTypeName = "CanvasScaler";
  Vec2 Reference = {720, 1280};
  float Match = 0;
  void Reflect(Reflector& r) override;
};

// Lays the object's active children out in rows of cells, in creation order.
class GridLayout : public ComponentT<GridLayout> {
 public:
  static constexpr const char* kTypeName = "GridLayout";
  Vec2 Cell = {120, 160};
  Vec2 Spacing = {10, 10};
  int Columns = 5;
  float Top = 0;  // distance of the first row from the object's top edge
  void LateUpdate() override;
  void Reflect(Reflector& r) override;
};

// The screen's input event system: while disabled no button reacts.
class EventSystem : public ComponentT<EventSystem> {
 public:
  static constexpr const char* kTypeName = "EventSystem";
};
