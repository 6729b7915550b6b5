// The program's entry. Its arguments come as the system gives them
// (ProgramArguments): on Windows the command line's own characters, in UTF-8.
#include "app/start_sequence.h"
#include "base/program_arguments.h"

int main(int argc, char** argv) { return qarvel::RunQarvel(qarvel::ProgramArguments(argc, argv)); }
