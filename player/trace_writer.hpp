#pragma once
// Repeatable hero runs: the --input / --trace / --record hand-over for the program. The trace is
// one JSON line per tick while a hero exists, with fixed number formatting so the same input
// gives the same bytes:
//   {"frame":N,"t":T,"x":X,"y":Y,"dp_x":..,"dp_y":..,"grounded":b,"on_wall":b,"jump_count":n}
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/input_script.hpp"

namespace engine {
class Engine;
}

namespace vorlash {

class TraceWriter {
 public:
  bool open(const std::string& path);
  // Writes the current tick's line (nothing without a hero).
  void write_frame(uint64_t frame);
  void close();
  ~TraceWriter() { close(); }

 private:
  std::FILE* file_ = nullptr;
};

// Hooks the three files into the frame loop. Returns false, with `error` naming the file and line,
// when the input file is missing or malformed (the program exits 2 then).
bool install_hero_io(engine::Engine& eng, const std::string& input_path, const std::string& trace_path,
                     const std::string& record_path, std::string* error);
// The same with the input already read (the program reads it before it starts anything).
void install_hero_io(engine::Engine& eng, std::optional<engine::InputScript> input, const std::string& trace_path,
                     const std::string& record_path);

// The hero's state for the --report summary: position, dp, health, jump_count (null without hero).
nlohmann::ordered_json player_report();
// The hero's fight: volleys, shots, hits, crits, damage, kills, the current target's kind, the
// last volley's multipliers and the powers left; null without a hero.
nlohmann::ordered_json combat_report();

}  // namespace vorlash
