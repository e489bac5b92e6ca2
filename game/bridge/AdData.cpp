/*
 * Reads the settings into a fresh AdData, so values from an earlier answer are not merged in, and
 * a text that cannot be used yields no settings at all.
 */
#include "game/bridge/AdData.h"

#include "engine/platform/JsonRecord.h"

std::optional<AdData> AdData::FromJson(const std::string& text, std::string* error) {
  auto json = eng::JsonRecord::Parse(text, error);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  AdData d;
  eng::JsonRecord::Read(*json, "isReview", d.isReview);
  eng::JsonRecord::Read(*json, "reviewTim", d.reviewTim);
  eng::JsonRecord::Read(*json, "rankScope", d.rankScope);
  return d;
}
