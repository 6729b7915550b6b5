#include "split/feed_files.h"

#include <utility>

#include "split/part_file.h"
#include "split/processors.h"
#include "split/source_file.h"
#include "split/text_measure.h"

namespace qarvel {

std::shared_ptr<const TextStore> OpenSource(const std::string& source_path) {
  return std::make_shared<const SourceFile>(source_path);
}

SourceLines LoadSourceLines(const std::string& source_path) {
  SourceLines source;
  source.store = OpenSource(source_path);
  TaskPool pool(UsableProcessors() - 1);
  source.measure = MeasureStoreOnAllCores(*source.store, pool);
  return source;
}

void SavePartFile(const LineList& lines, const std::string& part_path) {
  SystemFeedFiles files;
  files.WritePartFile(lines, part_path)->Commit();
}

std::shared_ptr<const TextStore> SystemFeedFiles::OpenSource(const std::string& source_path) {
  return qarvel::OpenSource(source_path);
}

std::unique_ptr<WrittenPart> SystemFeedFiles::WritePartFile(const LineList& lines,
                                                            const std::string& part_path) {
  auto file = std::make_unique<PartFile>(part_path);
  thread_local ByteBuffer scratch;  // kept, so that the next part's text goes where this one's went
  lines.Write(scratch, kOneWrite,
              [&](std::span<const std::string_view> pieces) { file->Write(pieces); });
  return file;
}

bool SystemFeedFiles::RemoveLeftTemporary(const std::string& part_path) {
  return RemoveLeftTemporaryPart(part_path);
}

}  // namespace qarvel
