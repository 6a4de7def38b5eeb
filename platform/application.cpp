#include "platform/application.h"

void Application::OpenURL(const std::string& url) {
  opened_.push_back(url);
  if (opener_) opener_(url);
}

void Application::SetFullscreen(bool on) {
  fullscreen_ = on;
  if (setFullscreen_) setFullscreen_(on);
}

// The window may have been switched by its own keys (F11) since.
bool Application::Fullscreen() const { return getFullscreen_ ? getFullscreen_() : fullscreen_; }
