// The logo of the main window's definition, as a stored picture of three
// fields (generated from res/qarvel_logo.jpg at build time).
#pragma once

#include <string_view>

namespace qarvel {

std::string_view Image1PictureData();

}  // namespace qarvel
