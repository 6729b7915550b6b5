// A console that shows the program's UTF-8 as such.
#pragma once

namespace qarvel {

/// While it lives, standard output and standard error, where they are a
/// console, show the UTF-8 that the program writes there: on Windows the
/// console's output code page is UTF-8 (65001) for that time and what it was
/// afterwards; on POSIX systems the terminal shows the locale's characters,
/// and nothing changes. Pipes and files get the bytes as written.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  unsigned previous_ = 0;
};

}  // namespace qarvel
