// libFuzzer target: any bytes through the save reader must end in a record or a clear error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/save/save_data.hpp"
#include "game/save/save_dump.hpp"
#include "game/save/save_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vorlash::DecodeResult result = vorlash::decode_save(std::span(data, size));
  if (result.data) {
    // What we accept we must be able to write back and read again unchanged (compared as bytes:
    // a NaN float is unequal to itself).
    std::vector<uint8_t> again = vorlash::encode_save(*result.data);
    vorlash::DecodeResult second = vorlash::decode_save(again);
    if (!second.data || vorlash::encode_save(*second.data) != again) __builtin_trap();
    (void)vorlash::save_to_json(*result.data);
    (void)vorlash::save_problem(*result.data);
  } else if (result.error.empty()) {
    __builtin_trap();
  }
  return 0;
}
