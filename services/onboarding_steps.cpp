/*
 * Counts a tutorial step and hands it to the installed sender callback, or writes it to the log
 * when there is none.
 */
#include "services/onboarding_steps.hpp"

#include "engine/core/log.hpp"

namespace vorlash {

void OnboardingSteps::initialize_onboarding_step(const std::string& tutorial_name, const std::string& step_name,
                                                 const std::string& step_number, const std::string& onboarding_version,
                                                 int optional) {
  ++reported;
  // An empty std::function tests false; calling one would throw std::bad_function_call.
  if (sender) return sender(tutorial_name, step_name, step_number, onboarding_version, optional);
  engine::Log::infof("Onboarding step {} {} {} ({})", tutorial_name, step_name, step_number, onboarding_version);
}

}  // namespace vorlash
