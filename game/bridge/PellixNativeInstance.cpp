/*
 * Registers the first instance to wake as the receiver of native callbacks and passes them on to
 * the subscribers of mCallBack.
 */
#include "game/bridge/PellixNativeInstance.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

ZORVAN_COMPONENT(PellixNativeInstance);

bool PellixNativeInstance::alreadyCreate = false;
PellixNativeInstance* PellixNativeInstance::live_ = nullptr;

void PellixNativeInstance::Awake() {
  if (alreadyCreate) {
    eng::Scene::Current().Destroy(gameObject());
    return;
  }
  alreadyCreate = true;
  primary_ = true;
  live_ = this;
  receiver = this;
}

void PellixNativeInstance::OnDestroy() {
  // A duplicate never became primary, so its destruction must leave the statics of the first
  // instance alone.
  if (!primary_) return;
  alreadyCreate = false;
  live_ = nullptr;
  if (receiver == this) receiver = nullptr;
}

void PellixNativeInstance::NativeCallback(int32_t type, const std::string& msg) {
  if (!mCallBack.empty()) mCallBack.Invoke(type, msg);
}
