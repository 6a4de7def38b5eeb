#pragma once
// Screen and application: screen size, target frame rate, rotation switches,
// running in the background, opening a web address, quitting.
#include <functional>
#include <string>
#include <vector>

struct Clock {
  double Time = 0;  // seconds since the game started, at this frame
  float DeltaTime = 1 / 60.f;
  uint64_t Frame = 0;  // frames run so far
};

class Application {
 public:
  int TargetFrameRate = 60;
  bool RunInBackground = true;
  // Automatic rotation switches (the game turns all four off: portrait only).
  bool AutorotatePortrait = true, AutorotatePortraitUpsideDown = true;
  bool AutorotateLandscapeLeft = true, AutorotateLandscapeRight = true;

  // Screen size in pixels, as the front end reports it.
  int ScreenWidth = 720, ScreenHeight = 1280;

  // Opens a web address in the system browser (the front end installs the
  // opener; headless runs only record the request).
  void OpenURL(const std::string& url);
  const std::vector<std::string>& OpenedURLs() const { return opened_; }
  void SetUrlOpener(void (*opener)(const std::string&)) { opener_ = opener; }

  // Full screen on the desktop. The window's front end installs the switch;
  // without one (headless) the wish is only kept.
  void SetFullscreen(bool on);
  bool Fullscreen() const;
  void SetFullscreenSwitch(std::function<void(bool)> set, std::function<bool()> get) {
    setFullscreen_ = std::move(set);
    getFullscreen_ = std::move(get);
  }

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  std::vector<std::string> opened_;
  void (*opener_)(const std::string&) = nullptr;
  bool quitRequested_ = false;
  bool fullscreen_ = false;
  std::function<void(bool)> setFullscreen_;
  std::function<bool()> getFullscreen_;
};
