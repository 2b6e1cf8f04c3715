/*
 * Parses a .NET binary serialization stream into a Graph and supplies little-endian primitives for
 * writing such data. read() runs a Reader through the header and the top-level records up to
 * MessageEnd, then checks that the references resolve. Nested values recurse through read_object,
 * values and value_record; finished objects are filed by id, and their parents hold only
 * references. Class layouts are stored once and shared by later objects of the same class.
 * Malformed input is reported by throwing Corrupt, which read() turns into an error string.
 */
#include "game/save/nrbf.hpp"

#include <cstring>
#include <set>

namespace vorlash::nrbf {

namespace {

// Reading recurses once per nested object, so this bounds stack use: 64 levels pass, the 65th
// fails.
constexpr int kMaxDepth = 64;
constexpr int32_t kMaxRank = 32;

// Thrown inside the reader only; read() turns it into an error string.
struct Corrupt {
  std::string what;
};

[[noreturn]] void fail(std::string what) { throw Corrupt{std::move(what)}; }

class Reader {
 public:
  // A null run can claim billions of values in five bytes, so file length alone does not bound
  // memory. The budget covers the values of all containers together: a 1000-byte file may hold
  // 5096.
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes), value_budget_(bytes.size() + 4096) {}

  Graph run() {
    read_header();
    for (;;) {
      auto type = static_cast<RecordType>(u8());
      if (type == RecordType::MessageEnd) break;
      if (type == RecordType::BinaryLibrary) {
        read_library();
        continue;
      }
      if (!is_object_record(type)) fail("unexpected top-level record " + std::to_string(int(type)));
      read_object(type);
    }
    // Checked only at the end, because a reference may come before the object it names.
    for (int32_t id : references_) {
      if (!graph_.objects.count(id)) fail("reference to undefined object " + std::to_string(id));
    }
    if (!graph_.find(graph_.root_id)) fail("root object " + std::to_string(graph_.root_id) + " missing");
    return std::move(graph_);
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  size_t value_budget_;
  int depth_ = 0;
  int32_t synthetic_id_ = INT32_MIN;
  Graph graph_;
  std::vector<int32_t> references_;
  // Maps the id of the object that introduced a class to its layout, which ClassWithId records
  // look up.
  std::map<int32_t, const ClassLayout*> layout_of_object_;

  size_t left() const { return bytes_.size() - pos_; }
  void need(size_t n) {
    // Comparing with the remaining bytes, rather than adding to the position, cannot overflow
    // however large n is.
    if (n > left()) fail("unexpected end of file at byte " + std::to_string(pos_));
  }
  uint8_t u8() {
    need(1);
    return bytes_[pos_++];
  }
  uint64_t little(size_t n) {
    need(n);
    uint64_t v = 0;
    // The first byte is the lowest: 34 12 in hex gives 0x1234 on any host.
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(little(4))); }
  int32_t count(const char* what) {
    int32_t n = i32();
    if (n < 0) fail(std::string("negative ") + what);
    return n;
  }

  // Reads a string whose length comes in groups of 7 bits, lowest first, with the high bit marking
  // that another byte follows. AC 02 in hex gives 44 + 2 * 128 = 300. At most five length bytes
  // are accepted.
  std::string lps() {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) fail("string length prefix too long");
      uint8_t b = u8();
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    if (length > 0x7FFFFFFFu) fail("string length out of range");
    need(length);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
  }

  void spend_values(size_t n) {
    if (n > value_budget_) fail("more values than the file can hold");
    value_budget_ -= n;
  }

  void read_header() {
    if (static_cast<RecordType>(u8()) != RecordType::SerializedStreamHeader) fail("missing stream header");
    graph_.root_id = i32();
    i32();  // header id: only used by remoting messages
    int32_t major = i32();
    int32_t minor = i32();
    if (major != 1 || minor != 0) fail("unsupported format version");
  }

  void read_library() {
    int32_t id = i32();
    std::string name = lps();
    if (!graph_.libraries.emplace(id, std::move(name)).second) fail("library id defined twice");
  }

  static bool is_object_record(RecordType t) {
    switch (t) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return true;
      default: return false;
    }
  }

  void check_library(int32_t id) {
    if (!graph_.libraries.count(id)) fail("undefined library " + std::to_string(id));
  }

  // Fixed-size types are kept as raw bits; Decimal and Char have no fixed size and are kept as
  // text.
  Value primitive(PrimitiveType type) {
    Value v;
    v.kind = Value::Kind::Primitive;
    v.type = type;
    if (type == PrimitiveType::Decimal) {
      v.text = lps();
    } else if (type == PrimitiveType::Char) {
      uint8_t lead = u8();
      // The lead byte of a UTF-8 character tells how many bytes follow: C3 has one, E2 has two.
      // The 9 marks a byte that cannot start a character.
      size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 9;
      if (extra == 9) fail("bad char encoding");
      need(extra);
      v.text.assign(1, static_cast<char>(lead));
      v.text.append(reinterpret_cast<const char*>(bytes_.data() + pos_), extra);
      pos_ += extra;
    } else {
      size_t size = primitive_size(type);
      if (size == 0) fail("invalid primitive type " + std::to_string(int(type)));
      v.bits = little(size);
    }
    return v;
  }

  PrimitiveType primitive_code() {
    auto t = static_cast<PrimitiveType>(u8());
    if (!is_valid_primitive(t)) fail("invalid primitive type " + std::to_string(int(t)));
    return t;
  }

  // Reads the extra information that follows a type code. How much there is depends on the code,
  // so an unknown one must fail: the reader could not find the next field.
  MemberType member_type(BinaryType binary) {
    MemberType t;
    t.binary = binary;
    switch (binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: t.primitive = primitive_code(); break;
      case BinaryType::SystemClass: t.class_name = lps(); break;
      case BinaryType::Class:
        t.class_name = lps();
        t.library_id = i32();
        check_library(t.library_id);
        break;
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray: break;
      default: fail("invalid binary type " + std::to_string(int(binary)));
    }
    return t;
  }

  // A value that is itself a record: null (possibly a run), reference, typed primitive or inline object.
  Value value_record(int32_t& null_run) {
    // Tells the caller how many slots the result fills when it is null; 0 means an actual value.
    null_run = 0;
    for (;;) {
      auto type = static_cast<RecordType>(u8());
      switch (type) {
        // A library definition may stand in front of a value. It fills no slot, so reading goes
        // on.
        case RecordType::BinaryLibrary: read_library(); continue;
        case RecordType::ObjectNull: null_run = 1; return Value{};
        case RecordType::ObjectNullMultiple256:
          null_run = u8();
          if (null_run == 0) fail("empty null run");
          return Value{};
        case RecordType::ObjectNullMultiple:
          null_run = count("null run");
          if (null_run == 0) fail("empty null run");
          return Value{};
        case RecordType::MemberReference: {
          Value v;
          v.kind = Value::Kind::Reference;
          v.ref = i32();
          references_.push_back(v.ref);
          return v;
        }
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType t = primitive_code();
          // primitive_code accepts these two as valid codes, but neither has a payload that
          // primitive() could read.
          if (t == PrimitiveType::Null || t == PrimitiveType::String) fail("invalid typed primitive");
          return primitive(t);
        }
        default:
          if (!is_object_record(type)) fail("unexpected record " + std::to_string(int(type)));
          Value v;
          v.kind = Value::Kind::Reference;
          // The inline object is filed on its own and the slot gets a reference to the id store()
          // returned, which may differ from the one in the file.
          v.ref = read_object(type);
          return v;
      }
    }
  }

  // Reads `n` values into `out`; null runs may cover several slots but never spill past them.
  void values(std::vector<Value>& out, size_t n, const std::vector<MemberType>* types, const MemberType* all) {
    // Charged before the reserve, so an absurd count fails before memory is requested.
    spend_values(n);
    out.reserve(n);
    int32_t pending_nulls = 0;
    for (size_t i = 0; i < n; ++i) {
      if (pending_nulls > 0) {
        --pending_nulls;
        out.emplace_back();
        continue;
      }
      // Class members have a type each, array elements share one, and with neither every slot is
      // read as a record.
      const MemberType* t = types ? &(*types)[i] : all;
      // Primitives of a declared type are written bare, without a record code in front.
      if (t && t->binary == BinaryType::Primitive) {
        out.push_back(primitive(t->primitive));
        continue;
      }
      int32_t run = 0;
      out.push_back(value_record(run));
      // This slot has used one null: a run of 3 starting at slot 2 leaves 2 pending, for slots 3
      // and 4.
      if (run > 0) pending_nulls = run - 1;
    }
    if (pending_nulls > 0) fail("null run longer than its container");
  }

  struct DepthGuard {
    explicit DepthGuard(int& d) : depth(d) {
      if (++depth > kMaxDepth) fail("objects nested too deeply");
    }
    ~DepthGuard() { --depth; }
    int& depth;
  };

  // Files the object and returns the id it ended up under, which callers must use instead of the
  // one they read. Repeating an id that is not negative is an error.
  int32_t store(Object&& object) {
    int32_t id = object.id;
    // Inline value types all carry negative ids that nothing refers to; some writers repeat them.
    // Repeats get fresh ids counted up from the bottom of the range; a file that used them all up
    // would need more objects than bytes, so running out means a crafted file.
    while (id < 0 && graph_.objects.count(id)) {
      if (synthetic_id_ >= 0) fail("too many repeated object ids");
      id = synthetic_id_++;
    }
    object.id = id;
    if (!graph_.objects.emplace(id, std::move(object)).second)
      fail("object id " + std::to_string(id) + " defined twice");
    return id;
  }

  int32_t read_object(RecordType type) {
    DepthGuard guard(depth_);
    switch (type) {
      case RecordType::BinaryObjectString: {
        Object o;
        o.kind = Object::Kind::String;
        o.id = i32();
        o.text = lps();
        return store(std::move(o));
      }
      case RecordType::ClassWithId: {
        Object o;
        o.id = i32();
        int32_t metadata = i32();
        // The layout must come from a class record read earlier; nothing is looked up ahead.
        auto it = layout_of_object_.find(metadata);
        if (it == layout_of_object_.end()) fail("class metadata " + std::to_string(metadata) + " not read yet");
        return read_members(std::move(o), it->second);
      }
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembers: return read_class(type);
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return read_single_array(type);
      case RecordType::BinaryArray: return read_binary_array();
      default: fail("not an object record");
    }
  }

  int32_t read_class(RecordType type) {
    bool with_types =
        type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
    bool system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
    Object o;
    o.id = i32();
    ClassLayout layout;
    layout.name = lps();
    int32_t n = count("member count");
    // Each name takes at least its length byte, so a larger count is impossible and is refused
    // before the reserve.
    if (static_cast<size_t>(n) > left()) fail("member count beyond the file");
    layout.member_names.reserve(n);
    for (int32_t i = 0; i < n; ++i) layout.member_names.push_back(lps());
    layout.has_types = with_types;
    if (with_types) {
      need(n);
      std::vector<BinaryType> binaries(n);
      // All type codes come first and their extra information follows in a second block, hence two
      // loops.
      for (int32_t i = 0; i < n; ++i) binaries[i] = static_cast<BinaryType>(u8());
      layout.member_types.reserve(n);
      for (int32_t i = 0; i < n; ++i) layout.member_types.push_back(member_type(binaries[i]));
    }
    // System classes carry no library id, so reading one would shift everything after it.
    if (!system) {
      layout.library_id = i32();
      check_library(layout.library_id);
    }
    graph_.layouts.push_back(std::move(layout));
    // Objects keep this pointer, so the layouts container must not move its elements when it
    // grows.
    const ClassLayout* stored = &graph_.layouts.back();
    // Registered before the members are read, so an object nested inside can already use the
    // layout, as in a list whose nodes contain the next node.
    if (!layout_of_object_.emplace(o.id, stored).second) fail("class metadata id defined twice");
    return read_members(std::move(o), stored);
  }

  int32_t read_members(Object&& o, const ClassLayout* layout) {
    o.kind = Object::Kind::Class;
    o.layout = layout;
    values(o.members, layout->member_names.size(), layout->has_types ? &layout->member_types : nullptr, nullptr);
    // Stored after its members, so inline children are filed before their parent.
    return store(std::move(o));
  }

  int32_t read_single_array(RecordType type) {
    Object o;
    o.kind = Object::Kind::Array;
    o.id = i32();
    int32_t length = count("array length");
    o.lengths = {length};
    if (type == RecordType::ArraySinglePrimitive) {
      PrimitiveType t = primitive_code();
      if (t == PrimitiveType::Null || t == PrimitiveType::String) fail("invalid primitive array type");
      // Char and Decimal report size 0 and count as one byte, their least possible length. For
      // Int32 with 399 bytes left, at most 99 elements are accepted.
      size_t min_size = std::max<size_t>(primitive_size(t), 1);
      if (static_cast<size_t>(length) > left() / min_size) fail("array longer than the file");
      o.element_type.binary = BinaryType::Primitive;
      o.element_type.primitive = t;
    } else {
      o.element_type.binary = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    }
    values(o.elements, length, nullptr, &o.element_type);
    return store(std::move(o));
  }

  int32_t read_binary_array() {
    Object o;
    o.kind = Object::Kind::Array;
    o.id = i32();
    uint8_t shape = u8();
    if (shape > 5) fail("invalid array shape");
    int32_t rank = i32();
    if (rank < 1 || rank > kMaxRank) fail("invalid array rank");
    uint64_t total = 1;
    for (int32_t i = 0; i < rank; ++i) {
      int32_t length = count("array length");
      o.lengths.push_back(length);
      // Elements are read as one flat list whose size is the product of the lengths: 2 by 3 gives
      // 6. Testing inside the loop stops a runaway product early.
      total *= static_cast<uint64_t>(length);
      if (total > value_budget_) fail("array larger than the file can hold");
    }
    if (shape >= 3) {
      // The bounds are dropped but must still be consumed, or the element type would be read from
      // the wrong place.
      for (int32_t i = 0; i < rank; ++i) i32();  // lower bounds: kept out of the model
    }
    o.element_type = member_type(static_cast<BinaryType>(u8()));
    if (o.element_type.binary == BinaryType::Primitive) {
      size_t size = std::max<size_t>(primitive_size(o.element_type.primitive), 1);
      if (total > left() / size) fail("array longer than the file");
    }
    values(o.elements, static_cast<size_t>(total), nullptr, &o.element_type);
    return store(std::move(o));
  }
};

}  // namespace

// Returns 0 for types without a fixed size; readers treat that as a special case or an error.
size_t primitive_size(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

bool is_valid_primitive(PrimitiveType type) {
  return primitive_size(type) > 0 || type == PrimitiveType::Char || type == PrimitiveType::Decimal ||
         type == PrimitiveType::Null || type == PrimitiveType::String;
}

// Reinterprets the low 32 bits instead of converting the number: 0x3F800000 becomes 1.0.
float Value::as_float() const {
  uint32_t b = static_cast<uint32_t>(bits);
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Returns the first member with this name, or null when the object has no layout or no such
// member. The pointer goes into the object's own list.
const Value* Object::member(std::string_view name) const {
  if (!layout) return nullptr;
  for (size_t i = 0; i < layout->member_names.size() && i < members.size(); ++i) {
    if (layout->member_names[i] == name) return &members[i];
  }
  return nullptr;
}

const Object* Graph::find(int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

// Null and primitive values give a null pointer, as does an unknown id, so callers have one case
// to test.
const Object* Graph::deref(const Value& value) const {
  return value.kind == Value::Kind::Reference ? find(value.ref) : nullptr;
}

// On failure the error is set and the graph stays empty, since a partly read one is never
// assigned.
ReadResult read(std::span<const uint8_t> bytes) {
  ReadResult result;
  try {
    result.graph = Reader(bytes).run();
  } catch (const Corrupt& c) {
    result.error = c.what;
  } catch (const std::bad_alloc&) {
    result.error = "out of memory while reading";
  }
  return result;
}

void ByteWriter::i32(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void ByteWriter::i64(int64_t v) {
  auto u = static_cast<uint64_t>(v);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void ByteWriter::f32(float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  u32(u);
}

// Writes the form that lps() reads: 300 becomes AC 02 in hex, followed by the text. An empty text
// is a single zero byte.
void ByteWriter::string(std::string_view text) {
  auto length = static_cast<uint32_t>(text.size());
  while (length >= 0x80) {
    u8(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  u8(static_cast<uint8_t>(length));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace vorlash::nrbf
