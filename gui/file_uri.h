// Files named by URIs, as a desktop's drag and drop hands them over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qarvel {

/// The local path that a file URI names: its path with the percent-escapes
/// decoded (an escape that is not two hexadecimal digits stays as it is).
/// Takes "file:///path", "file://localhost/path" and "file:/path", the scheme
/// and the host in any case; a query or fragment ends the path. Nothing for a
/// URI of any other scheme, a file on another host, a path that is not
/// absolute, or one with an escaped NUL byte.
std::optional<std::string> LocalPathOfFileUri(std::string_view uri);

/// The local path of the first entry of `uri_list`, a text/uri-list, that
/// names a local file (LocalPathOfFileUri). Entries are lines ended by CR LF
/// or LF, with blanks around them ignored; lines that begin with "#" are
/// comments. Nothing when no entry names a local file.
std::optional<std::string> FirstFileOfUriList(std::string_view uri_list);

}  // namespace qarvel
