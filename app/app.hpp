#pragma once
// The command line: parses the options and starts the chosen front end.
namespace hadal {
int runApp(int argc, char** argv);
} // namespace hadal
