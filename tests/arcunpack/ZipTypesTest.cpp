// The name routines: the code pages against glibc's iconv, masks, and the
// rule that keeps an entry name inside the target folder.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

#include "arcunpack/ZipTypes.h"

using namespace arcunpack;

namespace {

// One byte through iconv; nothing when iconv has no such character.
std::optional<std::string> viaIconv(const char* to, const char* from, unsigned char c) {
  // iconv_open takes the target page first, then the source. A pair of pages it cannot open gives
  // nothing, the same answer as a byte without a character.
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return std::nullopt;
  char in[1] = {char(c)};
  char out[8];
  char* ip = in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  // iconv moves op past what it wrote, so op - out is the length of the result, more than one byte
  // for many UTF-8 characters.
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == size_t(-1)) return std::nullopt;
  return std::string(out, size_t(op - out));
}

}  // namespace

// Byte 0x80 (А in 866) must give 0xC0, while a box-drawing byte such as 0xB3, which 1251 lacks,
// must give '_'. Byte 0 is tried too: std::string(1, got) holds a zero like any other byte.
TEST(ZipTypes, OemNamesBecomeAnsiAsIconvConvertsThem) {
  for (int c = 0; c < 256; ++c) {
    const auto want = viaIconv("CP1251", "CP866", static_cast<unsigned char>(c));
    const char got = OemToAnsi(static_cast<unsigned char>(c));
    if (want)
      EXPECT_EQ(std::string(1, got), *want) << "byte " << c;
    else
      EXPECT_EQ(got, '_') << "byte " << c;
  }
}

TEST(ZipTypes, AnsiPathsBecomeUtf8AsIconvConvertsThem) {
  for (int c = 1; c < 256; ++c) {
    const auto want = viaIconv("UTF-8", "CP1251", static_cast<unsigned char>(c));
    const std::string got = AnsiToUtf8(std::string(1, char(c)));
    EXPECT_EQ(got, want ? *want : std::string("_")) << "byte " << c;
    // Only bytes with a character are taken back: '_' stands in for the others, so their own byte
    // cannot be recovered.
    if (want) {
      const auto back = Utf8ToAnsi(*want);
      ASSERT_TRUE(back) << "byte " << c;
      EXPECT_EQ(*back, std::string(1, char(c)));
    }
  }
  EXPECT_FALSE(Utf8ToAnsi("\xe4\xb8\xad"));  // a character 1251 lacks
  EXPECT_FALSE(Utf8ToAnsi("\xd0"));          // cut short
  EXPECT_FALSE(Utf8ToAnsi("\xff"));
}

TEST(ZipTypes, MasksMatchWholeNamesWithoutCase) {
  const struct {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"", "anything", true},          {"*.*", "noext", true},      {"*.zz", "ORDER.ZZ", true},
      {"*.zz", "order.zz.bak", false}, {"a?c", "abc", true},        {"a?c", "ac", false},
      {"*", "", true},                 {"a*b*c", "aXXbYYc", true},  {"a*b*c", "aXXbYY", false},
      {"\xcf*", "\xef\xf0\xe8", true},  // П* matches при, in 1251
  };
  // A mask must cover the name to its end: "*.zz" fails on "order.zz.bak", and '?' needs a
  // character to stand for.
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.mask, c.name), c.match) << c.mask << " / " << c.name;
}

TEST(ZipTypes, EntryNamesStayInsideTheTarget) {
  const struct {
    const char* name;
    const char* safe;  // nullptr: the entry is not written
  } cases[] = {
      {"a\\x.txt", "a\\x.txt"},   {"a/x.txt", "a\\x.txt"}, {"\\abs\\x.txt", "abs\\x.txt"},
      {"/abs/x.txt", "abs\\x.txt"}, {"C:\\x.txt", "x.txt"},  {"c:/dir/x", "dir\\x"},
      {"..\\x.txt", nullptr},     {"a\\..\\..\\x", nullptr}, {"a/../x", nullptr},
      {"..", nullptr},            {"./a/./x", "a\\x"},      {"a//x", "a\\x"},
      {"sub/", "sub\\"},          {"...", "..."},           {"/", nullptr},
  };
  // Any ".." part refuses the name, even in "a/../x", which would not leave the folder; "..." is
  // an ordinary name. A closing separator stays, and "/" has nothing left to write.
  for (const auto& c : cases) {
    const auto got = SafeEntryName(c.name);
    if (c.safe) {
      // ASSERT ends the test here, since the next line dereferences got.
      ASSERT_TRUE(got) << c.name;
      EXPECT_EQ(*got, c.safe) << c.name;
    } else {
      EXPECT_FALSE(got) << c.name << " -> " << got.value_or("");
    }
  }
  // The length 10 carries the text past the zero byte; without it the string would be just "a".
  EXPECT_FALSE(SafeEntryName(std::string("a\0/../../x", 10)));
}

TEST(ZipTypes, RatioAndNameParts) {
  EXPECT_EQ(CompressionRatio(1000, 250), 75);
  // An empty entry has ratio 0, with no division by its size.
  EXPECT_EQ(CompressionRatio(0, 10), 0);
  EXPECT_EQ(CompressionRatio(4000000000LL, 3000000000LL), 25);  // both divided first
  EXPECT_EQ(FolderPart("a\\b\\x.txt"), "a\\b");
  EXPECT_EQ(FilePart("a\\b\\x.txt"), "x.txt");
  EXPECT_EQ(FolderPart("x.txt"), "");
  EXPECT_EQ(FilePart("sub\\"), "");
}
