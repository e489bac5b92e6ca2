// artcheck: draws the game's sprites with SDL_image (nanosvg for SVG) into review pictures.
//
//   artcheck sheet [DIR] OUT.png [ZOOM [FILTER]]  every .svg/.png under DIR (default: assets/sprites),
//                                         each in a labelled cell on a checkerboard, at ZOOM
//                                         times its own pixel size (default 1); FILTER keeps
//                                         names containing it, or "-word" drops them
//   artcheck scene OUT.png [KIND]         a mock race scene built from the sprites; KIND is
//                                         drift (default), sand, ice, narrow, crash, start,
//                                         finish, crossing, or all (every scene on one sheet)
//
// Exit status 1 when a file fails to load or draws nothing at all.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string SpriteDir() { return std::string(ZORVAN_ASSET_DIR) + "/sprites"; }

// The length test comes first because the unsigned subtraction would wrap for a string shorter
// than the ending. Case matters: ".SVG" does not match ".svg".
bool EndsWith(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// Loads a picture the way the game does; SVG can be drawn larger than its own size.
SurfacePtr LoadPicture(const std::string& path, float zoom) {
    SurfacePtr base(IMG_Load(path.c_str()));
    // A failed load returns null here. PNGs stop here too: they have no larger form to draw, so
    // they keep their own pixels at a zoom other than 1.
    if (!base || zoom == 1.0f || !EndsWith(path, ".svg")) {
        return base;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        return base;
    }
    // The SVG is drawn afresh at the zoomed size instead of being stretched: 64x128 at zoom 2
    // becomes 128x256. The loader leaves the stream open, so it is closed by hand.
    SurfacePtr big(IMG_LoadSizedSVG_RW(rw, static_cast<int>(std::lround(base->w * zoom)),
                                       static_cast<int>(std::lround(base->h * zoom))));
    SDL_RWclose(rw);
    // If the larger drawing fails, the picture at its own size still serves.
    return big ? std::move(big) : std::move(base);
}

// True when at least one pixel is not fully transparent.
bool HasInk(SDL_Surface* s) {
    // RGBA32 puts the bytes in the order R, G, B, A on either endianness, so byte 3 of a pixel is
    // its alpha.
    SurfacePtr c(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    if (!c) {
        return false;
    }
    SDL_LockSurface(c.get());
    bool ink = false;
    for (int y = 0; y < c->h && !ink; ++y) {
        // Rows are stepped by pitch, not by width times 4, because a surface may pad its rows.
        const auto* row = static_cast<const Uint8*>(c->pixels) + y * c->pitch;
        for (int x = 0; x < c->w; ++x) {
            if (row[x * 4 + 3] != 0) {
                ink = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(c.get());
    return ink;
}

void Checker(SDL_Renderer* r, int x, int y, int w, int h, int cell) {
    for (int yy = 0; yy < h; yy += cell) {
        for (int xx = 0; xx < w; xx += cell) {
            bool dark = ((xx / cell) + (yy / cell)) % 2 == 0;
            SDL_SetRenderDrawColor(r, dark ? 96 : 120, dark ? 104 : 128, dark ? 112 : 136, 255);
            // Cells at the right and bottom edges are cut to the area: with w 112 and cell 12, the
            // last column starts at 108 and is 4 wide.
            SDL_Rect q{x + xx, y + yy, std::min(cell, w - xx), std::min(cell, h - yy)};
            SDL_RenderFillRect(r, &q);
        }
    }
}

void Label(SDL_Renderer* r, TTF_Font* font, const std::string& text, int x, int y, SDL_Color col) {
    // A missing font only costs the labels; the pictures are still drawn.
    if (!font || text.empty()) {
        return;
    }
    SurfacePtr s(TTF_RenderUTF8_Blended(font, text.c_str(), col));
    if (!s) {
        return;
    }
    TexturePtr t(SDL_CreateTextureFromSurface(r, s.get()));
    SDL_Rect d{x, y, s->w, s->h};
    SDL_RenderCopy(r, t.get(), nullptr, &d);
}

bool SavePng(SDL_Surface* target, const std::string& out) {
    if (IMG_SavePNG(target, out.c_str()) != 0) {
        std::fprintf(stderr, "artcheck: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), target->w, target->h);
    return true;
}

// filter: empty (all), "word" (names containing it) or "-word" (names without it).
bool Wanted(const std::string& name, const std::string& filter) {
    if (filter.empty()) {
        return true;
    }
    if (filter[0] == '-') {
        // The word is what follows the dash. A bare "-" drops every name, because the empty word
        // is found in any text.
        return name.find(filter.substr(1)) == std::string::npos;
    }
    return name.find(filter) != std::string::npos;
}

// Works in two passes: the first loads the pictures and finds one cell size that suits them
// together, the second draws them in a grid. Returns 0 only when the sheet was written and no
// picture had a problem.
int Sheet(const std::string& dir, const std::string& out, float zoom, const std::string& filter) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        std::string p = e.path().string();
        if (e.is_regular_file() && (EndsWith(p, ".svg") || EndsWith(p, ".png")) &&
            Wanted(fs::relative(p, dir).string(), filter)) {
            files.push_back(p);
        }
    }
    // Directory iteration has no set order; sorting keeps the cells in the same places from run to
    // run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "artcheck: no pictures under %s\n", dir.c_str());
        return 1;
    }

    struct Item {
        std::string name;
        SurfacePtr pic;
        int w0 = 0, h0 = 0;
    };
    std::vector<Item> items;
    int failures = 0;
    int cellW = 120, cellH = 80;
    for (const auto& p : files) {
        Item it;
        it.name = fs::relative(p, dir).string();
        // The picture is loaded at its own size for the label and the ink test, then again at the
        // zoom for drawing. One that cannot be loaded gets no cell; an empty one counts as a
        // problem but keeps its cell.
        SurfacePtr own(IMG_Load(p.c_str()));
        if (!own) {
            std::fprintf(stderr, "FAIL load %s: %s\n", it.name.c_str(), IMG_GetError());
            ++failures;
            continue;
        }
        it.w0 = own->w;
        it.h0 = own->h;
        if (!HasInk(own.get())) {
            std::fprintf(stderr, "FAIL empty %s (draws nothing)\n", it.name.c_str());
            ++failures;
        }
        it.pic = LoadPicture(p, zoom);
        // The cell grows with the largest picture, up to 520 pixels a side. The extra 16 is the
        // side margins, and the extra 34 is 8 of margin plus the 26 kept for the label.
        cellW = std::max(cellW, std::min(it.pic->w, 520) + 16);
        cellH = std::max(cellH, std::min(it.pic->h, 520) + 34);
        items.push_back(std::move(it));
    }
    cellW = std::min(cellW, 536);
    cellH = std::min(cellH, 554);
    // As many columns as fit in 2400 pixels, and at least one so that the row division has a
    // divisor. Cells 120 wide give 20 columns, and 45 pictures then take (45 + 19) / 20 = 3 rows.
    int cols = std::max(1, std::min(static_cast<int>(items.size()), 2400 / cellW));
    int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, cols * cellW, rows * cellH, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
    SDL_SetRenderDrawColor(r, 40, 44, 52, 255);
    SDL_RenderClear(r);
    TTF_Font* font = TTF_OpenFont(kFont, 12);
    for (size_t i = 0; i < items.size(); ++i) {
        int cx = static_cast<int>(i) % cols * cellW;
        int cy = static_cast<int>(i) / cols * cellH;
        Checker(r, cx + 4, cy + 4, cellW - 8, cellH - 26, 12);
        Item& it = items[i];
        TexturePtr t(SDL_CreateTextureFromSurface(r, it.pic.get()));
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        // Shrinks a picture that is too big for its cell and leaves a small one alone: 1040 wide
        // in a 536 cell gives 520 / 1040 = 0.5.
        float fit = std::min({1.0f, (cellW - 16.0f) / static_cast<float>(it.pic->w),
                              (cellH - 34.0f) / static_cast<float>(it.pic->h)});
        int w = static_cast<int>(it.pic->w * fit), h = static_cast<int>(it.pic->h * fit);
        // Centred on the checkerboard, which starts 4 below the cell's top and is cellH - 26 high.
        SDL_Rect d{cx + (cellW - w) / 2, cy + 4 + (cellH - 26 - h) / 2, w, h};
        SDL_RenderCopy(r, t.get(), nullptr, &d);
        char size[32];
        std::snprintf(size, sizeof size, " %dx%d", it.w0, it.h0);
        Label(r, font, it.name + size, cx + 6, cy + cellH - 20, SDL_Color{230, 230, 230, 255});
    }
    // Presenting carries out the queued drawing into the target surface, which outlives the
    // renderer and is saved afterwards.
    SDL_RenderPresent(r);
    if (font) {
        TTF_CloseFont(font);
    }
    SDL_DestroyRenderer(r);
    bool ok = SavePng(target.get(), out);
    std::printf("%zu pictures, %d problems\n", items.size(), failures);
    return ok && failures == 0 ? 0 : 1;
}

}  // namespace

// scene.cpp
int Scene(const std::string& out, const std::string& kind);

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: artcheck sheet [DIR] OUT.png [ZOOM [FILTER]] | artcheck scene OUT.png [KIND]\n");
        return 2;
    }
    // The dummy driver lets the tool run without a display; the software renderers draw straight
    // into surfaces.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // IMG_Init returns the formats it got ready, so here 0 means failure, unlike the other two
    // calls.
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "artcheck: SDL start-up failed: %s\n", SDL_GetError());
        return 1;
    }
    std::string mode = argv[1];
    // Stays 2, the same status as the usage error, when the mode is unknown.
    int rc = 2;
    if (mode == "sheet") {
        // A single argument after the mode is the output; with two or more, the first is the
        // directory. ZOOM and FILTER therefore need DIR to be given.
        std::string dir = argc >= 4 ? argv[2] : SpriteDir();
        std::string out = argc >= 4 ? argv[3] : argv[2];
        float zoom = argc >= 5 ? std::stof(argv[4]) : 1.0f;
        std::string filter = argc >= 6 ? argv[5] : "";
        rc = Sheet(dir, out, zoom, filter);
    } else if (mode == "scene") {
        rc = Scene(argv[2], argc >= 4 ? argv[3] : "drift");
    } else {
        std::fprintf(stderr, "artcheck: unknown mode %s\n", mode.c_str());
    }
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}

