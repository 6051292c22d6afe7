/*
 * Passes the command line to runApp and exits with its result.
 */
#include "app/app.hpp"

int main(int argc, char** argv) { return hadal::runApp(argc, argv); }
