// Cost of drawing the enemies' looks: every shipped kind once, wound up halfway, through the
// painter into a renderer that only counts, so the figure is the looks' own work.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "enemies/creature_looks.hpp"
#include "enemies/enemy_templates.hpp"
#include "engine/core/embedded.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/view/look.hpp"

namespace {

nlohmann::json embedded_json(const char* name) {
  auto text = engine::embedded_file(name);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

void BM_DrawEveryEnemyLook(benchmark::State& state) {
  std::vector<std::string> errors;
  vorlash::Look_Table table = vorlash::read_enemy_looks(embedded_json("content/enemies/kinds.json"),
                                                        embedded_json("content/enemies/roster.json"), errors);
  engine::NullRenderer renderer({1280, 720});
  float t = 0;
  for (auto _ : state) {
    engine::WorldPainter p(renderer, {-16, -9}, 40, 720);
    t += 0.016f;
    for (const auto& [key, look] : table) {
      p.set_frame({0, 0}, 0, {1, 1});
      vorlash::draw_creature(p, *look, vorlash::Look_Pose{0.5f, true, t, t, 0.5f});
    }
    benchmark::DoNotOptimize(renderer.draw_calls());
  }
  state.counters["looks"] = static_cast<double>(table.size());
}
BENCHMARK(BM_DrawEveryEnemyLook);

}  // namespace
