#include "serve.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "files.h"
#include "page_server.h"
#include "page_state.h"
#include "save_watcher.h"
#include "shown_name.h"

namespace {

namespace fs = std::filesystem;

// The page's pictures: twice the 96 pixels to the inch of a screen, so that
// they stay sharp where a CSS pixel is two of the screen's.
constexpr int kPageDpi = 192;

// The signals that end the live preview; they are taken on a descriptor
// by the render loop, never by a handler.
class EndSignals {
 public:
  EndSignals() {
    sigemptyset(&set_);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&set_, signal);
    // Blocked before any thread starts, so that every thread inherits it;
    // SIGPIPE stays blocked for good, so that a page closed in the middle
    // of an answer is a failed write, not the end of the program.
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
    sigset_t taken = set_;
    sigdelset(&taken, SIGPIPE);
    fd_ = signalfd(-1, &taken, SFD_NONBLOCK | SFD_CLOEXEC);
  }
  ~EndSignals() {
    if (fd_ >= 0) close(fd_);
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;
  int descriptor() const { return fd_; }

 private:
  sigset_t set_;
  sigset_t old_;
  int fd_ = -1;
};

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One render: the preview as a one-off run makes it, its messages on
// standard error as there and on the page, and the page's pictures. A
// failed render keeps the pictures and PDF of the last good one.
class LiveRenders {
 public:
  LiveRenders(const LiveJob& job, Diagnostics& diagnostics)
      : job_(job), diagnostics_(diagnostics) {
    state_.file = job.input;
    state_.pdf_name = fs::path(job.pdf).filename().string();
    state_.dpi = kPageDpi;
  }

  std::shared_ptr<const PageContent> render() {
    std::string messages;
    Diagnostics gathered(diagnostics_.program(), &messages);
    std::vector<std::string> pages;
    const int status = job_.preview(gathered, kPageDpi, pages);
    diagnostics_.write(messages);

    std::optional<std::vector<std::string>> pictures;
    if (status != kPreviewCannotRun && !pages.empty()) pictures = std::move(pages);
    ++state_.version;
    state_.rendered_ms = now_ms();
    state_.lines = message_lines(messages);
    state_.failed = !pictures.has_value();
    if (pictures) {
      pictures_ = std::move(*pictures);
      pdf_ = file_bytes(job_.pdf).value_or("");
      state_.pictures_ms = state_.rendered_ms;
      state_.pictures_version = state_.version;
      state_.pages = static_cast<long>(pictures_.size());
    }
    auto content = std::make_shared<PageContent>();
    content->version = state_.version;
    content->state = state_json(state_);
    content->pictures = pictures_;
    content->pdf = pdf_;
    content->pdf_name = state_.pdf_name;
    return content;
  }

 private:
  const LiveJob& job_;
  Diagnostics& diagnostics_;
  PageState state_;
  std::vector<std::string> pictures_;
  std::string pdf_;
};

std::string page_address(const std::string& address, int port) {
  const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  return "http://" + host + ":" + std::to_string(port) + "/";
}

}  // namespace

int serve_live(const LiveJob& job, const LiveOptions& options, Diagnostics& diagnostics) {
  std::error_code ec;
  if (!fs::is_regular_file(job.input, ec)) {
    diagnostics.report({"Can't follow ", shown_name(job.input), ": --serve needs a file"});
    return kPreviewCannotRun;
  }
  const EndSignals signals;
  SaveWatcher watcher(job.input);
  if (!watcher.error().empty()) {
    diagnostics.report({"Can't watch ", shown_name(job.input), ": ", watcher.error()});
    return kPreviewCannotRun;
  }
  PageServer server;
  if (const std::string why = server.bind(options.address, options.port); !why.empty()) {
    diagnostics.report({"Can't serve on ", shown_name(options.address), " port ", std::to_string(options.port),
                        ": ", why, "; choose another with --port"});
    return kPreviewCannotRun;
  }

  LiveRenders renders(job, diagnostics);
  // Renders, then follows the files that the input names now.
  const auto render = [&] {
    server.publish(renders.render());
    if (job.named_files) watcher.follow_also(job.named_files());
  };
  render();
  server.start();
  std::printf("%s\n", page_address(options.address, options.port).c_str());
  std::fflush(stdout);

  bool watch_lost = false;
  for (;;) {
    const SaveWatcher::Clock::time_point now = SaveWatcher::Clock::now();
    int wait_ms = -1;
    if (const auto due = watcher.due()) {
      wait_ms = static_cast<int>(
          std::chrono::ceil<std::chrono::milliseconds>(*due - now).count());
      if (wait_ms < 0) wait_ms = 0;
    }
    pollfd fds[] = {{signals.descriptor(), POLLIN, 0}, {watcher.descriptor(), POLLIN, 0}};
    if (poll(fds, 2, wait_ms) < 0 && errno != EINTR) break;
    if ((fds[0].revents & POLLIN) != 0) {
      // Taken, so that it is not delivered when the signals are let
      // through again.
      signalfd_siginfo taken;
      if (read(signals.descriptor(), &taken, sizeof taken) == sizeof taken) break;
    }
    if ((fds[1].revents & POLLIN) != 0) watcher.read_events(SaveWatcher::Clock::now());
    if (watcher.take_save(SaveWatcher::Clock::now())) render();
    if (!watch_lost && !watcher.error().empty()) {
      watch_lost = true;
      diagnostics.report({"No longer following ", shown_name(job.input), ": ", watcher.error()});
    }
  }
  server.stop();
  return 0;
}
