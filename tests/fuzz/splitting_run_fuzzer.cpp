// Fuzzes the splitting run, on one thread, two, eight or sixty-four, against
// the line-by-line run of tests/support, in memory, and the name and folder
// rules against their direct reading.
//
// The input's first four bytes choose the settings, the next ones the source
// path, the rest is the source:
//   byte 0   bits 0-5: the line limit, 1 to 64; bit 6: the run on 2, 8 or 64
//            threads, by bits 0-1 of byte 2 (else all on the calling
//            thread); bit 7: windows of 7 to 67 bytes and blocks of 7 to 19,
//            by the input's length (else the run's own sizes)
//   byte 1   bit 0: code page 936 (else none); bit 1: Windows path rules
//            (else POSIX); bits 2-7: the length of the path, 0 to 63
//   byte 2   the byte cap: 0 for none, else 8 times its value
//   byte 3   bits 0-3: the item limit, 0 for none; bit 4: no line limit (the
//            line limit of byte 0 is then 0); bit 5: part file 1 with the
//            source's own declaration alone; bit 6: the part files in an
//            output folder, whose name ends with a separator unless bit 7
// Any difference aborts, and so does any sanitizer report.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/code_page.h"
#include "split/part_file_name.h"
#include "split/splitting_run.h"
#include "tests/support/memory_feed_files.h"
#include "tests/support/recording_receiver.h"
#include "tests/support/reference_run.h"

namespace {

using qarvel::CodePage;
using qarvel::PathRules;

[[noreturn]] void Differ(const char* what, std::string_view source) {
  std::fprintf(stderr, "the splitting run and its line-by-line model differ: %s\n", what);
  std::fprintf(stderr, "source of %zu bytes\n", source.size());
  std::abort();
}

void CheckNameRules(std::string_view path, const CodePage& code_page, const PathRules& rules,
                    std::int64_t part) {
  using namespace qarvel::testing;
  if (qarvel::PartFileName(path, part, code_page, rules) !=
      ReferencePartFileName(path, part, code_page, rules))
    Differ("part file name", path);
  if (qarvel::FolderOfSource(path, code_page, rules) !=
      ReferenceFolderOfSource(path, code_page, rules))
    Differ("folder of the source", path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kSettings = 4;
  if (size < kSettings) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::int64_t line_limit = data[3] & 16 ? 0 : 1 + data[0] % 64;
  const CodePage code_page = data[1] & 1 ? CodePage::Gbk() : CodePage();
  const PathRules& rules = data[1] & 2 ? qarvel::kWindowsPathRules : qarvel::kPosixPathRules;
  const std::uint64_t max_bytes = 8u * data[2];
  const std::size_t path_length = std::min<std::size_t>(data[1] >> 2, size - kSettings);
  const std::string path(input.substr(kSettings, path_length));
  const std::string_view source = input.substr(kSettings + path_length);

  for (const PathRules* each : {&qarvel::kPosixPathRules, &qarvel::kWindowsPathRules}) {
    CheckNameRules(path, CodePage(), *each, line_limit);
    CheckNameRules(path, CodePage::Gbk(), *each, line_limit * 1000003);
  }

  qarvel::RunSettings settings;
  settings.line_limit = line_limit;
  settings.code_page = &code_page;
  settings.path_rules = &rules;
  settings.max_bytes = max_bytes;
  settings.max_items = data[3] & 15;
  settings.one_declaration = (data[3] & 32) != 0;
  if (data[3] & 64) {
    const bool posix = &rules == &qarvel::kPosixPathRules;
    settings.output_folder = data[3] & 128 ? (posix ? "o" : "E:") : (posix ? "o/" : "E:\\o\\");
  }

  const qarvel::testing::ReferenceResult expected =
      qarvel::testing::ReferenceRun(path, source, settings);
  // One thread, two, eight or sixty-four; windows and blocks of a few
  // bytes or the run's own.
  static constexpr unsigned kThreads[] = {2, 8, 64, 2};
  settings.threads = data[0] & 64 ? kThreads[data[2] & 3] : 1;
  if (data[0] & 128) {
    settings.window_size = 7 + size % 61;
    settings.read_block = 7 + size % 13;
  }
  qarvel::testing::MemoryFeedFiles files;
  files.sources[path] = std::string(source);
  qarvel::testing::RecordingReceiver receiver;
  const qarvel::RunResult result = qarvel::RunSplitting(path, receiver, files, settings);

  if (result.outcome != expected.result.outcome) Differ("outcome", source);
  if (result.folder != expected.result.folder) Differ("folder", source);
  if (receiver.maxima != expected.maxima) Differ("progress maximum", source);
  if (receiver.positions_before_maximum != 0) Differ("a position before the maximum", source);
  if (receiver.positions != expected.positions) Differ("progress positions", source);
  if (files.saved != expected.saved) Differ("part files", source);
  if (!qarvel::testing::PartsToldDifference(receiver.parts, expected).empty())
    Differ("the part files told", source);
  if (const std::string what = qarvel::testing::AccountDifference(result, expected); !what.empty())
    Differ(what.c_str(), source);
  return 0;
}
