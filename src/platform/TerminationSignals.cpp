#include "platform/TerminationSignals.h"

#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include "platform/Sockets.h"

namespace TerminationSignals {
namespace {
int pipeEnds[2] = {-1, -1};

void onSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // Nothing else is safe here. The write never waits: when the pipe is full, a wake-up is
  // already pending, and this signal is taken up with it.
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
  errno = saved;
}

// Empties the pipe: however many signals came while the event loop was busy, they are one.
void drain() {
  char bytes[256];
  ssize_t read;
  do read = ::read(pipeEnds[1], bytes, sizeof bytes);
  while (read > 0 || (read < 0 && errno == EINTR));
}
}  // namespace

void install(QObject* context, std::function<void()> action) {
  if (pipeEnds[0] < 0 && !Sockets::openPair(pipeEnds)) return;
  auto* notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [action = std::move(action)] {
    drain();
    action();
  });
  struct sigaction handler {};
  handler.sa_handler = onSignal;
  sigemptyset(&handler.sa_mask);
  handler.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &handler, nullptr);
}

}  // namespace TerminationSignals
