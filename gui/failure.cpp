#include "gui/failure.h"

namespace qarvel {

EJPEG::EJPEG(int code) : EGuiFailure("JPEG error #" + std::to_string(code)), code_(code) {}

}  // namespace qarvel
