#include "platform/application.h"

void Application::OpenURL(const std::string& url) {
  opened_.push_back(url);
  if (opener_) opener_(url);
}
