#include "game/bridge/PellixNative.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/bridge/BridgeLog.h"
#include "game/bridge/BridgeText.h"
#include "game/bridge/HostPlugin.h"

PellixNative* PellixNative::receiver = nullptr;

namespace {

std::string Compact(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A JSON string literal: quotes, backslashes and control characters escaped, bad UTF-8
// replaced.
std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string PellixNative::invokeNative(int32_t type, const std::string& msg) {
  HostPlugin& host = HostPlugin::Current();
  if (!host.present()) return {};
  std::string ret = host._invokeNative(type, msg);
  static std::string line;  // kept: the settings poll logs every few seconds
  MakeBridgeLogLine(line, LOG_PREFIX, ret);
  BridgeLog::Write(line);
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

// The plugin's formats for these three carry their own spacing; only the inserted texts are
// produced by the JSON library, quoted and escaped.
std::string PellixNative::LeaderboardJson(const std::string& board, int32_t scope) {
  return "{    \"category\": " + Quoted(board) + ",\"timeScope\": " + std::to_string(scope) + "}";
}

std::string PellixNative::ShareJson(const std::string& text, const std::string& imgPath) {
  return "{    \"text\": " + Quoted(text) + ",    \"imgPath\": " + Quoted(imgPath) + "}";
}

std::string PellixNative::NotificationJson(const std::string& key, const std::string& content,
                                           bool isRepeat, int64_t delayTim, int32_t badgeNum) {
  return "{\"key\":" + Quoted(key) + ", \"content\":" + Quoted(content) +
         ", \"isRepeat\":" + (isRepeat ? "true" : "false") + ", \"delayTim\":" +
         std::to_string(delayTim) + ", \"badgeNum\":" + std::to_string(badgeNum) + "}";
}
