#pragma once
// Onboarding steps as the room code reports them. The attribution component installs `sender`
// when it starts; until then a step is only logged.
#include <functional>
#include <string>

namespace vorlash {

struct OnboardingSteps {
  using Sender =
      std::function<void(const std::string& tutorial_name, const std::string& step_name, const std::string& step_number,
                         const std::string& onboarding_version, int optional)>;
  static inline Sender sender;
  static inline int reported = 0;  // steps reported (tests)

  static void initialize_onboarding_step(const std::string& tutorial_name, const std::string& step_name,
                                         const std::string& step_number, const std::string& onboarding_version,
                                         int optional);
};

}  // namespace vorlash
