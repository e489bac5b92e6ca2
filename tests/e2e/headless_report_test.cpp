#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace {

std::string RunZorvan(const std::string& args, int* status) {
  std::string cmd = std::string(ZORVAN_BINARY) + " " + args + " 2>/dev/null";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  *status = pclose(p);
  return out;
}

}  // namespace

TEST(HeadlessRun, StepsTheRequestedFramesAndReports) {
  int status = -1;
  std::string out = RunZorvan("--headless --frames 10 --report -", &status);
  ASSERT_EQ(status, 0) << out;
  auto j = nlohmann::json::parse(out.substr(out.find('{')), nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << out;
  EXPECT_EQ(j["frames"], 10);
  for (const char* key : {"update_us_mean", "update_us_p99", "render_us_mean", "rss_peak_kb"})
    EXPECT_TRUE(j.contains(key)) << key;
}

TEST(HeadlessRun, BadOptionsExitWithUsage) {
  int status = -1;
  RunZorvan("--frames banana", &status);
  EXPECT_NE(status, 0);
}
