#include "game/bridge/PellixAdsInstance.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

ZORVAN_COMPONENT(PellixAdsInstance);

bool PellixAdsInstance::alreadyCreate = false;
PellixAdsInstance* PellixAdsInstance::live_ = nullptr;

void PellixAdsInstance::Awake() {
  if (alreadyCreate) {
    eng::Scene::Current().Destroy(gameObject());
    return;
  }
  // The game has a single scene, so surviving scene changes needs nothing more here.
  alreadyCreate = true;
  primary_ = true;
  live_ = this;
  receiver = this;
  if (eng::Platform::Current() != eng::RuntimePlatform::IPhonePlayer) adData.isReview = true;
}

void PellixAdsInstance::Update() {
  if (!primary_) return;
  if (eng::Platform::InternetReachability() == eng::NetworkReachability::NotReachable) return;
  checkTime -= eng::Time::unscaledDeltaTime();
  if (checkTime <= 0.0f && !busyAdCheck) {
    std::string answer = invokeAds(IA_REMOTE_SETTINGS, REMOTE_SETTINGS_NAME);
    if (!answer.empty()) {
      std::string error;
      if (std::optional<AdData> received = AdData::FromJson(answer, &error)) {
        adData = *received;
      } else {
        // A broken answer will not mend itself by asking again: keep the settings in force.
        std::fprintf(stderr, "remote settings: the answer to %d is not usable (%s); keeping the current settings\n",
                     IA_REMOTE_SETTINGS, error.c_str());
      }
      busyAdCheck = true;
    }
  }
  if (checkTime <= 0.0f) checkTime = CHECK_INTERVAL;
}

void PellixAdsInstance::OnDestroy() {
  if (!primary_) return;
  // Only at shutdown or when a test clears the scene: let a later instance take over.
  alreadyCreate = false;
  live_ = nullptr;
  if (receiver == this) receiver = nullptr;
}

void PellixAdsInstance::AdsCallback(int32_t type, const std::string& msg) {
  if (!mCallBack.empty()) mCallBack.Invoke(type, msg);
}
