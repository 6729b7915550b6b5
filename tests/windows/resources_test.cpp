// What the Windows programs carry besides their code: the icon MAINICON, the
// version record and the application manifest, all in resource language 2052
// (Chinese, PRC).
// QARVEL_PROGRAM names the program to read.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace qarvel {
namespace {

// This is 2052 (0x0804); every lookup in Resource asks for this language only, so a resource
// stored under any other language counts as absent.
constexpr WORD kLanguage = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

// The program's path for the Windows calls; a Unix path is seen through Z:.
std::string ProgramPath() {
  // When the variable is unset, the empty result makes SetUp skip each test.
  const char* path = std::getenv("QARVEL_PROGRAM");
  if (path == nullptr) return {};
  std::string windows_path = path;
  // Example: "/tmp/qarvel.exe" becomes "Z:/tmp/qarvel.exe", and the loop then turns it into
  // "Z:\tmp\qarvel.exe"; a path that already has a drive only has its slashes turned.
  if (!windows_path.empty() && windows_path[0] == '/') windows_path = "Z:" + windows_path;
  for (char& c : windows_path)
    if (c == '/') c = '\\';
  return windows_path;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = ProgramPath();
    if (path.empty()) GTEST_SKIP() << "QARVEL_PROGRAM is not set";
    // Loaded as a data file and image resource, the program is mapped only so that its resources
    // can be read; its code is not run.
    module_ = ::LoadLibraryExA(path.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << path << " error " << ::GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }

  // The bytes of one resource in language 2052; empty when there is none.
  std::string Resource(LPCWSTR type, LPCWSTR name) const {
    // Returns empty when the resource is not found in kLanguage, and each test checks for that
    // before parsing.
    const HRSRC found = ::FindResourceExW(module_, type, name, kLanguage);
    if (found == nullptr) return {};
    const HGLOBAL loaded = ::LoadResource(module_, found);
    return std::string(static_cast<const char*>(::LockResource(loaded)),
                       ::SizeofResource(module_, found));
  }

  HMODULE module_ = nullptr;
};

#pragma pack(push, 2)
// The layout of one entry in an icon group. Packing to 2 makes it 14 bytes instead of 16, so
// sizeof matches the stride between entries in the resource.
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// MAINICON holds the icon at 16, 24, 32, 48 and 256 pixels, each at 32 bits
// per pixel: bitmaps with their masks, the 256 one (0 in its entry) a PNG.
TEST_F(ResourcesTest, MainIconHoldsTheIconAt16To256Pixels) {
  const std::string group = Resource(RT_GROUP_ICON, L"MAINICON");
  // The group starts with three WORDs: reserved, type (1 for icon) and entry count, 6 bytes in
  // all.
  ASSERT_GE(group.size(), 6u);
  WORD header[3];
  std::memcpy(header, group.data(), sizeof header);
  EXPECT_EQ(header[1], 1);  // icon
  // Five entries, for example, must give exactly 6 + 5 * 14 = 76 bytes.
  ASSERT_EQ(group.size(), 6 + header[2] * sizeof(IconGroupEntry));
  std::vector<unsigned> sizes;
  for (WORD i = 0; i < header[2]; ++i) {
    IconGroupEntry entry;
    std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
    // A width byte cannot hold 256, so 0 stands for it.
    const unsigned size = entry.width == 0 ? 256 : entry.width;
    sizes.push_back(size);
    EXPECT_EQ(entry.height, entry.width) << size;
    EXPECT_EQ(entry.bit_count, 32) << size;
    const std::string image = Resource(RT_ICON, MAKEINTRESOURCEW(entry.id));
    // The entry's byte count must match the size of the RT_ICON resource it points to.
    ASSERT_EQ(image.size(), entry.bytes) << size;
    if (size == 256) {
      EXPECT_EQ(image.substr(0, 8), "\x89PNG\r\n\x1a\n");
      continue;
    }
    BITMAPINFOHEADER bitmap;
    ASSERT_GE(image.size(), sizeof bitmap);
    std::memcpy(&bitmap, image.data(), sizeof bitmap);
    EXPECT_EQ(bitmap.biWidth, static_cast<LONG>(size));
    EXPECT_EQ(bitmap.biHeight, static_cast<LONG>(2 * size));  // the colour image and the mask
    EXPECT_EQ(bitmap.biBitCount, 32);
    // Header, 32-bit colour, then a 1-bit mask with each row padded to 32 bits: at 24 pixels this
    // is 40 + 2304 + 1 * 4 * 24 = 2440 bytes.
    EXPECT_EQ(image.size(), sizeof bitmap + size * size * 4 + (size + 31) / 32 * 4 * size);
  }
  // Sorted, so the order of entries in the group does not matter.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<unsigned>{16, 24, 32, 48, 256}));
}

// One node of a version record: its key, its value bytes, its children.
struct VersionNode {
  std::wstring key;
  std::string value;
  // Type 1 marks a text value; any other type is read as binary.
  WORD type = 0;
  std::vector<VersionNode> children;
};

// Rounds up to a multiple of 4, for example 6 to 8; 8 stays 8.
std::size_t Align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Reads the node at at: total length, value length and type as WORDs, then a zero-ended UTF-16
// key, padding to 4, the value, more padding, and then child nodes up to the node's end, each
// parsed by recursion.
VersionNode ParseVersionNode(const std::string& bytes, std::size_t at) {
  auto word = [&](std::size_t offset) {
    WORD value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  };
  VersionNode node;
  const std::size_t end = at + word(at);
  const std::size_t value_length = word(at + 2);
  node.type = word(at + 4);
  std::size_t offset = at + 6;
  // The key is read one UTF-16 unit at a time up to its zero, and the + 2 below steps over that
  // zero.
  for (; word(offset) != 0; offset += 2) node.key += static_cast<wchar_t>(word(offset));
  offset = Align4(offset + 2);
  // Text values count their length in characters, binary ones in bytes.
  const std::size_t value_bytes = node.type == 1 ? value_length * 2 : value_length;
  node.value = bytes.substr(offset, value_bytes);
  offset = Align4(offset + value_bytes);
  while (offset < end) {
    node.children.push_back(ParseVersionNode(bytes, offset));
    // The next sibling starts after the child's own length, rounded up to 4, and not where parsing
    // of the child stopped.
    offset = Align4(offset + word(offset));
  }
  return node;
}

std::wstring TextValue(const VersionNode& node) {
  // The value bytes are taken as UTF-16 units; an odd last byte is dropped by the division.
  std::wstring text(node.value.size() / 2, L'\0');
  std::memcpy(text.data(), node.value.data(), text.size() * 2);
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

TEST_F(ResourcesTest, VersionRecord) {
  const std::string bytes = Resource(RT_VERSION, MAKEINTRESOURCEW(1));
  ASSERT_FALSE(bytes.empty());
  const VersionNode root = ParseVersionNode(bytes, 0);
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");

  VS_FIXEDFILEINFO fixed;
  ASSERT_EQ(root.value.size(), sizeof fixed);
  std::memcpy(&fixed, root.value.data(), sizeof fixed);
  // The signature of the fixed record.
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0u);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);
  EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed.dwFileFlags, 0u);
  EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed.dwFileDateMS, 0u);
  EXPECT_EQ(fixed.dwFileDateLS, 0u);

  ASSERT_EQ(root.children.size(), 2u);
  const VersionNode& strings = root.children[0];
  EXPECT_EQ(strings.key, L"StringFileInfo");
  ASSERT_EQ(strings.children.size(), 1u);
  // The table key begins with 0804, the hexadecimal form of kLanguage.
  EXPECT_EQ(strings.children[0].key, L"080403A8");
  std::vector<std::pair<std::wstring, std::wstring>> fields;
  for (const VersionNode& field : strings.children[0].children)
    fields.emplace_back(field.key, TextValue(field));
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"CompanyName", L"Qarvel"},     {L"FileDescription", L"Zinnowfro Mossbay"},
      {L"FileVersion", L"1.0.0.0"},    {L"InternalName", L""},
      {L"LegalCopyright", L""},        {L"LegalTrademarks", L""},
      {L"OriginalFilename", L""},      {L"ProductName", L""},
      {L"ProductVersion", L"1.0.0.0"}, {L"Comments", L"把大的xml文件拆分成小文件"},
  };
  // Vector equality also checks the order of the fields.
  EXPECT_EQ(fields, expected);

  const VersionNode& translations = root.children[1];
  EXPECT_EQ(translations.key, L"VarFileInfo");
  ASSERT_EQ(translations.children.size(), 1u);
  EXPECT_EQ(translations.children[0].key, L"Translation");
  // The translation is checked as four raw bytes.
  EXPECT_EQ(translations.children[0].value, std::string("\x04\x08\xA8\x03", 4));
}

// The text of the element `name` (with any attributes) in `xml`, or "(none)".
std::string ElementText(const std::string& xml, const std::string& name) {
  std::smatch match;
  // The name must be followed by a blank or '>', so "dpiAware" does not match "dpiAwareness". Only
  // the first match counts, and its text must hold no '<'.
  if (!std::regex_search(xml, match, std::regex("<" + name + "[ >][^>]*>?([^<]*)</" + name + ">")))
    return "(none)";
  return match[1];
}

TEST_F(ResourcesTest, ManifestDeclaresSystemDpiAwarenessAndNoVisualStyles) {
  const std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1) /* for the process */);
  ASSERT_FALSE(manifest.empty());
  EXPECT_EQ(ElementText(manifest, "dpiAware"), "true");
  EXPECT_EQ(ElementText(manifest, "dpiAwareness"), "system");
  // This is a prefix match, so further attributes after level are allowed.
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
  // Windows Vista, 7, 8, 8.1, and 10 and 11.
  for (const char* id :
       {"e2011457-1546-43c5-a5fe-008deee3d3f0", "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
        "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38", "1f676c76-80e1-4239-95bb-83d0f6d0da78",
        "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {
    // Each Id must appear in exactly this self-closing form, with braces and quotes, so different
    // spacing in the manifest fails the test.
    EXPECT_NE(manifest.find("<supportedOS Id=\"{" + std::string(id) + "}\"/>"), std::string::npos)
        << id;
  }
  // No dependency at all, so none on the common controls 6 (visual styles).
  EXPECT_EQ(manifest.find("<dependency"), std::string::npos);
  EXPECT_EQ(manifest.find("Common-Controls"), std::string::npos);
}

}  // namespace
}  // namespace qarvel
