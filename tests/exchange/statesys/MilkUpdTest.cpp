// The milk and water transfer document from a snapshot: codes cut by the
// goods group and the code pattern, barcode and count without codes (the
// kilogram rule) and the invoice number rule.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "common/text/Xml1251.h"
#include "exchange/statesys/edoc/EdocMilk.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "model/docs/NkElem.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

using namespace edoc;

// Art3 selects the goods group that the builder branches on: these tests use 2 for milk, 3 for
// water and 1 for tobacco. It is narrowed to uint8_t, so keep it within 0 to 255.
Prihod_2 milkGoods(double nn, int art3, double kol, const QString& bar, const QString& unit, double mip61, int row) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(QStringLiteral("Товар %1").arg(nn));
  t.setArt3(uint8_t(art3));
  t.setKol(kol);
  t.setCzg(80);
  t.setPnds(10);
  t.setName6(bar);
  t.setName7(unit);
  t.setMip61(mip61);
  t.setRowNum(row);
  return t;
}

// Milk by the kilogram, water, tobacco and milk by the piece.
TEdocSnapshot milkInvoice() {
  TEdocSnapshot s;
  s.zn.setN(17);
  s.zn.setDop_sf_n(5);
  s.zn.setD(15), s.zn.setM(3), s.zn.setG(24);
  s.org.setInn(QStringLiteral("3664000001"));
  s.org.setFullName(QStringLiteral("ООО \"Ромашка\""));
  s.client.setKod(1005);
  s.client.setName(QStringLiteral("Покупатель"));
  s.client.setInn(QStringLiteral("7701000002"));
  s.lines = {milkGoods(601, 2, 7.5, QStringLiteral("46011\\11111116"), QStringLiteral("кг"), 0.5, 1),
             milkGoods(602, 3, 6, QStringLiteral("4602222222225"), QStringLiteral("шт"), 0, 2),
             milkGoods(603, 1, 10, QStringLiteral("4603333333336"), QStringLiteral("шт"), 0, 3),
             milkGoods(604, 2, 12, QStringLiteral("4604444444447"), QStringLiteral("шт"), 0, 4)};
  return s;
}

// The run time and document id are fixed, so repeated runs build from identical input.
TEdocRun milkRun() { return {QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)), QStringLiteral("0A1B2C3D-0000-4000-8000-00000000ABCD")}; }

// Reads a built document back from its serialized bytes, so the assertions see what survives the
// windows-1251 encoding and not just the tree in memory.
struct MilkRead {
  pugi::xml_document doc;
  // The bytes are converted to UTF-8 because the XPath strings in these tests are UTF-8.
  // load_buffer parses its own copy, so utf8 may go out of scope. EXPECT is used since ASSERT
  // cannot return from a constructor.
  explicit MilkRead(const pugi::xml_document& d) {
    const QByteArray utf8 = XmlAsUtf8(Xml1251Bytes(d));
    EXPECT_TRUE(doc.load_buffer(utf8.constData(), size_t(utf8.size())));
  }
  // Gives one entry per matching element, and an empty list when nothing matches. Attributes have
  // no node() here, so tests read them through attribute().
  QStringList texts(const char* xp) const {
    QStringList r;
    for (const pugi::xpath_node& n : doc.select_nodes(xp)) r << QString::fromUtf8(n.node().text().get());
    return r;
  }
};

TEST(MilkUpd, WithoutCodesEachMarkedLineGetsItsBarcodeAndCount) {
  TEdocSnapshot s = milkInvoice();
  pugi::xml_document built;
  BuildUpdMilk(s, {}, {}, {}, 0, milkRun(), built);
  MilkRead r(built);
  // The backslash in the barcode is dropped and the 13 digits are padded with a zero to 14: 02,
  // 04601111111116, 37, then the count. Here 7.5 divided by 0.5 gives 15.
  EXPECT_EQ(r.texts("//СведТов[1]//НомУпак"), QStringList{QStringLiteral("020460111111111637") + QStringLiteral("15")});
  EXPECT_EQ(r.texts("//СведТов[2]//НомУпак"), QStringList{QStringLiteral("020460222222222537") + QStringLiteral("6")});
  EXPECT_TRUE(r.texts("//СведТов[3]//НомСредИдентТов").isEmpty());  // tobacco
  EXPECT_EQ(r.texts("//СведТов[4]//НомУпак"), QStringList{QStringLiteral("0204604444444447") + QStringLiteral("3712")});
  EXPECT_STREQ(r.doc.select_node("//СвСчФакт").node().attribute("НомерСчФ").value(), "5");
  // Without packages per kilogram the count is the quantity cut off.
  s.lines[0].setMip61(0);
  // With Mip61 at zero there is nothing to divide by, so 7.5 becomes 7. The expected string below
  // splits inside the 37: it ends in 37 and then 7. MainNum also switches the invoice number from
  // 5 to 17.
  pugi::xml_document again;
  TUpdSettings mainNum;
  mainNum.MainNum = true;
  BuildUpdMilk(s, mainNum, {}, {}, 0, milkRun(), again);
  MilkRead r2(again);
  EXPECT_EQ(r2.texts("//СведТов[1]//НомУпак"), QStringList{QStringLiteral("02046011111111163") + QStringLiteral("77")});
  EXPECT_STREQ(r2.doc.select_node("//СвСчФакт").node().attribute("НомерСчФ").value(), "17");
}

TEST(MilkUpd, CodesAreCutByTheirGroupAndPattern) {
  const TEdocSnapshot s = milkInvoice();
  const QString usual = QStringLiteral("0104604444444447") + QStringLiteral("21abcdefgh") + QStringLiteral("93dGVz") +
                        QStringLiteral("tail");
  const QString other = QStringLiteral("0104604444444447") + QStringLiteral("2112345XYZ-longer-than-24");
  const QString water = QStringLiteral("0104602222222225215Abc1234567890") + QStringLiteral("93dGVz99");
  ASSERT_EQ(water.size(), 40);
  // The line index counts from zero while XPath positions count from one, so row(3, ...) lands in
  // СведТов[4].
  auto row = [&](int line, const QString& code, int type) {
    return marking::CodeRow(TNkElem::Create02(s.lines[size_t(line)]), code, type);
  };
  const std::vector<TNkElem> codes{row(3, usual, 1), row(3, other, 2), row(1, water, 1), row(1, water + "box", 3),
                                   row(2, QStringLiteral("0104603333333336tobacco-code-of-a-pack"), 1)};
  pugi::xml_document built;
  BuildUpdMilk(s, {}, {}, codes, 1, milkRun(), built);
  MilkRead r(built);
  // In usual, 93 follows directly after 26 characters: 16 for 01 and its digits, 10 for 21 and the
  // serial. The other code has no 93 there and is cut to 24.
  EXPECT_EQ(r.texts("//СведТов[4]//КИЗ"), QStringList{usual.left(26)});
  EXPECT_EQ(r.texts("//СведТов[4]//НомУпак"), QStringList{other.left(24)});
  // Water keeps 31 of the 40 characters: 16, then 21, then 13 of the serial.
  EXPECT_EQ(r.texts("//СведТов[2]//КИЗ"), QStringList{water.left(31)});
  const auto ids = r.doc.select_nodes("//СведТов[2]/ДопСведТов/НомСредИдентТов");
  ASSERT_EQ(ids.size(), 3u);
  // The box code comes first in the output though it was passed after the unit code, and it is
  // written whole, without a cut.
  EXPECT_EQ(QString::fromUtf8(ids[0].node().attribute("ИдентТрансУпак").value()), water + "box");
  EXPECT_TRUE(r.texts("//СведТов[3]//НомСредИдентТов").isEmpty());  // a tobacco line gets nothing
  EXPECT_TRUE(r.texts("//СведТов[1]//НомСредИдентТов").isEmpty());  // no codes bound
}

// The goods a new store enters: no barcode, no unit, no row number. Each
// line lists only the codes scanned into it, and a line without a unit
// leaves the unit out rather than writing it empty (the schema refuses an
// empty one).
TEST(MilkUpd, LinesWithoutBarcodesKeepTheirOwnCodesAndAnEmptyUnitIsLeftOut) {
  TEdocSnapshot s = milkInvoice();
  // Both lines share row number 0 and an empty barcode, so matching codes on either would give
  // each line both codes and break the one-item lists below.
  s.lines = {milkGoods(1001, 2, 2, QString(), QString(), 0, 0), milkGoods(1002, 2, 1, QString(), QString(), 0, 0)};
  const QString a = QStringLiteral("0104600000000016") + QStringLiteral("21aaaaaaaa93dGVz");
  const QString b = QStringLiteral("0104600000000023") + QStringLiteral("21bbbbbbbb93dGVz");
  const std::vector<TNkElem> codes{marking::CodeRow(TNkElem::Create02(s.lines[0]), a, 1),
                                   marking::CodeRow(TNkElem::Create02(s.lines[1]), b, 1)};
  pugi::xml_document built;
  BuildUpdMilk(s, {}, {}, codes, 1, milkRun(), built);
  MilkRead r(built);
  EXPECT_EQ(r.texts("//СведТов[1]//КИЗ"), QStringList{a.left(26)});
  EXPECT_EQ(r.texts("//СведТов[2]//КИЗ"), QStringList{b.left(26)});
  // The predicate tests that the attribute exists, so an attribute written with an empty value
  // would also match and fail here.
  EXPECT_TRUE(r.doc.select_node("//ДопСведТов[@НаимЕдИзм]").node().empty());
}

}  // namespace
}  // namespace lmw::test
