// make_feed: writes a synthetic RSS feed of about the size asked for, for
// benchmarks and by-hand trials.
//
//   make_feed OUTPUT MEGABYTES [--lf] [--long]
//
// Items of 6 to 24 lines, lines of varied length with some Chinese text,
// CR LF line ends (LF with --lf). With --long, items of 3 to 10 lines that
// are long (about 100 to 2,000 bytes) and mostly double-byte text (GB2312
// and UTF-8 Chinese).
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_feed OUTPUT MEGABYTES [--lf] [--long]\n");
    return 2;
  }
  bool lf = false, long_lines = false;
  for (int i = 3; i < argc; ++i) {
    lf = lf || std::string(argv[i]) == "--lf";
    long_lines = long_lines || std::string(argv[i]) == "--long";
  }
  const std::string eol = lf ? "\n" : "\r\n";
  const long long target = std::atoll(argv[2]) * 1000 * 1000;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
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
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + eol + "<rss version=\"2.0\">" +
                     eol + " <channel>" + eol + "  <title>A blog</title>" + eol +
                     "  <link>http://example.invalid/</link>" + eol;
  long long written = 0, item = 0;
  while (written + static_cast<long long>(text.size()) < target) {
    text += "  <item>" + eol;
    text += "   <title>Post " + std::to_string(item) + "</title>" + eol;
    for (int i = lines(random); i > 0; --i) {
      text += "   <p>";
      for (int w = words(random); w > 0; --w) text += std::string(vocabulary[random() % 10]) + " ";
      text += "</p>" + eol;
    }
    text += "  </item>" + eol;
    ++item;
    if (text.size() > (1 << 20)) {
      written += static_cast<long long>(std::fwrite(text.data(), 1, text.size(), out));
      text.clear();
    }
  }
  text += " </channel>" + eol + "</rss>" + eol;
  std::fwrite(text.data(), 1, text.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
