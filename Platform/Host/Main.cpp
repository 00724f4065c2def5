// The `ostravine` command: see Platform/Host/Commands.h.
#include "Platform/Host/Commands.h"

int main(int argc, char** argv) { return RunCommandLine(argc, argv); }
