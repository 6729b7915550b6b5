// libjpeg reports errors through error_exit, which must not return. It
// longjmps back to the frame that called setjmp; only plain C data lives in
// the frames between, and the C++ failure is thrown after libjpeg's frames
// are gone.
#include "gui/jpeg_image.h"

#include <csetjmp>
#include <cstdio>

#include "gui/failure.h"

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace qarvel {

namespace {

struct ErrorManager {
  jpeg_error_mgr public_part;
  std::jmp_buf jump;
};

extern "C" void ExitWithJump(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(manager->jump, 1);
}

extern "C" void IgnoreMessage(j_common_ptr) {}

// The outcome of one pass over the data: the library's message code when it
// failed (0 when not).
struct Outcome {
  int error_code = 0;
  int width = 0;
  int height = 0;
};

// Reads the header and, when `pixels` is not null, decodes the image into it
// (3 * width * height bytes, which the caller sized from a header-only pass).
// Holds no object with a destructor: the error path leaves by longjmp.
Outcome Decompress(const unsigned char* data, unsigned long size, unsigned char* pixels) {
  jpeg_decompress_struct cinfo = {};
  ErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.public_part);
  errors.public_part.error_exit = ExitWithJump;
  errors.public_part.output_message = IgnoreMessage;
  Outcome outcome;
  if (setjmp(errors.jump) != 0) {
    outcome.error_code = errors.public_part.msg_code;
    jpeg_destroy_decompress(&cinfo);
    return outcome;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), size);
  jpeg_read_header(&cinfo, TRUE);
  outcome.width = static_cast<int>(cinfo.image_width);
  outcome.height = static_cast<int>(cinfo.image_height);
  if (pixels != nullptr) {
    cinfo.out_color_space = JCS_RGB;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    jpeg_start_decompress(&cinfo);
    const unsigned row_bytes = cinfo.output_width * 3;
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = pixels + static_cast<std::size_t>(cinfo.output_scanline) * row_bytes;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
  }
  jpeg_destroy_decompress(&cinfo);
  return outcome;
}

Outcome DecompressOrThrow(const std::string& data, unsigned char* pixels) {
  const Outcome outcome = Decompress(reinterpret_cast<const unsigned char*>(data.data()),
                                     static_cast<unsigned long>(data.size()), pixels);
  if (outcome.error_code != 0) throw EJPEG(outcome.error_code);
  return outcome;
}

}  // namespace

void TJPEGImage::LoadFromData(std::string_view data) {
  std::string copy(data);
  const Outcome header = DecompressOrThrow(copy, nullptr);
  data_ = std::move(copy);
  width_ = header.width;
  height_ = header.height;
  bitmap_.reset();
}

const TBitmap& TJPEGImage::Bitmap() {
  if (!bitmap_) {
    TBitmap bitmap;
    bitmap.width = width_;
    bitmap.height = height_;
    bitmap.rgb.resize(static_cast<std::size_t>(width_) * height_ * 3);
    DecompressOrThrow(data_, bitmap.rgb.data());
    bitmap_ = std::move(bitmap);
  }
  return *bitmap_;
}

void RegisterJpegImage() {
  TPicture::RegisterFileFormat<TJPEGImage>("jpeg", "JPEG Image File");
  TPicture::RegisterFileFormat<TJPEGImage>("jpg", "JPEG Image File");
}

}  // namespace qarvel
