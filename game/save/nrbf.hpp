#pragma once
// The .NET Remoting Binary Format: a generic record model, a reader that turns untrusted bytes into
// an object graph (or a clear error), and the byte-level writer helpers the save encoder uses.
// Nothing here knows about the game's classes.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlash::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Size in bytes of a fixed-size primitive, 0 for the variable ones (Char, Decimal) and invalid codes.
size_t primitive_size(PrimitiveType type);
bool is_valid_primitive(PrimitiveType type);

// DateTime kind bits as .NET packs them into the top two bits of the 64-bit value.
enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguous = 3 };

// A member's declared type: the binary type plus its extra information.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
  std::string class_name;                         // SystemClass, Class
  int32_t library_id = 0;                         // Class
};

// Shared by every object of a class record; ClassWithId records point back at one of these.
struct ClassLayout {
  std::string name;
  int32_t library_id = 0;  // 0 for system classes
  bool has_types = false;  // false for the ClassWithMembers forms: every value is a record
  std::vector<std::string> member_names;
  std::vector<MemberType> member_types;
};

// One value: a null, an inline primitive, or a reference to an object of the graph by id.
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::Null;
  uint64_t bits = 0;  // raw little-endian bits of a fixed-size primitive
  std::string text;   // Char (UTF-8) and Decimal (its text form)
  int32_t ref = 0;    // object id, for Reference

  bool is_null() const { return kind == Kind::Null; }
  bool is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  int32_t as_int32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  float as_float() const;
  bool as_bool() const { return bits != 0; }
};

struct Object {
  enum class Kind : uint8_t { String, Class, Array };
  Kind kind = Kind::String;
  int32_t id = 0;
  std::string text;                     // String
  const ClassLayout* layout = nullptr;  // Class
  std::vector<Value> members;           // Class, in the layout's member order
  MemberType element_type;              // Array
  std::vector<int32_t> lengths;         // Array, one per rank
  std::vector<Value> elements;          // Array, row-major

  // The value of the member with this name, or nullptr.
  const Value* member(std::string_view name) const;
};

// Everything a file held: the root id, libraries and objects by id.
struct Graph {
  int32_t root_id = 0;
  std::map<int32_t, std::string> libraries;
  std::map<int32_t, Object> objects;
  std::deque<ClassLayout> layouts;  // stable addresses for Object::layout

  const Object* find(int32_t id) const;
  const Object* root() const { return find(root_id); }
  // The object a value refers to, or nullptr for a null or a primitive.
  const Object* deref(const Value& value) const;
};

struct ReadResult {
  std::optional<Graph> graph;
  std::string error;  // set when graph is empty
};

// Parses a whole stream. Never trusts a length, count or id from the input.
ReadResult read(std::span<const uint8_t> bytes);

// Little-endian byte writer with the format's string and record helpers.
class ByteWriter {
 public:
  void u8(uint8_t v) { bytes_.push_back(v); }
  void i32(int32_t v);
  void u32(uint32_t v) { i32(static_cast<int32_t>(v)); }
  void i64(int64_t v);
  void f32(float v);
  void string(std::string_view text);  // LengthPrefixedString
  void record(RecordType type) { u8(static_cast<uint8_t>(type)); }

  std::vector<uint8_t>& bytes() { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  std::vector<uint8_t> bytes_;
};

// DateTime packing: 62 bits of 100-ns ticks since 0001-01-01, 2 bits of kind.
inline uint64_t pack_date_time(int64_t ticks, uint8_t kind) {
  return (static_cast<uint64_t>(ticks) & 0x3FFFFFFFFFFFFFFFull) | (static_cast<uint64_t>(kind & 3u) << 62);
}
inline int64_t date_time_ticks(uint64_t bits) { return static_cast<int64_t>(bits & 0x3FFFFFFFFFFFFFFFull); }
inline uint8_t date_time_kind(uint64_t bits) { return static_cast<uint8_t>(bits >> 62); }

}  // namespace vorlash::nrbf
