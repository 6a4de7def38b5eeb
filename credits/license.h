#pragma once
// The settings screen's way in from the menu and its credits panel: one entry
// for every outside work the game is made with (its bitmap fonts and the
// libraries it links), each with its licence and a link to the work's page.
#include <span>
#include <string>

#include "platform/component.h"
#include "platform/obj_ref.h"

class ComponentRegistry;

class License : public ComponentT<License> {
 public:
  static constexpr const char* kTypeName = "License";

  ObjRef Menu, Game, HighScore, Library, Setting;
  ObjRef LicenseAll;
  ObjRef LicenseText;  // the full licence texts, over the credits
  // The seven links drawn by LinkDraw, in their fixed order.
  ObjRef LinkJF20, LinkJF68, LinkPixel, LinkZembly, LinkKoka, LinkLetterSpacing, LinkCSV;

  // A credited work: the operation that opens its page and the page.
  struct Work {
    const char* operation;  // "OpenJF20"
    const char* url;
  };
  // Every link of the panel, the seven above first.
  static std::span<const Work> Works();
  static const char* UrlOf(const std::string& operation);

  void Gosetting();
  void OpenLicense();
  void CloseLicense();
  void OpenLicenseText();
  void CloseLicenseText();
  void LinkDraw();
  void OpenJF20();
  void OpenJF68();
  void OpenPixel();
  void OpenZembly();
  void OpenKoka();
  void OpenLetterSpacing();
  void OpenCSV();
  // The works beyond the seven: the third font and the other libraries.
  void OpenWork(const std::string& operation);

  void Reflect(Reflector& r) override;

 private:
  void Open(const char* operation);
};

void RegisterCreditsComponents(ComponentRegistry& reg);
