#include "frontends/telnet/telnet_connection.h"

#include <libtelnet.h>

#include <algorithm>
#include <cctype>

namespace omni {
namespace {

// What the server does itself (us) and lets the client do (him) when the other side asks.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT}, {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO}, {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WONT, TELNET_DO},  {-1, 0, 0},
};

// The largest window taken as reported; anything larger is a client's mistake.
constexpr int kLargestSide = 1000;
// A terminal type becomes TERM: a short name of letters, digits and - . _ + (terminfo's names),
// nothing that could name a file elsewhere.
constexpr std::size_t kLongestTerminalType = 40;

bool IsTerminalTypeName(std::string_view name) {
  return !name.empty() && name.size() <= kLongestTerminalType &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
                  c == '+';
         });
}

}  // namespace

TelnetConnection::TelnetConnection(Handlers handlers) : handlers_(std::move(handlers)) {
  telnet_ = telnet_init(kOptions, &TelnetConnection::OnEvent, 0, this);
  for (const unsigned char option : {TELNET_TELOPT_ECHO, TELNET_TELOPT_SGA, TELNET_TELOPT_BINARY}) {
    telnet_negotiate(telnet_, TELNET_WILL, option);
  }
  for (const unsigned char option :
       {TELNET_TELOPT_SGA, TELNET_TELOPT_BINARY, TELNET_TELOPT_NAWS, TELNET_TELOPT_TTYPE}) {
    telnet_negotiate(telnet_, TELNET_DO, option);
  }
}

TelnetConnection::~TelnetConnection() {
  telnet_free(telnet_);
}

void TelnetConnection::Received(std::string_view bytes) {
  telnet_recv(telnet_, bytes.data(), bytes.size());
}

void TelnetConnection::Send(std::string_view bytes) {
  telnet_send(telnet_, bytes.data(), bytes.size());
}

void TelnetConnection::OnEvent(telnet_t* /*telnet*/, telnet_event_t* event, void* user_data) {
  static_cast<TelnetConnection*>(user_data)->Handle(*event);
}

void TelnetConnection::Handle(const telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_SEND:
      handlers_.to_client(std::string_view(event.data.buffer, event.data.size));
      break;
    case TELNET_EV_DATA:
      TypedKeys(std::string_view(event.data.buffer, event.data.size));
      break;
    case TELNET_EV_WILL:
      if (event.neg.telopt == TELNET_TELOPT_TTYPE) telnet_ttype_send(telnet_);
      break;
    case TELNET_EV_TTYPE:
      // A client names its types one after another as it is asked again; the first is its own.
      if (event.ttype.cmd == TELNET_TTYPE_IS && awaiting_type_) {
        awaiting_type_ = false;
        std::string name = event.ttype.name != nullptr ? event.ttype.name : "";
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
        if (IsTerminalTypeName(name)) terminal_type_ = name;
      }
      break;
    case TELNET_EV_SUBNEGOTIATION:
      if (event.sub.telopt == TELNET_TELOPT_NAWS) {
        SizeReported(std::string_view(event.sub.buffer, event.sub.size));
      }
      break;
    case TELNET_EV_ERROR:
      failure_ = event.error.msg;
      break;
    default:  // other commands and warnings change nothing here
      break;
  }
}

// Enter comes as CR NUL or CR LF from a client that sends text the network's way; the terminal
// takes a lone CR.
void TelnetConnection::TypedKeys(std::string_view bytes) {
  std::string keys;
  keys.reserve(bytes.size());
  for (const char c : bytes) {
    const bool folded = after_carriage_return_ && (c == '\0' || c == '\n');
    after_carriage_return_ = c == '\r';
    if (!folded) keys += c;
  }
  if (!keys.empty()) handlers_.keys(keys);
}

void TelnetConnection::SizeReported(std::string_view report) {
  if (report.size() != 4) return;
  const auto side = [&](std::size_t at) {
    return static_cast<unsigned char>(report[at]) * 256 +
           static_cast<unsigned char>(report[at + 1]);
  };
  const TelnetWindowSize size{side(0), side(2)};
  awaiting_size_ = false;
  // Zero means the client does not know that side.
  if (size.columns < 1 || size.rows < 1 || size.columns > kLargestSide ||
      size.rows > kLargestSide) {
    return;
  }
  window_size_ = size;
  handlers_.resized(size);
}

}  // namespace omni
