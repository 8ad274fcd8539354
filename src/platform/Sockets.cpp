#include "platform/Sockets.h"

#include <fcntl.h>
#include <sys/socket.h>

namespace Sockets {
namespace {

#ifdef SOCK_CLOEXEC
// Set as the socket is made, so that no other thread's start of a program can come between.
constexpr int kMadeNoWaitNoInherit = SOCK_NONBLOCK | SOCK_CLOEXEC;
void setNoWaitNoInherit(int) {}
#else
// macOS has no such flags.
constexpr int kMadeNoWaitNoInherit = 0;
void setNoWaitNoInherit(int fd) {
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}
#endif

}  // namespace

int open(int domain, int type) {
  const int fd = ::socket(domain, type | kMadeNoWaitNoInherit, 0);
  if (fd >= 0) setNoWaitNoInherit(fd);
  return fd;
}

bool openPair(int ends[2]) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | kMadeNoWaitNoInherit, 0, ends) != 0) return false;
  for (int i = 0; i < 2; ++i) setNoWaitNoInherit(ends[i]);
  return true;
}

}  // namespace Sockets
