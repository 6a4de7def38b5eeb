/*
 * Builds an ingredient object from the ItemDrawPrefab template, parents it to CustomerField and
 * writes the caller's values to its picture, power label and StatItem record. Without a template
 * it logs and returns null.
 */
#include "design/item_controller.h"

#include "design/stat_item.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/widgets.h"

GameObject* ItemController::MakeItem(const std::string& Name, const std::string& Image, int Power,
                                     Color Col, float UpSus, int PositionX, int PositionY,
                                     const std::string& TagName, int /*Human*/) {
  GameObject* prefab = ItemDrawPrefab.Get();
  if (!prefab) {
    Svc().log.Write("ItemController: no ingredient template (ItemDrawPrefab)");
    return nullptr;
  }
  GameObject& item = GetScene().Instantiate(*prefab, CustomerField.Get(), Object().WorldPosition());
  // The caller's coordinates are relative to the parent, so they replace the world position passed
  // to Instantiate.
  item.Rect.LocalPosition = {static_cast<float>(PositionX), static_cast<float>(PositionY), 0};
  item.Rect.LocalScale = {1, 1, 1};
  if (auto* image = item.Get<::Image>()) {
    image->Sprite = "Item/" + Image;
    image->Col = Col;
  }
  // Picture, record and label are each optional: a template lacking one still yields a tagged
  // object.
  auto* stat = item.Get<StatItem>();
  if (stat) {
    if (auto* label = stat->PowerText.As<Text>()) label->Value = std::to_string(Power);
    stat->Name = Name;
    stat->Image = Image;
    stat->Power = Power;
    stat->Col = Col;
    stat->UpSus = UpSus;
    stat->SaveSus = 0;
  }
  item.Tag = TagName;
  return &item;
}

void ItemController::Reflect(Reflector& r) {
  REFLECT(r, ItemDrawPrefab);
  REFLECT(r, CustomerField);
}
