/*
 * Converts a Save_Data to the bytes of a .NET binary stream and back. One table of name and
 * member-pointer pairs drives both directions: the encoder walks it for the class layout and again
 * for the values, and the decoder looks each entry up by name in the parsed graph. While encoding,
 * strings, arrays and sequence elements draw ids from one shared counter, so the order of writes
 * decides the ids. Arrays met along the way are announced by id and written once the root's
 * members are done. Decoding first parses the bytes into a generic graph, then checks its shape
 * and copies the data out.
 */
#include "game/save/save_data.hpp"

#include <deque>
#include <unordered_map>

#include "game/save/nrbf.hpp"

namespace vorlash {

namespace {

using nrbf::BinaryType;
using nrbf::ByteWriter;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// The stream name is the C++ member name turned into text, so renaming a member of Save_Data also
// changes the file format.
#define FIELD(name) \
  SaveField { #name, &Save_Data::name }
// Order matters: layout names, type codes and values are all written by walking this table, and
// only position ties a value to its name. Keep the entry count equal to kSaveFieldCount; a shorter
// list still compiles and leaves trailing entries with an empty name and a null member pointer.
const std::array<SaveField, kSaveFieldCount> kFields = {
    FIELD(version),
    FIELD(is_premium),
    FIELD(accountGUID),
    FIELD(lives),
    FIELD(crystals),
    FIELD(gold),
    FIELD(SucessfullPurchases),
    FIELD(total_played_time),
    FIELD(total_sessions),
    FIELD(today_sessions),
    FIELD(total_won_runs),
    FIELD(total_runs_completed),
    FIELD(player_level),
    FIELD(player_xp),
    FIELD(last_unlocked_level),
    FIELD(world_to_play),
    FIELD(upgrades),
    FIELD(powerUsesLeft),
    FIELD(unlocked_powers),
    FIELD(power_tutorials_shown),
    FIELD(last_session_date),
    FIELD(last_life_time),
    FIELD(last_recorded_time),
    FIELD(last_interstitial_time),
    FIELD(last_ad_revive_time),
    FIELD(last_ad_merchant_time),
    FIELD(last_ad_reroll_time),
    FIELD(current_health),
    FIELD(xp),
    FIELD(sc),
    FIELD(accumulated_xp),
    FIELD(xp_not_leveled_up),
    FIELD(run_upgrades),
    FIELD(world),
    FIELD(current_world_index),
    FIELD(current_level),
    FIELD(level_in_sequence),
    FIELD(level_Sequence),
    FIELD(angel_perk_save),
    FIELD(perk_chosen_save),
    FIELD(level_sequences),
    FIELD(current_level_sequence),
    FIELD(level_name),
    FIELD(rooms_cleared_without_taking_damage),
    FIELD(run_level),
    FIELD(rooms_completed),
    FIELD(reroll_count),
    FIELD(revives_this_run),
    FIELD(SFXVolume),
    FIELD(MusicVolume),
    FIELD(xp_to_level_up),
    FIELD(room_zero_completed),
};
#undef FIELD

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr std::string_view kSequenceClass = "Level_Sequence";
// sequence_layout's type codes and sequence_array's values follow this same order, so the three
// must change together.
constexpr std::array<std::string_view, 5> kSequenceMembers = {"env", "first", "last", "difficulty", "levels"};

// Merges several lambdas into one visitor for std::visit; overload resolution picks the lambda by
// the type the variant holds.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Writes objects in the order the .NET serialiser does: members inline, arrays deferred to a FIFO
// queue, each string once (later uses refer back to it).
class SaveEncoder {
 public:
  // Takes over the caller's buffer to reuse its capacity, which leaves `out` empty until finish
  // swaps the result back.
  explicit SaveEncoder(std::vector<uint8_t>& out) {
    w_.bytes().swap(out);
    w_.clear();
  }
  void finish(std::vector<uint8_t>& out) { w_.bytes().swap(out); }

  void encode(const Save_Data& data) {
    w_.record(RecordType::SerializedStreamHeader);
    w_.i32(kRootId);
    w_.i32(-1);
    w_.i32(1);
    w_.i32(0);
    // The library record defines the id that the class layouts below refer to, so it comes before
    // them.
    w_.record(RecordType::BinaryLibrary);
    w_.i32(kLibraryId);
    w_.string(kSaveLibraryName);
    write_layout();
    for (const SaveField& f : kFields) {
      std::visit([&](auto ptr) { member(data.*ptr); }, f.field);
    }
    // Writing a sequence array can queue the levels arrays of its elements, so this runs until the
    // queue is empty instead of over a fixed count. Those late arrivals land behind the arrays
    // already waiting.
    while (!queue_.empty()) {
      Deferred next = queue_.front();
      queue_.pop_front();
      write_deferred(next);
    }
    w_.record(RecordType::MessageEnd);
  }

 private:
  // Holds a pointer into the Save_Data being encoded, not a copy, so that record must stay alive
  // and unchanged until the queue is drained.
  struct Deferred {
    int32_t id;
    std::variant<const std::vector<int32_t>*, const std::vector<bool>*, const std::vector<SavedLevelSequence>*,
                 const std::vector<std::optional<std::string>>*>
        items;
  };

  ByteWriter w_;
  // Ids 1 and 2 belong to the root and the library, so generated ids start at 3.
  int32_t next_id_ = kLibraryId + 1;
  // The keys are views of strings inside the Save_Data being encoded, under the same lifetime rule
  // as Deferred.
  std::unordered_map<std::string_view, int32_t> strings_;
  std::optional<std::string_view> previous_string_;

  // Mirrors the .NET id generator: every lookup of a reference object uses up an id, whether the
  // object is new or not, except a lookup of the very object looked up last.
  std::pair<int32_t, bool> string_id(std::string_view text) {
    // Looking up "a", "a", "b", "a" from id 3 gives 3 (fresh), 3 with no id used, 4 (fresh), then
    // 3 again with id 5 used up, so the next new object gets 6. The at() call finds its key
    // because previous_string_ is set only on the path that also ensures an entry in strings_.
    if (previous_string_ && *previous_string_ == text) return {strings_.at(text), false};
    previous_string_ = text;
    int32_t candidate = next_id_++;
    // emplace leaves an existing entry alone, so a repeated string yields its first id and the
    // candidate is dropped.
    auto [it, fresh] = strings_.emplace(text, candidate);
    return {it->second, fresh};
  }
  std::deque<Deferred> queue_;

  void write_layout() {
    w_.record(RecordType::ClassWithMembersAndTypes);
    w_.i32(kRootId);
    w_.string("Save_Data");
    w_.i32(static_cast<int32_t>(kFields.size()));
    for (const SaveField& f : kFields) w_.string(f.name);
    for (const SaveField& f : kFields) w_.u8(static_cast<uint8_t>(binary_type(f.field)));
    // The third pass adds the extra information some type codes need. An int32_t member adds one
    // primitive code, a string member adds nothing, and a sequence member adds a class name and
    // library id.
    for (const SaveField& f : kFields) {
      std::visit(Overloaded{
                     [&](int32_t Save_Data::*) { w_.u8(uint8_t(PrimitiveType::Int32)); },
                     [&](bool Save_Data::*) { w_.u8(uint8_t(PrimitiveType::Boolean)); },
                     [&](float Save_Data::*) { w_.u8(uint8_t(PrimitiveType::Single)); },
                     [&](SaveDateTime Save_Data::*) { w_.u8(uint8_t(PrimitiveType::DateTime)); },
                     [&](NullableString Save_Data::*) {},
                     [&](IntArray Save_Data::*) { w_.u8(uint8_t(PrimitiveType::Int32)); },
                     [&](BoolArray Save_Data::*) { w_.u8(uint8_t(PrimitiveType::Boolean)); },
                     [&](SavedSequences Save_Data::*) {
                       // The member is declared with the array's type name, brackets included,
                       // while the array record itself names the bare element class.
                       w_.string("Level_Sequence[]");
                       w_.i32(kLibraryId);
                     },
                 },
                 f.field);
    }
    w_.i32(kLibraryId);
  }

  // The generic lambda catches int32_t, bool, float and SaveDateTime, as an exact match wins over
  // it. An alternative added to SaveFieldPtr would also fall into it and be declared Primitive, so
  // a non-primitive one needs its own lambda here.
  static BinaryType binary_type(const SaveFieldPtr& field) {
    return std::visit(Overloaded{
                          [](NullableString Save_Data::*) { return BinaryType::String; },
                          [](IntArray Save_Data::*) { return BinaryType::PrimitiveArray; },
                          [](BoolArray Save_Data::*) { return BinaryType::PrimitiveArray; },
                          [](SavedSequences Save_Data::*) { return BinaryType::Class; },
                          [](auto) { return BinaryType::Primitive; },
                      },
                      field);
  }

  void member(int32_t v) { w_.i32(v); }
  void member(bool v) { w_.u8(v ? 1 : 0); }
  void member(float v) { w_.f32(v); }
  void member(const SaveDateTime& v) { w_.i64(static_cast<int64_t>(nrbf::pack_date_time(v.ticks, v.kind))); }
  // A null string uses no id and leaves previous_string_ as it was, so it does not disturb the
  // numbering of later strings.
  void member(const NullableString& v) {
    if (!v) {
      w_.record(RecordType::ObjectNull);
      return;
    }
    auto [id, fresh] = string_id(*v);
    if (!fresh) {
      w_.record(RecordType::MemberReference);
      w_.i32(id);
      return;
    }
    w_.record(RecordType::BinaryObjectString);
    w_.i32(id);
    w_.string(*v);
  }
  template <class T>
  void member(const std::optional<std::vector<T>>& v) {
    if (!v) {
      w_.record(RecordType::ObjectNull);
      return;
    }
    // The id is fixed here, at the point of reference, though the contents follow later. The array
    // is now the object looked up last, so previous_string_ is cleared: after "a" (3) and an array
    // (4), another "a" uses up 5 and refers back to 3.
    int32_t id = next_id_++;
    previous_string_.reset();
    w_.record(RecordType::MemberReference);
    w_.i32(id);
    queue_.push_back(Deferred{id, &*v});
  }

  // Each array is written under the id its MemberReference announced; a different id would leave
  // that reference pointing at nothing.
  void write_deferred(const Deferred& d) {
    std::visit(Overloaded{
                   [&](const std::vector<int32_t>* a) {
                     primitive_array_header(d.id, a->size(), PrimitiveType::Int32);
                     for (int32_t v : *a) w_.i32(v);
                   },
                   [&](const std::vector<bool>* a) {
                     primitive_array_header(d.id, a->size(), PrimitiveType::Boolean);
                     for (bool v : *a) w_.u8(v ? 1 : 0);
                   },
                   [&](const std::vector<SavedLevelSequence>* a) { sequence_array(d.id, *a); },
                   [&](const std::vector<std::optional<std::string>>* a) { string_array(d.id, *a); },
               },
               d.items);
  }

  // The element type is stated once here, so the values follow as bare bytes with no record of
  // their own.
  void primitive_array_header(int32_t id, size_t length, PrimitiveType type) {
    w_.record(RecordType::ArraySinglePrimitive);
    w_.i32(id);
    w_.i32(static_cast<int32_t>(length));
    w_.u8(static_cast<uint8_t>(type));
  }

  void sequence_array(int32_t id, const std::vector<SavedLevelSequence>& items) {
    w_.record(RecordType::BinaryArray);
    w_.i32(id);
    w_.u8(0);  // single dimension, zero lower bound
    // The rank comes first, then one length for that single dimension.
    w_.i32(1);
    w_.i32(static_cast<int32_t>(items.size()));
    w_.u8(static_cast<uint8_t>(BinaryType::Class));
    w_.string(kSequenceClass);
    w_.i32(kLibraryId);
    // Zero means no layout has been written for this array yet; element ids are negated counters
    // from 3 up, so none is zero. With the counter at 10, the first element is -10 and carries the
    // layout. If its env is a new string (11) and its levels are set (12), the second element is
    // -13 and names -10 as its layout.
    int32_t metadata_id = 0;
    for (const SavedLevelSequence& s : items) {
      // Value-type elements carry negative ids: they can never be referenced.
      int32_t element_id = -(next_id_++);
      if (metadata_id == 0) {
        metadata_id = element_id;
        sequence_layout(element_id);
      } else {
        w_.record(RecordType::ClassWithId);
        w_.i32(element_id);
        w_.i32(metadata_id);
      }
      member(s.env);
      w_.i32(s.first);
      w_.i32(s.last);
      w_.f32(s.difficulty);
      // Only a reference goes inline here; the level names are written after this whole array,
      // when the queue reaches them.
      member(s.levels);
    }
  }

  void sequence_layout(int32_t id) {
    w_.record(RecordType::ClassWithMembersAndTypes);
    w_.i32(id);
    w_.string(kSequenceClass);
    w_.i32(static_cast<int32_t>(kSequenceMembers.size()));
    for (std::string_view name : kSequenceMembers) w_.string(name);
    for (BinaryType t : {BinaryType::String, BinaryType::Primitive, BinaryType::Primitive, BinaryType::Primitive,
                         BinaryType::StringArray}) {
      w_.u8(static_cast<uint8_t>(t));
    }
    // Extra information for the three Primitive members first, last and difficulty, in that order;
    // String and StringArray carry none.
    w_.u8(uint8_t(PrimitiveType::Int32));
    w_.u8(uint8_t(PrimitiveType::Int32));
    w_.u8(uint8_t(PrimitiveType::Single));
    w_.i32(kLibraryId);
  }

  // Runs of nulls are folded into one record, while the length in the header still counts every
  // null. For {null, null, "a", null} the output is a two-null record, the string, then a single
  // ObjectNull.
  void string_array(int32_t id, const std::vector<std::optional<std::string>>& items) {
    w_.record(RecordType::ArraySingleString);
    w_.i32(id);
    w_.i32(static_cast<int32_t>(items.size()));
    int32_t nulls = 0;
    for (const auto& item : items) {
      if (!item) {
        ++nulls;
        continue;
      }
      // Pending nulls go out before the string, or it would move to an earlier index.
      flush_nulls(nulls);
      member(item);
    }
    flush_nulls(nulls);
  }

  // Picks the record by run length: nothing for 0, ObjectNull for 1, a one-byte count for 2 to
  // 255, and a four-byte count from 256 up. The counter is taken by reference and reset, so the
  // caller can start the next run at once.
  void flush_nulls(int32_t& nulls) {
    if (nulls == 1) {
      w_.record(RecordType::ObjectNull);
    } else if (nulls > 1 && nulls < 256) {
      w_.record(RecordType::ObjectNullMultiple256);
      w_.u8(static_cast<uint8_t>(nulls));
    } else if (nulls >= 256) {
      w_.record(RecordType::ObjectNullMultiple);
      w_.i32(nulls);
    }
    nulls = 0;
  }
};

// Reads our fields out of a generic graph; the first mismatch becomes the error.
class SaveDecoder {
 public:
  // Keeps a reference, so the graph must outlive the decoder.
  explicit SaveDecoder(const nrbf::Graph& graph) : g_(graph) {}

  std::optional<Save_Data> decode(std::string& error) {
    const nrbf::Object* root = g_.root();
    // The kind is tested before layout is touched, since layout is a null pointer by default and
    // meant for Class objects.
    if (!root || root->kind != nrbf::Object::Kind::Class || root->layout->name != "Save_Data") {
      error = "the root object is not a Save_Data";
      return std::nullopt;
    }
    Save_Data data;
    for (const SaveField& f : kFields) {
      // Lookup is by name, so the stream may list its members in another order or carry extra
      // ones, but a missing one fails the decode.
      const nrbf::Value* v = root->member(f.name);
      if (!v) {
        error = "member " + std::string(f.name) + " is missing";
        return std::nullopt;
      }
      // The field's C++ type selects the read overload, and types must match exactly: an Int32
      // stored for a float member is an error, not a conversion. A partly filled record is dropped
      // on failure.
      bool ok = std::visit([&](auto ptr) { return read(*v, data.*ptr); }, f.field);
      if (!ok) {
        error = "member " + std::string(f.name) + " has the wrong type";
        return std::nullopt;
      }
    }
    return data;
  }

 private:
  const nrbf::Graph& g_;

  static bool read(const nrbf::Value& v, int32_t& out) {
    if (!v.is(PrimitiveType::Int32)) return false;
    out = v.as_int32();
    return true;
  }
  static bool read(const nrbf::Value& v, bool& out) {
    if (!v.is(PrimitiveType::Boolean)) return false;
    out = v.as_bool();
    return true;
  }
  static bool read(const nrbf::Value& v, float& out) {
    if (!v.is(PrimitiveType::Single)) return false;
    out = v.as_float();
    return true;
  }
  static bool read(const nrbf::Value& v, SaveDateTime& out) {
    if (!v.is(PrimitiveType::DateTime)) return false;
    out = {nrbf::date_time_ticks(v.bits), nrbf::date_time_kind(v.bits)};
    return true;
  }
  bool read(const nrbf::Value& v, NullableString& out) const {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    const nrbf::Object* o = g_.deref(v);
    if (!o || o->kind != nrbf::Object::Kind::String) return false;
    out = o->text;
    return true;
  }
  // Accepts arrays of one dimension and ignores their declared element type; the elements are
  // checked one by one by the caller.
  const nrbf::Object* single_array(const nrbf::Value& v) const {
    const nrbf::Object* o = g_.deref(v);
    if (!o || o->kind != nrbf::Object::Kind::Array || o->lengths.size() != 1) return nullptr;
    return o;
  }
  template <class T>
  bool read(const nrbf::Value& v, std::optional<std::vector<T>>& out) const {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    const nrbf::Object* array = single_array(v);
    if (!array) return false;
    // Replaces the default contents, so the length comes from the stream: upgrades starts as 73
    // zeros but can come back longer or shorter. An empty array passes whatever its declared
    // element type, as there is no element to reject.
    out.emplace();
    out->reserve(array->elements.size());
    for (const nrbf::Value& e : array->elements) {
      // A separate item is needed because std::vector<bool> cannot hand out a bool& to its
      // elements.
      T item{};
      if (!read_element(e, item)) return false;
      out->push_back(std::move(item));
    }
    return true;
  }
  static bool read_element(const nrbf::Value& e, int32_t& out) { return read(e, out); }
  bool read_element(const nrbf::Value& e, bool& out) const { return read(e, out); }
  bool read_element(const nrbf::Value& e, std::optional<std::string>& out) const { return read(e, out); }
  // A null element is refused here, unlike a null string in a string array. Reading levels goes
  // back through the array template, but its elements are strings, so the C++ types bound the
  // depth even if the graph's references form a cycle.
  bool read_element(const nrbf::Value& e, SavedLevelSequence& out) const {
    const nrbf::Object* o = g_.deref(e);
    if (!o || o->kind != nrbf::Object::Kind::Class || o->layout->name != kSequenceClass) return false;
    const nrbf::Value* env = o->member("env");
    const nrbf::Value* first = o->member("first");
    const nrbf::Value* last = o->member("last");
    const nrbf::Value* difficulty = o->member("difficulty");
    const nrbf::Value* levels = o->member("levels");
    if (!env || !first || !last || !difficulty || !levels) return false;
    return read(*env, out.env) && read(*first, out.first) && read(*last, out.last) &&
           read(*difficulty, out.difficulty) && read(*levels, out.levels);
  }
};

}  // namespace

const std::array<SaveField, kSaveFieldCount>& save_fields() { return kFields; }

// If encoding throws, `out` is left empty, because its storage has moved into the encoder by then.
void encode_save(const Save_Data& data, std::vector<uint8_t>& out) {
  SaveEncoder encoder(out);
  encoder.encode(data);
  encoder.finish(out);
}

std::vector<uint8_t> encode_save(const Save_Data& data) {
  std::vector<uint8_t> out;
  encode_save(data, out);
  return out;
}

// Errors come from two stages: the parser for malformed bytes, then the decoder for a well-formed
// stream of the wrong shape. The decoded strings and arrays are copies, so the graph can go away
// on return.
DecodeResult decode_save(std::span<const uint8_t> bytes) {
  DecodeResult result;
  nrbf::ReadResult graph = nrbf::read(bytes);
  if (!graph.graph) {
    result.error = graph.error;
    return result;
  }
  result.data = SaveDecoder(*graph.graph).decode(result.error);
  return result;
}

}  // namespace vorlash
