// Units added in place to a text being built, and a text emptied with its
// room kept: the same texts as QString's own append and resize(0) for
// every kind of block (none, a literal, shared with a copy, its own with
// and without room) and every piece length the word copies take apart.
#include <gtest/gtest.h>

#include <QString>

#include "base/text/AppendUnits.h"

using namespace lmw;

TEST(AppendUnits, TheSameTextAsAppendForEveryBlockAndLength) {
  QString source;
  for (int i = 0; i < 80; ++i) source += QChar(u'a' + i % 26);
  source[5] = QChar(0x0416);  // a unit beyond Latin-1
  const auto* units = reinterpret_cast<const char16_t*>(source.constData());
  for (int n = 0; n <= 40; ++n)
    for (int kind = 0; kind < 5; ++kind) {
      SCOPED_TRACE(testing::Message() << "length " << n << " kind " << kind);
      QString out, copy;
      switch (kind) {
        case 0: break;  // no block
        case 1: out = QStringLiteral("literal|"); break;
        case 2: out = QStringLiteral("shared|"), out.reserve(100), copy = out; break;
        case 3: out = QStringLiteral("room|"), out.reserve(100); break;
        default: out = QStringLiteral("full|"), out.squeeze(); break;
      }
      const QString before = out;
      QString want = before;
      want.append(reinterpret_cast<const QChar*>(units), n);
      AppendUnits(out, units, n);
      EXPECT_EQ(out, want);
      EXPECT_EQ(out.utf16()[out.size()], 0);  // still terminated
      if (kind == 2) {
        EXPECT_EQ(copy, before);  // the copy keeps its text
        AppendUnits(copy, u"!!!!", 4);
        EXPECT_EQ(copy, before + QStringLiteral("!!!!"));
        EXPECT_EQ(out, want);  // and grows apart
      }
      // Appended again to what it made, a whole text this time.
      AppendUnits(out, source.left(n));
      EXPECT_EQ(out, want + source.left(n));
    }
}

TEST(AppendUnits, EmptiedWithItsRoomKept) {
  QString own = QStringLiteral("a line of the report");
  own.reserve(200);
  const qsizetype room = own.capacity();
  const QChar* block = own.constData();
  EmptyKeepingRoom(own);
  EXPECT_TRUE(own.isEmpty());
  EXPECT_FALSE(own.isNull());
  EXPECT_EQ(own.capacity(), room);
  EXPECT_EQ(own.constData(), block);
  EXPECT_EQ(own.utf16()[0], 0);
  // Shared, literal and null texts as resize(0) leaves them; a copy keeps
  // its text.
  QString shared = QStringLiteral("shared");
  shared.reserve(50);
  const QString copy = shared;
  EmptyKeepingRoom(shared);
  EXPECT_TRUE(shared.isEmpty());
  EXPECT_EQ(copy, QStringLiteral("shared"));
  QString literal = QStringLiteral("literal");
  EmptyKeepingRoom(literal);
  EXPECT_TRUE(literal.isEmpty());
  QString none;
  EmptyKeepingRoom(none);
  EXPECT_TRUE(none.isEmpty());
  AppendUnits(none, u"x", 1);
  EXPECT_EQ(none, QStringLiteral("x"));
}
