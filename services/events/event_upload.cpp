/*
 * Moves events through three stages on disk: enqueue() appends to the pending file, the worker
 * renames that to the sealing file and cuts it into numbered batch files, then posts those oldest
 * first. mutex_ guards the pending state, the switches, the timing, the stats and the notes, which
 * both threads use, while the batch list and its byte count belong to the worker once it runs.
 * run() therefore gives up the lock while it cuts files or waits for an answer. Notes are stored
 * under the lock and logged by enqueue() and finish(), not by the worker.
 */
#include "services/events/event_upload.hpp"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <system_error>

#include "engine/core/log.hpp"
#include "services/settings/service_files.hpp"

namespace vorlash {
namespace {

// When the list is full, note() drops the oldest text, so notes stay bounded if nobody collects
// them.
constexpr size_t kMaxNotes = 32;
constexpr auto kShortestRequest = std::chrono::milliseconds(200);

// "batch-000000000012-<guid>.jsonl": its place in the queue and its id for the collector.
std::string batch_name(uint64_t sequence, const std::string& id) {
  return fmt::format("batch-{:012}-{}.jsonl", sequence, id);
}

// The length check keeps the 12 digits and the dash after them inside the name before they are
// read. For "batch-000000000012-ab.jsonl" (27 characters) the sequence is 12 and the id starts at
// 19 with length 27 - 6 - 13 - 6 = 2, "ab". Pending and sealing files fail the prefix test, so
// recover() passes over them.
bool parse_batch_name(const std::string& name, uint64_t& sequence, std::string& id) {
  constexpr std::string_view kPrefix = "batch-";
  if (!name.starts_with(kPrefix) || !name.ends_with(".jsonl") || name.size() < kPrefix.size() + 14) return false;
  const char* digits = name.data() + kPrefix.size();
  auto [end, ec] = std::from_chars(digits, digits + 12, sequence);
  if (ec != std::errc() || end != digits + 12 || *end != '-') return false;
  id = name.substr(kPrefix.size() + 13, name.size() - kPrefix.size() - 13 - 6);
  return !id.empty();
}

std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Statuses below 400 count as retryable, so a redirect keeps its batch; send_oldest() has already
// sorted out the 2xx answers before it asks.
bool retryable(long status) { return status == 408 || status == 429 || status >= 500 || status < 400; }

}  // namespace

EventUpload::EventUpload(UploadSettings settings) : settings_(std::move(settings)) {
  if (settings_.url.empty() || settings_.queue_dir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(settings_.queue_dir, ec);
  if (ec) {
    engine::Log::errorf("UPLOAD: [{}] cannot make the queue folder ({}); events are not uploaded",
                        settings_.queue_dir.string(), ec.message());
    return;
  }
  pending_path_ = settings_.queue_dir / "pending.jsonl";
  sealing_path_ = settings_.queue_dir / "sealing.jsonl";
  backoff_ = settings_.first_backoff;
  recover();
  // Started last, because recover() fills the worker's own fields without a lock. On the early
  // returns above no thread exists, which is what active() reports.
  worker_ = std::thread([this] { run(); });
}

EventUpload::~EventUpload() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The flag must be set before the wake, or a woken transfer would find nothing to cancel and go
  // on polling. wake_ covers the other case, a worker asleep in run().
  cancel_ = true;
  http_.wake();
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  // Closed after the join, since the worker closes this descriptor too when it seals.
  if (pending_fd_ >= 0) ::close(pending_fd_);
}

// Before the worker runs: what an earlier process left is sent first, in its order.
void EventUpload::recover() {
  std::error_code ec;
  std::vector<std::pair<uint64_t, std::filesystem::path>> found;
  for (const auto& entry : std::filesystem::directory_iterator(settings_.queue_dir, ec)) {
    uint64_t sequence = 0;
    std::string id;
    if (parse_batch_name(entry.path().filename().string(), sequence, id)) found.emplace_back(sequence, entry.path());
  }
  // Directory order is arbitrary; sorting the pairs by sequence restores the order in which the
  // batches were cut.
  std::sort(found.begin(), found.end());
  for (auto& [sequence, path] : found) {
    batches_.push_back({path, read_lines(path).size(), std::filesystem::file_size(path, ec)});
    batched_bytes_ += batches_.back().bytes;
    stats_.events_queued += batches_.back().lines;
    // New batches are numbered above those found, so they sort behind them after another restart
    // as well.
    next_sequence_ = std::max(next_sequence_, sequence + 1);
  }
  // A kill while a batch was being cut: cut it again (lines already in a batch go twice, which
  // the collector's de-duplication absorbs).
  if (std::filesystem::exists(sealing_path_, ec)) split_sealed();
  pending_lines_ = read_lines(pending_path_).size();
  pending_since_ = Clock::now();
  stats_.events_queued += pending_lines_;
}

void EventUpload::enqueue(std::string_view line) {
  if (!active()) return;
  {
    std::lock_guard lock(mutex_);
    if (!queueing_) return;
    // Opened again after each seal, because the worker has renamed the old file and closed its
    // descriptor.
    if (pending_fd_ < 0) pending_fd_ = ::open(pending_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    char newline = '\n';
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {&newline, 1}};
    if (pending_fd_ < 0 || ::writev(pending_fd_, parts, 2) != static_cast<ssize_t>(line.size() + 1)) {
      note(fmt::format("cannot append to {}; the event stays in the local log only", pending_path_.string()));
    } else {
      // Only the first line starts the delay, so a steady trickle of events cannot keep postponing
      // the batch.
      if (pending_lines_ == 0) pending_since_ = Clock::now();
      ++pending_lines_;
      ++stats_.events_queued;
    }
  }
  wake_.notify_all();
  log_notes();
}

void EventUpload::set_queueing(bool on) {
  std::lock_guard lock(mutex_);
  queueing_ = on;
}

void EventUpload::set_sending(bool on) {
  {
    std::lock_guard lock(mutex_);
    sending_ = on;
  }
  wake_.notify_all();
}

// Ends the worker for good: after the join active() is false, so later enqueue() calls do nothing
// and a second finish() returns 0. With sending off, the worker leaves without waiting for the
// budget.
size_t EventUpload::finish(std::chrono::milliseconds budget) {
  if (!active()) return 0;
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    deadline_ = Clock::now() + budget;
  }
  wake_.notify_all();
  worker_.join();
  log_notes();
  std::lock_guard lock(mutex_);
  return stats_.events_queued;
}

EventUpload::Stats EventUpload::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

std::vector<std::string> EventUpload::take_notes() {
  std::lock_guard lock(mutex_);
  return std::exchange(notes_, {});
}

void EventUpload::log_notes() {
  for (const std::string& text : take_notes()) engine::Log::errorf("UPLOAD: {}", text);
}

// The caller holds mutex_. log_notes() must be called without it, as take_notes() locks it again.
void EventUpload::note(std::string text) {
  if (notes_.size() >= kMaxNotes) notes_.erase(notes_.begin());
  notes_.push_back(std::move(text));
}

// Gives the earliest moment at which run() has something to do, or max() when only a notification
// can bring work. With the default settings a lone line is due 2000 ms after it arrived, while the
// 200th pending line makes the batch due now. A batch waiting out its back-off counts from
// next_try_, and not at all while sending is off.
EventUpload::Clock::time_point EventUpload::next_action_locked(Clock::time_point now) const {
  Clock::time_point at = Clock::time_point::max();
  if (pending_lines_ > 0) {
    const bool full = pending_lines_ >= settings_.max_batch_events;
    at = finishing_ || full ? now : pending_since_ + settings_.batch_delay;
  }
  if (sending_ && !batches_.empty()) at = std::min(at, next_try_);
  return at;
}

void EventUpload::run() {
  std::unique_lock lock(mutex_);
  bool finish_seen = false;
  for (;;) {
    if (stop_) break;
    const Clock::time_point now = Clock::now();
    if (finishing_) {
      if (!finish_seen) {
        // Whatever back-off normal play built up, the last chance tries at once and in short steps.
        finish_seen = true;
        next_try_ = now;
        backoff_ = std::min(backoff_, settings_.finish_max_backoff);
      }
      if (!sending_ || !has_work_locked() || now >= deadline_) break;
    }
    Clock::time_point at = next_action_locked(now);
    if (finishing_) at = std::min(at, deadline_);
    if (at > now) {
      // A wait until max() could overflow when the library converts the time, so the endless wait
      // is a separate call.
      if (at == Clock::time_point::max())
        wake_.wait(lock);
      else
        wake_.wait_until(lock, at);
      continue;
    }
    // Pending lines become batches whether or not they can leave yet, so the cap holds for them.
    const bool full = pending_lines_ >= settings_.max_batch_events;
    if (pending_lines_ > 0 && (finishing_ || full || now >= pending_since_ + settings_.batch_delay)) {
      const bool sealed = seal_pending_locked();
      // Sealing happens under the lock, cutting outside it, so enqueue() is held up by one rename
      // and not by the parsing and writing of a whole batch.
      lock.unlock();
      if (sealed) split_sealed();
      drop_over_cap();
      lock.lock();
      continue;
    }
    if (!sending_ || batches_.empty() || now < next_try_) continue;
    lock.unlock();
    const auto left = finishing_ ? std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now())
                                 : settings_.request_timeout;
    // The lower bound gives a request 200 ms even when the deadline has just passed, so finish()
    // can overrun its budget slightly. std::clamp needs ordered bounds, so request_timeout must
    // not be under 200 ms.
    send_oldest(std::clamp(left, kShortestRequest, settings_.request_timeout));
    lock.lock();
  }
}

// Under the lock, and quick: the main thread's next line starts a new pending file.
bool EventUpload::seal_pending_locked() {
  if (pending_fd_ >= 0) {
    ::close(pending_fd_);
    pending_fd_ = -1;
  }
  std::error_code ec;
  std::filesystem::rename(pending_path_, sealing_path_, ec);
  if (ec) {
    note(fmt::format("cannot seal {} ({})", pending_path_.string(), ec.message()));
    // The lines are still in the pending file, but a count above zero would make run() try the
    // rename again at once, without a pause. The next enqueued line starts a new delay.
    pending_lines_ = 0;
    return false;
  }
  pending_lines_ = 0;
  return true;
}

void EventUpload::split_sealed() {
  std::error_code ec;
  if (!std::filesystem::exists(sealing_path_, ec)) return;
  std::vector<std::string> lines = read_lines(sealing_path_);
  size_t torn = 0;
  std::vector<std::string> whole;
  whole.reserve(lines.size());
  for (std::string& line : lines) {
    // send_oldest() pastes the lines into its JSON body unparsed, so one broken line would spoil
    // the whole request; it is left out here.
    if (nlohmann::json::accept(line))
      whole.push_back(std::move(line));
    else
      ++torn;
  }
  // With a limit of 200, 450 whole lines become batches of 200, 200 and 50.
  for (size_t first = 0; first < whole.size(); first += settings_.max_batch_events) {
    const size_t last = std::min(whole.size(), first + settings_.max_batch_events);
    std::string text;
    for (size_t i = first; i < last; ++i) (text += whole[i]) += '\n';
    const std::filesystem::path path = settings_.queue_dir / batch_name(next_sequence_++, new_service_guid());
    if (!replace_small_file(path, text)) {
      // The sealing file stays and is cut again later; the batches already written go twice.
      std::lock_guard lock(mutex_);
      note(fmt::format("cannot write {}; its {} events are kept for the next start", path.string(), last - first));
      return;
    }
    batches_.push_back({path, last - first, text.size()});
    batched_bytes_ += text.size();
  }
  // Removed only after the last batch is written, so a kill before this point leads to a second
  // cut and not to lost events.
  std::filesystem::remove(sealing_path_, ec);
  if (torn == 0) return;
  std::lock_guard lock(mutex_);
  note(fmt::format("{} unreadable lines left the queue (a line cut by a kill)", torn));
  stats_.events_queued -= std::min<uint64_t>(stats_.events_queued, torn);
}

// Takes the front batch off the disk, the list and the byte count, then books its lines as sent or
// dropped. The caller must not hold mutex_, and batches_ must not be empty.
void EventUpload::forget_oldest(bool sent) {
  std::error_code ec;
  const Batch batch = batches_.front();
  std::filesystem::remove(batch.path, ec);
  batches_.pop_front();
  batched_bytes_ -= std::min(batched_bytes_, batch.bytes);
  std::lock_guard lock(mutex_);
  stats_.events_queued -= std::min<uint64_t>(stats_.events_queued, batch.lines);
  if (sent) {
    ++stats_.batches_sent;
    stats_.events_sent += batch.lines;
  } else {
    stats_.events_dropped += batch.lines;
  }
}

void EventUpload::drop_over_cap() {
  size_t dropped = 0;
  // The newest batch stays even if it alone is over the limit. With a limit of 8 MiB and batches
  // of 5, 2 and 3 MiB, dropping the first leaves 5 MiB and the loop ends.
  while (batched_bytes_ > settings_.max_queue_bytes && batches_.size() > 1) {
    dropped += batches_.front().lines;
    forget_oldest(false);
  }
  if (dropped == 0) return;
  std::lock_guard lock(mutex_);
  note(
      fmt::format("the queue is over {} bytes: its {} oldest events were dropped", settings_.max_queue_bytes, dropped));
}

void EventUpload::send_oldest(std::chrono::milliseconds time_left) {
  if (batches_.empty()) return;
  const Batch& batch = batches_.front();
  uint64_t sequence = 0;
  std::string id;
  // The id comes from the file name, so a batch sent again, even after a restart, carries the same
  // batch_id.
  parse_batch_name(batch.path.filename().string(), sequence, id);
  const std::vector<std::string> lines = read_lines(batch.path);

  HttpRequest request;
  request.url = settings_.url;
  request.post = true;
  request.follow_redirects = false;
  request.connect_timeout_ms = std::min(settings_.connect_timeout, time_left).count();
  request.total_timeout_ms = time_left.count();
  request.max_body_bytes = 64 << 10;
  request.user_agent = "vorlash-events/1";
  request.body = fmt::format("{{\"batch_id\":\"{}\",\"events\":[{}]}}", id, fmt::join(lines, ","));
  const HttpAnswer answer = http_.send(request, cancel_);
  // A canceled request is neither a failure nor a delivery: the batch stays first in the queue and
  // no back-off is added.
  if (answer.result == HttpAnswer::Result::Canceled) return;

  const bool answered = answer.result != HttpAnswer::Result::TransportError;
  // An answer whose body was too large still carries a status, so a 2xx counts as taken whatever
  // the size of its body.
  const bool taken = answered && answer.http_status >= 200 && answer.http_status <= 299;
  if (taken || (answered && !retryable(answer.http_status))) {
    // Copied first, because forget_oldest() destroys the element that batch refers to.
    const size_t count = batch.lines;
    forget_oldest(taken);
    std::lock_guard lock(mutex_);
    if (taken) {
      backoff_ = settings_.first_backoff;
      next_try_ = Clock::now();
    } else {
      note(fmt::format("the collector refused a batch of {} events for good (HTTP {}); it is dropped", count,
                       answer.http_status));
    }
    return;
  }
  std::lock_guard lock(mutex_);
  ++stats_.failed_tries;
  const auto cap = finishing_ ? settings_.finish_max_backoff : settings_.max_backoff;
  // The wait uses the current back-off and the doubling applies to the next failure. By default
  // the waits are 250, 500, 1000 ms and so on, up to 16000 and then 30000; while finishing they
  // stop growing at 1000.
  next_try_ = Clock::now() + std::min(backoff_, cap);
  backoff_ = std::min(backoff_ * 2, cap);
}

}  // namespace vorlash
