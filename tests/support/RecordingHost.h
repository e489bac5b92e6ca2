#pragma once
// A host plugin for tests: notes every command the game sends (which gateway, its number and
// its text) and answers with the empty text, or with what `nativeAnswer` says. Install()
// makes a fresh one the current host; HostPlugin owns it until the next Install.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/bridge/HostPlugin.h"

class RecordingHost final : public HostPlugin {
 public:
  struct Call {
    bool ads;  // true for the ads gateway, false for the native one
    int type;
    std::string msg;
  };
  std::vector<Call> calls;
  /// The native gateway's answer to a command; unset, every command answers "".
  std::function<std::string(int type, const std::string& msg)> nativeAnswer;

  static RecordingHost& Install() {
    auto host = std::make_unique<RecordingHost>();
    RecordingHost& installed = *host;
    HostPlugin::Install(std::move(host));
    return installed;
  }

  bool present() const override { return true; }
  std::string _invokeAds(int type, const std::string& msg) override {
    calls.push_back({true, type, msg});
    return {};
  }
  std::string _invokeNative(int type, const std::string& msg) override {
    calls.push_back({false, type, msg});
    return nativeAnswer ? nativeAnswer(type, msg) : std::string();
  }

  /// How many commands `type` went through the ads gateway (`ads`) or the native one, with the
  /// text `msg` ("*" for any text).
  int Count(bool ads, int type, const std::string& msg = "*") const {
    int n = 0;
    for (const Call& c : calls) n += c.ads == ads && c.type == type && (msg == "*" || c.msg == msg);
    return n;
  }
  /// The native commands `type`, in the order sent.
  std::vector<Call> Native(int type) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (!c.ads && c.type == type) out.push_back(c);
    return out;
  }
};
