// The dBase table component byte for byte: header, descriptors, records and
// their end marks, the conversions of each field type, navigation, insert,
// pack and the refusals; the tables it writes read back by dbfread.
#include <gtest/gtest.h>

#include "base/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/office/DBF.h"
#include "common/office/DbfReadBack.h"
#include "support/TestUtil.h"

namespace lmw::test {

using dbf::ED;
using dbf::TDBF;

class DBF : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QChar oldSep;
  QString path;
  void SetUp() override {
    oldSep = globals().DecimalSeparator;
    globals().DecimalSeparator = QLatin1Char('.');
    path = dir.filePath(QStringLiteral("t.dbf"));
  }
  void TearDown() override { globals().DecimalSeparator = oldSep; }
  QByteArray bytes() const { return readFile(path); }
  // N(6), C(20), N(9,2).
  void create(TDBF& t) {
    t.SetTableName(path);
    t.SetExclusive(true);
    t.AddFieldDefs(QStringLiteral("code"), dbf::bfNumber, 6, 0);
    t.AddFieldDefs(QStringLiteral("name"), dbf::bfString, 20, 0);
    t.AddFieldDefs(QStringLiteral("price"), dbf::bfNumber, 9, 2);
    t.CreateTable();
  }
  void row(TDBF& t, const char* code, const char* name) {
    t.Append();
    t.SetFieldData(1, code);
    t.SetFieldData(2, name);
    t.Post();
  }
  QStringList names(TDBF& t) {
    QStringList out;
    for (int r = 1; r <= t.RecordCount(); ++r) {
      t.GoToRecord(r);
      out << QString::fromLatin1(t.GetFieldData(2));
    }
    return out;
  }
};

TEST_F(DBF, NewTableHeaderDescriptorsAndEndMarks) {
  TDBF t;
  create(t);
  QByteArray b = bytes();
  ASSERT_EQ(b.size(), 130);
  EXPECT_EQ(static_cast<uint8_t>(b[0]), 0x03);
  const QDate today = QDate::currentDate();
  EXPECT_EQ(static_cast<uint8_t>(b[1]), today.year() - 1900);
  EXPECT_EQ(static_cast<uint8_t>(b[2]), today.month());
  EXPECT_EQ(static_cast<uint8_t>(b[3]), today.day());
  EXPECT_EQ(toHex(b.mid(4, 8)), QStringLiteral("00 00 00 00 81 00 24 00"));  // 0 records, 129, 36
  EXPECT_EQ(b.mid(12, 20), QByteArray(20, '\0'));
  EXPECT_EQ(b.mid(32, 11), QByteArray("CODE\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(b[43], 'N');
  EXPECT_EQ(toHex(b.mid(48, 2)), QStringLiteral("06 00"));
  EXPECT_EQ(b[64 + 11], 'C');
  EXPECT_EQ(toHex(b.mid(96 + 16, 2)), QStringLiteral("09 02"));
  EXPECT_EQ(static_cast<uint8_t>(b[128]), 0x0D);
  EXPECT_EQ(static_cast<uint8_t>(b[129]), 0x1A);
  t.Append();
  t.Close();
  b = bytes();
  ASSERT_EQ(b.size(), 166);
  EXPECT_EQ(b.mid(129, 36), QByteArray(36, ' '));
  EXPECT_EQ(static_cast<uint8_t>(b[165]), 0x1A);
  EXPECT_EQ(toHex(b.mid(4, 4)), QStringLiteral("01 00 00 00"));
}

TEST_F(DBF, NumbersByTheDecimalSeparator) {
  struct Case {
    char sep;
    const char* in;
    const char* stored;  // empty: refused as a data error
    const char* read;
  };
  const Case cases[] = {
      {'.', "12.5", "    12.50", "12.50"},   {',', "12,5", "    12.50", "12,50"}, {',', "12.5", "    12.50", "12,50"},
      {'.', "12,5", "", ""},                  {'.', "-3.005", "    -3.01", "-3.01"}, {'.', "2.675", "     2.68", "2.68"},
      {'.', "abc", "", ""},                   {'.', "0", "     0.00", "0.00"},
      // Plain texts are only put in shape; the others are read as numbers.
      {'.', "007.5", "     7.50", "7.50"},    {'.', "-0.00", "     0.00", "0.00"}, {'.', "5", "     5.00", "5.00"},
      {'.', ".5", "     0.50", "0.50"},     {'.', "+1.5", "     1.50", "1.50"},  {'.', "1e2", "   100.00", "100.00"},
      {'.', "-000", "     0.00", "0.00"},   {',', "-7,1", "    -7.10", "-7,10"}, {'.', "1.", "     1.00", "1.00"},
      {'.', "1.2.3", "", ""},               {'.', "-", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    globals().DecimalSeparator = QLatin1Char(c.sep);
    QFile::remove(path);
    TDBF t;
    create(t);
    t.Append();
    if (!*c.stored) {
      try {
        t.SetFieldData(3, c.in);
        ADD_FAILURE() << "accepted";
      } catch (const ED& e) {
        EXPECT_EQ(e.text(), QStringLiteral("SetFieldData: Ошибка данных - Ряд: 1, Поле: 3 в таблице ") + path);
      }
      continue;
    }
    t.SetFieldData(3, c.in);
    t.Post();
    EXPECT_EQ(bytes().mid(129 + 27, 9), QByteArray(c.stored));
    EXPECT_EQ(t.GetFieldData(3), QByteArray(c.read));
  }
}

// A number set as a number is stored as its text at the field's decimals
// would be, over both decimal separators and values beyond the exact range.
TEST_F(DBF, NumberSetterStoresWhatItsTextWould) {
  const double values[] = {0,      -0.0,    1,        -1,           2.675,        0.0005,       -0.0004, 123456.789,
                           1e-9,   99.995,  -12.3456, 9.87654321e9, 1234567.1234, 3.0000000001, 1e15,    -2.5e14,
                           1e300,  0.125,   -0.125,   7.77777777,
                           // 16 significant digits at 8 decimals: stored by its 15 as the text is.
                           12345678.12345678,
                           // 15 of them, at 8 decimals and at 3, and 16 past a zero.
                           1234567.12345678, -9999999.99999999, 999999999999.125, 10000000.0000001, 0.00000001};
  for (const char sep : {'.', ','}) {
    globals().DecimalSeparator = QLatin1Char(sep);
    auto table = [&](bool asNumbers) {
      QFile::remove(path);
      TDBF t;
      t.SetTableName(path);
      t.AddFieldDefs(QStringLiteral("a"), dbf::bfNumber, 14, 3);
      t.AddFieldDefs(QStringLiteral("b"), dbf::bfNumber, 19, 8);
      t.AddFieldDefs(QStringLiteral("c"), dbf::bfNumber, 11, 0);
      t.AddFieldDefs(QStringLiteral("d"), dbf::bfString, 24, 0);
      t.CreateTable();
      QStringList errors;
      for (const double x : values) {
        t.Append();
        for (int f = 1; f <= 4; ++f) {
          const int dec = f == 1 ? 3 : f == 2 ? 8 : 0;
          try {
            if (asNumbers)
              t.SetFieldNumber(f, x);
            else
              t.SetFieldText(f, FmtNumPoint(1, dec, x).trimmed());
          } catch (const ED& e) {
            errors << e.text();
          }
        }
        t.Post();
      }
      t.Close();
      return std::pair{bytes(), errors};
    };
    SCOPED_TRACE(sep);
    const auto [byText, textErrors] = table(false);
    const auto [byNumber, numberErrors] = table(true);
    EXPECT_EQ(byNumber.mid(32), byText.mid(32));
    EXPECT_EQ(numberErrors, textErrors);
    EXPECT_FALSE(textErrors.isEmpty());  // 1e300 is too wide for every field
  }
}

TEST_F(DBF, DatesLogicalsAndLengths) {
  TDBF t;
  t.SetTableName(path);
  t.AddFieldDefs(QStringLiteral("d"), dbf::bfDate, 3, 0);
  t.AddFieldDefs(QStringLiteral("ok"), dbf::bfBoolean, 9, 4);
  t.AddFieldDefs(QStringLiteral("c"), dbf::bfString, 3, 0);
  t.CreateTable();
  EXPECT_EQ(t.GetFieldSize(1), 8);
  EXPECT_EQ(t.GetFieldSize(2), 1);
  EXPECT_EQ(t.GetFieldPrecision(2), 0);
  t.Append();
  t.SetFieldData(1, "20240131");
  EXPECT_EQ(t.GetFieldData(1), QByteArray("31.01.24"));
  EXPECT_THROW(t.SetFieldData(1, "2024-01-31"), ED);
  const std::pair<const char*, const char*> logicals[] = {
      {"yes", "True"}, {"FALSE", "False"}, {"T", " "}, {"maybe", " "}};
  for (const auto& [in, out] : logicals) {
    t.SetFieldData(2, in);
    EXPECT_EQ(t.GetFieldData(2), QByteArray(out)) << in;
  }
  try {
    t.SetFieldData(2, "truest");
    ADD_FAILURE();
  } catch (const ED& e) {
    EXPECT_EQ(e.text(), QStringLiteral("SetFieldData: Недопустимый размер данных\rРяд: 1, Поле: 2 в таблице ") + path);
  }
  t.SetFieldData(3, "ab \t ");  // trailing blanks and controls go first
  t.Post();
  EXPECT_EQ(bytes().mid(t.RecordCount() * 0 + 32 * 4 + 1 + 1 + 9, 3), QByteArray("ab "));
  EXPECT_THROW(t.SetFieldData(4, "x"), ED);
  try {
    (void)t.GetFieldData(12);
    ADD_FAILURE();
  } catch (const ED& e) {
    EXPECT_EQ(e.text(), QStringLiteral("GetFieldData: Неверный номер поля: 12"));
  }
}

TEST_F(DBF, FieldDefinitionsAndTheirRefusals) {
  TDBF t;
  t.SetTableName(path);
  t.AddFieldDefs(QStringLiteral("twelveletter"), dbf::bfString, 5, 0);
  t.AddFieldDefs(QStringLiteral("Имя"), dbf::bfString, 5, 0);
  EXPECT_THROW(t.AddFieldDefs(QStringLiteral("n"), dbf::bfNumber, 2, 1), ED);
  t.AddFieldDefs(QStringLiteral("n"), dbf::bfNumber, 3, 1);
  try {
    t.AddFieldDefs(QStringLiteral("l"), dbf::bfBoolean, 0, 0);
    ADD_FAILURE();
  } catch (const ED& e) {
    EXPECT_EQ(e.text(), QStringLiteral("AddFieldDefs: Недопустимый размер поля"));
  }
  t.CreateTable();
  EXPECT_EQ(t.GetFieldName(1), QStringLiteral("TWELVELETT"));
  EXPECT_EQ(t.GetFieldName(2), QStringLiteral("Имя"));
  EXPECT_EQ(t.GetFieldType(3), dbf::bfNumber);
  EXPECT_EQ(t.GetFieldPrecision(3), 1);
  EXPECT_THROW(t.AddFieldDefs(QStringLiteral("x"), dbf::bfString, 1, 0), ED);
  EXPECT_THROW(t.SetTableName(QStringLiteral("x")), ED);
  EXPECT_THROW(t.SetExclusive(false), ED);
  EXPECT_THROW(t.CreateTable(), ED);
  EXPECT_THROW(t.Open(), ED);
  t.Close();
  EXPECT_THROW(t.Close(), ED);
  TDBF none;
  try {
    none.CreateTable();
    ADD_FAILURE();
  } catch (const ED& e) {
    EXPECT_EQ(e.text(), QStringLiteral("CreateTable: Необходимо указать имя файла"));
  }
  none.SetTableName(dir.filePath(QStringLiteral("missing.dbf")));
  try {
    none.Open();
    ADD_FAILURE();
  } catch (const ED& e) {
    EXPECT_EQ(e.text(), QStringLiteral("Open: Не найден файл ") + dir.filePath(QStringLiteral("missing.dbf")));
  }
}

TEST_F(DBF, EmptyTableNavigationRefusedAndPostDoesNothing) {
  TDBF t;
  create(t);
  EXPECT_TRUE(t.Eof());
  EXPECT_FALSE(t.Bof());
  EXPECT_EQ(t.RecNo(), 0);
  EXPECT_TRUE(t.IsEmpty());
  const QByteArray before = bytes();
  t.Post();
  EXPECT_EQ(bytes(), before);
  const std::pair<void (TDBF::*)(), const char*> moves[] = {
      {&TDBF::First, "First"}, {&TDBF::Last, "Last"}, {&TDBF::Next, "Next"}, {&TDBF::Prior, "Prior"}};
  for (const auto& [op, name] : moves) {
    try {
      (t.*op)();
      ADD_FAILURE() << name;
    } catch (const ED& e) {
      EXPECT_EQ(e.text(), QString::fromLatin1(name) + QStringLiteral(": В файле нет записей"));
    }
  }
  EXPECT_THROW(t.GoToRecord(1), ED);
  EXPECT_THROW(t.PackTable(), ED);
}

TEST_F(DBF, NavigationInsertAndUnpostedChanges) {
  TDBF t;
  create(t);
  row(t, "1", "A");
  row(t, "2", "B");
  row(t, "3", "C");
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_TRUE(t.Eof());
  t.Next();
  EXPECT_EQ(t.RecNo(), 3);
  t.First();
  EXPECT_TRUE(t.Bof());
  EXPECT_THROW(t.GoToRecord(4), ED);
  t.GoToRecord(2);
  t.Insert();
  EXPECT_EQ(t.RecNo(), 2);
  EXPECT_EQ(names(t), (QStringList{"A", "", "B", "C"}));
  // A change left without Post or a move is not written.
  t.GoToRecord(1);
  const QByteArray before = bytes();
  t.SetFieldData(2, "changed");
  EXPECT_TRUE(t.Modified());
  t.Close();
  EXPECT_EQ(bytes(), before);
  // A move writes a changed buffer first.
  t.Open();
  t.SetFieldData(2, "moved");
  t.Next();
  t.First();
  EXPECT_EQ(t.GetFieldData(2), QByteArray("moved"));
  // Insert into an empty table gives one blank record.
  TDBF e;
  e.SetTableName(dir.filePath(QStringLiteral("e.dbf")));
  e.AddFieldDefs(QStringLiteral("a"), dbf::bfString, 2, 0);
  e.CreateTable();
  e.Insert();
  EXPECT_EQ(e.RecordCount(), 1);
  EXPECT_EQ(readFile(dir.filePath(QStringLiteral("e.dbf"))).mid(65, 4), QByteArray("   \x1A"));
}

TEST_F(DBF, PackKeepsLiveRecordsAndTruncates) {
  TDBF t;
  create(t);
  for (const char* n : {"A", "B", "C", "D"}) row(t, "1", n);
  t.GoToRecord(2);
  t.SetDeleted(true);
  t.GoToRecord(3);
  t.SetDeleted(true);
  t.PackTable();
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(names(t), (QStringList{"A", "D"}));
  QByteArray b = bytes();
  ASSERT_EQ(b.size(), 129 + 2 * 36 + 1);
  EXPECT_EQ(toHex(b.mid(4, 4)), QStringLiteral("02 00 00 00"));
  EXPECT_EQ(static_cast<uint8_t>(b[b.size() - 1]), 0x1A);
  for (int r = 1; r <= 2; ++r) {
    t.GoToRecord(r);
    t.SetDeleted(true);
  }
  t.PackTable();
  EXPECT_EQ(t.RecordCount(), 0);
  b = bytes();
  ASSERT_EQ(b.size(), 130);
  EXPECT_EQ(static_cast<uint8_t>(b[128]), 0x0D);
  EXPECT_EQ(static_cast<uint8_t>(b[129]), 0x1A);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{QStringLiteral("t.dbf")});
}

TEST_F(DBF, CodePagesTranslateAndReadBack) {
  // Ё is 0xA8 in 1251 and 0xF0 in 866, both ways.
  EXPECT_EQ(TDBF::Translate("\xC0\xEF\xF0\xFF\xB2\xB3\xA8", true), QByteArray("\x80\xAF\xE0\xEF" "Ii\xF0"));
  EXPECT_EQ(TDBF::Translate("\x80\xAF\xE0\xEF\xF0", false), QByteArray("\xC0\xEF\xF0\xFF\xA8"));
  EXPECT_EQ(TDBF::Translate(QByteArray(), true), QByteArray());
  const QByteArray dos = TDBF::Translate("\xCC\xE8\xF0", true);  // "Мир" in 866
  for (const auto& [cp, byte, back] : {std::tuple{dbf::OEM, 0x26, QByteArray("\xCC\xE8\xF0")},
                                       std::tuple{dbf::DOS866, 0x65, QByteArray("\xCC\xE8\xF0")},
                                       std::tuple{dbf::WIN, 0xC9, dos}}) {
    QFile::remove(path);
    TDBF t;
    create(t);
    t.SetCodePage(cp);
    row(t, "1", dos.constData());
    EXPECT_EQ(static_cast<uint8_t>(bytes()[29]), byte);
    t.Close();
    t.Open();
    EXPECT_EQ(t.CodePage(), cp);
    EXPECT_EQ(t.GetFieldData(2), back);
  }
  TDBF closed;
  try {
    closed.SetCodePage(dbf::ANSI);
    ADD_FAILURE();
  } catch (const ED& e) {
    EXPECT_EQ(e.text(), QStringLiteral("CodePage: Ошибка записи в заголовок файла"));
  }
}

TEST_F(DBF, ExclusiveOpenKeepsOthersOut) {
  TDBF a;
  create(a);  // exclusive
  TDBF b;
  b.SetTableName(path);
  try {
    b.Open();
    ADD_FAILURE();
  } catch (const ED& e) {
    EXPECT_EQ(e.text(), QStringLiteral("Файл t.dbf невозможно открыть в монопольном\rрежиме, т.к. он уже "
                                       "используется другой программой"));
  }
  // Nor is a table in use created anew under its holder.
  TDBF c;
  c.SetTableName(path);
  c.AddFieldDefs(QStringLiteral("x"), dbf::bfString, 1, 0);
  EXPECT_THROW(c.CreateTable(), std::runtime_error);
  EXPECT_FALSE(c.Active());
  EXPECT_EQ(bytes().size(), 130);
  a.Close();
  a.SetExclusive(false);
  a.Open();
  b.Open();  // two shared openers meet
  EXPECT_TRUE(b.Active());
}

// A table of 866 text marked as such: dbfread takes the page from the
// language byte and reads the signs of the names back.
TEST_F(DBF, A866TableReadsByItsLanguageByte) {
  const QString name = QStringLiteral("Ёлка «Север» № 5 — ёж");
  TDBF t;
  t.SetTableName(path);
  t.SetExclusive(true);
  t.AddFieldDefs(QStringLiteral("name"), dbf::bfString, 30, 0);
  t.CreateTable();
  t.SetCodePage(dbf::DOS866);
  t.Append();
  t.SetFieldData(1, TDBF::Translate(cp::toCp1251(name), true));
  t.Post();
  t.Close();
  const QJsonObject o = ReadWithDbfread(path, QString());
  EXPECT_EQ(o.value("language").toInt(), 0x65);
  const QJsonArray recs = o.value("records").toArray();
  ASSERT_EQ(recs.size(), 1);
  EXPECT_EQ(recs[0].toArray()[0].toString(), QStringLiteral("Ёлка \"Север\" № 5 - ёж"));
}

TEST_F(DBF, ReadBackByDbfread) {
  TDBF t;
  t.SetTableName(path);
  t.SetExclusive(true);
  t.AddFieldDefs(QStringLiteral("name"), dbf::bfString, 10, 0);
  t.AddFieldDefs(QStringLiteral("date"), dbf::bfDate, 8, 0);
  t.AddFieldDefs(QStringLiteral("kol"), dbf::bfNumber, 14, 3);
  t.AddFieldDefs(QStringLiteral("flag"), dbf::bfBoolean, 1, 0);
  t.CreateTable();
  t.SetCodePage(dbf::OEM);
  t.Append();
  t.SetFieldData(1, TDBF::Translate("\xCC\xE8\xF0", true));
  t.SetFieldData(2, "20240131");
  t.SetFieldData(3, "1.5");
  t.SetFieldData(4, "no");
  t.Post();
  t.Append();
  t.Close();
  const QJsonObject o = ReadWithDbfread(path, QStringLiteral("cp866"));
  EXPECT_EQ(o.value("language").toInt(), 0x26);
  EXPECT_EQ(o.value("records_in_header").toInt(), 2);
  EXPECT_EQ(QJsonDocument(o.value("fields").toArray()).toJson(QJsonDocument::Compact),
            QByteArray(R"([["NAME","C",10,0],["DATE","D",8,0],["KOL","N",14,3],["FLAG","L",1,0]])"));
  const QJsonArray recs = o.value("records").toArray();
  ASSERT_EQ(recs.size(), 2);
  EXPECT_EQ(QJsonDocument(recs[0].toArray()).toJson(QJsonDocument::Compact),
            QStringLiteral(R"(["Мир","2024-01-31","1.5","False"])").toUtf8());
  EXPECT_EQ(QJsonDocument(recs[1].toArray()).toJson(QJsonDocument::Compact), QByteArray(R"(["",null,null,null])"));
}

}  // namespace lmw::test

namespace lmw::test {

// A table written whole with write-behind holds, once closed, the very bytes
// the row-by-row writer leaves, across the flushes of a long run, with rows
// revisited, inserted and changed before the close.
TEST_F(DBF, WriteBehindLeavesTheSameTable) {
  const QString plain = dir.filePath(QStringLiteral("plain.dbf"));
  auto build = [&](const QString& at, bool behind, bool close) {
    auto t = std::make_unique<TDBF>();
    t->SetTableName(at);
    t->SetExclusive(true);
    t->AddFieldDefs(QStringLiteral("code"), dbf::bfNumber, 6, 0);
    t->AddFieldDefs(QStringLiteral("name"), dbf::bfString, 20, 0);
    t->AddFieldDefs(QStringLiteral("price"), dbf::bfNumber, 9, 2);
    t->CreateTable();
    t->SetWriteBehind(behind);
    // 40,000 rows of 36 bytes: more than one megabyte, so a flush falls
    // inside the run.
    for (int i = 1; i <= 40000; ++i) {
      row(*t, QByteArray::number(i).constData(), i % 2 ? "чётный" : "нечётный");
      if (i % 1000 == 0) {
        t->GoToRecord(i - 500);  // back into rows already written or kept
        t->SetFieldData(3, "1.5");
        t->Post();
        t->Last();
      }
    }
    t->GoToRecord(39990);
    t->Insert();
    t->SetFieldData(2, "вставка");
    t->Post();
    t->GoToRecord(2);
    t->SetDeleted(true);
    t->Post();
    if (close) t->Close();
    return t;
  };
  build(plain, false, true);
  build(path, true, true);
  EXPECT_EQ(readFile(path), readFile(plain));
  TDBF back;
  back.SetTableName(path);
  back.Open();
  EXPECT_EQ(back.RecordCount(), 40001);
  back.GoToRecord(39990);
  EXPECT_EQ(back.GetFieldData(2), QByteArray("вставка"));
  back.Close();

  // A table dropped without a close still gets its rows.
  QFile::remove(path);
  build(path, true, false).reset();
  EXPECT_EQ(readFile(path), readFile(plain));
}

// Records made whole by FieldInto and NumberInto and appended in blocks of
// several sizes after a row set by the setters (the first blocks crossing
// the megabyte at which written-behind rows go out) leave the bytes of rows
// set field by field through Append and Post,
// with write-behind and without; the last of them is the current record.
TEST_F(DBF, RecordsMadeWholeLeaveTheRowsSetFieldByField) {
  const QString whole = dir.filePath(QStringLiteral("fields.dbf"));
  constexpr int kRows = 30000;
  // Past 9e12 at three decimals a number takes the long form.
  auto price = [](int i) { return i % 11 == 0 ? 12345678901234.5 + i : (i % 17) * 0.37 - 2.5; };
  auto code = [](int i) { return QByteArray::number(i / 3); };
  auto name = [](int i) { return i % 4 ? QByteArray("чай ") + QByteArray::number(i % 9) + "  " : QByteArray(); };
  auto flag = [](int i) { return i % 2 ? QByteArray("TRUE") : QByteArray("false"); };
  for (bool behind : {false, true}) {
    SCOPED_TRACE(behind);
    auto build = [&](const QString& at, bool made) {
      TDBF t;
      t.SetTableName(at);
      t.SetExclusive(true);
      t.AddFieldDefs(QStringLiteral("code"), dbf::bfNumber, 6, 0);
      t.AddFieldDefs(QStringLiteral("name"), dbf::bfString, 30, 0);
      t.AddFieldDefs(QStringLiteral("price"), dbf::bfNumber, 20, 3);
      t.AddFieldDefs(QStringLiteral("day"), dbf::bfDate, 8, 0);
      t.AddFieldDefs(QStringLiteral("ok"), dbf::bfBoolean, 1, 0);
      t.AddFieldDefs(QStringLiteral("pad"), dbf::bfString, 250, 0);  // rows of 316 bytes: the megabyte mid-block
      t.CreateTable();
      t.SetWriteBehind(behind);
      // A row by the setters first: with write-behind the first blocks
      // gather behind it until its megabyte goes out.
      t.Append();
      t.SetFieldData(2, "до");
      t.Post();
      if (!made) {
        for (int i = 1; i <= kRows; ++i) {
          t.Append();
          t.SetFieldData(1, code(i));
          if (!name(i).isEmpty()) t.SetFieldData(2, name(i));
          t.SetFieldNumber(3, price(i));
          t.SetFieldData(4, "20241218");
          t.SetFieldData(5, flag(i));
          t.Post();
        }
      } else {
        const int rs = t.RecordSize();
        std::vector<char> block;
        // Once that megabyte is out, each block, with nothing waiting, goes
        // to the file as it stands.
        for (int i = 1, n = 3400; i <= kRows; i += n, n = n * 3 % 4001 + 1) {
          n = std::min(n, kRows + 1 - i);
          block.assign(size_t(n) * size_t(rs), ' ');
          for (int k = 0; k < n; ++k) {
            char* r = block.data() + size_t(k) * size_t(rs);
            const QByteArray c = code(i + k), nm = name(i + k), f = flag(i + k);
            t.FieldInto(r, i + k, 1, c.constData(), c.size());
            t.FieldInto(r, i + k, 2, nm.constData(), nm.size());
            t.NumberInto(r, i + k, 3, price(i + k));
            t.FieldInto(r, i + k, 4, "20241218", 8);
            t.FieldInto(r, i + k, 5, f.constData(), f.size());
          }
          t.AppendRecords(block.data(), n);
          EXPECT_EQ(t.RecNo(), i + n);
          EXPECT_EQ(t.GetFieldData(1), code(i + n - 1));
        }
      }
      // A row by the setters after them.
      t.Append();
      t.SetFieldData(2, "после");
      t.Post();
      t.Close();
    };
    build(whole, false);
    build(path, true);
    EXPECT_EQ(readFile(path), readFile(whole));
    TDBF back;
    back.SetTableName(path);
    back.Open();
    EXPECT_EQ(back.RecordCount(), kRows + 2);
    back.GoToRecord(kRows + 1);
    EXPECT_EQ(back.GetFieldData(1), code(kRows));
    back.Close();
  }
}

// A value too long for its field is refused, the row given named in the
// message and the row left as it was; a field number out of range too.
TEST_F(DBF, RecordMadeWholeRefusesWhatTheSetterRefuses) {
  TDBF t;
  t.SetTableName(path);
  t.AddFieldDefs(QStringLiteral("name"), dbf::bfString, 3, 0);
  t.AddFieldDefs(QStringLiteral("sum"), dbf::bfNumber, 5, 2);
  t.CreateTable();
  std::vector<char> r(size_t(t.RecordSize()), ' ');
  try {
    t.FieldInto(r.data(), 7, 1, "long", 4);
    ADD_FAILURE() << "a text longer than its field was taken";
  } catch (const dbf::ED& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("Ряд: 7, Поле: 1"))) << e.text().toStdString();
  }
  EXPECT_THROW(t.NumberInto(r.data(), 1, 2, 123456.0), dbf::ED);
  EXPECT_THROW(t.FieldInto(r.data(), 1, 3, "a", 1), dbf::ED);
  // What was refused left the row as it was.
  EXPECT_EQ(std::string(r.begin(), r.end()), std::string(r.size(), ' '));
  t.Close();
}

// A text written into a record the caller makes: the field's bytes of the
// Windows page as the setter leaves them, a number or a logical's text in its
// field's form, and a text past the short buffer trimmed the same.
TEST_F(DBF, TextIntoARecordGivesTheSettersBytes) {
  TDBF t;
  t.SetTableName(path);
  t.AddFieldDefs(QStringLiteral("name"), dbf::bfString, 6, 0);
  t.AddFieldDefs(QStringLiteral("sum"), dbf::bfNumber, 6, 2);
  t.AddFieldDefs(QStringLiteral("ok"), dbf::bfBoolean, 1, 0);
  t.CreateTable();
  struct Case {
    int field;
    QString text;
    QByteArray bytes;  // the field's bytes
  };
  const QString longTail = QStringLiteral("ёж") + QString(600, QLatin1Char(' '));
  const Case cases[] = {
      {1, QStringLiteral("Чай"), cp::toCp1251(QStringLiteral("Чай   "))},
      {1, QStringLiteral("ab  \t"), "ab    "},
      {1, longTail, cp::toCp1251(QStringLiteral("ёж    "))},
      {1, QString(), "      "},
      {2, QStringLiteral("1.5"), "  1.50"},
      {2, QString(), "      "},
      {3, QStringLiteral("yes"), "T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(8).toStdString());
    // The record's other bytes stay as they were.
    std::vector<char> r(size_t(t.RecordSize()), '#');
    t.TextInto(r.data(), 4, c.field, c.text);
    const int at = t.FieldOffset(c.field), width = t.GetFieldSize(c.field);
    EXPECT_EQ(QByteArray(r.data() + at, width), c.bytes);
    EXPECT_EQ(std::count(r.begin(), r.end(), '#'), qsizetype(r.size()) - width);
  }
  std::vector<char> r(size_t(t.RecordSize()), ' ');
  try {
    t.TextInto(r.data(), 9, 1, QString(700, QLatin1Char('x')));
    ADD_FAILURE() << "a text longer than its field was taken";
  } catch (const dbf::ED& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("Ряд: 9, Поле: 1"))) << e.text().toStdString();
  }
  EXPECT_EQ(std::string(r.begin(), r.end()), std::string(r.size(), ' '));
  t.Close();
}

}  // namespace lmw::test
