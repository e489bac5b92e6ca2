// icongen: renders the game's SVG icon into the PNG sizes desktops look for
// (hicolor/NxN/apps/NAME.png under the output folder), through SDL_image, the same SVG
// rasteriser the game draws with.
//   icongen ICON.svg OUT_DIR NAME SIZE...

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: icongen ICON.svg OUT_DIR NAME SIZE...\n");
    return 2;
  }
  const std::string svg = argv[1];
  const fs::path out = argv[2];
  const std::string name = argv[3];
  int failures = 0;
  for (int i = 4; i < argc; ++i) {
    int size = 0;
    std::string_view arg(argv[i]);
    auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
    // Parsing stops at the first character that is not a digit, so p must also reach the end:
    // "48px" yields 48 but leaves p on the "p" and is refused.
    if (ec != std::errc() || p != arg.data() + arg.size() || size < 8 || size > 1024) {
      std::fprintf(stderr, "icongen: %s is not a size from 8 to 1024\n", argv[i]);
      return 2;
    }
    // The SVG is opened afresh for each size because it is rasterised at that size, not scaled
    // from one bitmap. The image loader leaves rw open, so it is closed here before the result is
    // tested.
    SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
    if (!rw) {
      std::fprintf(stderr, "icongen: cannot open %s (%s)\n", svg.c_str(), SDL_GetError());
      return 1;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!s) {
      std::fprintf(stderr, "icongen: %s does not render (%s)\n", svg.c_str(), IMG_GetError());
      return 1;
    }
    std::string px = std::to_string(size);
    fs::path dir = out / "hicolor" / (px + "x" + px) / "apps";
    std::error_code fsErr;
    fs::create_directories(dir, fsErr);
    fs::path png = dir / (name + ".png");
    // A failed write is counted and the remaining sizes still run, while a bad size or an
    // unreadable SVG ends the run at once.
    if (fsErr || IMG_SavePNG(s, png.string().c_str()) != 0) {
      std::fprintf(stderr, "icongen: cannot write %s (%s)\n", png.string().c_str(), IMG_GetError());
      ++failures;
    }
    SDL_FreeSurface(s);
  }
  return failures == 0 ? 0 : 1;
}
