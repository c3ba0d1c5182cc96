// The DBF files of the invoice on screen: the four waybill and tax-invoice
// layouts and the DQV table. Text goes into the tables in code page 866
// whatever the header's mark says, as the receiving systems read it.
#include <QDate>
#include <QDir>
#include <cmath>
#include <functional>
#include <vector>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "base/text/TextConv.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "common/office/DBF.h"
#include "docs/invoices/Nakl.h"
#include "exchange/files/invoice/InvoiceExports.h"
#include "model/docs/NkElem.h"

namespace lmw {

using dbf::TDBF;

namespace {

// Goes through code page 1251 because WinToDos works on those bytes.
QByteArray dos(const QString& s) { return WinToDos(cp::toCp1251(s)); }
QByteArray num(int d, double x) { return FmtNumPoint(1, d, x).toLatin1(); }

// A column's definition together with the function that gives its bytes for a line. Keeping both
// in one entry means that the order of definitions and the order of values cannot drift apart.
struct Field {
  const char* name;
  dbf::TFLDType type;
  int size, dec;
  std::function<QByteArray(const Prihod_2&)> value;
};

// Creates the table from the field list and adds one record per line. The values arrive already
// encoded, so cp does not convert them.
void writeTable(const QString& path, dbf::TCodePage cp, const std::vector<Field>& fields,
                const std::vector<const Prihod_2*>& lines) {
  TDBF db;
  db.SetTableName(path);
  db.SetExclusive(true);
  for (const Field& f : fields) db.AddFieldDefs(QString::fromLatin1(f.name), f.type, f.size, f.dec);
  db.CreateTable();
  db.SetCodePage(cp);
  for (const Prihod_2* t : lines) {
    db.Append();
    // The table counts its fields from 1, the vector from 0.
    for (size_t i = 0; i < fields.size(); ++i) db.SetFieldData(int(i) + 1, fields[i].value(*t));
    db.Post();
  }
  db.Close();
}

// The pointers lead into the invoice's own body, so the invoice must not change until the tables
// are written.
std::vector<const Prihod_2*> linesOf(const TNakl& nk) {
  std::vector<const Prihod_2*> out;
  const TStGCollect& g = nk.StGBody();
  for (int i = 0; i < g.Count(); ++i) out.push_back(&g.As<TNkElem>(i)->tl);
  return out;
}

// Eight digits, the width of the date columns: 5 March 2024 is "20240305".
QByteArray dateField(const Naklad_1& z) {
  const QDate d = toQDate(EncodeDateSafe(z.d(), z.m(), z.g()));
  return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// Drops the fraction of nn, so 1234.05 gives "1234".
QString dbfCodeText(double nn) { return QString::number(static_cast<qint64>(std::trunc(nn))); }

}  // namespace

// The first digit of the two-digit year is dropped, and the last three digits of the number form
// the extension. TTN, 5 March 2024 and number 12345 give "TTN40305.345". With a three-letter
// prefix the name thus keeps to eight characters plus three. Number 7 gives the extension "007".
QString DbfExportName(const QString& prefix, int d, int m, int g, int32_t n) {
  const QDate dt = toQDate(EncodeDateSafe(d, m, g));
  return prefix + dt.toString(QStringLiteral("yyMMdd")).mid(1) + QLatin1Char('.') +
         QStringLiteral("%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
}

// Writes the invoice as a set of tables that share one folder and one name ending. The layout
// affects column widths and types, which number goes where, the rounding and which tables are
// made. The field lists are built first, then all tables are written from the same lines.
void ExportToDBF(TNakl& nk, int layout) {
  const QString folder = AskInvoiceExportFolder(QStringLiteral("DirDBD"));
  // Without a folder nothing is written and no message is shown.
  if (folder.isEmpty()) return;
  const Naklad_1& z = nk.zn;
  // Layouts from 3 up have wider columns, the goods code as text, and the bar code inside NMK
  // instead of in a table of its own.
  const bool wide = layout >= 3;
  // Layouts 2 and 3 round the price before multiplying; the others calculate with the unrounded
  // price.
  const bool roundP = layout == 2 || layout == 3;
  const QByteArray pub = KlientDir().UIDKl(z.kod()).left(6).toLatin1();
  const QByteArray obj = QByteArray::number(z.kod());
  const QByteArray dog = dos(KlientDir().DopInfoKS(z.kod()).left(40));
  const QByteArray n = QByteArray::number(z.n());
  // The OptNkl setting chooses which of the invoice's two additional numbers is used. It appears
  // as TTN_NO of the first table in layout 2 and as NSF in the layouts below 3.
  const QByteArray extra = QByteArray::number(globals().OptNkl ? z.dop_n() : z.dop_sf_n());
  const QByteArray date = dateField(z);
  // Every layout at the line's own rate: a 0 % line is a 0 % line, not
  // the workstation's default.
  auto rate = [](const Prihod_2& t) { return t.pnds(); };
  // The document price with the tax taken out: 120 at 20 % gives 100.
  auto price = [&](const Prihod_2& t) {
    const double p = SumWithoutNDS(false, t.czg(), rate(t));
    return roundP ? RoundDig(2, p) : p;
  };
  // Without rounding, the tax is taken out of the gross sum of the line. With rounding, it is
  // built up from the rounded net price, so that it agrees with the price shown: a net 33.33 times
  // 3 is 99.99, and 20 % of that, 19.998, becomes 20.00.
  auto vat = [&](const Prihod_2& t) {
    const double v = rate(t);
    if (!roundP) return SumNDSInSum(false, t.czg() * t.kol(), v);
    const double b = RoundDig(2, RoundDig(2, price(t)) * t.kol());
    return RoundDig(2, b * v / 100);
  };
  // The inner function holds its own copy of the bytes and gives them for every line, as the
  // header values repeat in each record.
  auto fixed = [](const QByteArray& v) { return [v](const Prihod_2&) { return v; }; };
  const auto supp = [](const Prihod_2& t) { return dbfCodeText(t.nn()).toLatin1(); };
  const Field fPub{"KOD_PUBLIC", dbf::bfNumber, 6, 0, fixed(pub)};
  const Field fObj{"OBJ_CODE", dbf::bfString, 20, 0, fixed(obj)};
  const Field fDog{"N_DOG_P", dbf::bfString, 40, 0, fixed(dog)};
  // The same digits in both cases; only the column's type and width depend on the layout.
  const Field fSupp = wide ? Field{"SUPPTNP_ID", dbf::bfString, 38, 0, supp} : Field{"SUPPTNP_ID", dbf::bfNumber, 10, 0, supp};
  // Refers to the local price function, so this field list is valid only until ExportToDBF
  // returns.
  const Field fPrice{"ZEN_PP", dbf::bfNumber, 9, 2, [&](const Prihod_2& t) { return num(2, price(t)); }};
  const Field fKol{"KOL_SH", dbf::bfNumber, 12, 3, [](const Prihod_2& t) { return num(3, t.kol()); }};
  const Field fTtnNo{"TTN_NO", dbf::bfString, wide ? 20 : 12, 0, fixed(layout == 2 ? extra : n)};
  const Field fTtnDate{"TTN_DATE", dbf::bfDate, 8, 0, fixed(date)};
  const std::vector<Field> ttn{
      fPub, fObj, fDog, fTtnNo, fTtnDate, fSupp, fPrice, fKol,
      {"PRODCNTRY", dbf::bfString, 30, 0, [](const Prihod_2& t) { return dos(t.name3()); }},
      {"GTD_NO", dbf::bfString, 25, 0, [](const Prihod_2& t) { return dos(t.name4().left(25)); }}};
  // The tax-invoice table. NSF carries the invoice's own number in the wide layouts and the
  // additional one in the others, while TTN_NO here is always the invoice's own.
  const std::vector<Field> nsf{
      fPub,
      fObj,
      fDog,
      {"NSF", dbf::bfString, wide ? 20 : 10, 0, fixed(wide ? n : extra)},
      {"NSF_DATE", dbf::bfDate, 8, 0, fixed(date)},
      fSupp,
      {"ZEN_PCH", dbf::bfNumber, 9, 2, [&](const Prihod_2& t) { return num(2, price(t)); }},
      fKol,
      {"SINCCLR", dbf::bfNumber, 12, 2, [&](const Prihod_2& t) { return num(2, price(t) * t.kol()); }},
      {"NDSRATE", dbf::bfNumber, 5, 2, [&](const Prihod_2& t) { return num(2, rate(t)); }},
      {"SINCNDS", dbf::bfNumber, 12, 2, [&](const Prihod_2& t) { return num(2, vat(t)); }},
      {"TTN_NO", dbf::bfString, wide ? 20 : 12, 0, fixed(n)},
      fTtnDate,
      fPrice};
  // Cut to the column's 100 characters before trimming and encoding.
  const auto name = [](const Prihod_2& t) { return dos(TrimStrMode(t.name().left(100), 5)); };
  std::vector<Field> nmk{fPub, fSupp, {"TOVAR_NAME", dbf::bfString, 100, 0, name}};
  if (wide) {
    nmk.push_back({"BAR_CODE", dbf::bfString, 13, 0, [](const Prihod_2& t) { return cp::toCp1251(t.name6().left(13)); }});
    nmk.push_back({"PRODUC_NAME", dbf::bfString, 100, 0, [](const Prihod_2& t) { return dos(TrimStrMode(t.name5(), 5)); }});
    nmk.push_back({"INN", dbf::bfString, 12, 0, [](const Prihod_2& t) { return dos(TrimStrMode(t.name51().left(12), 5)); }});
    nmk.push_back({"POST_ADDR", dbf::bfString, 250, 0, fixed({})});
    nmk.push_back({"JURE_ADDR", dbf::bfString, 250, 0, fixed({})});
    nmk.push_back({"BRAND_NAME", dbf::bfString, 50, 0, fixed({})});
    nmk.push_back({"MARKING", dbf::bfString, 20, 0, fixed({})});
  }
  const std::vector<Field> sbc{
      fPub, fSupp, {"BAR_CODE", dbf::bfString, 100, 0, [](const Prihod_2& t) { return dos(TrimStrMode(t.name6(), 5)); }}};
  // Collected once for all tables, so their records correspond one to one and in order.
  const std::vector<const Prihod_2*> lines = linesOf(nk);
  // All tables of an invoice get the same date and number part, so the prefix alone keeps their
  // names apart.
  auto path = [&](const char* prefix) {
    return QDir(folder).filePath(DbfExportName(QString::fromLatin1(prefix), z.d(), z.m(), z.g(), z.n()));
  };
  writeTable(path("TTN"), layout == 1 ? dbf::OEM : dbf::DOS866, ttn, lines);  // every table holds 866 text
  writeTable(path("NSF"), dbf::DOS866, nsf, lines);
  writeTable(path("NMK"), dbf::DOS866, nmk, lines);
  // The wide layouts already carry the bar code in NMK.
  if (!wide) writeTable(path("SBC"), dbf::DOS866, sbc, lines);
  ShowMessCode(214);
}

// Writes a single table named after the invoice number, such as "123.dbf". The price is the
// document price as it stands, without taking the tax out as ExportToDBF does.
void ExportToDQV(TNakl& nk) {
  const QString folder = AskInvoiceExportFolder(QStringLiteral("DirDBD"));
  if (folder.isEmpty()) return;
  // The length passed must match the width of the column being filled.
  auto cut = [](const QString& s, int n) { return dos(TrimStrMode(s.left(n), 5)); };
  const std::vector<Field> f{
      {"NAME", dbf::bfString, 120, 0, [&](const Prihod_2& t) { return cut(t.name(), 120); }},
      {"PROIZ", dbf::bfString, 50, 0, [&](const Prihod_2& t) { return cut(t.name3(), 50); }},
      {"COUNT", dbf::bfNumber, 12, 2, [](const Prihod_2& t) { return FmtNumPoint(12, 3, t.kol()).toLatin1(); }},
      {"CEN", dbf::bfNumber, 12, 2, [](const Prihod_2& t) { return FmtNumPoint(12, 2, t.czg()).toLatin1(); }},
      {"PROC_NDS", dbf::bfNumber, 8, 2, [](const Prihod_2& t) { return FmtNumPoint(8, 2, t.pnds()).toLatin1(); }},
      {"SERT", dbf::bfString, 120, 0, [&](const Prihod_2& t) { return cut(t.name2(), 120); }},
      {"COUNTRY", dbf::bfString, 50, 0, [&](const Prihod_2& t) { return cut(t.name3(), 50); }}};
  writeTable(QDir(folder).filePath(QString::number(nk.zn.n()) + QStringLiteral(".dbf")), dbf::DOS866, f, linesOf(nk));
  ShowMessCode(214);
}

}  // namespace lmw
