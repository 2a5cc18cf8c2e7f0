// The cargame command: plays the game headless, inspects its preference store and scene tree.
#include <unistd.h>

#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) {
  return cargame::run_cli(argc, argv, std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1);
}
