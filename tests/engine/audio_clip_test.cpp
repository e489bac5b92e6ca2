// WAV decoding, loading clips by resource path and by folder, and the SDL_mixer output
// (on SDL's dummy driver, which needs no sound card).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using eng::Audio;
using eng::AudioClip;

// Appends the low 16 bits, low byte first, as RIFF files store numbers; higher bits are dropped.
// 0xFFFE goes in as FE FF.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  // Low half first keeps the whole 32-bit value little-endian: 44100 (0xAC44) becomes 44 AC 00 00.
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so `t` must hold at least four. That is why
// "fmt " is passed with its trailing space.
void Tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// The defaults describe plain 16-bit mono PCM at 44100 Hz, so a test names only what differs.
// Designated initializers must follow the order of declaration, so moving a field can break the
// cases below.
struct WavFormat {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  bool extensible = false;
  bool oddChunkFirst = false;  // a padded odd-sized chunk before "data"
};

// Builds a WAV image in memory: the header, an optional extra chunk, then `data` copied as it is.
// Nothing checks that `data` fits the format, which lets tests ask for truncated or unsupported
// files.
std::vector<uint8_t> MakeWav(const WavFormat& w, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  // Placeholder for the RIFF size, which is known only once all chunks are in; the end of the
  // function overwrites these four bytes.
  Put32(b, 0);
  Tag(b, "WAVE");
  Tag(b, "fmt ");
  // The extensible form adds 24 bytes to the basic 16: 2 + 2 + 4 for the fields after the bit
  // depth and 16 for the GUID. The number must match what is written below, or a reader looks for
  // the next chunk in the wrong place.
  Put32(b, w.extensible ? 40 : 16);
  Put16(b, w.extensible ? 0xFFFE : w.format);
  Put16(b, w.channels);
  Put32(b, w.rate);
  // Multiplying before dividing keeps depths under a byte meaningful: 44100 * 1 * 4 / 8 gives
  // 22050.
  Put32(b, w.rate * w.channels * w.bits / 8);
  Put16(b, static_cast<uint16_t>(w.channels * w.bits / 8));
  Put16(b, w.bits);
  if (w.extensible) {
    Put16(b, 22);
    Put16(b, w.bits);
    Put32(b, 0);
    Put16(b, w.format);  // sub-format GUID starts with the format code
    // The other 14 bytes of the GUID stay zero, so the extensible case needs a decoder that goes
    // by the leading format code.
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  if (w.oddChunkFirst) {
    Tag(b, "LIST");
    // The size counts the three real bytes; the fourth one written is the pad that brings the next
    // chunk to an even offset. A reader that skips only three bytes would look for "data" one byte
    // too early.
    Put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  Tag(b, "data");
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  // The RIFF size leaves out its own tag and size field, hence the 8. With two data bytes and the
  // basic header the image is 46 bytes long and the field holds 38.
  uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  b[4] = static_cast<uint8_t>(riff);
  b[5] = static_cast<uint8_t>(riff >> 8);
  b[6] = static_cast<uint8_t>(riff >> 16);
  b[7] = static_cast<uint8_t>(riff >> 24);
  return b;
}

// Each case feeds raw bytes and expects the same levels on the 16-bit scale. 8-bit input is
// unsigned around 0x80, so 0xC0 is 64 above the centre and 64 * 256 = 16384. 24-bit 0x400000 loses
// its low byte and gives 0x4000, again 16384. The cut stereo case has seven bytes for four-byte
// frames, so one frame is kept and three bytes are dropped.
TEST(AudioClipTest, DecodesEverySupportedSampleFormatToSixteenBits) {
  struct Case {
    const char* what;
    WavFormat format;
    std::vector<uint8_t> data;
    std::vector<int16_t> expect;
  } cases[] = {
      {"16-bit", {}, {0x00, 0x40, 0x00, 0xC0}, {16384, -16384}},
      {"16-bit stereo cut inside its last frame", {.channels = 2}, {0x00, 0x40, 0x00, 0xC0, 0x01, 0x02, 0x03}, {16384, -16384}},
      {"8-bit", {.bits = 8}, {0xC0, 0x40, 0x80}, {16384, -16384, 0}},
      {"24-bit", {.bits = 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, {16384, -16384}},
      {"32-bit", {.bits = 32}, {0, 0, 0x00, 0x40}, {16384}},
      {"float", {.format = 3, .bits = 32}, {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBF}, {16384, -32767}},
      {"extensible", {.bits = 16, .extensible = true}, {0x00, 0x40}, {16384}},
      {"odd chunk", {.oddChunkFirst = true}, {0x00, 0x40}, {16384}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::FromWav("x", MakeWav(c.format, c.data), error);
    // Must be fatal, since the next line dereferences the clip.
    ASSERT_TRUE(clip) << c.what << ": " << error;
    std::vector<int16_t> got = clip->samples();
    // 0.5 in float is 16383.5 -> 16384; allow the one-step rounding of float input.
    ASSERT_EQ(got.size(), c.expect.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expect[i], 1) << c.what << " #" << i;
  }
}

TEST(AudioClipTest, LengthFollowsFramesNotSamples) {
  std::vector<uint8_t> data(22050 * 2 * 2, 0);  // half a second of 16-bit stereo
  std::string error;
  auto clip = AudioClip::FromWav("s", MakeWav({.channels = 2, .rate = 22050}, data), error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), 2);
  // 88200 bytes at 4 bytes a frame make 22050 frames, which last 1.0 s at 22050 Hz. Dividing the
  // sample count by the rate would give 2.0 instead.
  EXPECT_EQ(clip->frames(), 22050u);
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

// A failed decode must return null and also name the cause, so each case lists a word the message
// has to contain. "half a frame" holds two bytes where a stereo frame needs four, so it counts as
// having no samples at all.
TEST(AudioClipTest, BrokenFilesSayWhatIsWrong) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* mention;
  } cases[] = {
      {"empty", {}, "RIFF"},
      {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "RIFF"},
      {"adpcm", MakeWav({.format = 2, .bits = 4}, {0, 0}), "unsupported"},
      {"no data", [] {
         std::vector<uint8_t> b;
         Tag(b, "RIFF");
         // 28 is 4 for "WAVE" plus 24 for the fmt chunk, so the sizes agree and the absent data
         // chunk is the only thing wrong.
         Put32(b, 28);
         Tag(b, "WAVE");
         Tag(b, "fmt ");
         Put32(b, 16);
         Put16(b, 1);
         Put16(b, 1);
         Put32(b, 44100);
         Put32(b, 88200);
         Put16(b, 2);
         Put16(b, 16);
         return b;
       }(), "data"},
      {"no fmt", [] {
         std::vector<uint8_t> b;
         Tag(b, "RIFF");
         Put32(b, 12);
         Tag(b, "WAVE");
         Tag(b, "data");
         Put32(b, 0);
         return b;
       }(), "fmt"},
      {"no samples", MakeWav({}, {}), "no samples"},
      {"half a frame", MakeWav({.channels = 2}, {0x00, 0x40}), "no samples"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::FromWav("x", c.bytes, error), nullptr) << c.what;
    EXPECT_NE(error.find(c.mention), std::string::npos) << c.what << ": " << error;
  }
}

// Gives each test two resource roots inside a temporary folder. The roots are global to the
// engine, so the previous ones are saved here and put back afterwards; otherwise later tests would
// search this folder.
class AudioFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.str();
    oldRoots_ = eng::Resources::Roots();
    // The order is part of the tests: "a" comes before "b" and wins when both hold the same asset.
    eng::Resources::SetRoots({dir_ + "/a", dir_ + "/b"});
  }
  void TearDown() override {
    eng::Resources::SetRoots(oldRoots_);
  }
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    fs::path p = fs::path(dir_) / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be loaded right away. Binary mode keeps the bytes unchanged on every platform.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  }
  // The frame count is cut to a whole number before it is doubled, so the byte count is always
  // even. 0.25 s gives 11025 frames and 22050 bytes.
  std::vector<uint8_t> Seconds(double s) { return MakeWav({}, std::vector<uint8_t>(static_cast<size_t>(s * 44100) * 2, 1)); }

  std::string dir_;

  TempDataDir tmp_{"audio"};  // removed with the fixture
  std::vector<std::string> oldRoots_;
};

// Six files give four entries, sorted by name without extension: the dot file is left out and the
// two "beep" files merge. Files that cannot be decoded still get an entry, with a null clip.
TEST_F(AudioFolderTest, FolderListsEveryAssetAndEarlierRootsWin) {
  Write("a/music/beep.wav", Seconds(0.5));
  Write("a/music/notes.txt", {'h', 'i'});
  Write("a/music/broken.wav", {'n', 'o', 'p', 'e'});
  Write("a/music/.hidden.wav", Seconds(0.1));
  Write("b/music/beep.wav", Seconds(2.0));
  Write("b/music/late.wav", Seconds(0.25));
  std::vector<Audio::FolderEntry> got = Audio::LoadFolder("music");
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].name, "beep");
  ASSERT_TRUE(got[0].clip);
  EXPECT_FLOAT_EQ(got[0].clip->length(), 0.5f) << "the first root hides the second";
  EXPECT_EQ(got[1].name, "broken");
  EXPECT_EQ(got[1].clip, nullptr);
  EXPECT_EQ(got[2].name, "late");
  ASSERT_TRUE(got[2].clip);
  EXPECT_FLOAT_EQ(got[2].clip->length(), 0.25f);
  EXPECT_EQ(got[3].name, "notes");
  EXPECT_EQ(got[3].clip, nullptr);
}

// The file lies only in the second root, so the lookup has to go past the first. Comparing
// pointers shows that the second call returns the same clip and does not decode again.
TEST_F(AudioFolderTest, LoadClipByPathIsCachedAndMissingIsNull) {
  Write("b/music/one.wav", Seconds(0.1));
  const AudioClip* first = Audio::LoadClip("music/one");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "one");
  EXPECT_EQ(Audio::LoadClip("music/one"), first);
  EXPECT_EQ(Audio::LoadClip("music/none"), nullptr);
  EXPECT_TRUE(Audio::LoadFolder("nowhere").empty());
}

TEST_F(AudioFolderTest, UnreadableClipsAreReportedOnceByFileName) {
  // A valid 12-byte RIFF/WAVE header with no chunks after it gets past the signature check, so the
  // message has to be about the missing "fmt".
  Write("a/music/broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  Write("a/music/notes.txt", {'h', 'i'});
  const std::string broken = (fs::path(dir_) / "a/music/broken.wav").string();
  ::testing::internal::CaptureStderr();
  std::vector<Audio::FolderEntry> got = Audio::LoadFolder("music");
  EXPECT_EQ(Audio::LoadClip("music/broken"), nullptr) << "cached as unreadable";
  EXPECT_EQ(Audio::LoadClip("music/absent"), nullptr);
  EXPECT_EQ(Audio::LoadClip("music/absent"), nullptr);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].clip, nullptr);
  auto count = [&](const std::string& what) {
    size_t n = 0;
    // Moves on by one character after each hit, so every occurrence is counted; the checks below
    // can then tell one report from two.
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(broken + ": "), 1u) << log;
  EXPECT_NE(log.find("fmt"), std::string::npos) << "says what is wrong: " << log;
  EXPECT_EQ(count("notes.txt: not a WAV"), 1u) << log;
  EXPECT_EQ(count("music/absent"), 1u) << log;
}

// SDL_mixer on the dummy driver: the real mixer, no sound card. Only state is checked here;
// how long a voice lasts depends on the driver's own clock.
TEST(AudioSdlTest, MixerOutputPlaysPausesAndStops) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because the string getenv returns may change once setenv runs; after that `old` serves
  // only to tell whether the variable was set.
  std::string keep = old ? old : "";
  // A driver that does not exist makes the device fail: the output must fall back.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::Init(false);
  EXPECT_EQ(Audio::backendName(), "sdl_mixer:dummy");

  // Two seconds of mono sound, far more than the few hundredths of a second stepped below, so the
  // clip should not run out during the checks.
  std::vector<int16_t> s(44100 * 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i % 64) * 500 - 16000);
  // Declared before the source that points at it, so it is destroyed after that source.
  AudioClip clip("long", 44100, 1, std::move(s));
  eng::AudioSource src;
  src.SetClip(&clip);
  src.SetVolume(0.5f);
  src.Play();
  EXPECT_TRUE(src.isPlaying());
  src.Pause();
  EXPECT_FALSE(src.isPlaying());
  Audio::Update(0.016f);
  src.UnPause();
  EXPECT_TRUE(src.isPlaying());
  src.SetLoop(true);
  Audio::Update(0.016f);
  EXPECT_TRUE(src.isPlaying());
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  // The voice is started by the update that passes the delay, so the id is 0 until the 0.06 s step
  // covers the 0.05 s.
  src.PlayDelayed(0.05f);
  EXPECT_EQ(src.voice(), 0);
  Audio::Update(0.06f);
  EXPECT_NE(src.voice(), 0);
  EXPECT_TRUE(src.isPlaying());

  // Closes the output while the source is still sounding; the source must then report that it has
  // stopped.
  Audio::Shutdown();
  EXPECT_FALSE(src.isPlaying());
  if (old) setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

// The mixer plays a clip in its own format where it is and converts any other once. Each
// voice is left sounding after its clip is gone, so the output must keep the samples its
// mixing thread reads alive until it closes.
TEST(AudioSdlTest, ClipsOfAnyFormatPlayAndOutliveTheirClip) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string keep = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::Init(false);
  ASSERT_EQ(Audio::backendName(), "sdl_mixer:dummy");
  struct Case {
    int rate, channels;
    // The cases cover the output's own format, other rates and channel counts, a clip of three
    // frames and an empty one. Whether the empty clip gets a voice is left open; it only has to
    // pass through.
    size_t frames;
  } cases[] = {{44100, 1, 22050}, {22050, 2, 11025}, {48000, 1, 4800}, {44100, 2, 3}, {44100, 1, 0}};
  std::vector<eng::VoiceId> voices;
  // Weak pointers watch the sample buffers without keeping them alive, so `expired()` tells
  // whether anyone else still holds them.
  std::vector<std::weak_ptr<const std::vector<int16_t>>> samples;
  for (const Case& c : cases) {
    std::vector<int16_t> s(c.frames * static_cast<size_t>(c.channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i % 50) * 600 - 15000);
    // Owned by the loop body, so the clip is gone before the next case starts, while its voice is
    // left running.
    auto clip = std::make_unique<AudioClip>("tone", c.rate, c.channels, std::move(s));
    eng::VoiceId v = Audio::backend().StartVoice(*clip, true, 1.0f, 0.0f);
    if (c.frames > 0) {
      EXPECT_NE(v, 0) << c.rate << " Hz, " << c.channels << " channel(s)";
      EXPECT_TRUE(Audio::backend().VoiceActive(v)) << c.rate << " Hz, " << c.channels << " channel(s)";
    }
    voices.push_back(v);
    samples.push_back(clip->sharedSamples());
  }
  // By now all the clips are destroyed, so only the output can be holding these buffers, the empty
  // one included.
  for (const auto& s : samples) EXPECT_FALSE(s.expired()) << "the output keeps what it plays";
  // The dummy driver mixes on its own thread at the device's pace.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  Audio::Update(0.12f);
  for (eng::VoiceId v : voices)
    if (v) Audio::backend().StopVoice(v);
  Audio::Shutdown();
  for (const auto& s : samples) EXPECT_TRUE(s.expired()) << "a closed output lets the samples go";
  if (old) setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioSdlTest, TheApplicationOpensTheOutputForItsMode) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string keep = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    bool headless;
    const char* output;
  } cases[] = {{true, "silent"}, {false, "sdl_mixer:dummy"}};
  for (const Case& c : cases) {
    eng::AppConfig config;
    config.headless = c.headless;
    {
      // The inner block ends the application's life before the name is asked for again.
      eng::Application app(config);
      ASSERT_TRUE(app.Init(nullptr));
      EXPECT_EQ(Audio::backendName(), c.output);
    }
    // Closing the application closes the output; a later use falls back to silence.
    EXPECT_EQ(Audio::backendName(), "silent");
    Audio::Shutdown();
  }
  if (old) setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
