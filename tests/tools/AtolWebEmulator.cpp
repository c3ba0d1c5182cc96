// The emulated ATOL web server for trying the web-server register window by
// hand: listens on 127.0.0.1 (port 16732 unless one is given) until stopped
// with Ctrl-C, with an open shift; every request and receipt is printed.
//   atol-web-emulator [port] [--ready-after N] [--http500] [--slow MS]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QJsonDocument>

#include "platform/devices/AtolWebServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  int port = 16732;
  lmw::kkm::AtolWebServer srv;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--ready-after") && i + 1 < argc)
      srv.setup().readsBeforeDone = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--http500"))
      srv.setup().fail500 = true;
    else if (!std::strcmp(argv[i], "--slow") && i + 1 < argc)
      srv.setup().slowMs = std::atoi(argv[++i]);
    else
      port = std::atoi(argv[i]);
  }
  srv.core().openShift();
  if (srv.start(port) <= 0) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::printf("ATOL web server emulator (эмулятор) on http://127.0.0.1:%d\n", srv.port());
  std::fflush(stdout);
  size_t shown = 0;
  while (!g_stop) {
    usleep(200 * 1000);  // a hand tool, not a test: it polls what the server saw
    const auto seen = srv.seen();
    for (; shown < seen.size(); ++shown)
      std::printf("%s %s\n%s\n", seen[shown].method.constData(), seen[shown].target.constData(),
                  seen[shown].body.constData());
    std::fflush(stdout);
  }
  srv.stop();
  return 0;
}
