#pragma once

// Sockets of the program's own: none ever makes it wait, and no program it starts inherits one.
namespace Sockets {

// A socket of this domain and type; -1 with errno set when none could be made.
int open(int domain, int type);

// A connected pair of local stream sockets; false with errno set when none could be made.
bool openPair(int ends[2]);

}  // namespace Sockets
