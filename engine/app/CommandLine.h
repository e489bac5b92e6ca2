#pragma once
// The program's command line: a table of options, each with how --help shows it and what
// it does with its values. The engine's own options fill an AppConfig; the game adds its
// options (and anything else that runs on top of the engine adds its own) to the same table
// before parsing, so one parser, one --help and one error format serve them all.
//
// Adding an option is one row: an engine option is a field in AppConfig plus its row in
// CommandLine.cpp (the table there says how); a game option is a field in GameOptions plus
// its row in game/GameOptions.cpp. The parser, --help and the error text follow the row.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/AppConfig.h"

namespace eng {

struct ParseResult {
  AppConfig config;
  bool ok = true;
  bool help = false;
  std::string error;
};

class CommandLine final {
 public:
  /// Reads an option's values; returns "" when they are good, else the message to show.
  using Reader = std::function<std::string(const std::vector<std::string>& values)>;

  /// A table holding the engine's own options, for the program named in --help.
  explicit CommandLine(std::string program = "zorvan");
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  /// An option taking `arity` values, shown in --help as "name params  help"; `missing` is
  /// the message when the command line ends before all its values.
  void Add(std::string name, std::string params, std::string help, int arity, std::string missing,
           Reader read);
  /// An option without values that sets `target`.
  void Flag(std::string name, std::string help, bool& target);
  /// An option with one whole number in [min, max]; `error` is the message for anything else.
  void Int(std::string name, std::string params, std::string help, int& target, int min, int max,
           std::string error);
  void Long(std::string name, std::string params, std::string help, long& target, long min, long max,
            std::string error);
  /// An option with one text value; an empty value is refused unless `allowEmpty`.
  void Text(std::string name, std::string params, std::string help, std::string& target,
            std::string error, bool allowEmpty = false);

  /// Parses `args` against the table; the engine's options land in the result's config.
  ParseResult Parse(const std::vector<std::string>& args);
  /// The --help text: every option of the table, in the order they were added.
  std::string Usage() const;

  /// Number readers for rows built with Add.
  static bool ParseInt(const std::string& s, long long& out);
  static bool ParseFloat(const std::string& s, float& out);

 private:
  struct Option {
    std::string name, params, help;
    int arity = 0;
    std::string missing;
    Reader read;
  };
  const Option* Find(const std::string& name) const;

  std::string program_;
  std::vector<Option> options_;
  AppConfig config_;  // what the engine's rows write while Parse runs
};

/// The engine's options alone (engine tests, engine tools).
ParseResult ParseCommandLine(const std::vector<std::string>& args);
/// The --help text of the engine's options alone.
std::string Usage();

}  // namespace eng
