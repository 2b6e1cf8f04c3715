#pragma once
// Types the content loader hands around: the answer slot of one configuration request, the holder
// through which a record reaches its caller, and the per-key cache entry.
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "game/records/record_json.hpp"

namespace vorlash {

// Answer of one configuration request; `result` is empty when the source has no text for the key.
struct Json_Container_For_Corotines {
  bool failed = false;
  std::optional<std::string> result;
};

// Shared between a loader and its caller; `obj` is the record (a shared pointer for shared records,
// a value for Worlds).
template <class T>
struct Loaded_Object {
  Record_Handle<T> obj{};
};

enum class Loading_State { UNLOADED = 0, LOADING = 1, LOADED = 2 };

// One cache entry. `Object` holds a std::shared_ptr<T> of the record type the key was loaded as,
// or nothing before it is loaded.
struct Object_To_Load {
  Loading_State loading_state = Loading_State::UNLOADED;
  std::any Object;
  // Why the record held cannot be used (nothing better was found for the key); empty when it can.
  std::string problem;
};

// Stores a parsed record in an entry and marks it loaded.
template <class T>
void store_loaded_record(Object_To_Load& entry, const Record_Handle<T>& record) {
  if constexpr (Record_Kind<T>::shared)
    entry.Object = record;
  else
    entry.Object = std::make_shared<T>(record);
  entry.loading_state = Loading_State::LOADED;
}

// The record of an entry as T: the same object for shared records, a fresh copy for value records.
// Nothing (null or a default record) when the entry holds no record of that type.
template <class T>
Record_Handle<T> loaded_record(const Object_To_Load& entry) {
  const auto* held = std::any_cast<std::shared_ptr<T>>(&entry.Object);
  if constexpr (Record_Kind<T>::shared) {
    return held ? *held : nullptr;
  } else {
    return held && *held ? **held : T{};
  }
}

}  // namespace vorlash
