#pragma once
// What agreeing to the terms of service does, for the terms panel's button: the acceptance is
// kept (from now on events may leave the machine) and the two return reminders are scheduled,
// a day and two days ahead. The panel then starts the tutorial.
#include "engine/core/date_time.hpp"

namespace vorlash {

void on_terms_of_service_accepted(engine::DateTime now);

}  // namespace vorlash
