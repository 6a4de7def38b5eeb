#pragma once
// An ingredient record: five strings, always in this order: name, picture name,
// power, HTML colour, karma. "None" in the name marks an empty slot.
#include <array>
#include <span>
#include <string>

struct ItemRecord {
  std::array<std::string, 5> v;

  ItemRecord() : ItemRecord(Placeholder()) {}
  ItemRecord(std::string name, std::string picture, std::string power, std::string color,
             std::string sus)
      : v{std::move(name), std::move(picture), std::move(power), std::move(color), std::move(sus)} {
  }

  // Before the first run every record field holds the names of its five places.
  static ItemRecord Placeholder() { return {"Name", "PictuePath", "Power", "Color", "Sus"}; }
  // An empty slot.
  static ItemRecord None() { return {"None", "None", "None", "None", "None"}; }
  // The hand at run start, overwritten at once by a new or resumed run.
  static ItemRecord EmptyHand() { return {"", "None", "None", "None", "None"}; }

  std::string& operator[](size_t i) { return v[i]; }
  const std::string& operator[](size_t i) const { return v[i]; }
  const std::string& Name() const { return v[0]; }
  const std::string& Picture() const { return v[1]; }
  const std::string& Power() const { return v[2]; }
  const std::string& Col() const { return v[3]; }
  const std::string& Sus() const { return v[4]; }
  bool IsNone() const { return v[0] == "None"; }
  std::span<std::string> Span() { return v; }
  friend bool operator==(const ItemRecord&, const ItemRecord&) = default;
};
