// The save codec on its own: round trips, the exact layout details the real serialiser depends on,
// and hostile bytes (every one must end as a clear error, never a crash or a huge allocation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "game/save/nrbf.hpp"
#include "game/save/save_data.hpp"
#include "game/save/save_dump.hpp"
#include "tests/save/save_test_util.hpp"

namespace vorlash {
namespace {

using test::mid_run_save;

// Replaces the first occurrence of `from` in the bytes by `to` (same length).
std::vector<uint8_t> patched(std::vector<uint8_t> bytes, std::string_view from, std::string_view to) {
  // Elements compare as uint8_t against char, so where char is signed a pattern byte of 0x80 or
  // above never matches; patterns passed here have to stay below that.
  auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  EXPECT_NE(it, bytes.end()) << from;
  // A pattern that isn't found fails the test and leaves the bytes as they were. Equal lengths
  // matter because the copy overwrites in place: a longer `to` would run over the bytes that
  // follow.
  if (it != bytes.end()) std::copy(to.begin(), to.end(), it);
  return bytes;
}

TEST(SaveCodec, EveryFieldRoundTrips) {
  Save_Data in = mid_run_save();
  DecodeResult out = decode_save(encode_save(in));
  ASSERT_TRUE(out.data) << out.error;
  EXPECT_EQ(test::canonical_lines(*out.data), test::canonical_lines(in));
  EXPECT_EQ(*out.data, in);
}

TEST(SaveCodec, NullsAndEmptyArraysRoundTrip) {
  Save_Data in;
  // Null and empty are different states and each must come back as itself: two members are null
  // here, two are arrays of length zero.
  in.upgrades.reset();
  in.powerUsesLeft = std::vector<int32_t>{};
  in.unlocked_powers.reset();
  in.level_Sequence = std::vector<SavedLevelSequence>{};
  std::vector<std::optional<std::string>> names(700);  // null runs longer than 255
  // One name at index 3 splits the nulls into runs of 3 and 696, so a short run and one whose
  // count needs more than a byte are both written.
  names[3] = "x";
  in.level_sequences = std::vector<SavedLevelSequence>{{std::nullopt, -1, 0, -0.0f, names}};
  DecodeResult out = decode_save(encode_save(in));
  ASSERT_TRUE(out.data) << out.error;
  EXPECT_EQ(*out.data, in);
}

TEST(SaveCodec, RepeatedStringIsWrittenOnceAndReferenced) {
  Save_Data in = mid_run_save();
  std::vector<uint8_t> bytes = encode_save(in);
  std::string_view text = "MORE_DAMAGE";
  auto first = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
  ASSERT_NE(first, bytes.end());
  // The second search starts one byte past the first match, so it can find only another copy of
  // the text.
  EXPECT_EQ(std::search(first + 1, bytes.end(), text.begin(), text.end()), bytes.end());
  auto graph = nrbf::read(bytes);
  ASSERT_TRUE(graph.graph);
  const nrbf::Object* root = graph.graph->root();
  // Equal ids show that both members lead to one string object, not to two strings with the same
  // text.
  EXPECT_EQ(root->member("angel_perk_save")->ref, root->member("perk_chosen_save")->ref);
}

TEST(SaveCodec, HeaderAndLibraryRecordAreWhatTheRuntimeWrites) {
  std::vector<uint8_t> bytes = encode_save(Save_Data{});
  // Little-endian: record type 0, root id 1, header id -1, version 1.0, then record type 12, which
  // opens the library with id 2.
  const uint8_t header[] = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0};
  // Checked first, and fatally, because std::equal below reads as many bytes from the save as the
  // header has.
  ASSERT_GT(bytes.size(), sizeof header);
  EXPECT_TRUE(std::equal(std::begin(header), std::end(header), bytes.begin()));
  auto graph = nrbf::read(bytes);
  ASSERT_TRUE(graph.graph);
  EXPECT_EQ(graph.graph->libraries.at(2), kSaveLibraryName);
  EXPECT_EQ(bytes.back(), uint8_t(nrbf::RecordType::MessageEnd));
}

TEST(SaveCodec, MembersAreFoundByNameInAnyOrder) {
  // Two members of the same type swap names: the reader must follow the file's declaration.
  Save_Data in = mid_run_save();
  // Each name carries its length in front, so the pair takes 6 + 9 bytes in either order and
  // nothing after it moves. The literal is split after \x08 because the c of crystals would
  // otherwise be read as another hex digit.
  std::vector<uint8_t> bytes = patched(encode_save(in),
                                       "\x05lives\x08"
                                       "crystals",
                                       "\x08"
                                       "crystals\x05lives");
  DecodeResult out = decode_save(bytes);
  ASSERT_TRUE(out.data) << out.error;
  // Only the names moved, the values stayed in place, so each name now picks up the other's
  // number.
  EXPECT_EQ(out.data->lives, in.crystals);
  EXPECT_EQ(out.data->crystals, in.lives);
}

struct ForeignCase {
  const char* name;
  std::string_view from, to;
  const char* error_part;
};

TEST(SaveCodec, ForeignFilesAreRejectedWithAReason) {
  const ForeignCase cases[] = {
      {"other class", "Save_Data", "Save_Dbta", "not a Save_Data"},
      {"missing member", "\x07version", "\x07versioX", "version is missing"},
      // lives declared as a float: same size, so only the type check can catch it
      {"mistyped member", "\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07", "", ""},
      {"other element class", "\x0eLevel_Sequence\x05", "\x0eLevel_Sequencf\x05", "level_sequences"},
  };
  for (const ForeignCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = encode_save(mid_run_save());
    // This case is told by its name since it changes a type code at a known offset, which a swap
    // of text can't express.
    if (std::string_view(c.name) == "mistyped member") {
      // the additional-info bytes: version Int32, is_premium Boolean, then lives Int32 at index 2
      std::string_view infos = "\x08\x01\x08\x08";
      auto it = std::search(bytes.begin(), bytes.end(), infos.begin(), infos.end());
      ASSERT_NE(it, bytes.end());
      it[2] = uint8_t(nrbf::PrimitiveType::Single);
      DecodeResult out = decode_save(bytes);
      EXPECT_FALSE(out.data);
      EXPECT_NE(out.error.find("lives has the wrong type"), std::string::npos) << out.error;
      continue;
    }
    DecodeResult out = decode_save(patched(bytes, c.from, c.to));
    EXPECT_FALSE(out.data);
    EXPECT_NE(out.error.find(c.error_part), std::string::npos) << out.error;
  }
}

TEST(SaveCodec, EveryTruncationIsAnError) {
  std::vector<uint8_t> bytes = encode_save(mid_run_save());
  // The longest prefix lacks only the final MessageEnd byte, so a file with all its data but no
  // end record must fail too.
  for (size_t n = 0; n < bytes.size(); ++n) {
    DecodeResult out = decode_save(std::span(bytes.data(), n));
    ASSERT_FALSE(out.data) << "length " << n;
    ASSERT_FALSE(out.error.empty());
  }
}

TEST(SaveCodec, BitFlipsNeverCrash) {
  std::vector<uint8_t> good = encode_save(mid_run_save());
  std::mt19937 rng(1234);
  int rejected = 0;
  for (size_t i = 0; i < good.size(); ++i) {
    for (int bit : {0, 3, 7}) {
      std::vector<uint8_t> bad = good;
      bad[i] ^= static_cast<uint8_t>(1u << bit);
      DecodeResult out = decode_save(bad);
      // A flip may just change a stored number or letter and still decode, so success is allowed;
      // a rejection must come with a message.
      if (!out.data) {
        ++rejected;
        EXPECT_FALSE(out.error.empty());
      }
    }
  }
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bad = good;
    // The fixed seed makes a failing round repeatable. Two of the eight writes may hit the same
    // byte, so up to eight bytes differ.
    for (int k = 0; k < 8; ++k) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
    (void)decode_save(bad);
  }
  // Guards against a decoder that accepts everything, which would pass the loops above unnoticed.
  EXPECT_GT(rejected, 0);
}

TEST(SaveCodec, HostileCountsAndReferencesAreRejected) {
  // Names object 1 as the root, which is why the bodies below give their first object id 1.
  auto header = [] {
    nrbf::ByteWriter w;
    w.record(nrbf::RecordType::SerializedStreamHeader);
    w.i32(1);
    w.i32(-1);
    w.i32(1);
    w.i32(0);
    return w;
  };
  struct Case {
    const char* name;
    void (*body)(nrbf::ByteWriter&);
    const char* error_part;
  };
  const Case cases[] = {
      {"huge primitive array",
       [](nrbf::ByteWriter& w) {
         w.record(nrbf::RecordType::ArraySinglePrimitive);
         w.i32(1);
         // 2147483647 four-byte integers would be about 8 GB, so the count has to be held against
         // the bytes left before anything is allocated.
         w.i32(0x7FFFFFFF);
         w.u8(8);
       },
       "longer than the file"},
      {"huge null run",
       [](nrbf::ByteWriter& w) {
         w.record(nrbf::RecordType::ArraySingleObject);
         w.i32(1);
         w.i32(0x7FFFFFFF);
         w.record(nrbf::RecordType::ObjectNullMultiple);
         // Five bytes claim 2147483647 nulls, so the file's size alone says nothing about how long
         // such an array may be.
         w.i32(0x7FFFFFFF);
       },
       "more values"},
      {"huge string length",
       [](nrbf::ByteWriter& w) {
         w.record(nrbf::RecordType::BinaryObjectString);
         w.i32(1);
         // The length is stored seven bits a byte, low bits first: four 0xFF bytes give 2^28 - 1
         // and the 0x07 adds 7 * 2^28, which makes 2147483647 with no text behind it.
         for (int i = 0; i < 4; ++i) w.u8(0xFF);
         w.u8(0x07);
       },
       "end of file"},
      {"dangling reference",
       [](nrbf::ByteWriter& w) {
         w.record(nrbf::RecordType::ArraySingleObject);
         w.i32(1);
         w.i32(1);
         w.record(nrbf::RecordType::MemberReference);
         w.i32(99);
         // A reference may come before its object, so only a finished stream shows that 99 is
         // never defined.
         w.record(nrbf::RecordType::MessageEnd);
       },
       "undefined object 99"},
      {"deep nesting",
       [](nrbf::ByteWriter& w) {
         // Each array's single element is the next array, so the depth grows with every nine
         // bytes; the limit must trip before the bytes run out, or the error would be another one.
         for (int i = 0; i < 5000; ++i) {
           w.record(nrbf::RecordType::ArraySingleObject);
           w.i32(i + 1);
           w.i32(1);
         }
       },
       "nested too deeply"},
      {"unknown library",
       [](nrbf::ByteWriter& w) {
         w.record(nrbf::RecordType::ClassWithMembersAndTypes);
         w.i32(1);
         w.string("Save_Data");
         w.i32(0);
         // No library record precedes this class, so id 7 names nothing.
         w.i32(7);
       },
       "undefined library"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nrbf::ByteWriter w = header();
    c.body(w);
    nrbf::ReadResult r = nrbf::read(w.bytes());
    EXPECT_FALSE(r.graph);
    EXPECT_NE(r.error.find(c.error_part), std::string::npos) << r.error;
  }
}

TEST(SaveDump, PrintsEveryMemberInFileOrder) {
  std::string json = save_to_json(mid_run_save());
  size_t at = 0;
  for (const SaveField& f : save_fields()) {
    // Searching from the last hit is what checks the order. The quotes and colon keep a name from
    // matching inside a longer one.
    size_t found = json.find("\"" + std::string(f.name) + "\": ", at);
    ASSERT_NE(found, std::string::npos) << f.name;
    at = found;
  }
  EXPECT_NE(json.find("\"last_ad_merchant_time\": {\"ticks\": 638700000000000000, \"kind\": \"Local\"}"),
            std::string::npos);
  EXPECT_NE(json.find("\"MusicVolume\": 1e-30"), std::string::npos);
  EXPECT_NE(json.find("{\"env\": null, \"first\": 10, \"last\": 10, \"difficulty\": 2.5, \"levels\": null}"),
            std::string::npos);
  // Text beyond ASCII appears as its UTF-8 bytes, C3 A9 and E2 9C 93, not as escapes.
  EXPECT_NE(json.find("\"accountGUID\": \"0b7e-run-\xc3\xa9\xe2\x9c\x93\""), std::string::npos);
}

TEST(SaveDump, ReportsAnInvalidFile) {
  std::string dir = test::fresh_dir("dump");
  std::vector<uint8_t> bytes = encode_save(mid_run_save());
  bytes.resize(bytes.size() / 2);
  test::write_bytes(dir + "/cut.sav", bytes);
  std::ostringstream out, err;
  EXPECT_EQ(dump_save(dir + "/cut.sav", out, err), 1);
  EXPECT_NE(err.str().find("not a valid save"), std::string::npos);
  test::write_bytes(dir + "/good.sav", encode_save(mid_run_save()));
  std::ostringstream out2, err2;
  EXPECT_EQ(dump_save(dir + "/good.sav", out2, err2), 0);
  // The dump is exactly the JSON text, with nothing added around it.
  EXPECT_EQ(out2.str(), save_to_json(mid_run_save()));
}

}  // namespace
}  // namespace vorlash

namespace vorlash {
namespace {

// Builds a stream the way other writers may: another library name, a forward reference to a string
// defined at the end, a system class record and an extra unreferenced object.
TEST(SaveCodec, AcceptsWhatOtherWritersProduce) {
  Save_Data in = mid_run_save();
  std::vector<uint8_t> ours = encode_save(in);
  // The stream header takes one record byte and four 32-bit numbers: 1 + 4 * 4 = 17.
  const size_t library_start = 17;
  // Record byte and id take 5 bytes and the length prefix 1, which holds only while the library
  // name is shorter than 128 bytes.
  const size_t library_end = library_start + 5 + 1 + kSaveLibraryName.size();
  nrbf::ByteWriter w;
  w.bytes().assign(ours.begin(), ours.begin() + library_start);
  w.record(nrbf::RecordType::BinaryLibrary);
  // The id stays 2 because the class records copied from our own bytes refer to it.
  w.i32(2);
  w.string("Game.Code, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
  std::vector<uint8_t> rest(ours.begin() + library_end, ours.end() - 1);  // without MessageEnd
  // accountGUID is the first string: BinaryObjectString id 3, its length prefix and its text.
  std::vector<uint8_t> inline_string = {6, 3, 0, 0, 0, static_cast<uint8_t>(in.accountGUID->size())};
  inline_string.insert(inline_string.end(), in.accountGUID->begin(), in.accountGUID->end());
  auto at = std::search(rest.begin(), rest.end(), inline_string.begin(), inline_string.end());
  ASSERT_NE(at, rest.end());
  // 0x84 + 3 * 256 = 132 + 768 = 900. Id 3 is no longer defined after the swap, so no other member
  // may share this string.
  const std::vector<uint8_t> forward = {9, 0x84, 3, 0, 0};  // MemberReference to id 900
  at = rest.erase(at, at + static_cast<std::ptrdiff_t>(inline_string.size()));
  rest.insert(at, forward.begin(), forward.end());
  w.bytes().insert(w.bytes().end(), rest.begin(), rest.end());
  w.record(nrbf::RecordType::SystemClassWithMembersAndTypes);
  w.i32(901);
  w.string("System.Collections.Generic.KeyValuePair`2");
  w.i32(2);
  w.string("key");
  w.string("value");
  // The type codes of all members come first, then the extra byte that only the primitive one
  // needs, then the values in member order. A system class has no library id.
  w.u8(uint8_t(nrbf::BinaryType::String));
  w.u8(uint8_t(nrbf::BinaryType::Primitive));
  w.u8(uint8_t(nrbf::PrimitiveType::Int64));
  w.record(nrbf::RecordType::MemberReference);
  w.i32(900);
  w.i64(-5);
  w.record(nrbf::RecordType::BinaryObjectString);
  w.i32(900);
  w.string(*in.accountGUID);
  w.record(nrbf::RecordType::MessageEnd);
  DecodeResult out = decode_save(w.bytes());
  ASSERT_TRUE(out.data) << out.error;
  // The unreferenced pair must leave no trace in the record.
  EXPECT_EQ(*out.data, in);
}

}  // namespace
}  // namespace vorlash

namespace vorlash {
namespace {

// Inline records may repeat a negative id; each repeat gets an internal id of its own, counted so
// that it can never run past the bottom of the range.
TEST(SaveCodec, RepeatedNegativeIdsGetIdsOfTheirOwnAndAForeignRootIsRejected) {
  nrbf::ByteWriter w;
  w.record(nrbf::RecordType::SerializedStreamHeader);
  for (int32_t v : {1, -1, 1, 0}) w.i32(v);
  for (const char* text : {"a", "b", "c", "d"}) {
    w.record(nrbf::RecordType::BinaryObjectString);
    w.i32(-7);
    w.string(text);
  }
  w.record(nrbf::RecordType::BinaryObjectString);
  w.i32(1);
  w.string("root");
  w.record(nrbf::RecordType::MessageEnd);
  nrbf::ReadResult read = nrbf::read(w.bytes());
  ASSERT_TRUE(read.graph) << read.error;
  // Four strings with id -7 plus the root make five; if repeats overwrote each other only two
  // would remain.
  EXPECT_EQ(read.graph->objects.size(), 5u);
  for (const auto& [id, object] : read.graph->objects) EXPECT_NE(id, 0) << object.text;
  // The graph itself is well formed, so it is decode_save that has to refuse a root that is a
  // plain string.
  DecodeResult decoded = decode_save(w.bytes());
  EXPECT_FALSE(decoded.data);
  EXPECT_NE(decoded.error.find("not a Save_Data"), std::string::npos) << decoded.error;
}

}  // namespace
}  // namespace vorlash
