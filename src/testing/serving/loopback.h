#pragma once

#include <optional>
#include <string>

namespace omni::testing {

// A port on 127.0.0.1 that nothing listens on now.
int FreeLoopbackPort();

// A socket connected to 127.0.0.1:port, or -1 when the connection is refused.
int ConnectToLoopback(int port);

// Whether something accepts connections on 127.0.0.1:port.
bool LoopbackAccepts(int port);

// Connects to 127.0.0.1:port and gives what comes within two seconds (empty when the
// connection closes or stays silent); nothing when the connection is refused.
std::optional<std::string> LoopbackGreeting(int port);

}  // namespace omni::testing
