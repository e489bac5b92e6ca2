// Mock race scenes built from the sprites, to judge the art the way a player sees it: roads laid
// as textured ribbons (like the game's road meshes), cars with shadows, rope, trails and smoke.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPpu = 80.0f;  // pixels per world unit in the mock
// At 80 pixels per unit the picture shows 10.8 by 19.2 world units.
constexpr int kW = 864;
constexpr int kH = 1536;

float Rad(float d) { return d * kPi / 180.0f; }

// Heading 0 points along +x and 90 along +y, growing counter-clockwise.
struct Pose {
    float x, y, h, s;  // position, heading in degrees, distance along the road
};

// Draws in world units through a camera at the picture's centre and keeps the loaded textures for
// reuse. It owns those textures but not the renderer, which must outlive it.
class Painter {
public:
    explicit Painter(SDL_Renderer* r) : r_(r) {}
    ~Painter() {
        for (auto& [k, t] : cache_) {
            SDL_DestroyTexture(t);
        }
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The camera has to be set before the first drawing call, since positions are converted as
    // they are drawn.
    float camX = 0, camY = 0;
    // Turns false at the first sprite that fails to load and stays so; drawing goes on without
    // that sprite.
    bool ok = true;

    SDL_FPoint ToScreen(float x, float y) const {
        // World y grows upwards and screen y downwards, hence the minus. The camera's own point
        // lands on (432, 768), and a point one unit above it on (432, 688).
        return SDL_FPoint{(x - camX) * kPpu + kW * 0.5f, kH * 0.5f - (y - camY) * kPpu};
    }

    // Texture of a sprite, rasterised at the pixel size it covers on screen (SVG) or as is (PNG).
    SDL_Texture* Tex(const std::string& rel, float worldW = 0, float worldH = 0) {
        // The size is part of the key because an SVG is rasterised for it: the same car at two
        // sizes gives two textures. Sizes that agree to two decimals share one.
        char key[64];
        std::snprintf(key, sizeof key, "@%.2fx%.2f", worldW, worldH);
        std::string k = rel + key;
        auto it = cache_.find(k);
        if (it != cache_.end()) {
            return it->second;
        }
        std::string path = std::string(ZORVAN_ASSET_DIR) + "/sprites/" + rel;
        SDL_Surface* s = nullptr;
        // With a size given, an SVG is drawn at exactly its screen pixels: 0.8 x 1.6 units become
        // 64 x 128. Without one, as for the ribbons' textures, it loads at its own size.
        if (worldW > 0 && rel.size() > 4 && rel.substr(rel.size() - 4) == ".svg") {
            SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
            if (rw) {
                s = IMG_LoadSizedSVG_RW(rw, static_cast<int>(std::lround(worldW * kPpu)),
                                        static_cast<int>(std::lround(worldH * kPpu)));
                SDL_RWclose(rw);
            }
        } else {
            s = IMG_Load(path.c_str());
        }
        if (!s) {
            std::fprintf(stderr, "scene: cannot load %s: %s\n", rel.c_str(), IMG_GetError());
            // The failure is not cached, so another use of the sprite tries again and prints
            // again.
            ok = false;
            return nullptr;
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        cache_[k] = t;
        return t;
    }

    // Sprite centred at (x, y) (or pivoted at pivotX/pivotY of its size), rotated ccw by rot.
    void Sprite(const std::string& rel, float x, float y, float w, float h, float rot = 0,
                SDL_Color c = {255, 255, 255, 255}, float pivotX = 0.5f, float pivotY = 0.5f) {
        SDL_Texture* t = Tex(rel, w, h);
        if (!t) {
            return;
        }
        // Tint and alpha stay on the cached texture, so they are set anew for this draw; otherwise
        // the last user's colour would show.
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        SDL_FPoint p = ToScreen(x, y);
        // The rectangle is shifted so that the pivot falls on (x, y), and the turn is about that
        // same point. SDL turns clockwise for positive angles, hence -rot.
        SDL_FRect d{p.x - w * kPpu * pivotX, p.y - h * kPpu * pivotY, w * kPpu, h * kPpu};
        SDL_FPoint centre{w * kPpu * pivotX, h * kPpu * pivotY};
        SDL_RenderCopyExF(r_, t, nullptr, &d, -rot, &centre, SDL_FLIP_NONE);
    }

    // A textured ribbon along poses; across the ribbon = texture x (acrossIsU) or texture y.
    void Ribbon(SDL_Texture* t, const std::vector<Pose>& path, float width, float tileLen, bool acrossIsU,
                SDL_Color c, const std::vector<float>* alphas = nullptr) {
        std::vector<SDL_Vertex> v;
        // split the path where it crosses a tile boundary so that no quad spans two tiles
        std::vector<Pose> pts;
        std::vector<float> al;
        // A piece is split at most once, so neighbouring poses must be less than tileLen apart.
        // With tiles of 2.4, a piece from s 2.0 to 2.8 gets an extra pose at 2.4, where k is 0.5;
        // position, heading and alpha are interpolated there.
        for (size_t i = 0; i < path.size(); ++i) {
            if (i > 0) {
                const Pose& a = path[i - 1];
                const Pose& b = path[i];
                float ta = std::floor(a.s / tileLen), tb = std::floor(b.s / tileLen);
                // A pose that already sits on the boundary needs no split; the 1e-3 margin avoids
                // a piece of almost no length.
                if (tb > ta && b.s - tb * tileLen > 1e-3f && b.s > a.s) {
                    float k = (tb * tileLen - a.s) / (b.s - a.s);
                    pts.push_back({a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.h + (b.h - a.h) * k, tb * tileLen});
                    float aa = alphas ? (*alphas)[i - 1] : 1.0f, ab = alphas ? (*alphas)[i] : 1.0f;
                    al.push_back(aa + (ab - aa) * k);
                }
            }
            pts.push_back(path[i]);
            al.push_back(alphas ? (*alphas)[i] : 1.0f);
        }
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const Pose& a = pts[i];
            const Pose& b = pts[i + 1];
            // The piece takes its tile from its start. The small addition puts a start on a
            // boundary into the tile ahead even when rounding leaves it just short: s from 2.4 to
            // 3.0 is tile 1, from 0 to 0.25 of its length.
            float tile = std::floor(a.s / tileLen + 1e-4f);
            // The clamp keeps both coordinates just inside the tile, so filtering does not reach
            // past the texture's edge.
            float va = std::clamp(a.s / tileLen - tile, 0.002f, 0.998f);
            float vb = std::clamp(b.s / tileLen - tile, 0.002f, 0.998f);
            // The alphas are factors from 0 to 1 on the colour's own alpha; a larger one would not
            // fit the byte.
            Uint8 aa = static_cast<Uint8>(c.a * al[i]);
            Uint8 ab = static_cast<Uint8>(c.a * al[i + 1]);
            // Side 1 is the left edge as one travels and -1 the right: at heading 90 the normal is
            // (-1, 0), which is left on screen. The left edge takes texture coordinate 0 across
            // the ribbon.
            auto corner = [&](const Pose& p, float side, float vcoord, Uint8 al) {
                float nx = -std::sin(Rad(p.h)), ny = std::cos(Rad(p.h));
                SDL_FPoint sp = ToScreen(p.x + nx * side * width * 0.5f, p.y + ny * side * width * 0.5f);
                float u = side < 0 ? 1.0f : 0.0f;
                SDL_Vertex vert;
                vert.position = sp;
                vert.color = SDL_Color{c.r, c.g, c.b, al};
                vert.tex_coord = acrossIsU ? SDL_FPoint{u, vcoord} : SDL_FPoint{vcoord, u};
                return vert;
            };
            // The remainder may fall just above 0 or just below 90 through rounding, so both ends
            // count as axis-aligned. Ribbons with alphas are left out, because a single copy
            // cannot fade along its length.
            float hm = std::fmod(std::fabs(a.h), 90.0f);
            if (acrossIsU && alphas == nullptr && std::fabs(a.h - b.h) < 1e-3f && (hm < 1e-3f || hm > 90 - 1e-3f)) {
                // axis-aligned piece: the software renderer turns such quads into rounded blits that
                // leave hairline gaps, so draw it as one rotated copy overlapping its neighbour by a pixel
                int tw = 0, th = 0;
                SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
                // The rows of the texture this piece covers, at least one so that a very short
                // piece still draws. For a texture 192 high, 0.002 to 0.25 gives 48 rows from row
                // 0.
                SDL_Rect src{0, static_cast<int>(va * th), tw, std::max(1, static_cast<int>((vb - va) * th + 0.5f))};
                float len = std::hypot(b.x - a.x, b.y - a.y) * kPpu + 1.0f;
                SDL_FPoint m = ToScreen((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
                SDL_FRect d{m.x - width * kPpu * 0.5f, m.y - len * 0.5f, width * kPpu, len};
                SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(t, c.a);
                // The rectangle is built upright, as for heading 90, and turned from there. The
                // flip is needed because the texture's rows run down while an upright piece
                // travels up the screen.
                SDL_RenderCopyExF(r_, t, &src, &d, -(a.h - 90.0f), nullptr, SDL_FLIP_VERTICAL);
                SDL_SetTextureAlphaMod(t, 255);
                continue;
            }
            SDL_Vertex l0 = corner(a, 1, va, aa), r0 = corner(a, -1, va, aa);
            SDL_Vertex l1 = corner(b, 1, vb, ab), r1 = corner(b, -1, vb, ab);
            // Two triangles make the quad and share the diagonal from r0 to l1.
            v.insert(v.end(), {l0, r0, l1, r0, r1, l1});
        }
        if (!v.empty()) {
            SDL_RenderGeometry(r_, t, v.data(), static_cast<int>(v.size()), nullptr, 0);
        }
    }

    void Text(TTF_Font* font, const std::string& s, float x, float y, SDL_Color c) {
        if (!font) {
            return;
        }
        SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), c);
        if (!surf) {
            return;
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(r_, surf);
        SDL_FPoint p = ToScreen(x, y);
        // Centred on the point at the font's own pixel size; world scale sets only the position.
        SDL_FRect d{p.x - surf->w * 0.5f, p.y - surf->h * 0.5f, static_cast<float>(surf->w),
                    static_cast<float>(surf->h)};
        SDL_SetTextureAlphaMod(t, c.a);
        SDL_RenderCopyF(r_, t, nullptr, &d);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(surf);
    }

    SDL_Renderer* renderer() { return r_; }

private:
    SDL_Renderer* r_;
    std::map<std::string, SDL_Texture*> cache_;
};

// Centre line builder: straights and arcs, sampled every 0.1 world units.
class Track {
public:
    Track(float x, float y, float h) { pts.push_back({x, y, h, 0}); }
    // Distances must rise along the list for At to work.
    std::vector<Pose> pts;
    struct Post {
        float x, y;
    };
    // The centres of the arcs, in the order the arcs were added.
    std::vector<Post> posts;

    void Straight(float len) {
        Pose p = pts.back();
        // Steps are about 0.8 and stretched to fill the length exactly: 10 units make 12 steps of
        // 0.833. A straight needs few poses, but they must stay closer than a road tile for
        // Ribbon.
        int n = std::max(1, static_cast<int>(len / 0.8f));
        for (int i = 1; i <= n; ++i) {
            float t = len * i / n;
            pts.push_back({p.x + std::cos(Rad(p.h)) * t, p.y + std::sin(Rad(p.h)) * t, p.h, p.s + t});
        }
    }
    // deg > 0 turns left (counter-clockwise), deg < 0 turns right.
    void Arc(float radius, float deg) {
        Pose p = pts.back();
        float side = deg > 0 ? 1.0f : -1.0f;
        // The centre lies one radius to the side of the turn. From (0, -2) at heading 90, radius
        // 4.5 and -90 degrees put it at (4.5, -2); the angle about it then runs from 180 to 90 and
        // the arc ends at (4.5, 2.5), heading 0.
        float cx = p.x - std::sin(Rad(p.h)) * radius * side;
        float cy = p.y + std::cos(Rad(p.h)) * radius * side;
        posts.push_back({cx, cy});
        float a0 = std::atan2(p.y - cy, p.x - cx) * 180.0f / kPi;
        float len = std::fabs(Rad(deg)) * radius;
        int n = std::max(2, static_cast<int>(len / 0.1f));
        for (int i = 1; i <= n; ++i) {
            float a = a0 + deg * i / n;
            pts.push_back({cx + std::cos(Rad(a)) * radius, cy + std::sin(Rad(a)) * radius, p.h + deg * i / n,
                           p.s + len * i / n});
        }
    }
    // Finds the first piece that reaches s and interpolates within it. Past the end it returns the
    // last pose with that pose's own distance; below 0 it extends the first piece backwards.
    Pose At(float s) const {
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            if (pts[i + 1].s >= s) {
                // The lower bound avoids dividing by zero on a piece without length.
                float t = (s - pts[i].s) / std::max(1e-4f, pts[i + 1].s - pts[i].s);
                return {pts[i].x + (pts[i + 1].x - pts[i].x) * t, pts[i].y + (pts[i + 1].y - pts[i].y) * t,
                        pts[i].h + (pts[i + 1].h - pts[i].h) * t, s};
            }
        }
        return pts.back();
    }
    // Measures to the sampled poses, not to the lines between them, so neither their order nor
    // their distances matter.
    float DistanceTo(float x, float y) const {
        float best = 1e9f;
        for (const Pose& p : pts) {
            best = std::min(best, std::hypot(p.x - x, p.y - y));
        }
        return best;
    }
};

struct CarLook {
    std::string code;
    SDL_Color trail;
};

// The car's size in world units, 64 x 128 pixels on screen.
const float kCarW = 0.8f, kCarH = 1.6f;

// Local point of the car body (x left, y back, as the art faces -y) to world.
SDL_FPoint BodyPoint(float cx, float cy, float bodyRot, float lx, float ly) {
    // A plain rotation by bodyRot followed by a shift to the car's centre. A car heading 90 has
    // bodyRot 180, so the local point (0, 1) lands one unit below the centre, behind the car.
    float c = std::cos(Rad(bodyRot)), s = std::sin(Rad(bodyRot));
    return SDL_FPoint{cx + lx * c - ly * s, cy + lx * s + ly * c};
}

void DrawCar(Painter& p, const std::string& code, float x, float y, float heading, float slip, bool player,
             bool crashed = false) {
    // The art points down the picture, so heading 90 needs a half turn. Slip turns the body away
    // from its direction of travel without changing its position.
    float rot = heading + 90 + slip;
    std::string lower;
    // The sprite files have lower-case names: "AE86" loads cars/ae86.svg. The cast matters because
    // tolower is undefined for negative char values.
    for (char ch : code) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (player) {
        p.Sprite("cars/marker_player.svg", x, y, 1.6f, 2.4f, rot, SDL_Color{255, 255, 255, 255});
    }
    // shadow: 0.15 down on screen, sized with its bleed
    p.Sprite("cars/" + lower + "_shadow.svg", x + 0.05f, y - 0.15f, kCarW * 1.24f, kCarH * 1.125f, rot);
    // A crashed car is darkened to about 30 per cent by the tint, and the cracks go over it.
    SDL_Color body = crashed ? SDL_Color{77, 77, 77, 255} : SDL_Color{255, 255, 255, 255};
    p.Sprite("cars/" + lower + ".svg", x, y, kCarW, kCarH, rot, body);
    if (crashed) {
        p.Sprite("cars/crack.svg", x, y, kCarW, kCarH, rot);
    }
}

// Draws marks first and smoke over them, and has to run before DrawCar for both to lie under the
// car. sTo must be greater than sFrom, because their difference is a divisor.
void DrawDriftFx(Painter& p, const Track& t, float sFrom, float sTo, float slipDeg, SDL_Color trail,
                 const std::string& smoke, float trailAlpha) {
    // tyre marks from both rear wheels
    for (float side : {-0.3f, 0.3f}) {
        std::vector<Pose> path;
        std::vector<float> alpha;
        for (float s = sFrom; s <= sTo; s += 0.1f) {
            Pose c = t.At(s);
            float k = (s - sFrom) / (sTo - sFrom);
            // The body swings out gradually, with full slip from 40 per cent of the way, so the
            // two marks spread apart as they would in a real slide.
            float slip = slipDeg * std::min(1.0f, k * 2.5f);
            SDL_FPoint w = BodyPoint(c.x, c.y, c.h + 90 + slip, side, 0.55f);
            path.push_back({w.x, w.y, c.h, s});
            // The marks fade in and reach full strength at about 71 per cent of the way.
            alpha.push_back(trailAlpha * std::min(1.0f, k * 1.4f));
        }
        p.Ribbon(p.Tex("effects/trail.svg"), path, 0.16f, 1.0f, false, trail, &alpha);
    }
    // smoke puffs left behind, growing and fading
    int n = 0;
    // Runs back from the car, so the first puff is the youngest. Puff 0 is 0.9 units wide with
    // alpha 230; puff 6 has age 0.67, is nearly 2 units wide and has alpha 76. The cap of 9 keeps
    // age below 1 and the alpha above 0.
    for (float s = sTo - 0.2f; s > sFrom + 0.5f && n < 9; s -= 0.55f, ++n) {
        Pose c = t.At(s);
        float age = static_cast<float>(n) / 9.0f;
        SDL_FPoint w = BodyPoint(c.x, c.y, c.h + 90 + slipDeg, 0.0f, 0.95f + age * 0.4f);
        float size = 0.9f + age * 1.6f;
        auto a = static_cast<Uint8>(230 * (1.0f - age));
        p.Sprite("effects/" + smoke, w.x + age * 0.3f, w.y, size, size, s * 40.0f, SDL_Color{255, 255, 255, a});
    }
}

void DrawRoad(Painter& p, const Track& t, const std::string& surface, float width) {
    // Widths under 3 use the narrow texture: 2.4 with surface "normal" loads
    // road/road_normal_narrow.png.
    std::string narrow = width < 3.0f ? "_narrow" : "";
    // dark outline lifting the road off the ground
    p.Ribbon(p.Tex("background/bkg.svg"), t.pts, width + 0.34f, 10.0f, true, SDL_Color{0, 0, 0, 40});
    p.Ribbon(p.Tex("background/bkg.svg"), t.pts, width + 0.16f, 10.0f, true, SDL_Color{0, 0, 0, 70});
    p.Ribbon(p.Tex("road/road_" + surface + narrow + ".png"), t.pts, width, 2.4f, true,
             SDL_Color{255, 255, 255, 255});
}

// Clears the whole picture, so it must come before the other drawing in a scene and after the
// camera is set.
void DrawGround(Painter& p, SDL_Color theme, const Track& t, float width, unsigned seed,
                const std::string& climate = "green") {
    SDL_SetRenderDrawColor(p.renderer(), theme.r, theme.g, theme.b, 255);
    SDL_RenderClear(p.renderer());
    // The tiles start a full picture width and height before the camera's point, well outside the
    // view. Rounding to multiples of 3.2 ties the grid to the world, not to the camera.
    float x0 = p.camX - kW / kPpu, y0 = p.camY - kH / kPpu;
    for (float gx = std::floor(x0 / 3.2f) * 3.2f; gx < p.camX + kW / kPpu; gx += 3.2f) {
        for (float gy = std::floor(y0 / 3.2f) * 3.2f; gy < p.camY + kH / kPpu; gy += 3.2f) {
            p.Sprite("background/ground_tile.svg", gx + 1.6f, gy + 1.6f, 3.2f, 3.2f);
        }
    }
    // scenery kept off the road
    unsigned state = seed;
    // A small generator with its own state, so a seed gives the same scenery on each run. Unsigned
    // overflow wraps by definition; 16 of the bits become a value from 0 to 1, both included.
    auto rnd = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xffff) / 65535.0f;
    };
    const char* green[] = {"decor/tree.svg", "decor/bush.svg", "decor/rock.svg", "decor/tree.svg", "decor/bush.svg"};
    const char* desert[] = {"decor/cactus.svg", "decor/rock.svg", "decor/rock.svg", "decor/cactus.svg", "decor/bush.svg"};
    const char* cold[] = {"decor/pine_snow.svg", "decor/rock.svg", "decor/rock.svg", "decor/pine_snow.svg",
                          "decor/pine_snow.svg"};
    const char** kinds = climate == "desert" ? desert : climate == "cold" ? cold : green;
    // Shares its index with the sprite lists, so the five places must be kept in step.
    const float sizes[] = {1.8f, 0.8f, 0.7f, 2.3f, 1.0f};
    for (int i = 0; i < 60; ++i) {
        float x = p.camX + (rnd() - 0.5f) * kW / kPpu * 1.1f;
        float y = p.camY + (rnd() - 0.5f) * kH / kPpu * 1.1f;
        // The factor 4.99 keeps the index at 4 or below even when the generator returns exactly 1.
        int k = static_cast<int>(rnd() * 4.99f);
        // Half the road, 0.6 of the sprite's size and a gap of 0.4 must be clear: 1.7 + 1.38 + 0.4
        // = 3.48 for a 2.3 tree by a 3.4 road. A rejected place is not tried again, so fewer than
        // 60 may appear, and it skips the rotation draw, which shifts the places after it.
        if (t.DistanceTo(x, y) < width * 0.5f + sizes[k] * 0.6f + 0.4f) {
            continue;
        }
        float h = sizes[k] * (k == 2 ? 0.8f : 1.0f);
        p.Sprite(kinds[k], x, y, sizes[k], h, rnd() * 360.0f);
    }
}

}  // namespace

// Draws one mock scene into a new surface (caller frees it); sets ok to false when a sprite is missing.
static SDL_Surface* RenderScene(const std::string& kind, bool& ok) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    // Linear filtering; SDL reads this hint when a texture is created, so it is set before any
    // sprite loads.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 30);
    int rc = 0;
    {
        Painter p(r);
        // A kind that is not named in the choices below gets the normal surface and the plain
        // drift scene.
        std::string surface = kind == "sand" ? "sand" : kind == "ice" ? "ice" : "normal";
        float width = kind == "narrow" ? 2.4f : 3.4f;
        SDL_Color theme = kind == "sand"   ? SDL_Color{217, 143, 92, 255}
                          : kind == "ice"  ? SDL_Color{110, 170, 220, 255}
                          : kind == "narrow" ? SDL_Color{143, 155, 217, 255}
                                             : SDL_Color{125, 201, 94, 255};
        std::string smoke = "smoke_" + surface + ".svg";
        float trailAlpha = surface == "sand" ? 0.64f : surface == "ice" ? 0.32f : 1.0f;

        // Painted from the lower level up: the lower road and its cars, the bridge's shadow, then
        // the upper road with its rails and cars. Changing that order would put the lower cars on
        // the bridge.
        if (kind == "crossing") {
            Track low(-8, 1.5f, 0);
            low.Straight(16);
            Track up(0, -12, 90);
            up.Straight(24);
            p.camX = 0;
            p.camY = 0;
            // Joins both roads only to keep scenery off them. The distances start again halfway,
            // so this track suits DistanceTo but not At.
            Track both = up;
            for (const Pose& q : low.pts) {
                both.pts.push_back(q);
            }
            DrawGround(p, SDL_Color{111, 192, 232, 255}, both, 3.4f, 7);
            DrawRoad(p, low, "normal", 3.4f);
            DrawCar(p, "TAXI", -2.6f, 1.5f - 0.6f, 0, 0, false);
            DrawCar(p, "VAN", 3.3f, 1.5f + 0.7f, 0, 0, false);
            // shadow of the upper road on the lower one, then the bridge deck with its rails
            p.Sprite("road/bridge_shadow.svg", 0.45f, 1.3f, 4.4f, 3.6f, 90);
            DrawRoad(p, up, "normal", 3.4f);
            // The rails begin below the lower road's edge at y -0.2 and run past its other edge at
            // 3.2. The right-hand one is turned by 180 degrees so that it mirrors the left.
            for (float y = -1.2f; y < 4.4f; y += 0.8f) {
                p.Sprite("road/bridge_rail.svg", -1.8f, y, 0.2f, 0.8f, 0);
                p.Sprite("road/bridge_rail.svg", 1.8f, y, 0.2f, 0.8f, 180);
            }
            DrawCar(p, "AE86", 0.5f, -3.5f, 90, 0, true);
            DrawCar(p, "RALLY", -0.6f, 5.8f, 90, 0, false);
            p.Sprite("pickups/star.svg", 0.0f, 8.0f, 0.8f, 0.8f);
            p.Sprite("pickups/star.svg", 0.0f, 9.0f, 0.8f, 0.8f);
        } else if (kind == "start" || kind == "finish") {
            Track t(0, -14, 90);
            t.Straight(28);
            p.camX = 0;
            p.camY = 0;
            DrawGround(p, SDL_Color{125, 201, 94, 255}, t, 3.4f, 3);
            DrawRoad(p, t, "normal", 3.4f);
            if (kind == "start") {
                p.Sprite("road/start_line.svg", 0, 3.6f, 3.4f, 0.3f);
                const char* codes[] = {"AE86", "MUSCLE", "BUBBLE", "FORMULA", "PICKUP", "WEDGE"};
                for (int i = 0; i < 6; ++i) {
                    // Two staggered columns: car 0 is on the left at y 2.4, car 1 on the right at
                    // 0.6 and car 2 on the left again at -0.2. The first car carries the player's
                    // marker.
                    float x = (i % 2 == 0) ? -0.8f : 0.8f;
                    float y = 2.4f - i * 1.3f - (i % 2) * 0.5f;
                    p.Sprite("road/start_slot.svg", x, y - 0.05f, 1.2f, 1.8f, 0);
                    DrawCar(p, codes[i], x, y, 90, 0, i == 0);
                }
                p.Sprite("road/start_gantry.svg", 0, 4.4f, 4.2f, 0.9f);
            } else {
                p.Sprite("road/finish_line.svg", 0, 1.0f, 3.4f, 0.68f);
                p.Sprite("pickups/finish.svg", 0, 2.4f, 1.0f, 1.0f);
                DrawCar(p, "AE86", -0.5f, 3.6f, 90, 0, true);
                DrawCar(p, "PATROL", 0.7f, -1.6f, 92, 0, false);
                DrawCar(p, "ROADSTER", -0.4f, -4.4f, 88, 0, false);
                // Drawn after the finish line, which has the same centre, so that it lies over it.
                p.Sprite("road/finish_gantry.svg", 0, 1.0f, 4.2f, 0.9f);
            }
        } else {
            // straight, a right-hand bend round a post, a short straight and a left-hand bend
            Track t(0, -14, 90);
            t.Straight(12);
            // Distance 12, where the first bend begins; the places below are measured from here.
            // The bend ends about 7.07 further on, the second begins at about 8.57 and ends at
            // about 15.64.
            float bend1 = t.pts.back().s;
            t.Arc(4.5f, -90);
            t.Straight(1.5f);
            t.Arc(4.5f, 90);
            t.Straight(10);
            p.camX = 3.2f;
            p.camY = 0.8f;
            DrawGround(p, theme, t, width, kind == "sand" ? 5 : kind == "ice" ? 9 : 1,
                       kind == "sand" ? "desert" : kind == "ice" ? "cold" : "green");
            DrawRoad(p, t, surface, width);
            if (kind == "crash") {
                Pose c = t.At(bend1 + 5.0f);
                float nx = -std::sin(Rad(c.h)), ny = std::cos(Rad(c.h));
                // Negative is the right side, the inside of this bend. At width 3.4 the car's
                // centre is 1.25 off the centre line, and turning it 30 degrees clockwise points
                // its nose at the edge.
                float off = -(width * 0.5f - 0.45f);
                DrawCar(p, "AE86", c.x + nx * off, c.y + ny * off, c.h - 30, 0, true, true);
                for (int i = 0; i < 5; ++i) {
                    // The sparks start half a unit beyond the car's centre, 1.75 out and so just
                    // past the road's edge at 1.7, and fan out by 25 degrees from one to the next.
                    p.Sprite("effects/spark.svg", c.x + nx * (off - 0.5f) + i * 0.12f, c.y + ny * (off - 0.5f) - i * 0.1f,
                             0.5f, 0.12f, 200.0f + i * 25.0f);
                }
                DrawCar(p, "MUSCLE", t.At(bend1 - 3.5f).x - 0.5f, t.At(bend1 - 3.5f).y, 90, 0, false);
            }
            // posts with their number plates
            const Track::Post& a = t.posts[0];
            // The two arcs above supply these two posts: the first bend's centre at (4.5, -2) and
            // the second's at (6, 7).
            const Track::Post& b = t.posts[1];
            p.Sprite("posts/label_bg.svg", a.x - 0.8f, a.y - 0.9f, 0.9f, 0.9f);
            p.Text(font, "3", a.x - 0.8f, a.y - 0.9f, SDL_Color{255, 255, 255, 220});
            p.Sprite("posts/label_bg.svg", b.x + 0.8f, b.y + 0.9f, 0.9f, 0.9f);
            p.Text(font, "4", b.x + 0.8f, b.y + 0.9f, SDL_Color{255, 255, 255, 60});
            // a passed post down the road for comparison
            p.Sprite("posts/post_passed.svg", -3.6f, -8.5f, 1.0f, 1.0f);
            p.Sprite("posts/post_active.svg", a.x, a.y, 1.0f, 1.0f);
            if (kind != "crash") {
                // Laid over the active post, where the rope is attached; the crash scene has no
                // rope.
                p.Sprite("posts/post_held.svg", a.x, a.y, 1.0f, 1.0f);
            }
            p.Sprite("posts/post_active.svg", b.x, b.y, 1.0f, 1.0f);

            p.Sprite("pickups/speedup.svg", 0, -9.0f, 1.0f, 1.2f, 0);
            Pose st = t.At(bend1 + 9.2f);
            p.Sprite("pickups/star.svg", st.x, st.y, 0.8f, 0.8f);
            Pose st2 = t.At(bend1 + 10.2f);
            p.Sprite("pickups/star.svg", st2.x, st2.y, 0.8f, 0.8f);
            Pose lv = t.At(bend1 + 13.5f);
            // Turned with the road: at heading 90 the sprite stands upright.
            p.Sprite("pickups/levelup.svg", lv.x, lv.y, 1.0f, 1.0f, lv.h - 90);

            if (kind != "crash") {
                // the player's car mid-drift on the first bend, rope on its post
                float sCar = bend1 + 3.9f;
                Pose c = t.At(sCar);
                // Negative slip turns the nose further right than the road does, into the bend.
                float slip = -42;
                SDL_Color trail = kind == "sand" ? SDL_Color{255, 156, 69, 255} : SDL_Color{255, 255, 255, 255};
                DrawDriftFx(p, t, bend1 - 0.3f, sCar, slip, trail, smoke, trailAlpha * 0.85f);
                // The car is on the centre line of the arc, so the rope's length comes out close
                // to the radius, 4.5. The pivot (0, 0.5) holds the rope's left end at the car
                // while it turns towards the post.
                float dx = a.x - c.x, dy = a.y - c.y;
                float len = std::hypot(dx, dy);
                float hr = std::atan2(dy, dx) * 180.0f / kPi;
                p.Sprite("posts/rope_shadow.svg", c.x, c.y - 0.15f, len, 0.2f, hr, SDL_Color{0, 0, 0, 84}, 0.0f, 0.5f);
                DrawCar(p, kind == "sand" ? "PICKUP" : kind == "ice" ? "RALLY" : "AE86", c.x, c.y, c.h, slip, true);
                p.Sprite("posts/rope.svg", c.x, c.y, len, 0.2f, hr, SDL_Color{255, 210, 63, 255}, 0.0f, 0.5f);
                // computer cars: one behind on the straight, one ahead
                DrawCar(p, "BUBBLE", 0.4f, -8.0f, 90, 0, false);
                Pose ai = t.At(bend1 + 11.0f);
                DrawCar(p, "WEDGE", ai.x, ai.y, ai.h, 12, false);
            }
        }
        if (!p.ok) {
            rc = 1;
        }
        // Presented inside the block, while the painter's textures still exist. The block's end
        // then destroys them, before the renderer that made them goes.
        SDL_RenderPresent(r);
    }
    if (font) {
        TTF_CloseFont(font);
    }
    SDL_DestroyRenderer(r);
    // Combined with the earlier value, so one failed scene still counts after later ones succeed
    // on the shared sheet.
    ok = ok && rc == 0;
    return target;
}

int Scene(const std::string& out, const std::string& kind) {
    bool ok = true;
    SDL_Surface* target = nullptr;
    if (kind == "all") {
        // every scene at half size on one sheet
        const char* kinds[] = {"drift", "sand", "ice", "narrow", "crash", "start", "finish", "crossing"};
        target = SDL_CreateRGBSurfaceWithFormat(0, kW * 2, kH, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
        for (int i = 0; i < 8; ++i) {
            SDL_Surface* one = RenderScene(kinds[i], ok);
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, one);
            // Four across and two down, each 432 x 768: scene 5 goes to (432, 768).
            SDL_Rect d{(i % 4) * kW / 2, (i / 4) * kH / 2, kW / 2, kH / 2};
            SDL_RenderCopy(r, t, nullptr, &d);
            SDL_DestroyTexture(t);
            SDL_FreeSurface(one);
        }
        SDL_RenderPresent(r);
        SDL_DestroyRenderer(r);
    } else {
        target = RenderScene(kind, ok);
    }
    // A missing sprite makes the status 1, but the picture is still written so that the rest can
    // be looked at.
    int rc = ok ? 0 : 1;
    if (IMG_SavePNG(target, out.c_str()) != 0) {
        std::fprintf(stderr, "scene: cannot write %s\n", out.c_str());
        rc = 1;
    } else {
        std::printf("wrote %s\n", out.c_str());
    }
    SDL_FreeSurface(target);
    return rc;
}
