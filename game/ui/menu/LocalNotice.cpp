/*
 * Decides whether the reminder may be scheduled and schedules it. ShouldAsk reads the stored
 * refusal; RequestLocalNotice schedules at once or, on iPhone, subscribes to the bridge and asks.
 * The answer comes back through OnRequestLocalNotice, which schedules or stores the refusal and
 * then unsubscribes.
 */
#include "game/ui/menu/LocalNotice.h"

#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "game/bridge/PellixNative.h"
#include "game/bridge/PellixNativeInstance.h"
#include "game/persistence/Storage.h"
#include "game/ui/framework/LocalKeys.h"
#include "game/ui/framework/Localization.h"

namespace {
bool OnIphone() { return eng::Platform::Current() == eng::RuntimePlatform::IPhonePlayer; }
}  // namespace

bool LocalNotice::ShouldAsk() {
  // The default "false" means a player who was never asked counts as not having refused.
  return !OnIphone() || Storage::ReadConfig(Storage::TypeRefuseNotification, "false") == "false";
}

void LocalNotice::RequestLocalNotice() {
  if (!OnIphone()) {
    AddNotification();
    return;
  }
  PellixNativeInstance* bridge = PellixNativeInstance::instance();
  // A second request while an answer is pending asks again but does not add the handler twice.
  if (bridge && !subscribed_) {
    handle_ = bridge->mCallBack.Add(&LocalNotice::OnRequestLocalNotice);
    subscribed_ = true;
  }
  PellixNative::invokeNative(PellixNative::IN_ASK_NOTIFICATION);
}

void LocalNotice::OnRequestLocalNotice(int32_t type, const std::string& msg) {
  if (type != PellixNative::IG_GRANTEDNOTIFICATION) return;
  if (msg == "true")
    AddNotification();
  else
    Storage::WriteConfig(Storage::TypeRefuseNotification, "true");
  if (subscribed_) {
    // One answer ends the subscription; a later request adds the handler anew.
    if (PellixNativeInstance* bridge = PellixNativeInstance::instance()) bridge->mCallBack.Remove(handle_);
    subscribed_ = false;
  }
}

void LocalNotice::AddNotification() {
  const char* key = LocalKeys::TXT_NOTIFICATION[eng::Random::Range(0, static_cast<int32_t>(LocalKeys::TXT_NOTIFICATION.size()))];
  std::string text = Localization::getLocalString(key, LocalKeys::DEFAULT_NOTIFICATION);
  // The text goes into the command escaped, so a quote in a translation cannot break it.
  PellixNative::invokeNative(PellixNative::IN_NOTIFICATION,
                             PellixNative::NotificationJson(NOTICE_KEY, text, true, DELAY_SECONDS, BADGE_NUM));
  // Scheduling also clears any stored refusal.
  Storage::WriteConfig(Storage::TypeRefuseNotification, "false");
}
