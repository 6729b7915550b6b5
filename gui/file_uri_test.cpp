#include "gui/file_uri.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qarvel {
namespace {

TEST(FileUriTest, LocalFileUrisGiveTheirDecodedPath) {
  const struct {
    const char* uri;
    std::optional<std::string> path;
  } kCases[] = {
      {"file:///home/a/feed.xml", "/home/a/feed.xml"},
      {"file://localhost/home/a/feed.xml", "/home/a/feed.xml"},
      {"FILE://LocalHost/x.xml", "/x.xml"},
      {"file:/x.xml", "/x.xml"},
      // Escapes, in either case of hexadecimal digits, of any byte: the
      // path's own bytes (here UTF-8) come out unchanged.
      {"file:///tmp/a%20b%e4%B8%AD.xml", "/tmp/a b\xE4\xB8\xAD.xml"},
      {"file:///tmp/100%25.xml", "/tmp/100%.xml"},
      {"file:///tmp/a%23b%3F.xml", "/tmp/a#b?.xml"},
      {"file:///tmp/a+b.xml", "/tmp/a+b.xml"},
      // A malformed escape stays as it is.
      {"file:///tmp/50%.xml", "/tmp/50%.xml"},
      {"file:///tmp/%zz%4", "/tmp/%zz%4"},
      // A query or fragment is not part of the path.
      {"file:///tmp/a.xml#top", "/tmp/a.xml"},
      {"file:///tmp/a.xml?x=1", "/tmp/a.xml"},
      // Not a local file.
      {"file://server/share/a.xml", std::nullopt},
      {"file://localhost.example/a.xml", std::nullopt},
      {"file://host", std::nullopt},
      {"file:relative.xml", std::nullopt},
      {"file:///tmp/a%00b.xml", std::nullopt},
      {"https://www.mossbay.example/feed.xml", std::nullopt},
      {"/tmp/feed.xml", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(LocalPathOfFileUri(c.uri), c.path) << c.uri;
}

TEST(FileUriTest, AUriListGivesItsFirstLocalFile) {
  const struct {
    const char* list;
    std::optional<std::string> path;
  } kCases[] = {
      {"file:///a.xml\r\nfile:///b.xml\r\n", "/a.xml"},
      {"file:///a.xml", "/a.xml"},
      {"file:///a%20b.xml\nfile:///c.xml\n", "/a b.xml"},
      {"# dragged from a file manager\r\n\r\n  file:///a.xml  \r\n", "/a.xml"},
      {"https://www.mossbay.example/\r\nfile:///b.xml\r\n", "/b.xml"},
      {"https://www.mossbay.example/\r\n", std::nullopt},
      {"some dragged text", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(FirstFileOfUriList(c.list), c.path) << c.list;
}

}  // namespace
}  // namespace qarvel
