// The tables: any text split into rows and read as the level, car and localization tables.
// The first input byte picks the table, so each gets the whole corpus' variety.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/track/CSVReader.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"
#include "game/ui/framework/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto rows = CSVReader::Parse(text);
  switch (data[0] % 3) {
    case 0:
      if (Levels::Load(rows, "binaryData/levels")) Cars::CheckLevelCars(Levels::LevelInfos(), "binaryData/levels");
      break;
    case 1:
      Cars::Load(rows, "binaryData/cars");
      break;
    default:
      Localization::Load(rows, "binaryData/localization");
      break;
  }
  return 0;
}
