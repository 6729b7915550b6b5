// The main window's logo as a stored picture of three fields: the picture
// kind's name, the data's length and the JPEG data (generated from
// res/qarvel_logo.jpg at build time).
#pragma once

#include <string_view>

namespace qarvel {

std::string_view Image1PictureData();

}  // namespace qarvel
