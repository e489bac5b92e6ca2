// The seeded draw of utils (the rest of utils is in utils.cpp and UtilsTime.cpp).
#include "game/utils/utils.h"

int32_t utils::randomSend = 0;
std::unique_ptr<SubtractiveRandom> utils::nowRand;
std::unordered_set<int32_t> utils::alreadyUse;

void utils::setRandomSeed(int32_t send) {
  randomSend = send;
  nowRand = std::make_unique<SubtractiveRandom>(send);
  alreadyUse.clear();
}

int32_t utils::getRandomBySeed() {
  // Drawing before any seeding starts from the last seed rather than dereferencing nothing.
  if (!nowRand) setRandomSeed(randomSend);
  for (;;) {
    int32_t k = nowRand->Next(23, 16777215);
    if (alreadyUse.count(k) != 0) {
      // A repeat: move to a fresh generator seeded from this one and draw again.
      randomSend = nowRand->Next() + 1;
      nowRand = std::make_unique<SubtractiveRandom>(randomSend);
      continue;
    }
    randomSend = k;
    alreadyUse.insert(k);
    return k;
  }
}
