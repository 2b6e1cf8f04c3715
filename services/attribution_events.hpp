#pragma once
// Attribution on the host object. AttributionSdk stands for the attribution service's own
// component; AttributionEvents sends the game's attribution events. The local back end appends
// them as JSON lines to attribution.jsonl in the data directory; the catalogue of events grows
// with the services.
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

class AttributionSdk : public engine::Component {};

class AttributionEvents : public engine::Component {
 public:
  int session_starts_sent = 0;

  void session_start(const std::string& status, double duration, int resume);
  // Sends the session start at the end of the frame the first load finished in.
  engine::Routine initialize_session_start();
  void initialize_onboarding_step(const std::string& tutorial_name, const std::string& step_name,
                                  const std::string& step_number, const std::string& onboarding_version, int optional);
};

// One JSON line in <data dir>/<file>; nothing when no data directory is set.
void append_service_line(const std::string& file, const std::string& json_line);

}  // namespace vorlash
