# Writes a C++ source whose one function returns the bytes of a file.
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=Name [-DHEADER=dir/name.h]
#         [-DPICTURE_CLASS=TJPEGImage] -P embed_bytes.cmake
# With PICTURE_CLASS the bytes are a stored picture of three fields: the class
# name as a length-prefixed string, the file's length as a 32-bit
# little-endian count, then the file.
file(READ "${INPUT}" data HEX)
string(LENGTH "${data}" hex_length)
math(EXPR length "${hex_length} / 2")

set(prefix "")
if(PICTURE_CLASS)
  string(LENGTH "${PICTURE_CLASS}" name_length)
  string(HEX "${PICTURE_CLASS}" name_hex)
  set(prefix "")
  foreach(value ${name_length})
    math(EXPR byte "${value} & 255" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND prefix "${byte},")
  endforeach()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," name_bytes "${name_hex}")
  string(APPEND prefix "${name_bytes}")
  foreach(shift 0 8 16 24)
    math(EXPR byte "(${length} >> ${shift}) & 255" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND prefix "${byte},")
  endforeach()
endif()

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${data}")

set(include_line "")
if(HEADER)
  set(include_line "#include \"${HEADER}\"\n")
endif()
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by res/embed_bytes.cmake; do not edit.
${include_line}#include <string_view>

namespace qarvel {

namespace {
const unsigned char kBytes[] = {
    ${prefix}
    ${bytes}
};
}  // namespace

std::string_view ${FUNCTION}() {
  return {reinterpret_cast<const char*>(kBytes), sizeof kBytes};
}

}  // namespace qarvel
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
