/*
 * Joins the file seam to a run's steps. Loading opens the source and measures its lines. Writing
 * feeds LineList's pieces into a new part file and leaves it uncommitted. The forms without a
 * FeedFiles use SystemFeedFiles on one thread.
 */
#include "split/feed_files.h"

#include "split/run_threads.h"
#include "split/text_measure.h"

namespace qarvel {

SourceLines LoadSourceLines(FeedFiles& files, const std::string& source_path, RunThreads& threads) {
  SourceLines source;
  source.store = files.OpenSource(source_path);
  source.measure = MeasureStoreOnAllThreads(*source.store, threads);
  return source;
}

SourceLines LoadSourceLines(const std::string& source_path) {
  SystemFeedFiles files;
  RunThreads threads(1);
  return LoadSourceLines(files, source_path, threads);
}

std::unique_ptr<PartFile> WritePartFile(FeedFiles& files, const LineList& lines,
                                        const std::string& part_path, LineList::Scratch& scratch,
                                        std::size_t chunk) {
  std::unique_ptr<PartFile> file = files.CreatePart(part_path);
  lines.Write(scratch, chunk,
              [&](std::span<const std::string_view> pieces) { file->Write(pieces); });
  // Returned uncommitted: the caller chooses when the part takes its name, and dropping it
  // discards the text.
  return file;
}

void SavePartFile(const LineList& lines, const std::string& part_path) {
  SystemFeedFiles files;
  LineList::Scratch scratch;
  WritePartFile(files, lines, part_path, scratch)->Commit();
}

}  // namespace qarvel
