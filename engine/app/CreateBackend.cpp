/*
 * Chooses between two backends by config.headless alone; the caller owns the result and still has
 * to Init it.
 */
#include "engine/app/CreateBackend.h"

#include "engine/app/headless/HeadlessBackend.h"
#include "engine/app/sdl/SdlWindowBackend.h"

namespace eng {

std::unique_ptr<Backend> CreateBackend(const AppConfig& config) {
  if (config.headless) return std::make_unique<HeadlessBackend>();
  return std::make_unique<SdlWindowBackend>();
}

}  // namespace eng
