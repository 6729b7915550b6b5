// make_feed: writes a synthetic RSS feed of about the size asked for, for
// benchmarks and by-hand trials.
//
//   make_feed OUTPUT MEGABYTES [--lf] [SHAPE]
//
// By default items of 6 to 24 lines, lines of varied length with some Chinese
// text, CR LF line ends (LF with --lf). The shapes that ask most of a
// splitter's memory or of its scan:
//   --long          items of 3 to 10 lines that are long (about 100 to 2,000
//                   bytes) and mostly double-byte text (GB2312 and UTF-8)
//   --empty-items   nothing but empty items, "<item>" and "</item>" lines:
//                   the most tag lines a megabyte can hold
//   --concatenated  feeds one after another, each a header, 100 items of 3
//                   lines and the closing lines, which lie between items
//   --one-line      the whole feed on one line, without a line end
//   --header-mb N   a header of N megabytes before the items
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

enum class Shape { kPlain, kLong, kEmptyItems, kConcatenated, kOneLine };

struct Options {
  const char* output = nullptr;
  long long bytes = 0;
  bool lf = false;
  Shape shape = Shape::kPlain;
  long long header_bytes = 0;
};

bool Parse(int argc, char** argv, Options& options) {
  if (argc < 3) return false;
  options.output = argv[1];
  options.bytes = std::atoll(argv[2]) * 1000 * 1000;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lf") {
      options.lf = true;
    } else if (arg == "--long") {
      options.shape = Shape::kLong;
    } else if (arg == "--empty-items") {
      options.shape = Shape::kEmptyItems;
    } else if (arg == "--concatenated") {
      options.shape = Shape::kConcatenated;
    } else if (arg == "--one-line") {
      options.shape = Shape::kOneLine;
    } else if (arg == "--header-mb" && i + 1 < argc) {
      options.header_bytes = std::atoll(argv[++i]) * 1000 * 1000;
    } else {
      return false;
    }
  }
  return true;
}

// Writes what it is given, a megabyte at a time.
class Output {
 public:
  explicit Output(std::FILE* file) : file_(file) {}
  void Add(const std::string& text) {
    buffer_ += text;
    written_ += static_cast<long long>(text.size());
    if (buffer_.size() > (1 << 20)) Flush();
  }
  void Flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    buffer_.clear();
  }
  long long Written() const { return written_; }

 private:
  std::FILE* file_;
  std::string buffer_;
  long long written_ = 0;
};

std::string Header(const std::string& eol) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + eol + "<rss version=\"2.0\">" + eol +
         " <channel>" + eol + "  <title>A blog</title>" + eol +
         "  <link>http://example.invalid/</link>" + eol;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: make_feed OUTPUT MEGABYTES [--lf] [--long | --empty-items | "
                 "--concatenated | --one-line | --header-mb N]\n");
    return 2;
  }
  std::FILE* file = std::fopen(options.output, "wb");
  if (!file) {
    std::perror(options.output);
    return 1;
  }
  // One line for the whole feed: its "line ends" are blanks.
  const std::string eol = options.shape == Shape::kOneLine ? " " : options.lf ? "\n" : "\r\n";
  const bool long_lines = options.shape == Shape::kLong;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> lines = long_lines ? std::uniform_int_distribution<int>(1, 8)
                                                        : std::uniform_int_distribution<int>(4, 22);
  std::uniform_int_distribution<int> words = long_lines
                                                 ? std::uniform_int_distribution<int>(10, 200)
                                                 : std::uniform_int_distribution<int>(1, 12);
  static const char* const kWords[] = {"feed",  "blog", "post", "item",  "\xE4\xB8\xAD\xE6\x96\x87",
                                       "title", "<b>",  "</b>", "&amp;", "2008"};
  static const char* const kLongWords[] = {"\xD6\xD0\xCE\xC4\xB2\xA9\xBF\xCD",
                                           "\xCE\xC4\xD5\xC2",
                                           "\xE4\xB8\xAD\xE6\x96\x87",
                                           "\xC8\xD5\xD6\xBE\xA3\xAC",
                                           "\xD0\xC2\xCE\xC5",
                                           "\xB5\xDA\xD2\xBB\xB4\xCE",
                                           "\xE6\x96\xB0\xE9\x97\xBB",
                                           "<b>",
                                           "</b>",
                                           "2008"};
  const char* const* const vocabulary = long_lines ? kLongWords : kWords;
  const std::string closing = " </channel>" + eol + "</rss>" + eol;

  Output out(file);
  out.Add(Header(eol));
  for (long long item = 0; out.Written() < options.header_bytes; ++item)
    out.Add("  <category>" + std::to_string(item) + " \xE4\xB8\xAD\xE6\x96\x87</category>" + eol);
  for (long long item = 0; out.Written() + static_cast<long long>(closing.size()) < options.bytes;
       ++item) {
    switch (options.shape) {
      case Shape::kEmptyItems:
        out.Add("<item>" + eol + "</item>" + eol);
        break;
      case Shape::kConcatenated:
        if (item > 0 && item % 100 == 0) out.Add(closing + Header(eol));
        out.Add("  <item>" + eol + "   <title>" + std::to_string(item) + "</title>" + eol +
                "  </item>" + eol);
        break;
      default: {
        std::string text = "  <item>" + eol;
        text += "   <title>Post " + std::to_string(item) + "</title>" + eol;
        for (int i = lines(random); i > 0; --i) {
          text += "   <p>";
          for (int w = words(random); w > 0; --w)
            text += std::string(vocabulary[random() % 10]) + " ";
          text += "</p>" + eol;
        }
        text += "  </item>" + eol;
        out.Add(text);
      }
    }
  }
  out.Add(options.shape == Shape::kOneLine ? " </channel> </rss>" : closing);
  out.Flush();
  return std::fclose(file) == 0 ? 0 : 1;
}
