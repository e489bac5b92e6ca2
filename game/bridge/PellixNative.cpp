#include "game/bridge/PellixNative.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/bridge/HostPlugin.h"

PellixNative* PellixNative::receiver = nullptr;

namespace {

std::string Compact(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string PellixNative::invokeNative(int32_t type, const std::string& msg) {
  HostPlugin& host = HostPlugin::Current();
  if (!host.present()) return {};
  std::string ret = host.InvokeNative(type, msg);
  std::fprintf(stderr, "%s%s\n", LOG_PREFIX, ret.c_str());
  return ret;
}

void PellixNative::invokeNativeCallback(const std::string& msg) {
  int32_t type = 0;
  std::string rest;
  if (ParseBridgeCallback(msg, type, rest)) NativeCallback(type, rest);
}

void PellixNative::DeliverCallback(const std::string& msg) {
  if (receiver) receiver->invokeNativeCallback(msg);
}

std::string PellixNative::ScoreJson(const std::string& board, int64_t score) {
  nlohmann::ordered_json j;
  j["category"] = board;
  j["score"] = score;
  return Compact(j);
}

std::string PellixNative::LeaderboardJson(const std::string& board, int32_t scope) {
  nlohmann::ordered_json j;
  j["category"] = board;
  j["timeScope"] = scope;
  return Compact(j);
}

std::string PellixNative::ShareJson(const std::string& text, const std::string& imgPath) {
  nlohmann::ordered_json j;
  j["text"] = text;
  j["imgPath"] = imgPath;
  return Compact(j);
}

std::string PellixNative::NotificationJson(const std::string& key, const std::string& content,
                                           bool isRepeat, int64_t delayTim, int32_t badgeNum) {
  nlohmann::ordered_json j;
  j["key"] = key;
  j["content"] = content;
  j["isRepeat"] = isRepeat;
  j["delayTim"] = delayTim;
  j["badgeNum"] = badgeNum;
  return Compact(j);
}
