// Grows saves the loader accepts from the seed saves, with their numbers pushed to the edges: each
// whole number, float, array entry and sequence bound is, by a draw, left alone or set to a 32-bit
// end, -1, 0, a large or a random value (floats also NaN and the infinities). The files stay well
// formed, with version 1 and valid dates, so they reach the game and not only the reader, and
// every other one holds a run in progress; the fuzz script plays each one headless under the
// sanitizers.
//   save_mutations OUT_DIR COUNT SEED SEED_FILE...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "game/save/save_data.hpp"
#include "game/save/save_file.hpp"

namespace {

using vorlash::Save_Data;

class Edges {
 public:
  explicit Edges(uint64_t seed) : draws_(seed) {}

  // One in three numbers is changed.
  bool pick() { return draw(3) == 0; }
  int32_t whole(int32_t kept) {
    if (!pick()) return kept;
    const int32_t edges[] = {
        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 0, 1'000'000'000,
        static_cast<int32_t>(draws_())};
    return edges[draw(std::size(edges))];
  }
  float real(float kept) {
    if (!pick()) return kept;
    const float edges[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           -1,
                           0,
                           1e30f,
                           std::uniform_real_distribution<float>(-1e6f, 1e6f)(draws_)};
    return edges[draw(std::size(edges))];
  }

 private:
  size_t draw(size_t n) { return static_cast<size_t>(draws_() % n); }
  std::mt19937_64 draws_;
};

void mutate(Save_Data& d, Edges& edges) {
  for (const vorlash::SaveField& f : vorlash::save_fields()) {
    if (f.name == "version") continue;
    if (auto p = std::get_if<int32_t Save_Data::*>(&f.field)) d.** p = edges.whole(d.**p);
    if (auto p = std::get_if<float Save_Data::*>(&f.field)) d.** p = edges.real(d.**p);
    if (auto p = std::get_if<vorlash::IntArray Save_Data::*>(&f.field); p && d.**p)
      for (int32_t& v : *(d.**p)) v = edges.whole(v);
  }
  if (d.level_sequences)
    for (vorlash::SavedLevelSequence& s : *d.level_sequences) {
      s.first = edges.whole(s.first);
      s.last = edges.whole(s.last);
      s.difficulty = edges.real(s.difficulty);
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: save_mutations OUT_DIR COUNT SEED SEED_FILE...\n");
    return 2;
  }
  const std::string out = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  Edges edges(std::strtoull(argv[3], nullptr, 10));
  std::vector<Save_Data> seeds;
  for (int i = 4; i < argc; ++i) {
    std::string why;
    if (auto save = vorlash::read_save_file(argv[i], why)) seeds.push_back(std::move(*save));
  }
  if (seeds.empty()) {
    std::fprintf(stderr, "save_mutations: none of the seed files is a save the game loads\n");
    return 1;
  }
  for (long i = 0; i < count; ++i) {
    Save_Data d = seeds[static_cast<size_t>(i) % seeds.size()];
    mutate(d, edges);
    // Every other save is a run in progress, which the game resumes at start: its room, its HUD,
    // the pause it opens in.
    if (i % 2 == 0) {
      if (!(d.current_health > 0)) d.current_health = 100;
      if (d.lives <= 0) d.lives = 1;
    }
    std::vector<uint8_t> bytes = vorlash::encode_save(d);
    std::ofstream file(out + "/edges_" + std::to_string(i) + ".sav", std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "save_mutations: cannot write into %s\n", out.c_str());
      return 1;
    }
  }
  return 0;
}
