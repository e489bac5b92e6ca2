#pragma once
// Private to engine/audio: opens the SDL_mixer output. Tries the system's sound device,
// then SDL's "dummy" driver; nullptr (with the reason in `error`) only when both fail.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error);

}  // namespace eng
