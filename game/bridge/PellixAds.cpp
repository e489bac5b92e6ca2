/*
 * Sends ads commands to the current host and logs the answers; in the other direction it splits a
 * callback text into type and message and hands them to the receiver's virtual AdsCallback.
 */
#include "game/bridge/PellixAds.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/bridge/HostPlugin.h"
#include "game/bridge/BridgeLog.h"
#include "game/bridge/BridgeText.h"

PellixAds* PellixAds::receiver = nullptr;

std::string PellixAds::invokeAds(int32_t type, const std::string& msg) {
  HostPlugin& host = HostPlugin::Current();
  if (!host.present()) return {};
  std::string ret = host._invokeAds(type, msg);
  static std::string line;  // kept: the settings poll logs every few seconds
  MakeBridgeLogLine(line, LOG_PREFIX, ret);
  BridgeLog::Write(line);
  return ret;
}

void PellixAds::invokeAdsCallback(const std::string& msg) {
  int32_t type = 0;
  std::string rest;
  if (ParseBridgeCallback(msg, type, rest)) AdsCallback(type, rest);
}

void PellixAds::DeliverCallback(const std::string& msg) {
  if (receiver) receiver->invokeAdsCallback(msg);
}

std::string PellixAds::ScoreEventJson(const std::string& event, int64_t num) {
  nlohmann::ordered_json j;
  j["event"] = event;
  j["num"] = num;
  // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
  // throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
