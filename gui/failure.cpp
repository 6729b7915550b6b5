/*
 * Builds the message from the code, e.g. 42 gives "JPEG error #42".
 */
#include "gui/failure.h"

namespace qarvel {

EJPEG::EJPEG(int code) : EFailure("JPEG error #" + std::to_string(code)), code_(code) {}

}  // namespace qarvel
