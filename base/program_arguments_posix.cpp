/*
 * Copies argv after the program's name; with argc zero it copies nothing.
 */
#include "base/program_arguments.h"

namespace qarvel {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace qarvel
