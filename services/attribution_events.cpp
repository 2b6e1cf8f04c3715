#include "services/attribution_events.hpp"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "services/session_start_data.hpp"

namespace vorlash {

void append_service_line(const std::string& file, const std::string& json_line) {
  const std::string& dir = engine::persistent_data_path();
  if (dir.empty()) return;
  std::ofstream out(std::filesystem::path(dir) / file, std::ios::app);
  out << json_line << '\n';
  if (!out) engine::Log::errorf("SERVICES: [{}] Could not append to {}", dir, file);
}

void AttributionEvents::session_start(const std::string& status, double duration, int resume) {
  ++session_starts_sent;
  nlohmann::json line = {{"event", "tp_session_start"},
                         {"values", {{"tstatus", status}, {"tduration", duration}, {"tresume", resume}}}};
  append_service_line("attribution.jsonl", line.dump());
}

engine::Routine AttributionEvents::initialize_session_start() {
  co_await engine::end_of_frame();
  // The collector lives beside these events on the host object.
  const SessionStartData* data = object().get_component<SessionStartData>();
  session_start(data ? data->current_device_status : std::string("offline"), data ? data->load_duration_mili : 0,
                data ? data->is_game_resumed : 0);
}

void AttributionEvents::initialize_onboarding_step(const std::string& tutorial_name, const std::string& step_name,
                                                   const std::string& step_number,
                                                   const std::string& onboarding_version, int optional) {
  nlohmann::json line = {{"event", "tp_onboarding_step"},
                         {"values",
                          {{"tutorial_name", tutorial_name},
                           {"step_name", step_name},
                           {"step_number", step_number},
                           {"onboarding_version", onboarding_version},
                           {"optional", optional}}}};
  append_service_line("attribution.jsonl", line.dump());
}

}  // namespace vorlash
