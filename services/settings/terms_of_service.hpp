#pragma once
// Whether the player accepted the terms of service, kept in terms.json in the data directory
// ({"accepted_utc": "2026-05-01T12:00:00.000Z"}). Until then nothing leaves the machine: the
// event upload holds its queue.
#include <functional>
#include <string>

#include "engine/core/date_time.hpp"

namespace vorlash {

struct TermsOfService {
  inline static constexpr const char* kFile = "terms.json";

  // Reads the record of `data_dir` (none: not accepted). Start-up calls it once.
  static void load(const std::string& data_dir);
  static bool accepted();
  // Records the acceptance (written at once) and tells the listeners. The terms panel calls it
  // when the player agrees; a second call changes nothing.
  static void accept(engine::DateTime now);
  // Called on the main thread when the terms become accepted.
  static void on_accepted(std::function<void()> listener);
  // Forgets the record and the listeners (tests).
  static void reset();
};

}  // namespace vorlash
