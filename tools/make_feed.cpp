// make_feed: writes a synthetic RSS feed of about the size asked for, for
// benchmarks and by-hand trials.
//
//   make_feed OUTPUT MEGABYTES [--lf]
//
// Items of 6 to 24 lines, lines of varied length with some Chinese text,
// CR LF line ends (LF with --lf).
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_feed OUTPUT MEGABYTES [--lf]\n");
    return 2;
  }
  const std::string eol = argc > 3 && std::string(argv[3]) == "--lf" ? "\n" : "\r\n";
  const long long target = std::atoll(argv[2]) * 1000 * 1000;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<int> lines(4, 22);
  std::uniform_int_distribution<int> words(1, 12);
  static const char* const kWords[] = {"feed",  "blog", "post", "item",  "\xE4\xB8\xAD\xE6\x96\x87",
                                       "title", "<b>",  "</b>", "&amp;", "2008"};
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + eol + "<rss version=\"2.0\">" +
                     eol + " <channel>" + eol + "  <title>A blog</title>" + eol +
                     "  <link>http://example.invalid/</link>" + eol;
  long long written = 0, item = 0;
  while (written + static_cast<long long>(text.size()) < target) {
    text += "  <item>" + eol;
    text += "   <title>Post " + std::to_string(item) + "</title>" + eol;
    for (int i = lines(random); i > 0; --i) {
      text += "   <p>";
      for (int w = words(random); w > 0; --w) text += std::string(kWords[random() % 10]) + " ";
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
