// The icon MAINICON: the bytes of res/qarvel.ico (generated at build time).
#pragma once

#include <string_view>

namespace qarvel {

std::string_view MainIconData();

}  // namespace qarvel
