// The pieces of the remote client that need no network: address rules, settings, answer parsing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "services/remote_config/remote_config_client.hpp"
#include "services/remote_config/remote_config_settings.hpp"
#include "services/remote_config/remote_config_values.hpp"
#include "services/remote_config/remote_http_get.hpp"

namespace vorlash {
namespace {

using namespace std::chrono_literals;

TEST(RemoteAddress, OnlyHttpAndHttpsWithAHostAreAvailable) {
  struct Case {
    const char* url;
    DependencyStatus expected;
  };
  const Case cases[] = {
      {"https://config.example.com/vorlash.json", DependencyStatus::Available},
      {"http://127.0.0.1:8080/c", DependencyStatus::Available},
      {"HTTPS://example.com", DependencyStatus::Available},
      {"http://user:pw@example.com/c", DependencyStatus::Available},
      {"", DependencyStatus::UnavailableMissing},
      {"file:///etc/passwd", DependencyStatus::UnavailableInvalid},
      {"FILE:///etc/passwd", DependencyStatus::UnavailableInvalid},
      {"ftp://example.com/c", DependencyStatus::UnavailableInvalid},
      {"gopher://example.com/", DependencyStatus::UnavailableInvalid},
      {"example.com/config", DependencyStatus::UnavailableInvalid},
      {"/etc/passwd", DependencyStatus::UnavailableInvalid},
      {"http://", DependencyStatus::UnavailableInvalid},
      {"http://exa mple.com/", DependencyStatus::UnavailableInvalid},
      {"http://example.com/\n", DependencyStatus::UnavailableInvalid},
  };
  for (const auto& c : cases) EXPECT_EQ(check_remote_address(c.url), c.expected) << '"' << c.url << '"';
}

TEST(RemoteAddress, RedactionDropsCredentialsAndQuery) {
  struct Case {
    const char* url;
    const char* printable;
  };
  const Case cases[] = {
      {"https://user:secret@host.example/c.json", "https://host.example/c.json"},
      {"https://user@host.example", "https://host.example"},
      {"http://a:b@host:81/p?token=x#frag", "http://host:81/p?..."},
      {"https://host/p/q", "https://host/p/q"},
      {"https://host?key=1", "https://host?..."},
      {"https://host/a@b", "https://host/a@b"},  // an @ in the path is no credential
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(redacted_url(c.url), c.printable) << c.url;
}

TEST(RemoteSettings, FlagWinsOverEnvironment) {
  ::setenv(kRemoteConfigUrlEnv, "  https://env.example/c  ", 1);
  EXPECT_EQ(remote_settings_from(std::nullopt).url, "https://env.example/c");
  EXPECT_EQ(remote_settings_from("https://flag.example/c").url, "https://flag.example/c");
  EXPECT_EQ(remote_settings_from("").url, "") << "an empty flag switches the remote source off";
  ::unsetenv(kRemoteConfigUrlEnv);
  const RemoteConfigSettings none = remote_settings_from(std::nullopt);
  EXPECT_EQ(none.url, "");
  EXPECT_EQ(none.connect_timeout_ms, 3000);
  EXPECT_EQ(none.total_timeout_ms, 8000);
  EXPECT_EQ(none.max_body_bytes, size_t{8} << 20);
}

TEST(RemoteValues, StringsAreTextOtherValuesTheirSerialisedText) {
  const auto parsed =
      parse_remote_values(R"({"s":"{\"w\":[1]}","o":{"b":[1,2.5,"x"]},"n":-3,"t":true,"z":null,"e":"","u":"\u00e9"})");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const std::map<std::string, std::string> expected = {
      {"s", R"({"w":[1]})"}, {"o", R"({"b":[1,2.5,"x"]})"}, {"n", "-3"}, {"t", "true"}, {"e", ""}, {"u", "\xc3\xa9"}};
  EXPECT_EQ(parsed.values, expected);
}

TEST(RemoteValues, NestingLimitIgnoresBracketsInsideStrings) {
  const std::string deep_in_text = "{\"a\":\"" + std::string(500, '[') + "\\\"" + "\"}";
  EXPECT_TRUE(parse_remote_values(deep_in_text).ok);
  const std::string at_limit = std::string(kMaxRemoteJsonDepth - 1, '[');
  EXPECT_TRUE(parse_remote_values("{\"a\":" + at_limit + std::string(kMaxRemoteJsonDepth - 1, ']') + "}").ok);
  const std::string too_deep = "{\"a\":" + std::string(200000, '[') + "}";
  const auto parsed = parse_remote_values(too_deep);
  EXPECT_FALSE(parsed.ok);
  EXPECT_NE(parsed.error.find("nested deeper"), std::string::npos);
}

TEST(RemoteValues, BrokenAnswersAreRefused) {
  for (const char* body : {"", "   ", "nul", "{\"a\":1,}", "{\"a\":\"\xff\"}", "[]", "42", "{\"a\":1} {}"}) {
    const auto parsed = parse_remote_values(body);
    EXPECT_FALSE(parsed.ok) << body;
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST(RetryAfter, SecondsAndDatesWithinADay) {
  const UtcTime now = std::chrono::system_clock::from_time_t(1700000000);  // 2023-11-14 22:13:20 UTC
  EXPECT_EQ(parse_retry_after("120", now), 120s);
  EXPECT_EQ(parse_retry_after(" 0 ", now), 0s);
  EXPECT_EQ(parse_retry_after("Tue, 14 Nov 2023 22:15:20 GMT", now), 120s);
  EXPECT_EQ(parse_retry_after("Tue, 14 Nov 2023 22:00:00 GMT", now), 0s) << "a date in the past";
  EXPECT_EQ(parse_retry_after("99999999999999999999", now), std::chrono::seconds(24 * 3600));
  EXPECT_EQ(parse_retry_after("", now), std::nullopt);
  EXPECT_EQ(parse_retry_after("soon", now), std::nullopt);
  EXPECT_EQ(parse_retry_after("-5", now), std::nullopt);
}

TEST(RemoteOutcome, TooManyRequestsWithoutRetryAfterThrottlesAMinute) {
  const UtcTime now = std::chrono::system_clock::from_time_t(1700000000);
  HttpAnswer answer;
  answer.result = HttpAnswer::Result::Answered;
  answer.http_status = 429;
  const FetchOutcome outcome = interpret_http_answer(answer, 1024, now);
  EXPECT_EQ(outcome.status, FetchStatus::Throttled);
  EXPECT_EQ(outcome.throttle_end, now + 60s);
  EXPECT_NE(outcome.failure_reason.find("2023-11-14 22:14:20 UTC"), std::string::npos) << outcome.failure_reason;
}

TEST(RemoteOutcome, UtcFormatting) {
  EXPECT_EQ(format_utc(std::chrono::system_clock::from_time_t(0)), "1970-01-01 00:00:00 UTC");
}

}  // namespace
}  // namespace vorlash
