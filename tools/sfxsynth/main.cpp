// sfxsynth: renders every sound clip of the game from its recipe into 44.1 kHz 16-bit mono
// WAV files. Deterministic: the same build writes the same bytes on every run.
//
//   sfxsynth --out DIR [--only NAME] [--stamp FILE] [--report]
//
// --report prints peak, RMS, DC and (for loops) the seam step of every clip, so the
// sounds can be checked by numbers as well as by ear.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Recipes.h"

namespace fs = std::filesystem;

namespace {

void Put16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v & 0xFFFF));
  Put16(b, static_cast<uint16_t>(v >> 16));
}

std::vector<int16_t> Quantize(const sfx::Buffer& in) {
  std::vector<int16_t> out(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    double v = std::round(std::fmax(-1.0, std::fmin(1.0, in[i])) * 32767.0);
    out[i] = static_cast<int16_t>(v);
  }
  return out;
}

std::string Wav(const std::vector<int16_t>& pcm) {
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::string b;
  b.reserve(44 + dataBytes);
  b += "RIFF";
  Put32(b, 36 + dataBytes);
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, sfx::SR);
  Put32(b, sfx::SR * 2);
  Put16(b, 2);
  Put16(b, 16);
  b += "data";
  Put32(b, dataBytes);
  for (int16_t s : pcm) Put16(b, static_cast<uint16_t>(s));
  return b;
}

// Writes through a temporary file, so a build interrupted halfway never leaves a torn clip.
bool WriteFile(const fs::path& file, const std::string& bytes) {
  fs::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code ec;
  fs::rename(tmp, file, ec);
  return !ec;
}

void Report(const sfx::Recipe& r, const std::vector<int16_t>& pcm) {
  double peak = 0, sum = 0, sq = 0;
  size_t clipped = 0;
  for (int16_t s : pcm) {
    double v = s / 32768.0;
    peak = std::fmax(peak, std::fabs(v));
    sum += v;
    sq += v * v;
    if (s >= 32767 || s <= -32767) ++clipped;
  }
  const double n = static_cast<double>(pcm.size());
  std::printf("%-20s %6.3f s  peak %6.1f dB  rms %6.1f dB  dc %+.5f  clipped %zu", r.name.c_str(),
              n / sfx::SR, 20 * std::log10(peak + 1e-12), 10 * std::log10(sq / n + 1e-12), sum / n,
              clipped);
  if (r.loop && pcm.size() > 2) {
    // The step across the seam compared with the typical step inside the clip.
    double seam = std::fabs(pcm.front() - pcm.back()) / 32768.0;
    double typical = 0;
    for (size_t i = 1; i < pcm.size(); ++i) typical = std::fmax(typical, std::fabs(pcm[i] - pcm[i - 1]) / 32768.0);
    std::printf("  seam %.4f (max step %.4f)", seam, typical);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, only, stamp;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else if (a == "--stamp" && i + 1 < argc) stamp = argv[++i];
    else if (a == "--report") report = true;
    else if (a == "--list") {
      for (const auto& r : sfx::AllRecipes()) std::printf("%s\n", r.name.c_str());
      return 0;
    } else {
      std::fprintf(stderr, "usage: sfxsynth --out DIR [--only NAME] [--stamp FILE] [--report] | --list\n");
      return 2;
    }
  }
  if (outDir.empty()) {
    std::fprintf(stderr, "sfxsynth: --out DIR is required\n");
    return 2;
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "sfxsynth: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
    return 1;
  }
  bool found = only.empty();
  for (const auto& r : sfx::AllRecipes()) {
    if (!only.empty() && r.name != only) continue;
    found = true;
    std::vector<int16_t> pcm = Quantize(r.render());
    fs::path file = fs::path(outDir) / (r.name + ".wav");
    if (!WriteFile(file, Wav(pcm))) {
      std::fprintf(stderr, "sfxsynth: cannot write %s\n", file.string().c_str());
      return 1;
    }
    if (report) Report(r, pcm);
  }
  if (!found) {
    std::fprintf(stderr, "sfxsynth: no recipe named '%s'\n", only.c_str());
    return 1;
  }
  if (!stamp.empty() && !WriteFile(stamp, "ok\n")) {
    std::fprintf(stderr, "sfxsynth: cannot write %s\n", stamp.c_str());
    return 1;
  }
  return 0;
}
