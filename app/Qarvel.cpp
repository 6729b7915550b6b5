// The program's entry. It reads no command line.
#include "app/start_sequence.h"

int main() { return qarvel::RunQarvel(); }
