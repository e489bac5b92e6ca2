#pragma once
// Which of SDL's renderers the desktop window draws with. A GPU renderer (OpenGL and the like)
// where the machine has a GPU; SDL's software renderer where it has none, because OpenGL there
// is only Mesa's software rasteriser: it draws the race about half as fast as SDL's own
// software renderer and maps LLVM and a thread per core, some 85 MB, to show the same picture.
// Whoever sets SDL_RENDER_DRIVER gets the renderer named there.

#include <string>

namespace eng {

enum class WindowRenderer { Gpu, Software };

/// Whether `devRoot` (normally "/dev") holds a device file a GPU driver draws through: a DRM
/// card or render node ("dri/card*", "dri/renderD*"), NVIDIA's "nvidia0"..., or WSL's "dxg".
/// Where devices cannot be seen this way (not Linux, or the browser) it answers true, leaving
/// the choice to SDL.
bool HasGpuDevice(const std::string& devRoot = "/dev");

/// The renderer to ask SDL for, given the SDL_RENDER_DRIVER setting (null or empty when unset)
/// and whether the machine has a GPU device.
WindowRenderer ChooseWindowRenderer(const char* renderDriverSetting, bool hasGpuDevice);

/// Whether SDL_RENDER_DRIVER's value names SDL's software renderer (any case).
bool NamesSoftwareRenderer(const char* renderDriverSetting);

}  // namespace eng
