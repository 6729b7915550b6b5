#include "split/feed_files.h"

#include <string_view>
#include <vector>

#include "split/mapped_source.h"
#include "split/part_file.h"

namespace qarvel {

LineList LoadSourceLines(const std::string& source_path) {
  return LineList::FromStore(MapSource(source_path));
}

void SavePartFile(const LineList& lines, const std::string& part_path, ByteBuffer& text) {
  PartFile file(part_path);
  try {
    // A part whose lines all end with CR LF already goes from where its
    // bytes lie, without the copy into `text`, where the system can; the
    // check of the source then follows the write, and a part written from a
    // source that fails it goes like any other that failed.
    std::vector<std::string_view> ranges;
    if (PartFilesTakeRanges() && lines.WrittenRanges(ranges)) {
      const bool whole = file.WriteRanges(ranges);
      lines.CheckIntact(!whole);
    } else {
      text.Resize(lines.WrittenSize());
      const bool whole = lines.WriteTo(text.data()) == text.size();
      // Nothing read from a source that could not be read whole goes on disk.
      lines.CheckIntact(!whole);
      file.Write(text.data(), text.size());
    }
    file.Close();
  } catch (...) {
    // No part file is left cut off or empty in place of its text: the file
    // goes, but only while its name still leads to the very file we created
    // (never a link, nor a file that someone put there since).
    const FileIdentity created = file.Identity();
    try {
      file.Close();
    } catch (const EWriteError&) {
    }
    if (RegularFileNamed(part_path) == created) RemoveName(part_path);
    throw;
  }
}

void SavePartFile(const LineList& lines, const std::string& part_path) {
  ByteBuffer text;
  SavePartFile(lines, part_path, text);
}

LineList SystemFeedFiles::LoadSourceLines(const std::string& source_path) {
  return qarvel::LoadSourceLines(source_path);
}

void SystemFeedFiles::SavePartFile(const LineList& lines, const std::string& part_path) {
  qarvel::SavePartFile(lines, part_path, text_);
}

}  // namespace qarvel
