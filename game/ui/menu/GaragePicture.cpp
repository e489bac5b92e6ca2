/*
 * Chooses a car's sprite in two steps: garage art found by the car's code, and failing that the
 * race sprite at its carIndex, for which a race driver must exist.
 */
#include "game/ui/menu/GaragePicture.h"

#include <cctype>

#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/race/GameDrift.h"
#include "game/track/CarInfo.h"

std::string GaragePicture::PathOf(const CarInfo& car, bool owned) {
  std::string path = FOLDER;
  // The cast matters because std::tolower is undefined for negative char values other than EOF.
  for (char c : car.carCode) path += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!owned) path += LOCKED_SUFFIX;
  return path;
}

bool GaragePicture::Show(eng::Image& image, const CarInfo& car, bool owned) {
  std::string path = PathOf(car, owned);
  if (eng::Resources::Locate(path, {".svg", ".png"})) {
    // Resets the tint, since the fallback below may have blackened this image for an earlier car.
    image.color = eng::Color::White();
    return image.SetSprite(path);
  }
  const GameDrift* race = GameDrift::main;
  if (!race || car.carIndex < 0 || static_cast<size_t>(car.carIndex) >= race->SpCars.size())
    return false;
  image.color = owned ? eng::Color::White() : eng::Color{0.0f, 0.0f, 0.0f, 1.0f};
  return image.SetSprite(race->SpCars[static_cast<size_t>(car.carIndex)]);
}
