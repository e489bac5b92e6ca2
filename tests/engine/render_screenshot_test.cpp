// The program's headless screenshots: --screenshot writes a PNG of the frame asked for,
// at the window size, and the engine's drawing demo draws a full picture.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

std::string TempFile(const char* name) {
  return (std::filesystem::temp_directory_path() / ("zorvan_shot_" + std::to_string(::getpid()) + "_" + name)).string();
}

int RunProgram(const char* binary, const std::string& args) {
  std::string cmd = std::string("\"") + binary + "\" " + args + " > /dev/null 2>&1";
  return std::system(cmd.c_str());
}

int RunZorvan(const std::string& args) { return RunProgram(ZORVAN_BINARY, args); }

struct Shot {
  int w = 0, h = 0, colours = 0;
};

Shot Load(const std::string& file) {
  Shot s;
  SDL_Surface* img = IMG_Load(file.c_str());
  if (!img) return s;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(img);
  s.w = argb->w;
  s.h = argb->h;
  std::set<uint32_t> seen;
  for (int y = 0; y < argb->h; y += 4)
    for (int x = 0; x < argb->w; x += 4)
      seen.insert(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch)[x]);
  s.colours = static_cast<int>(seen.size());
  SDL_FreeSurface(argb);
  return s;
}

TEST(ScreenshotTest, HeadlessRunWritesAPngOfTheWindowSize) {
  std::string file = TempFile("game.png");
  std::filesystem::remove(file);
  ASSERT_EQ(RunZorvan("--headless --frames 10 --screenshot " + file), 0);
  Shot s = Load(file);
  EXPECT_EQ(s.w, 540);
  EXPECT_EQ(s.h, 960);
  std::filesystem::remove(file);

  ASSERT_EQ(RunZorvan("--headless --frames 10 --window 360x640 --screenshot " + file + " --screenshot-at 3"), 0);
  s = Load(file);
  EXPECT_EQ(s.w, 360);
  EXPECT_EQ(s.h, 640);
  std::filesystem::remove(file);

  // A frame the run never reaches is a failed run, not a silent one without a picture.
  EXPECT_NE(RunZorvan("--headless --frames 5 --screenshot " + file + " --screenshot-at 9"), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_NE(RunZorvan("--headless --frames 5 --screenshot /nonexistent-dir/shot.png"), 0);
}

TEST(ScreenshotTest, DemoDrawsAFullPicture) {
  std::string file = TempFile("demo.png");
  ASSERT_EQ(RunProgram(ENGINE_DEMO_BINARY, "--headless --frames 60 --screenshot " + file), 0);
  Shot s = Load(file);
  EXPECT_EQ(s.w, 540);
  EXPECT_GT(s.colours, 200);  // sprites, trails, smoke and text, not a flat fill
  std::filesystem::remove(file);
}

}  // namespace
