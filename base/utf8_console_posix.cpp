/*
 * Nothing changes on POSIX: both members do nothing.
 */
#include "base/utf8_console.h"

namespace qarvel {

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace qarvel
