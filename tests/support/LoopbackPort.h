#pragma once
// Loopback ports for tests of network clients: one nobody listens on, and a
// listener that takes connections and never says a word.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lmw::test {

namespace detail {
// A loopback TCP socket bound to a port of the system's choice, and that port.
inline int boundLoopback(int* port, bool listen) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  *port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && (!listen || ::listen(s, 4) == 0) &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    *port = ntohs(a.sin_port);
  return s;
}
}  // namespace detail

// A port that was free a moment ago: the test's own servers take it, and a
// client sent there finds nobody listening.
inline int freePort() {
  int port = 0;
  ::close(detail::boundLoopback(&port, false));
  return port;
}

// A socket that takes connections and never answers; the caller closes it.
inline int silentListener(int* port) { return detail::boundLoopback(port, true); }

}  // namespace lmw::test
