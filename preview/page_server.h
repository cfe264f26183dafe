// The live preview page's web server: fixed routes that answer from what
// the last render left in memory, and nothing else.
//
//   /            the page            /page.js, /page.css  its script and style
//   /events      the render reports, as server-sent events
//   /page-N.png  the picture of page N (from 1)
//   /cover.pdf   the PDF
//
// Every other path is answered 404. A request whose Host header does not
// name the address the server was reached on (or localhost, where that is
// the loopback address) is answered 403, so that a page elsewhere that has
// made its own name point here cannot read this one. No request changes
// anything: the server only reads what publish() handed it.
#pragma once

#include <memory>
#include <string>
#include <vector>

// What a render left for the page to show.
struct PageContent {
  long version = 0;                   // a render report: changes with every render
  std::string state;                  // the report, as JSON
  std::vector<std::string> pictures;  // PNG files, one per page
  std::string pdf;
  std::string pdf_name;  // the name offered when the PDF is saved
};

class PageServer {
 public:
  PageServer();
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // Takes `port` on `address` (a name or a numeric address). Returns an
  // empty string, or why it could not.
  std::string bind(const std::string& address, int port);
  // Serves on a thread of its own until stop().
  void start();
  // Serves `content` from now on, and tells the open pages.
  void publish(std::shared_ptr<const PageContent> content);
  // Ends the open event streams and the server, and waits for its threads.
  void stop();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
