#pragma once
// The localisation table: one language, keys in square brackets ("[btn_play]"). It holds only the
// keys the start-up screens and the perks show so far. An unknown key is logged as a warning and shown as itself.
#include <map>
#include <string>

namespace vorlash {

struct I18N {
  static inline std::map<std::string, std::string> i18n_data;
  static void init_i18n_data();
  static std::string get(const std::string& key);
};

}  // namespace vorlash
