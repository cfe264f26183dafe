#include "page_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "page_css.h"
#include "page_html.h"
#include "page_js.h"

namespace {

// Connections served at once, and accepted ones that may wait for a
// server thread; beyond them the server stops accepting until one ends,
// and further clients wait in the system's queue. Renders never wait for
// any of them.
constexpr std::size_t kServerThreads = 8;
constexpr std::size_t kWaitingConnections = 16;
// Pages with an open event stream at once: each holds a server thread.
constexpr int kEventStreams = 4;
// An event stream that had nothing to tell for this long sends a comment,
// which finds clients that have gone away.
constexpr std::chrono::seconds kStreamPulse{15};
// A client that sends or takes nothing for this long is dropped.
constexpr std::time_t kTimeoutSeconds = 5;
constexpr std::time_t kKeepAliveSeconds = 2;
// No request needs a body.
constexpr std::size_t kMaxBody = 0;

// Where a script, style or picture may come from: this server only.
constexpr std::string_view kContentPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self';"
    " connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// The server threads, with a bounded queue of connections waiting for
// them: a full queue holds up the accepting thread, not the renders.
class BoundedPool : public httplib::TaskQueue {
 public:
  BoundedPool() {
    for (std::size_t i = 0; i < kServerThreads; ++i) threads_.emplace_back([this] { work(); });
  }
  void enqueue(std::function<void()> fn) override {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return jobs_.size() < kWaitingConnections; });
    jobs_.push_back(std::move(fn));
    lock.unlock();
    ready_.notify_one();
  }
  void shutdown() override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      shutting_down_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  void work() {
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return shutting_down_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      room_.notify_one();
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  bool shutting_down_ = false;
};

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool is_loopback(std::string_view address) {
  return address == "::1" || address.substr(0, 4) == "127." ||
         address.substr(0, 11) == "::ffff:127.";
}

// A host as it stands in a Host header: IPv6 addresses in brackets.
std::string host_part(const std::string& address) {
  return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

}  // namespace

struct PageServer::Parts {
  httplib::Server server;
  std::string address;  // as asked for
  int port = 0;
  std::thread thread;
  std::atomic<bool> listening_ended{false};

  std::mutex mutex;  // guards the members below
  std::condition_variable changed;
  std::shared_ptr<const PageContent> content = std::make_shared<const PageContent>();
  bool stopping = false;
  int streams = 0;

  std::shared_ptr<const PageContent> current() {
    const std::lock_guard<std::mutex> lock(mutex);
    return content;
  }

  // The Host header names the address and port that the request came to,
  // the address as asked for, or localhost on the loopback address.
  bool host_allowed(const httplib::Request& req) const {
    if (!req.has_header("Host")) return false;
    const std::string host = req.get_header_value("Host");
    const std::string port_part = ":" + std::to_string(port);
    if (host.size() <= port_part.size() ||
        host.compare(host.size() - port_part.size(), port_part.size(), port_part) != 0) {
      return false;
    }
    const std::string_view name(host.data(), host.size() - port_part.size());
    return same_name(name, host_part(req.local_addr)) || same_name(name, host_part(address)) ||
           (is_loopback(req.local_addr) && same_name(name, "localhost"));
  }

  void add_routes();
  void serve_events(httplib::Response& res);
};

void PageServer::Parts::add_routes() {
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (host_allowed(req)) return httplib::Server::HandlerResponse::Unhandled;
    res.status = 403;
    res.set_content("Refused: the Host header does not name this server\n", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Content-Security-Policy", std::string(kContentPolicy));
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.status == 404) res.set_content("Not found\n", "text/plain");
  });

  const auto text = [this](const std::string& path, std::string_view body, const char* type) {
    server.Get(path, [body, type](const httplib::Request&, httplib::Response& res) {
      res.set_content(body.data(), body.size(), type);
    });
  };
  text("/", kPageHtml, "text/html; charset=utf-8");
  text("/page.js", kPageJs, "text/javascript; charset=utf-8");
  text("/page.css", kPageCss, "text/css; charset=utf-8");

  server.Get(R"(/page-([1-9][0-9]{0,5})\.png)",
             [this](const httplib::Request& req, httplib::Response& res) {
               const std::shared_ptr<const PageContent> shown = current();
               const unsigned long page = std::stoul(req.matches[1].str());
               if (page > shown->pictures.size()) {
                 res.status = 404;
                 return;
               }
               const std::string& png = shown->pictures[page - 1];
               res.set_content(png.data(), png.size(), "image/png");
             });
  server.Get("/cover.pdf", [this](const httplib::Request&, httplib::Response& res) {
    const std::shared_ptr<const PageContent> shown = current();
    if (shown->pdf.empty()) {
      res.status = 404;
      return;
    }
    res.set_content(shown->pdf.data(), shown->pdf.size(), "application/pdf");
    res.set_header("Content-Disposition", "inline; filename=\"" + shown->pdf_name + "\"");
  });
  server.Get("/events", [this](const httplib::Request&, httplib::Response& res) {
    serve_events(res);
  });
}

// Each stream starts with the report of the last render and tells every
// later one; the page asks for the pictures that a report names.
void PageServer::Parts::serve_events(httplib::Response& res) {
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (streams >= kEventStreams) {
      res.status = 503;
      res.set_content("Too many pages open\n", "text/plain");
      return;
    }
    ++streams;
  }
  auto sent = std::make_shared<long>(-1);
  res.set_chunked_content_provider(
      "text/event-stream",
      [this, sent](std::size_t, httplib::DataSink& sink) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, kStreamPulse,
                         [&] { return stopping || content->version != *sent; });
        if (stopping) return false;
        std::string event;
        if (content->version != *sent) {
          *sent = content->version;
          event = "retry: 1000\nevent: render\ndata: " + content->state + "\n\n";
        } else {
          event = ": waiting for a save\n\n";
        }
        lock.unlock();
        return sink.write(event.data(), event.size());
      },
      [this](bool) {
        const std::lock_guard<std::mutex> lock(mutex);
        --streams;
      });
}

PageServer::PageServer() : parts_(std::make_unique<Parts>()) {
  httplib::Server& server = parts_->server;
  // The threads and their queue are bounded; the server owns and deletes
  // the pool it is handed.
  server.new_task_queue = [] { return std::make_unique<BoundedPool>().release(); };
  server.set_read_timeout(kTimeoutSeconds, 0);
  server.set_write_timeout(kTimeoutSeconds, 0);
  server.set_keep_alive_timeout(kKeepAliveSeconds);
  server.set_payload_max_length(kMaxBody);
  // The port stays this program's alone: no other may bind it beside.
  server.set_socket_options([](int sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  parts_->add_routes();
}

PageServer::~PageServer() { stop(); }

std::string PageServer::bind(const std::string& address, int port) {
  parts_->address = address;
  parts_->port = port;
  errno = 0;
  if (parts_->server.bind_to_port(address, port)) return "";
  return errno != 0 ? std::strerror(errno) : "not an address of this machine";
}

void PageServer::start() {
  parts_->thread = std::thread([this] {
    parts_->server.listen_after_bind();
    parts_->listening_ended = true;
  });
}

void PageServer::publish(std::shared_ptr<const PageContent> content) {
  {
    const std::lock_guard<std::mutex> lock(parts_->mutex);
    parts_->content = std::move(content);
  }
  parts_->changed.notify_all();
}

void PageServer::stop() {
  {
    const std::lock_guard<std::mutex> lock(parts_->mutex);
    parts_->stopping = true;
  }
  parts_->changed.notify_all();
  if (!parts_->thread.joinable()) return;
  // The server can only be stopped once it runs: wait for it to start, or
  // to have given up.
  while (!parts_->server.is_running() && !parts_->listening_ended) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  parts_->server.stop();
  parts_->thread.join();
}
