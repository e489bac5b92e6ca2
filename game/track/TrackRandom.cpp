#include "game/track/TrackRandom.h"

int32_t TrackRandom::randomSend = 0;
std::unique_ptr<SubtractiveRandom> TrackRandom::nowRand;
std::unordered_set<int32_t> TrackRandom::alreadyUse;

void TrackRandom::setRandomSeed(int32_t send) {
  randomSend = send;
  nowRand = std::make_unique<SubtractiveRandom>(send);
  alreadyUse.clear();
}

int32_t TrackRandom::getRandomBySeed() {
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
