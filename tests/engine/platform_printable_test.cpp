// Messages quoting a broken file show its bytes escaped, never raw.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Printable.h"

TEST(Printable, KeepsTextAndEscapesControlAndInvalidBytes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text: \"quoted\" 1,234", "plain text: \"quoted\" 1,234"},
      {"Ærø 日本 🚗", "Ærø 日本 🚗"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {"\x1b[2Jwiped", "\\x1b[2Jwiped"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x7f", "\\x7f"},
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc3", "\\xc3"},                 // cut sequence at the end
      {"\xc3(", "\\xc3("},               // broken continuation
      {"\xc0\xaf", "\\xc0\\xaf"},        // overlong form
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // surrogate
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},  // C1 control (CSI)
  };
  for (const auto& c : cases) EXPECT_EQ(eng::Printable(c.in), c.out) << c.out;
}
