/*
 * Passes the command line to rg::app::Main and returns its result.
 */
#include "app/Program.h"

int main(int argc, char** argv) { return rg::app::Main(argc, argv); }
