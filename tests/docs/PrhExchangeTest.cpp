// The receipt editor's exchanges without a database: hub lines, the handheld
// terminal's files, workbooks and the beer supplier's file.
#include <QDir>
#include <QFile>
#include <QProcess>

#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Ean13.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "exchange/handhelds/files/MobFileName.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/exchange/RecDocHub.h"
#include "platform/PyCheck.h"
#include "store/lock/FlatStoreLock.h"

#include <QJsonArray>

namespace lmw::test {

// Base for the receipt editor's exchange tests. It puts goods cards into StGBaza and receipt lines
// into StGBody directly, so a test fills the lists, calls one exchange method of prh and then
// reads the same lists or the recorded messages.
class PrhExchange : public DocsFile {
 protected:
  std::unique_ptr<TPrh> prh;

  void SetUp() override {
    DocsFile::SetUp();
    // This supplier is the one the hub and workbook tests expect as the default: new receipts and
    // rows without a usable supplier end up with 1002.
    source.add(1002, QStringLiteral("Поставщик"));
    prh = std::make_unique<TPrh>(QStringLiteral("FormPrh"));
    prh->CreateCore();
    // The counter file holds one raw four-byte integer. Goods that no card matches are then
    // expected to get numbers from 50000 up, well clear of the codes the tests give their own
    // cards. The file is closed and flushed when f leaves scope at the end of SetUp.
    QFile f(globals().DirCommon + QStringLiteral("/l_nn.dat"));
    f.open(QIODevice::WriteOnly);
    const int32_t next = 50000;
    f.write(reinterpret_cast<const char*>(&next), 4);
    prh->FEdit = true;
  }
  void TearDown() override {
    // PrhHandheld installs a handler that captures the fixture, so it has to be removed before the
    // fixture is destroyed. For the other tests this clears nothing.
    handheld::SetMobDialog(nullptr);
    DocsFile::TearDown();
  }
  // Appends a card at the end of the list, so the order of calls gives the indexes later passed to
  // BazaItem. The reference returned is to the card inside the list, not to the local b, which
  // lets a test go on setting fields after the insert.
  Baz& goods(double code, const QString& name6 = {}, const QString& name5 = {}, double zc = 0, double pc = 0) {
    Baz b;
    b.setModel(code);
    b.setName(QStringLiteral("Товар %1").arg(code));
    b.setName6(name6);
    b.setName5(name5);
    b.setZ_c(zc);
    b.setP_c(pc);
    b.setSek(2);
    TStGCollect& l = prh->StGBaza();
    l.AtInsert(l.Count(), std::make_unique<TBzElem>(TBzElem::Create05(b, false, l.Count())));
    return prh->BazaItem(l.Count() - 1)->b;
  }
  void bodyLine(const Prihod_2& t) {
    TStGCollect& l = prh->StGBody();
    l.AtInsert(l.Count(), std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  const Prihod_2& body(int i) const { return prh->BodyItem(i)->tl; }
  // Searches text and caption of every message recorded so far, so it tells that something was
  // said, not when or how often.
  bool told(const QString& part) const {
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.text.contains(part) || r.caption.contains(part)) return true;
    return false;
  }
};

// ---- The hub ----

TEST_F(PrhExchange, HubCodesMatchTheBarcodeTextExactlyMergeAndDropZeros) {
  // The two barcodes differ only by a leading zero. The hub sends the integer 4600, whose text
  // equals the second one exactly; a comparison by number would also accept card 1500.
  goods(1500, QStringLiteral("04600"));
  goods(1600, QStringLiteral("4600"));
  TStGCollect items;
  auto item = [&](int32_t nn, double kol, double czg, double sale) {
    auto r = std::make_unique<TRecDocItemsHub>();
    r->nn = nn;
    r->name = QStringLiteral("Хлеб");
    r->kol = kol;
    r->czg = czg;
    r->sale_cen = sale;
    r->proc = 12;
    r->name3 = QStringLiteral("Россия");
    items.AtInsert(items.Count(), std::move(r));
  };
  item(4600, 2, 30, 35);
  item(4600, 3, 30, 35);
  item(4600, 1, 31, 35);  // another price: a line of its own
  item(777, 0, 10, 11);   // no quantity: dropped
  item(888, 4, 10, 11);   // unknown goods: a new number
  // The counter runs on over the life of prh, so only the difference is meaningful. The three
  // lines of 4600 add one each; 777 and 888 have no card and add nothing, which gives 3.
  const int64_t looked = prh->ItemsLookedAt();
  prh->LoadFromHub(items);
  // Each line looked at the one item of its barcode, not at every item.
  EXPECT_EQ(prh->ItemsLookedAt() - looked, 3);
  { FlatStoreLocker w(FlatLockWrite); }  // the store lock was released
  // Five hub lines become three: the two of 4600 at price 30 merge, the one at 31 stays apart, 888
  // is added as unknown goods and 777 is dropped.
  ASSERT_EQ(prh->StGBody().Count(), 3);
  std::map<double, const Prihod_2*> byCen;
  for (int i = 0; i < 3; ++i) byCen[body(i).cen() + body(i).nn() / 1e6] = &body(i);
  int hub4600 = 0;
  for (int i = 0; i < 3; ++i) {
    const Prihod_2& t = body(i);
    // The order of the lines is not relied on, so each is recognised by its barcode text and its
    // price: 2 + 3 = 5 pieces at 30, and 1 at 31.
    if (t.name6() == QStringLiteral("4600")) {
      ++hub4600;
      EXPECT_EQ(t.nn(), 1600);
      EXPECT_EQ(t.kol(), t.cen() == 30 ? 5 : 1);
      EXPECT_EQ(t.cz(), 0);
      EXPECT_EQ(t.opt2(), 35);
      EXPECT_EQ(t.opt2_n(), 35);
      EXPECT_EQ(t.snac2(7), 12);
      EXPECT_EQ(t.name3(), QStringLiteral("Россия"));
      // Names are filled up with underscores to 120 characters: 4 letters and 116 underscores
      // here.
      EXPECT_EQ(t.name(), QStringLiteral("Хлеб") + QString(116, QLatin1Char('_')));
    } else {
      EXPECT_EQ(t.name6(), QStringLiteral("888"));
      EXPECT_GE(t.nn(), 50000);
    }
  }
  EXPECT_EQ(hub4600, 2);
}

TEST_F(PrhExchange, HubDocumentBecomesANewReceiptOfTheDefaults) {
  TStGCollect items;
  auto r = std::make_unique<TRecDocItemsHub>();
  r->nn = 9;
  r->kol = 1;
  r->czg = 5;
  items.AtInsert(0, std::move(r));
  prh->NewFromHub(314, EncodeDateSafe(2, 3, 24), items);
  EXPECT_EQ(prh->zp.k_p(), 1002);
  EXPECT_EQ(prh->zp.h(), 0);
  // The one hub number 314 is expected in both number fields, and the hub's date in sf_time.
  EXPECT_EQ(prh->zp.dop_sf_n(), 314);
  EXPECT_EQ(prh->zp.dop_nk_n(), 314);
  EXPECT_EQ(prh->zp.sf_time(), EncodeDateSafe(2, 3, 24));
  ASSERT_EQ(prh->StGBody().Count(), 1);
  EXPECT_EQ(body(0).name6(), QStringLiteral("9"));
}

// ---- The handheld terminal ----

class PrhHandheld : public PrhExchange {
 protected:
  QString out;
  // One entry for each dialog shown, in the order shown, cancelled ones included, because the
  // handler records before it decides.
  QStringList offered, captions;
  QString cancelPrefix;  // the data set whose dialog is cancelled

  void SetUp() override {
    PrhExchange::SetUp();
    globals().DirMobSyn = folder.base() + QStringLiteral("/MobSyn");
    globals().UseOnOff = false;
    out = folder.base() + QStringLiteral("/terminal");
    QDir().mkpath(out);
    // Answers every file dialog in place of the user. An empty string means cancel; otherwise the
    // file goes into the terminal folder under the offered name. The checks inside run for each
    // dialog, so all files must come with a fixed name and the same directory key.
    handheld::SetMobDialog([this](const handheld::MobDialogRequest& r) {
      offered << r.fileName;
      captions << r.caption;
      EXPECT_FALSE(r.nameEditable);
      EXPECT_EQ(r.keyBase, QStringLiteral("EdMobDirSklad"));
      if (!cancelPrefix.isEmpty() && r.fileName.startsWith(cancelPrefix)) return QString();
      return out + QLatin1Char('/') + r.fileName;
    });
  }
  // Builds a line from the editor's own template and sets only what the export tests look at. The
  // semicolon in the name is deliberate: one test checks that it does not reach the file.
  static Prihod_2 l(double nn, double kol, double kmp) {
    Prihod_2 t = PrhLineTemplate();
    t.setNn(nn);
    t.setName(QStringLiteral("Сок;яблочный"));
    t.setKol(kol);
    t.setKmp(kmp);
    t.setCz(10.5);
    t.setCen(12);
    t.setName7(QStringLiteral("шт"));
    return t;
  }
  // Checks with xmllint that the file is well formed, then turns it into JSON: the root's name,
  // and the rows grouped by table name. Each row is an array of [field, text] pairs, not an
  // object, so the field order survives. Hence [3] then [1] reads the text of a row's fourth
  // field; an empty element reads as an empty string.
  QJsonObject readSet(const QString& file) {
    QProcess x;
    x.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    x.waitForFinished();
    EXPECT_EQ(x.exitCode(), 0) << x.readAllStandardError().toStdString();
    return runPythonJson(QStringLiteral(R"(
import json, sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
strip = lambda t: t.split('}')[-1]
rows = {}
for r in root:
    rows.setdefault(strip(r.tag), []).append([[strip(f.tag), f.text or ''] for f in r])
print(json.dumps({'root': strip(root.tag), 'rows': rows}))
)"),
                         {file})
        .object();
  }
};

TEST_F(PrhHandheld, ReceiptLinesGoToTheTerminalAndACancelledFileStaysBehind) {
  prh->zp.setN(57);
  Prihod_2 a = l(120, 24, 6);
  a.setName6(QStringLiteral("4600000000017"));
  bodyLine(a);
  bodyLine(l(121, 10, 4));
  bodyLine(l(122, 5, 0));
  // Only the barcode file is refused. The other two must still be offered and written, and the
  // closing message must still appear.
  cancelPrefix = QStringLiteral("barcodes");
  prh->ExportToPPC();
  EXPECT_EQ(offered, (QStringList{QStringLiteral("barcodes-57-.zz"), QStringLiteral("names-57-.zz"),
                                  QStringLiteral("Doc-57-.zz")}));
  EXPECT_EQ(captions[0], QStringLiteral("Передача штрих-кодов на КПК"));
  EXPECT_EQ(captions[1], QStringLiteral("Передача наименований на КПК"));
  EXPECT_FALSE(QFile::exists(out + QStringLiteral("/barcodes-57-.zz")));
  EXPECT_TRUE(told(QStringLiteral("Информация отправлена на КПК.")));
  EXPECT_EQ(body(2).kmp(), 1);  // no package size: one from now on

  const QJsonObject doc = readSet(out + QStringLiteral("/Doc-57-.zz"));
  EXPECT_EQ(doc["root"].toString(), QStringLiteral("NewDataSet"));
  const QJsonArray info = doc["rows"].toObject()["TabInfo"].toArray();
  ASSERT_EQ(info.size(), 1);
  EXPECT_EQ(info[0].toArray()[2].toArray()[1].toString(), QStringLiteral("ПН-57"));
  EXPECT_EQ(info[0].toArray()[3].toArray()[1].toString(), QStringLiteral("приходная накладная N 57"));
  const QJsonArray rows = doc["rows"].toObject()["TabCollect"].toArray();
  ASSERT_EQ(rows.size(), 3);
  QStringList names;
  for (const QJsonValue f : rows[0].toArray()) names << f.toArray()[0].toString();
  EXPECT_EQ(names, (QStringList{"Code", "Name", "Count", "OstCount", "Mip", "MipCount", "RDat", "ZCen", "RCen", "Mera",
                                "Group"}));
  auto field = [&](int r, int f) { return rows[r].toArray()[f].toArray()[1].toString(); };
  EXPECT_EQ(field(0, 0), "120");
  // The receipt's quantity travels in OstCount, while Count leaves as 0; Count is the field
  // LoadOfPPC takes quantities from on the way back.
  EXPECT_EQ(field(0, 2), "0");
  EXPECT_EQ(field(0, 3), "24");
  EXPECT_EQ(field(0, 4), "6");
  // MipCount is quantity divided by package size: 24 / 6 = 4, 10 / 4 = 2.50 and, with the size
  // raised from 0 to 1, 5 / 1 = 5. Whole results are written without decimals.
  EXPECT_EQ(field(0, 5), "4");
  EXPECT_EQ(field(0, 6), "01.01.00");
  EXPECT_EQ(field(0, 7), "10.50");
  EXPECT_EQ(field(0, 9), QStringLiteral("шт"));
  EXPECT_EQ(field(1, 5), "2.50");
  EXPECT_EQ(field(2, 4), "1");
  EXPECT_EQ(field(2, 5), "5");
  EXPECT_FALSE(field(0, 1).contains(QLatin1Char(';')));  // a separator in a name would shift the fields
  const QJsonObject names57 = readSet(out + QStringLiteral("/names-57-.zz"));
  EXPECT_EQ(names57["rows"].toObject()["TabNames"].toArray().size(), 3);
}

TEST_F(PrhHandheld, TheGoodsListGoesWithItsBarcodesUnderTheListKey) {
  prh->zp.setN(57);
  Baz& b = goods(130, QStringLiteral("4600000000017"));
  b.setName61(QStringLiteral("14600000000014"));
  b.setMip61(6);
  b.setName62(QStringLiteral("24600000000011"));
  b.setMip62(12);
  b.setMip(6);
  goods(131);
  prh->ExportToPPC2();
  // The goods list uses the receipt number with a zero in front, 057 instead of 57, so its files
  // do not overwrite those of the receipt's lines.
  EXPECT_EQ(offered, (QStringList{"barcodes-057-.zz", "names-057-.zz", "Doc-057-.zz"}));
  const QJsonArray bars =
      readSet(out + QStringLiteral("/barcodes-057-.zz"))["rows"].toObject()["TabBarCodes"].toArray();
  ASSERT_EQ(bars.size(), 3);  // the goods without barcodes write none
  QStringList counts;
  for (const QJsonValue r : bars) counts << r.toArray()[2].toArray()[1].toString();
  // The card's main barcode stands for one piece, the two further ones for their own package
  // sizes, 6 and 12.
  EXPECT_EQ(counts, (QStringList{"1", "6", "12"}));
  const QJsonObject doc = readSet(out + QStringLiteral("/Doc-057-.zz"));
  EXPECT_EQ(doc["rows"].toObject()["TabInfo"].toArray()[0].toArray()[3].toArray()[1].toString(),
            QStringLiteral("новая приходная накладная N 057"));
}

TEST_F(PrhHandheld, CountedQuantitiesSelectTheGoodsAndZeroCountsAreLeftAlone) {
  goods(120, {}, {}, 7, 9);
  goods(121, {}, {}, 3, 4);
  const QString file = out + QStringLiteral("/Doc-57-.zz");
  // Writes a terminal file with three cases: 120 counted as 5, 121 counted as 0, and 999, which
  // has no card. Both prices in the file are 1, so they cannot be mistaken for the cards' prices.
  runPythonJson(QStringLiteral(R"(
import sys, json
rows = [('120', '5', '01.02.24'), ('121', '0', '01.02.24'), ('999', '3', '01.02.24')]
x = ['<?xml version="1.0" standalone="yes"?>', '<NewDataSet>']
for c, n, d in rows:
    x.append('<TabCollect><Code>%s</Code><Name>N</Name><Count>%s</Count><OstCount>0</OstCount><Mip>1</Mip>'
             '<MipCount>0</MipCount><RDat>%s</RDat><ZCen>1</ZCen><RCen>1</RCen><Mera/><Group/></TabCollect>' % (c, n, d))
x.append('</NewDataSet>')
open(sys.argv[1], 'w', encoding='utf-8').write('\r\n'.join(x))
print('{}')
)"),
                {file});
  const int64_t looked = prh->ItemsLookedAt();
  prh->LoadOfPPC(file);
  EXPECT_TRUE(told(QStringLiteral("Накладная Doc-57-.zz найдена. Продолжить заполнение ?")));
  // The counted line of 120 looked at its one item; 999 has none.
  EXPECT_EQ(prh->ItemsLookedAt() - looked, 1);
  const TBzElem& a = *prh->BazaItem(0);
  const TBzElem& b = *prh->BazaItem(1);
  EXPECT_TRUE(a.KeySel);
  EXPECT_EQ(a.KolSel, 5);
  // Prices and section come from the card (7, 9 and 2), not from the file; only the quantity and
  // the date are the terminal's.
  EXPECT_EQ(a.CenSel, 7);
  EXPECT_EQ(a.RCenSel, 9);
  EXPECT_EQ(a.SekSel, 2);
  EXPECT_EQ(a.b.dat_r(), DMYToPackDate(1, 2, 24));
  EXPECT_FALSE(b.KeySel);
  EXPECT_EQ(b.KolSel, 0);
}

// ---- Workbooks ----

class PrhWorkbook : public PrhExchange {
 protected:
  // Writes the rows, given as JSON, with openpyxl for xlsx and xlwt for other extensions. A null
  // leaves the cell empty. The xlsx book also gets an empty second sheet, so the data must be read
  // from the first.
  QString book(const QString& ext, const QString& rows) {
    const QString path = folder.base() + QStringLiteral("/order.") + ext;
    runPythonJson(QStringLiteral(R"(
import sys, json
rows = json.loads(sys.argv[2])
if sys.argv[1].endswith('.xlsx'):
    import openpyxl
    wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Заказ'
    wb.create_sheet('Второй')
    for r in rows: ws.append(r)
    wb.save(sys.argv[1])
else:
    import xlwt
    wb = xlwt.Workbook(); ws = wb.add_sheet('Заказ')
    for i, r in enumerate(rows):
        for j, v in enumerate(r):
            if v is not None: ws.write(i, j, v)
    wb.save(sys.argv[1])
print('{}')
)"),
                  {path, rows});
    return path;
  }
  // Column and row numbers count from 1; FirstRow 2 skips the headings. A column set to 0 is one
  // the sheet does not have.
  static TEZDialChoice columns() {
    TEZDialChoice c;
    c.FirstRow = 2;
    c.Code = 1;
    c.Name = 2;
    c.Kol = 3;
    c.Cen = 4;
    c.Pst = 5;
    c.Gr = 6;
    c.Sek = 7;
    c.BarCode = 8;
    return c;
  }
};

TEST_F(PrhWorkbook, RowsUpToTheFirstEmptyCodeBecomeLines) {
  globals().FlagAutoBarCode = true;
  goods(1200, QStringLiteral("4600000000017"), QStringLiteral("A1"), 20, 55);
  goods(1201, {}, QStringLiteral("B2 "), 20, 33);  // a blank more: another code
  // The row with the empty code ends the reading, so D4 is not loaded although it is complete. The
  // rows before it mix usable and unusable suppliers and sections, and the third has a number as
  // its code.
  const QString path = book(QStringLiteral("xlsx"), QStringLiteral(R"([
    ["Код", "Наименование", "Кол", "Цена", "Пост", "Гр", "Сек", "ШК"],
    ["A1", "Молоко", 2, 0, 15, 3, 0, null],
    ["B2", "Сыр", 1.5, 0, 1005, 4, 7, null],
    [4600, "Чай", 1, 5, null, 1, 250, "2000000000015"],
    [null, "Пусто", 1, 1, 1, 1, 1, null],
    ["D4", "Позже", 1, 1, 1, 1, 1, null]])"));
  prh->LoadOfExcel(path, columns());
  ASSERT_EQ(prh->StGBody().Count(), 3);
  std::map<QString, const Prihod_2*> by;
  for (int i = 0; i < 3; ++i) by[body(i).name5()] = &body(i);
  const Prihod_2& milk = *by.at(QStringLiteral("A1"));
  EXPECT_EQ(milk.nn(), 1200);
  EXPECT_EQ(milk.cen(), 55);  // a zero price takes the card's
  // Supplier 15 and the empty cell of the third row both fall back to 1002, while 1005 is kept.
  // Sections behave alike: 0 and 250 become 1, and 7 stays.
  EXPECT_EQ(milk.pst(), 1002);
  EXPECT_EQ(milk.s(), 3);
  EXPECT_EQ(milk.sek(), 1);
  EXPECT_EQ(milk.name6(), GenBarCode13(0, 1200));  // the card is matched by its code, the barcode made anew
  const Prihod_2& cheese = *by.at(QStringLiteral("B2"));
  EXPECT_GE(cheese.nn(), 50000);
  EXPECT_EQ(cheese.cen(), 0);  // unknown goods keep the zero price
  EXPECT_EQ(cheese.kol(), 1.5);
  EXPECT_EQ(cheese.pst(), 1005);
  EXPECT_EQ(cheese.sek(), 7);
  EXPECT_EQ(cheese.name6(), GenBarCode13(0, cheese.nn()));
  // The numeric code cell arrives as the text 4600, without decimals. This row brings its own
  // barcode, which is kept even though automatic barcodes are switched on.
  const Prihod_2& tea = *by.at(QStringLiteral("4600"));
  EXPECT_EQ(tea.name(), QStringLiteral("Чай") + QString(117, QLatin1Char('_')));
  EXPECT_EQ(tea.pst(), 1002);
  EXPECT_EQ(tea.sek(), 1);
  EXPECT_EQ(tea.cen(), 5);
  EXPECT_EQ(tea.name6(), QStringLiteral("2000000000015"));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  globals().FlagAutoBarCode = false;
}

TEST_F(PrhWorkbook, AGroupOutsideTheByteStopsTheLoadAfterTheEarlierRows) {
  const QString path = book(QStringLiteral("xls"), QStringLiteral(R"([
    ["Код", "Наименование", "Кол", "Цена", "Пост", "Гр"],
    ["A1", "Молоко", 2, 1, 1005, 3],
    ["A2", "Кефир", 2, 1, 1005, 300],
    ["A3", "Сметана", 2, 1, 1005, 3]])"));
  TEZDialChoice c = columns();
  // This sheet has six columns, so section and barcode are switched off. Both are optional: the
  // first row still loads.
  c.Sek = 0;
  c.BarCode = 0;
  prh->LoadOfExcel(path, c);
  // Group 300 does not fit 0 to 255. The line already made from A1 stays, and A3 is not reached
  // although it is valid.
  ASSERT_EQ(prh->StGBody().Count(), 1);
  EXPECT_EQ(body(0).name5(), QStringLiteral("A1"));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].caption, QStringLiteral("Ошибка в строке "));
  // The message gives the row number in the sheet, headings included, so the second goods row is
  // 3.
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("3 Кефир "));
  // Without a required column nothing is read.
  prh->StGBody().FreeAll();
  c.Kol = 0;
  prh->LoadOfExcel(path, c);
  EXPECT_EQ(prh->StGBody().Count(), 0);
}

// ---- The beer supplier's file ----

TEST_F(PrhExchange, BeerRowsSelectTheCardOfTheirPriceOrTheFirstOfTheCode) {
  // Two cards share code 700 and differ in purchase price. The matching one comes second, so
  // simply taking the first card of the code would fail the test.
  goods(700, {}, {}, 12.5, 20);
  goods(700, {}, {}, 12, 19);
  goods(701, {}, {}, 9, 11);
  goods(702, {}, {}, 1, 1);
  goods(703, {}, {}, 1, 1);
  const QString path = folder.base() + QStringLiteral("/in.info_buy");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The bytes are written in the encoding the XML heading declares. The rows also cover blanks
  // around a code, decimal commas and a row nested one level deeper, all of which must be read.
  f.write(
      cp::toCp1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Док><Таблица>"
                                  "<Row><Code> 700 </Code><Count>4</Count><total>48</total></Row>"
                                  "<Группа><Row><Code>701</Code><Count>3,0</Count><total>30,5</total></Row></Группа>"
                                  "<Row><Code>702</Code><Count>0</Count><total>5</total></Row>"
                                  "<Row><Code>703</Code><Count>2</Count></Row>"
                                  "</Таблица></Док>")));
  f.close();
  prh->LoadViroXML(path);
  EXPECT_FALSE(prh->BazaItem(0)->KeySel);
  EXPECT_TRUE(prh->BazaItem(1)->KeySel);  // 48 / 4 = 12, its purchase price
  EXPECT_EQ(prh->BazaItem(1)->KolSel, 4);
  EXPECT_EQ(prh->BazaItem(1)->CenSel, 12);
  EXPECT_EQ(prh->BazaItem(1)->RCenSel, 19);
  // The price is 30.5 / 3, about 10.17, while the only card of 701 costs 9.
  EXPECT_TRUE(prh->BazaItem(2)->KeySel);  // no card at 10.17: the first of the code
  EXPECT_EQ(prh->BazaItem(2)->KolSel, 3);
  EXPECT_FALSE(prh->BazaItem(3)->KeySel);  // no count
  EXPECT_FALSE(prh->BazaItem(4)->KeySel);  // no total
  // A file that is not XML changes nothing and says why.
  QFile bad(path);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The tags are left open, so parsing fails. Code 703 was not selected by the first load, so a
  // selection now could only come from this file.
  bad.write("<Row><Code>703");
  bad.close();
  prh->LoadViroXML(path);
  EXPECT_FALSE(prh->BazaItem(4)->KeySel);
  EXPECT_FALSE(boxes.rec.journal.isEmpty());
}

}  // namespace lmw::test
