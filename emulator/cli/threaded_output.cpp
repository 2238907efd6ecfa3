#include "cli/threaded_output.h"

#if RETINUE_THREADS
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "cli/output_file.h"
#endif

namespace emu {

#if RETINUE_THREADS
namespace {

// What is gathered before it goes to the thread: each hand-over wakes it, and costs about what
// copying some kilobytes does.
constexpr std::size_t bufferSize = 1 << 20;

class Threaded final : public ThreadedOutput {
  public:
    Threaded(ByteOutput& out, std::function<bool()> failed)
        : out_(out),
          outFailed_(std::move(failed)),
          filling_(std::make_unique<char[]>(bufferSize)),
          handed_(std::make_unique<char[]>(bufferSize)) {}
    ~Threaded() override { finish(); }

    void write(const char* data, std::size_t size) override {
        while (size > 0 && !failed()) {
            const std::size_t n = std::min(size, bufferSize - used_);
            std::memcpy(filling_.get() + used_, data, n);
            used_ += n;
            data += n;
            size -= n;
            if (used_ == bufferSize) hand();
        }
    }

    void finish() override {
        if (used_ > 0 && !failed()) hand();
        if (!thread_.joinable()) return;
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
            changed_.notify_all();
        }
        thread_.join();
    }

    bool failed() const override { return failed_.load(std::memory_order_relaxed); }

  private:
    // The buffer filled goes to the thread, once it has written the one before, unless the
    // output failed meanwhile.
    void hand() {
        if (!thread_.joinable())
            startApartFromSignals([this] { thread_ = std::thread([this] { work(); }); });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        if (failed()) {  // found as the one before was written: this one goes nowhere
            used_ = 0;
            return;
        }
        std::swap(filling_, handed_);
        handedSize_ = used_;
        used_ = 0;
        busy_ = true;
        changed_.notify_all();
    }

    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return busy_ || done_; });
            if (!busy_) return;
            lock.unlock();
            out_.write(handed_.get(), handedSize_);
            failed_.store(outFailed_(), std::memory_order_relaxed);
            lock.lock();
            busy_ = false;
            changed_.notify_all();
        }
    }

    ByteOutput& out_;
    std::function<bool()> outFailed_;
    std::unique_ptr<char[]> filling_, handed_;  // the buffer being filled, and the thread's
    std::size_t used_ = 0, handedSize_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool busy_ = false;  // the thread has a buffer to write
    bool done_ = false;  // and will have no more
    std::atomic<bool> failed_ = false;
    std::thread thread_;  // started at the first buffer handed
};

}  // namespace

std::unique_ptr<ThreadedOutput> makeThreadedOutput(ByteOutput& out, std::function<bool()> failed) {
    return std::make_unique<Threaded>(out, std::move(failed));
}
#else
std::unique_ptr<ThreadedOutput> makeThreadedOutput(ByteOutput&, std::function<bool()>) {
    return nullptr;
}
#endif

}  // namespace emu
