#include "game/bridge/PellixAds.h"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/bridge/HostPlugin.h"
#include "game/bridge/PellixNative.h"

PellixAds* PellixAds::receiver = nullptr;

std::string PellixAds::invokeAds(int32_t type, const std::string& msg) {
  HostPlugin& host = HostPlugin::Current();
  if (!host.present()) return {};
  std::string ret = host.InvokeAds(type, msg);
  // stderr: stdout may carry the run's JSON report.
  std::fprintf(stderr, "%s%s\n", LOG_PREFIX, ret.c_str());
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
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ParseBridgeCallback(const std::string& text, int32_t& type, std::string& message) {
  size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0) return false;
  const char* first = text.data();
  const char* last = first + comma;
  if (*first == '+') ++first;  // from_chars takes '-' but not '+'
  int32_t value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return false;
  type = value;
  message = text.substr(comma + 1);
  return true;
}
