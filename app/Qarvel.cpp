// The program's entry. Its arguments are byte strings as the system gives
// them: on Windows the C runtime's, split from the ANSI command line.
#include <string>
#include <vector>

#include "app/start_sequence.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return qarvel::RunQarvel(arguments);
}
