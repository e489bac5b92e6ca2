// The interface art against its list (sprites/ui/UI_ART.md): every listed file exists at its
// listed size, uses only what the game's SVG rasteriser draws, draws more than one colour, and
// stretches cleanly along its nine-slice borders; every file of the folder is listed.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path UI_DIR = fs::path(ZORVAN_ASSET_DIR) / "sprites" / "ui";

struct Entry {
  std::string file;
  int w = 0, h = 0;
  int left = 0, right = 0, top = 0, bottom = 0;  // nine-slice borders, all 0 when not sliced
  int line = 0;
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t`"), b = s.find_last_not_of(" \t`");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Rows of the list's tables whose first cell is a picture file.
std::vector<Entry> ReadList(std::vector<std::string>& errors) {
  std::vector<Entry> out;
  std::ifstream in(UI_DIR / "UI_ART.md");
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream ss(line.substr(1));
    std::string cell;
    while (std::getline(ss, cell, '|')) cells.push_back(Trim(cell));
    if (cells.size() < 4 || !(cells[0].ends_with(".svg") || cells[0].ends_with(".png"))) continue;
    Entry e;
    e.file = cells[0];
    e.line = n;
    if (std::sscanf(cells[1].c_str(), "%dx%d", &e.w, &e.h) != 2)
      errors.push_back("UI_ART.md:" + std::to_string(n) + ": size '" + cells[1] + "' is not WxH");
    if (cells[2] != "-" &&
        std::sscanf(cells[2].c_str(), "%d,%d,%d,%d", &e.left, &e.right, &e.top, &e.bottom) != 4)
      errors.push_back("UI_ART.md:" + std::to_string(n) + ": slices '" + cells[2] + "' are not L,R,T,B");
    out.push_back(e);
  }
  return out;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface Load(const fs::path& p) {
  Surface raw(IMG_Load(p.string().c_str()));
  if (!raw) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

const uint8_t* Px(SDL_Surface* s, int x, int y) {
  return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

// What nanosvg leaves out or draws wrongly; a file using it would look different in the game.
std::vector<std::string> UnsupportedFeatures(const std::string& svg) {
  std::vector<std::string> found;
  for (const char* bad : {"<text", "<use", "<pattern", "<clipPath", "clip-path", "<filter", "filter=", "<mask",
                          "rgba(", "<image", "<style"})
    if (svg.find(bad) != std::string::npos) found.push_back(bad);
  static const std::regex gradient("<(linear|radial)Gradient[^>]*>");
  static const std::regex coord(R"re(\b(x1|y1|x2|y2|cx|cy|r|fx|fy)="([^"]*)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), gradient); it != std::sregex_iterator(); ++it) {
    std::string tag = it->str();
    for (auto c = std::sregex_iterator(tag.begin(), tag.end(), coord); c != std::sregex_iterator(); ++c)
      if (!(*c)[2].str().ends_with("%")) found.push_back("gradient " + (*c)[1].str() + "=\"" + (*c)[2].str() + "\"");
  }
  return found;
}

bool SvgSize(const std::string& svg, int& w, int& h) {
  static const std::regex root(R"re(<svg[^>]*\bwidth="([0-9.]+)"[^>]*\bheight="([0-9.]+)")re");
  std::smatch m;
  if (!std::regex_search(svg, m, root)) return false;
  w = std::atoi(m[1].str().c_str());
  h = std::atoi(m[2].str().c_str());
  return true;
}

// The stretched middle of a nine-slice picture must repeat: every column between the left and
// right borders equal to the first one (a corner cut by a border would smear), and every row
// between the top and bottom borders with the same coverage (a vertical gradient may change).
std::string SliceFault(SDL_Surface* s, const Entry& e) {
  const int tol = 10;
  if (e.left + e.right >= s->w || e.top + e.bottom >= s->h) return "slice borders leave no middle";
  for (int x = e.left + 1; x < s->w - e.right; ++x)
    for (int y = 0; y < s->h; ++y)
      for (int c = 0; c < 4; ++c)
        if (std::abs(Px(s, x, y)[c] - Px(s, e.left, y)[c]) > tol)
          return "column " + std::to_string(x) + " differs from column " + std::to_string(e.left) + " at row " +
                 std::to_string(y);
  if (e.top == 0 && e.bottom == 0) return "";  // stretches sideways only
  for (int y = e.top + 1; y < s->h - e.bottom; ++y)
    for (int x = 0; x < s->w; ++x)
      if (std::abs(Px(s, x, y)[3] - Px(s, x, e.top)[3]) > tol)
        return "row " + std::to_string(y) + " coverage differs from row " + std::to_string(e.top) + " at column " +
               std::to_string(x);
  return "";
}

TEST(UiArt, EveryListedPictureIsThereAtItsSizeAndDraws) {
  std::vector<std::string> errors;
  std::vector<Entry> list = ReadList(errors);
  ASSERT_GE(list.size(), 60u) << "UI_ART.md lists too few pictures; is the table format intact?";
  std::set<std::string> seen;
  for (const Entry& e : list) {
    std::string where = e.file + " (UI_ART.md:" + std::to_string(e.line) + ")";
    if (!seen.insert(e.file).second) errors.push_back(where + ": listed twice");
    fs::path p = UI_DIR / e.file;
    if (!fs::exists(p)) {
      errors.push_back(where + ": missing");
      continue;
    }
    std::string text = ReadAll(p);
    int w = 0, h = 0;
    if (e.file.ends_with(".svg")) {
      for (const std::string& bad : UnsupportedFeatures(text)) errors.push_back(where + ": uses " + bad);
      if (!SvgSize(text, w, h) || w != e.w || h != e.h)
        errors.push_back(where + ": file says " + std::to_string(w) + "x" + std::to_string(h));
    }
    Surface s = Load(p);
    if (!s) {
      errors.push_back(where + ": does not load (" + IMG_GetError() + ")");
      continue;
    }
    if (s->w != e.w || s->h != e.h) errors.push_back(where + ": draws " + std::to_string(s->w) + "x" + std::to_string(s->h));
    // Not blank and not one flat patch: at least two clearly different visible looks (colour or
    // coverage, so white art made for tinting counts by its shading), each on 1 % of the ink.
    std::map<uint32_t, int> looks;
    int ink = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const uint8_t* q = Px(s.get(), x, y);
        if (q[3] <= 16) continue;
        ++ink;
        ++looks[(q[0] >> 5) << 9 | (q[1] >> 5) << 6 | (q[2] >> 5) << 3 | (q[3] >> 5)];
      }
    int distinct = 0;
    for (const auto& [look, count] : looks) distinct += count * 100 >= ink ? 1 : 0;
    if (distinct < 2) errors.push_back(where + ": draws " + std::to_string(distinct) + " look(s) over " + std::to_string(ink) + " px");
    if (e.left + e.right + e.top + e.bottom > 0) {
      std::string fault = SliceFault(s.get(), e);
      if (!fault.empty()) errors.push_back(where + ": " + fault);
    }
  }
  for (const auto& it : fs::recursive_directory_iterator(UI_DIR)) {
    std::string rel = fs::relative(it.path(), UI_DIR).generic_string();
    if (it.is_regular_file() && (rel.ends_with(".svg") || rel.ends_with(".png")) && !seen.count(rel))
      errors.push_back(rel + ": in sprites/ui but not listed in UI_ART.md");
  }
  std::string all;
  for (const auto& e : errors) all += "\n  " + e;
  EXPECT_TRUE(errors.empty()) << errors.size() << " fault(s):" << all;
}

TEST(UiArt, CheckCatchesWhatTheRasteriserCannotDraw) {
  struct Case {
    const char* svg;
    bool ok;
  } cases[] = {
      {R"x(<svg width="8" height="8"><rect fill="#ffffff" fill-opacity="0.5"/></svg>)x", true},
      {R"x(<svg><text x="1">A</text></svg>)x", false},
      {R"x(<svg><rect fill="rgba(0,0,0,0.5)"/></svg>)x", false},
      {R"x(<svg><defs><linearGradient id="a" x1="0%" y1="0%" x2="0%" y2="100%"/></defs></svg>)x", true},
      {R"x(<svg><defs><linearGradient id="a" x1="0" y1="0" x2="0" y2="1"/></defs></svg>)x", false},
      {R"x(<svg><g clip-path="url(#c)"/></svg>)x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UnsupportedFeatures(c.svg).empty(), c.ok) << c.svg;
}

}  // namespace
