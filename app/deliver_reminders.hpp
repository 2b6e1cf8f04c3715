#pragma once
// `vorlash --deliver-reminders`: what the desktop's user timer runs at a reminder's time. It shows
// the reminders of the data directory that are due and exits: 0 when nothing due was left unshown,
// 1 when the desktop could not show one (it stays for the game's next start), 2 without a usable
// data directory.
#include <string>

namespace vorlash::app {

int deliver_reminders(const std::string& data_dir_flag);

}  // namespace vorlash::app
