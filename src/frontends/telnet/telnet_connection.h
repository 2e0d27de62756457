#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace omni {

// A terminal's size in character cells, as the telnet window-size option reports it.
struct TelnetWindowSize {
  int columns = 0, rows = 0;
  friend bool operator==(const TelnetWindowSize&, const TelnetWindowSize&) = default;
};

// The telnet protocol of one connection, on the server's side (libtelnet does the option
// negotiation of RFC 1143 and the IAC escaping): on creation it offers to echo and to suppress
// go-ahead (the client then sends each key as typed), binary both ways (every byte passes as it
// is, code page 437 glyphs included), and asks for the client's window size and terminal type.
// Options the client offers beyond those are refused; sequences that make no sense are dropped.
class TelnetConnection {
 public:
  struct Handlers {
    std::function<void(std::string_view)> to_client;  // bytes for the connection
    std::function<void(std::string_view)> keys;       // what the client typed
    std::function<void(TelnetWindowSize)> resized;    // the client's window, at every report
  };
  explicit TelnetConnection(Handlers handlers);
  ~TelnetConnection();
  TelnetConnection(const TelnetConnection&) = delete;
  TelnetConnection& operator=(const TelnetConnection&) = delete;

  // Bytes that came from the client.
  void Received(std::string_view bytes);
  // Bytes for the client's terminal.
  void Send(std::string_view bytes);

  // Whether the client has told what was asked on creation: its terminal type and window size.
  // (A client that will not tell says so in a way libtelnet keeps to itself: it is waited for
  // until the caller's patience ends.)
  bool Answered() const { return !awaiting_type_ && !awaiting_size_; }
  // The first terminal type the client named, in lower case; empty when it named none.
  const std::string& terminal_type() const { return terminal_type_; }
  std::optional<TelnetWindowSize> window_size() const { return window_size_; }
  // Why the connection cannot go on (a protocol error libtelnet cannot recover from); empty
  // while it can.
  const std::string& failure() const { return failure_; }

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* user_data);
  void Handle(const telnet_event_t& event);
  void TypedKeys(std::string_view bytes);
  void SizeReported(std::string_view report);

  Handlers handlers_;
  telnet_t* telnet_ = nullptr;
  bool awaiting_type_ = true, awaiting_size_ = true;
  bool after_carriage_return_ = false;
  std::string terminal_type_;
  std::optional<TelnetWindowSize> window_size_;
  std::string failure_;
};

}  // namespace omni
