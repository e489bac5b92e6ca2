// The level and car tables: the text format, the cell readers and the broken-row messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/track/CSVReader.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"

namespace {

// Checks the pipe-separated tables from raw text upwards. Text goes through CSVReader::Parse, the
// rows go to Levels::Load or Cars::Load, and the tests then read the loaded infos or the text of
// LastError. Levels and Cars are reached through static calls and keep the rows and message of the
// last load, so a test loads its own table before it reads one, and the cross checks between
// tables work on whatever was loaded last. This helper drops the line numbers so that plain cell
// text can be compared; tests that need the numbers call Parse themselves.
std::vector<std::vector<std::string>> Cells(std::string_view text, int startLine = 0) {
  std::vector<std::vector<std::string>> out;
  for (auto& r : CSVReader::Parse(text, startLine)) out.push_back(r.cells);
  return out;
}

TEST(TrackTables, RowsCellsAndEscapes) {
  using Rows = std::vector<std::vector<std::string>>;
  // A final newline does not open another, empty row: both spellings give two rows.
  EXPECT_EQ(Cells("a|b\nc|d"), Cells("a|b\nc|d\n"));
  EXPECT_EQ(Cells("a|b\n\n\nc|d\n"), (Rows{{"a", "b"}, {"c", "d"}}));
  // Three separators make four cells. Empty cells in the middle and at the end both count, which
  // is how a level row without opponents still reaches its six cells.
  EXPECT_EQ(Cells("x||y|"), (Rows{{"x", "", "y", ""}}));
  // In the table this is a backslash followed by the letter n; a real line break there would end
  // the row instead.
  EXPECT_EQ(Cells("one\\ntwo|3"), (Rows{{"one\ntwo", "3"}}));
  // A carriage return is not a line end: it stays in the last cell.
  EXPECT_EQ(Cells("a|b\r\n"), (Rows{{"a", "b\r"}}));
  // startLine counts raw lines, empty ones included.
  EXPECT_EQ(Cells("h\n\nr1\nr2", 2), (Rows{{"r1"}, {"r2"}}));
  // Line numbers start at 1 and count raw lines: the header is 1, the blank is 2, r1 is 3. The
  // fault messages of both tables are checked against this count.
  auto numbered = CSVReader::Parse("h\n\nr1\n");
  ASSERT_EQ(numbered.size(), 2u);
  EXPECT_EQ(numbered[1].line, 3);
}

TEST(TrackTables, CellReaders) {
  struct NumberCase {
    const char* cell;
    bool ok;
    int32_t value;
  };
  // ReadNumber takes decimals and cuts towards zero, so -3.9 gives -3 and not -4. Spaces around
  // the number are fine, but a second number, hex, nan or a value beyond int32_t (largest
  // 2147483647) is refused.
  for (const auto& c : std::vector<NumberCase>{{"4", true, 4},
                                               {"4.0", true, 4},
                                               {"3.9", true, 3},
                                               {"-3.9", true, -3},
                                               {" 12 ", true, 12},
                                               {"", false, 0},
                                               {"x", false, 0},
                                               {"0x10", false, 0},
                                               {"nan", false, 0},
                                               {"1 2", false, 0},
                                               {"3000000000", false, 0}}) {
    int32_t v = 0;
    EXPECT_EQ(CSVReader::ReadNumber(c.cell, v), c.ok) << c.cell;
    // The value counts only after a successful read; what a failed read leaves in v is not fixed
    // here, and the zeros in the failing cases are fillers.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.cell;
    }
  }
  // The strict reader refuses "4.0", which ReadNumber takes as 4. Opponent places follow the
  // strict rule: "1.0" is a broken cell in the level rows below.
  int32_t w = 0;
  EXPECT_TRUE(CSVReader::ReadWholeNumber("-2", w));
  EXPECT_EQ(w, -2);
  EXPECT_FALSE(CSVReader::ReadWholeNumber("4.0", w));
  EXPECT_FALSE(CSVReader::ReadWholeNumber("", w));

  // The separator is space, dash, space. A bare dash belongs to its item, and two separators in a
  // row enclose an empty item.
  EXPECT_EQ(CSVReader::SplitList("a - b - c"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(CSVReader::SplitList("a -  - b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(CSVReader::SplitList("a-b"), (std::vector<std::string>{"a-b"}));

  // Six digits give full alpha; with eight, the last two are the alpha, so 80 hex is 128 of 255.
  // Case does not matter, and the three-digit form works too.
  EXPECT_EQ(CSVReader::ReadColor("#FF0000"), eng::Color(1, 0, 0, 1));
  EXPECT_EQ(CSVReader::ReadColor("#00ff0080"), eng::Color(0, 1, 0, 128 / 255.0f));
  EXPECT_EQ(CSVReader::ReadColor("#fff"), eng::Color(1, 1, 1, 1));
  // An unreadable colour is no failure: it comes back as transparent black, and the car row
  // holding it still loads.
  for (const char* bad : {"", "red", "#12345", "#GG0000", "FF0000"})
    EXPECT_EQ(CSVReader::ReadColor(bad), eng::Color(0, 0, 0, 0)) << bad;
}

const char* LEVEL_HEADER = "index|segments|aiCars|aiPos|playerPos|theme\n";

TEST(TrackTables, LevelRows) {
  std::string text = std::string(LEVEL_HEADER) +
                     "1|bodyStart/seg_start - body0/n/seg_0_1 - bodyEnd/seg_end|S13 - R34|0 - 1|2|0\n"
                     "2|bodyStart/seg_start|||1|2\n"
                     "3.0||||0|1\n";
  ASSERT_TRUE(Levels::Load(CSVReader::Parse(text), "levels.txt")) << Levels::LastError();
  const auto& infos = Levels::LevelInfos();
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_EQ(infos[0].index, 1);
  // Load puts "prefabs/segments/" in front of each listed name, so the table holds the short form
  // and the infos hold the full one.
  EXPECT_EQ(*infos[0].segmentPrefabs,
            (std::vector<std::string>{"prefabs/segments/bodyStart/seg_start",
                                      "prefabs/segments/body0/n/seg_0_1",
                                      "prefabs/segments/bodyEnd/seg_end"}));
  EXPECT_EQ(*infos[0].aiCarCodes, (std::vector<std::string>{"S13", "R34"}));
  EXPECT_EQ(*infos[0].aiCarPoss, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(infos[0].playerCarPos, 2);
  // Empty opponent cells mean no opponents: the lists are absent, not empty.
  EXPECT_FALSE(infos[1].aiCarCodes.has_value());
  EXPECT_FALSE(infos[1].aiCarPoss.has_value());
  EXPECT_EQ(infos[1].themeIndex, 2);
  // The index cell may be written "3.0", and a row without segments still loads, with its list
  // absent.
  EXPECT_EQ(infos[2].index, 3);
  EXPECT_FALSE(infos[2].segmentPrefabs.has_value());
  // The subscript is the row's position from 0, not its index cell: position 1 is the level with
  // index 2.
  EXPECT_EQ(Levels::instance()[1].playerCarPos, 1);
}

TEST(TrackTables, BrokenLevelRowsNameFileLineAndFault) {
  struct BrokenCase {
    std::string row;
    // Only a part of the expected message; it is searched for, not compared whole.
    std::string fault;
  };
  const std::vector<BrokenCase> cases = {
      {"1|bodyStart/seg_start|||2", "needs 6 cells"},
      {"one|bodyStart/seg_start|||2|0", "cell 0 (index)"},
      {"\x1b[2Jone|bodyStart/seg_start|||2|0", "cell 0 (index) \"\\x1b[2Jone\""},  // escaped, not raw
      {"1|bodyStart/seg_start|A - B|0|2|0", "differ in length"},
      {"1|bodyStart/seg_start|A||2|0", "differ in length"},
      {"1|bodyStart/seg_start|A|1.0|2|0", "not a whole number"},
      {"1|bodyStart/seg_start|||x|0", "cell 4 (playerCarPos)"},
      {"1|bodyStart/seg_start|||2|", "cell 5 (themeIndex)"},
      {"1|bodyStart/seg_start|||6|0", "cell 4 (playerCarPos) 6 is not a start place (0 to 5)"},
      {"1|bodyStart/seg_start|||-1|0", "cell 4 (playerCarPos) -1 is not a start place"},
      {"1|bodyStart/seg_start|A|9|2|0", "cell 3 (aiCarPoss) item 9 is not a start place"},
      {"1|bodyStart/seg_start|||2|3", "cell 5 (themeIndex) 3 is not a theme (0 to 2)"},
      {"1|bodyStart/seg_start|||2|-2", "cell 5 (themeIndex) -2 is not a theme"},
  };
  for (const auto& c : cases) {
    std::string text = std::string(LEVEL_HEADER) + "0|bodyStart/seg_start|||1|0\n\n" + c.row;
    EXPECT_FALSE(Levels::Load(CSVReader::Parse(text), "binaryData/levels")) << c.row;
    const std::string& e = Levels::LastError();
    EXPECT_NE(e.find("binaryData/levels line 4: "), std::string::npos) << e;
    EXPECT_NE(e.find(c.fault), std::string::npos) << e;
    // The good row before the broken one is kept.
    EXPECT_EQ(Levels::LevelInfos().size(), 1u);
  }
}

TEST(TrackTables, CarriageReturnLineEndsAreReportedNotSwallowed) {
  // In the car table the carriage return would land in the rope colour and make it
  // transparent without a word; both tables refuse such a file.
  EXPECT_FALSE(Cars::Load(CSVReader::Parse("h\r\n0|AE86|0|#fff|#fff\r\n"), "binaryData/cars"));
  EXPECT_NE(Cars::LastError().find("binaryData/cars line 2: "), std::string::npos) << Cars::LastError();
  EXPECT_NE(Cars::LastError().find("carriage return"), std::string::npos) << Cars::LastError();
  EXPECT_FALSE(Levels::Load(CSVReader::Parse(std::string(LEVEL_HEADER) + "1|bodyStart/seg_start|||1|0\r\n"),
                            "binaryData/levels"));
  EXPECT_NE(Levels::LastError().find("line 2: the line ends with a carriage return"), std::string::npos)
      << Levels::LastError();
}

TEST(TrackTables, StartUpChecksSegmentsAndCarsAgainstTheLevelLines) {
  struct Case {
    std::string segments;
    std::string fault;  // empty: the row is fine
  };
  // The names are matched exactly: seg_0_7 passes while seg_0_8 does not, and "bodyend" fails on
  // the case of one letter. The last row uses known templates and fails only on its order.
  const std::vector<Case> cases = {
      {"bodyStart/seg_start - body0/n/seg_0_7 - bodyEnd/seg_end", ""},
      {"bodyStart/seg_start_ice - body3/ice/seg_3_5 - switch/seg_ice_to_n", ""},
      {"bodyStart/seg_start - body0/n/seg_0_8 - bodyEnd/seg_end",
       "segment \"body0/n/seg_0_8\" is not a template of the segment folders"},
      {"bodyStart/seg_start - bodyend/seg_end", "segment \"bodyend/seg_end\""},
      {"bodyStart/seg_start - ../cars/AE86", "segment \"../cars/AE86\""},
      {"body0/n/seg_0_1 - bodyEnd/seg_end", "the track must begin with a start segment"},
  };
  for (const auto& c : cases) {
    std::string text = std::string(LEVEL_HEADER) + "1|bodyStart/seg_start|||0|0\n" + "2|" + c.segments + "|||0|0\n";
    // Load accepts unknown segment names; it is CheckSegmentNames, called afterwards on the loaded
    // levels, that refuses them.
    ASSERT_TRUE(Levels::Load(CSVReader::Parse(text), "binaryData/levels")) << Levels::LastError();
    bool ok = Levels::CheckSegmentNames("binaryData/levels");
    EXPECT_EQ(ok, c.fault.empty()) << c.segments;
    if (!c.fault.empty()) {
      EXPECT_NE(Levels::LastError().find("binaryData/levels line 3: "), std::string::npos) << Levels::LastError();
      EXPECT_NE(Levels::LastError().find(c.fault), std::string::npos) << Levels::LastError();
    }
  }

  // Opponents must be cars of the car table, found exactly as the race looks them up.
  std::string levels = std::string(LEVEL_HEADER) + "1|bodyStart/seg_start|AE86|0|1|0\n\n" +
                       "2|bodyStart/seg_start|S13 - ae86|0 - 1|2|0\n";
  ASSERT_TRUE(Levels::Load(CSVReader::Parse(levels), "binaryData/levels"));
  ASSERT_TRUE(Cars::Load(CSVReader::Parse("h\n0|AE86|0|#fff|#fff\n1|S13|10|#fff|#fff\n"), "binaryData/cars"));
  EXPECT_FALSE(Cars::CheckLevelCars(Levels::LevelInfos(), "binaryData/levels"));
  EXPECT_NE(Cars::LastError().find("binaryData/levels line 4: car code \"ae86\" is not in binaryData/cars"),
            std::string::npos)
      << Cars::LastError();
  // Only the car table is loaded again; the levels from above are still in place and pass once a
  // car spelled "ae86" exists.
  ASSERT_TRUE(Cars::Load(CSVReader::Parse("h\n0|AE86|0|#fff|#fff\n1|S13|10|#fff|#fff\n2|ae86|9|#fff|#fff\n"),
                         "binaryData/cars"));
  EXPECT_TRUE(Cars::CheckLevelCars(Levels::LevelInfos(), "binaryData/levels")) << Cars::LastError();
}

TEST(TrackTables, CarRowsAndLookups) {
  std::string text =
      "carIndex|carCode|spendNum|trailColor|lineColor\n"
      "0|AE86|0|#FFFFFF|#FF000080\n"
      "1|ae86|150.0|bad|#00F\n"
      "2|S13|300|#000000|#123456\n";
  ASSERT_TRUE(Cars::Load(CSVReader::Parse(text), "cars.txt")) << Cars::LastError();
  const Cars& cars = Cars::instance();
  ASSERT_EQ(Cars::CarInfos().size(), 3u);
  EXPECT_EQ(cars[1].spendNum, 150);
  // The word "bad" in the trailColor cell became transparent black without failing the row.
  EXPECT_EQ(cars[1].trailColor, eng::Color(0, 0, 0, 0));
  EXPECT_EQ(cars[1].lineColor, eng::Color(0, 0, 1, 1));
  ASSERT_NE(cars["AE86"], nullptr);
  // Lookup by code hands out the stored entry itself, so the addresses match, and an unknown code
  // gives null. IndexOf tells "AE86" (0) from "ae86" (1).
  EXPECT_EQ(cars["AE86"], &cars[0]);
  EXPECT_EQ(cars["S13"]->carIndex, 2);
  EXPECT_EQ(cars["s13"], nullptr);
  EXPECT_EQ(cars["R34"], nullptr);
  EXPECT_EQ(cars.IndexOf("ae86"), 1);

  // Only "AE86" in another case: exact lookup finds nothing.
  ASSERT_TRUE(Cars::Load(CSVReader::Parse("h\n0|Ae86|0|#fff|#fff\n"), "cars.txt"));
  // The reference taken before the reload now reads the new table, so instance() must stay the
  // same object across loads.
  EXPECT_EQ(cars["AE86"], nullptr);

  // Four cells where a car row needs five: the row is refused, not filled up.
  EXPECT_FALSE(Cars::Load(CSVReader::Parse("h\n0|AE86|0|#fff\n"), "binaryData/cars"));
  EXPECT_NE(Cars::LastError().find("binaryData/cars line 2: "), std::string::npos);
  EXPECT_FALSE(Cars::Load(CSVReader::Parse("h\n0|AE86|free|#fff|#fff\n"), "binaryData/cars"));
  EXPECT_NE(Cars::LastError().find("cell 2 (spendNum)"), std::string::npos);
}

}  // namespace
