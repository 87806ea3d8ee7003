#pragma once

namespace rg::app {

/// The `robogrip` program: parses the command line and runs a sub-command; returns the exit code.
int Main(int argc, char** argv);

}  // namespace rg::app
