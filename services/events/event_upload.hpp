#pragma once
// Sends the events of the services to a collector, in batches, from a worker thread, so play never
// waits for the network. The queue lives on disk in its own folder of the data directory:
//   pending.jsonl     lines not yet in a batch (appended by the main thread, one write each)
//   batch-N-ID.jsonl  sealed batches, sent oldest first and deleted once the collector took them
// A batch is one POST of {"batch_id": ID, "events": [line, ...]}. Every line carries its event id,
// and a batch whose answer is lost is sent again, so delivery is at least once and the collector
// de-duplicates by event id. A kill loses nothing that was queued: the next start sends it.
//
// Failures back off (a quarter second, doubling to half a minute); a refusal that will never
// change (a 4xx other than 408 and 429) drops that batch. finish() gives the queue a last chance
// within a budget, with short steps, and what is left waits on disk for the next start.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/net/http_transfer.hpp"

namespace vorlash {

struct UploadSettings {
  std::string url;                  // empty: nothing is queued or sent
  std::filesystem::path queue_dir;  // empty: nothing is queued or sent
  size_t max_batch_events = 200;
  size_t max_queue_bytes = size_t{8} << 20;     // beyond it the oldest batches are dropped
  std::chrono::milliseconds batch_delay{2000};  // how long a first line waits for company
  std::chrono::milliseconds first_backoff{250};
  std::chrono::milliseconds max_backoff{30000};
  std::chrono::milliseconds finish_max_backoff{1000};
  std::chrono::milliseconds connect_timeout{3000};
  std::chrono::milliseconds request_timeout{8000};
};

class EventUpload {
 public:
  explicit EventUpload(UploadSettings settings);
  // Stops at once (a request under way is cut); the queue stays on disk.
  ~EventUpload();
  EventUpload(const EventUpload&) = delete;
  EventUpload& operator=(const EventUpload&) = delete;

  bool active() const { return worker_.joinable(); }
  // Main thread. Adds one JSON line to the queue when queueing is on; never waits on the network.
  void enqueue(std::string_view line);
  // The player's upload switch: off, new events stay out of the queue and nothing is sent.
  void set_queueing(bool on);
  // Whether what is queued may leave the machine (the terms are accepted and the switch is on).
  void set_sending(bool on);
  // Gives the worker at most `budget` of real time to empty the queue, then stops it. Returns
  // how many lines were still queued.
  size_t finish(std::chrono::milliseconds budget);

  struct Stats {
    uint64_t batches_sent = 0;
    uint64_t events_sent = 0;
    uint64_t failed_tries = 0;
    uint64_t events_dropped = 0;
    uint64_t events_queued = 0;  // lines waiting, pending and sealed
  };
  Stats stats() const;
  // What the worker had to say since the last call (the log is the main thread's).
  std::vector<std::string> take_notes();

 private:
  using Clock = std::chrono::steady_clock;

  void run();
  void recover();
  bool seal_pending_locked();
  void split_sealed();
  void send_oldest(std::chrono::milliseconds time_left);
  void drop_over_cap();
  void forget_oldest(bool sent);
  void note(std::string text);
  Clock::time_point next_action_locked(Clock::time_point now) const;
  bool has_work_locked() const { return !batches_.empty() || pending_lines_ > 0; }
  void log_notes();

  UploadSettings settings_;
  std::filesystem::path pending_path_;
  std::filesystem::path sealing_path_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Guarded by mutex_.
  bool stop_ = false;
  bool finishing_ = false;
  Clock::time_point deadline_{};
  bool sending_ = false;
  bool queueing_ = true;
  int pending_fd_ = -1;
  size_t pending_lines_ = 0;
  Clock::time_point pending_since_{};
  Stats stats_;
  std::vector<std::string> notes_;
  std::chrono::milliseconds backoff_{};
  Clock::time_point next_try_{};

  // Worker only (and the constructor, before the worker starts).
  struct Batch {
    std::filesystem::path path;
    size_t lines = 0;
    uintmax_t bytes = 0;
  };
  std::deque<Batch> batches_;
  uintmax_t batched_bytes_ = 0;
  uint64_t next_sequence_ = 1;
  HttpTransfer http_;
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};

}  // namespace vorlash
