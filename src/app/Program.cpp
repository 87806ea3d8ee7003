#include "app/Program.h"

#include <cstdio>

namespace rg::app {

int Main(int, char**) {
  std::puts("robogrip: not built yet");
  return 2;
}

}  // namespace rg::app
