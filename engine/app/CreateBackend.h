#pragma once
// Picks the backend for a run: headless software drawing, or the desktop window.

#include <memory>

#include "engine/app/AppConfig.h"
#include "engine/app/Backend.h"

namespace eng {

std::unique_ptr<Backend> CreateBackend(const AppConfig& config);

}  // namespace eng
