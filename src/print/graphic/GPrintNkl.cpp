/*
 * Draws the headings, table cells and footers of invoices, receipts, returns and section slips on
 * the current printer's canvas. Positions are given in millimetres and turned into pixels with the
 * resolution read in the constructor. A sheet is divided into three groups of five columns, so
 * copies or slips stand side by side; the X1 layout and the X2 layout place these groups
 * differently. Headings use fixed heights above the table, while cells and footers are placed by
 * row number. The font is shared canvas state: each piece of text takes the one set last, so the
 * order of font and text calls matters.
 */
#include "print/graphic/GPrintNkl.h"

#include <QFile>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/DocMarks.h"
#include "model/clients/KlientLookup.h"
#include "model/ShortText.h"
#include "platform/printer/Canvas.h"
#include "platform/printer/Printer.h"
#include "platform/sys/Clock.h"
#include "print/graphic/GrafPrint.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

namespace lmw::print {

namespace {

// Left edges and widths in millimetres, five columns to a group. In this layout the groups span 1
// to 98, 112 to 184 and 191 to 276; in the kX2 layout they span 5 to 90, 101 to 186 and 191 to
// 276.
constexpr int kX1[15] = {1, 16, 67, 77, 86, 112, 123, 153, 163, 172, 191, 202, 250, 260, 265};
constexpr int kW1[15] = {15, 51, 10, 9, 12, 11, 30, 10, 9, 12, 11, 48, 10, 5, 11};
constexpr int kX2[15] = {5, 16, 64, 74, 79, 101, 112, 160, 170, 175, 191, 202, 250, 260, 265};
constexpr int kW2[15] = {11, 50, 10, 5, 11, 11, 50, 10, 5, 11, 11, 50, 10, 5, 11};

// Columns count from 1; a number outside 1 to 15 gives 0 instead of reading past the table.
int gPrintNklAt(const int (&t)[15], int col) { return col >= 1 && col <= 15 ? t[col - 1] : 0; }

QString fmtN(double v) { return FmtKolType(7, 2, QStringLiteral("n"), v); }

QString stamp(TDateTime t) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.ShortTimeFormat, t, fs);
}

// Without a client source the name is empty, and the heading is printed with nothing after its
// label.
QString klientName(int32_t code) {
  const KlientSource* k = klientSource();
  return k ? k->NameKS(code) : QString();
}

// Code 1001 is not looked up: the name is then taken from the document's own pl() text.
QString recipient(const Naklad_1& r) { return r.kod() == 1001 ? r.pl() : klientName(r.kod()); }

// With OrgOfDoc set, the firm comes from the document's code, passed on one higher; otherwise the
// current organisation is used, whatever the document says. The address and telephone follow the
// same rule, so the three belong together.
QString firmName(int org) { return globals().OrgOfDoc ? OrgOrFirmName(org + 1) : CurOrgName(); }
QString firmAdres(int org) { return globals().OrgOfDoc ? OrgOrFirmAdres(org + 1) : CurOrgAdres(); }
QString firmTel(int org) { return globals().OrgOfDoc ? OrgOrFirmTel(org + 1) : CurOrgTel(); }

// Rounds up and gives at least one sheet: with 31 per sheet, 0 and 31 lines make 1, and 32 lines
// make (32 + 30) / 31 = 2.
int sheets(int count, int per) { return std::max(1, (count + per - 1) / per); }

}  // namespace

// Sets the organisation for as long as the object lives. The destructor sets 0 and not the earlier
// value, so these objects must not be nested.
TJobOrg::TJobOrg(int org) { globals().CurOrgNum = org; }
TJobOrg::~TJobOrg() { globals().CurOrgNum = 0; }

// The day number is preferred and n() stands in when it is 0, except in one configuration, which
// prints n() in every case. The headings for Naklad_1 call this, so copies and slips of one
// document show the same number.
int GraphicDocNumber(const Naklad_1& h) {
  if (globals().ConfigCode == QLatin1String("Tarin")) return h.n();
  return h.n_day() != 0 ? h.n_day() : h.n();
}

int TGPrintNkl::X1(int col) { return gPrintNklAt(kX1, col); }
int TGPrintNkl::W1(int col) { return gPrintNklAt(kW1, col); }
int TGPrintNkl::X2(int col) { return gPrintNklAt(kX2, col); }
int TGPrintNkl::W2(int col) { return gPrintNklAt(kW2, col); }
// Left edge of a slip's column group. Slip 1 uses the third group of the X1 layout, X1(11) = 191;
// slips 2 to 4 use the three groups of the X2 layout, X2(1), X2(6) and X2(11).
int TGPrintNkl::GroupEdge(int Col) {
  switch (Col) {
    case 1: return 191;
    case 2: return 5;
    case 3: return 101;
    case 4: return 191;
    default: return 0;
  }
}

TGPrintNkl::TGPrintNkl() {
  printer::Printer& pr = printer::currentPrinter();
  pr.settings.orientation = globals().MPrintFO ? printer::Orientation::Portrait : printer::Orientation::Landscape;
  pr.settings.title = QString::fromUtf8(kTitleGraphic);
  // The resolution is read once here, while c() asks for the current printer at each call. The
  // object must therefore be created after the printer is chosen and used with that one only.
  PixPerInX = static_cast<int>(std::lround(pr.ppiX()));
  PixPerInY = static_cast<int>(std::lround(pr.ppiY()));
}

int TGPrintNkl::InPX(int mm) const { return MmToPx(mm, PixPerInX); }
int TGPrintNkl::InPY(int mm) const { return MmToPx(mm, PixPerInY); }

printer::Canvas& TGPrintNkl::c() { return printer::currentPrinter().canvas(); }

// Sets the pen as well, so the frame that cell() draws straight after does not depend on what was
// drawn before.
void TGPrintNkl::font(double size, bool bold, bool italic) {
  printer::Font f;
  f.name = PrintFontNameVar();
  f.size = size;
  f.bold = bold;
  f.italic = italic;
  c().setFont(f);
  c().setPen(0, 1);
}

// dyPx is added after the conversion, so it shifts the text by device pixels and not by
// millimetres.
void TGPrintNkl::text(int xmm, int ymm, const QString& st, int dyPx) { c().textOut(InPX(xmm), InPY(ymm) + dyPx, st); }

void TGPrintNkl::cell(int x, int w, int row, const QString& st) {
  font(7);
  c().setBrush(0xFFFFFF, false);
  // Row 0 lies from 30 to 34 mm and holds the column names, row 1 from 34 to 38. Each edge is
  // converted from its own millimetre position, so the bottom of one row and the top of the next
  // fall on the same pixel.
  c().rectangle(QRectF(QPointF(InPX(x), InPY(30 + 4 * row)), QPointF(InPX(x + w), InPY(34 + 4 * row))));
  rowText(x + 1, row, st);
}

void TGPrintNkl::PrintCell(int Col, int Row, const QString& St) { cell(X1(Col), W1(Col), Row, St); }
void TGPrintNkl::PrintCell2(int Col, int Row, const QString& St) { cell(X2(Col), W2(Col), Row, St); }

// The mark stands 1 mm to the right of the column. For column 5 that is 86 + 12 + 1 = 99, in the
// free strip between the first two groups.
void TGPrintNkl::PrintLabel(int Col, int Row) {
  font(7);
  rowText(X1(Col) + W1(Col) + 1, Row, QStringLiteral("*!*"));
}
void TGPrintNkl::PrintLabel2(int Col, int Row) {
  font(7);
  rowText(X2(Col) + W2(Col) + 1, Row, QStringLiteral("*!*"));
}

// Names all three groups. The first two carry price and sum, the third has the МП columns in their
// place.
void TGPrintNkl::PrintColName() {
  PrintColNameOne();
  const char* second[] = {"Код", "Наименование", "Кол-во", "Цена", "Сумма"};
  const char* third[] = {"Код", "Наименование", "Кол-во", "МП", "Кол.МП"};
  for (int i = 0; i < 5; ++i) PrintCell(6 + i, 0, QString::fromUtf8(second[i]));
  for (int i = 0; i < 5; ++i) PrintCell(11 + i, 0, QString::fromUtf8(third[i]));
}

void TGPrintNkl::PrintColNameOne() {
  const char* first[] = {"Код", "Наименование товара", "Кол-во", "Цена", "Сумма"};
  for (int i = 0; i < 5; ++i) PrintCell(1 + i, 0, QString::fromUtf8(first[i]));
}

// Names the first and third groups and leaves the middle one without a header.
void TGPrintNkl::PrintColNamePrh() {
  PrintColNameOne();
  const char* third[] = {"Код", "Наименование", "Кол-во", "МП", "Кол.МП"};
  for (int i = 0; i < 5; ++i) PrintCell(11 + i, 0, QString::fromUtf8(third[i]));
}

// Slips 2, 3 and 4 start at columns 1, 6 and 11 of the X2 layout. Other numbers draw nothing; slip
// 1 stands in the X1 layout, where PrintColName and PrintColNamePrh name its columns.
void TGPrintNkl::PrintColName2(int Col) {
  if (Col < 2 || Col > 4) return;
  const char* names[] = {"Код", "Наименование", "Кол-во", "МП", "Кол.МП"};
  const int first = (Col - 2) * 5 + 1;
  for (int i = 0; i < 5; ++i) PrintCell2(first + i, 0, QString::fromUtf8(names[i]));
}

// The dividers stand 3 mm left of the second and third groups, at 109 and 188 mm, and run from the
// top of the sheet through heading and table. In the X2 layout they stand at 98 and 188 mm.
void TGPrintNkl::PrintLine() {
  c().setPen(0, 1);
  for (int x : {X1(6) - 3, X1(11) - 3}) c().line(QPointF(InPX(x), 0), QPointF(InPX(x), InPY(180)));
}

void TGPrintNkl::PrintLine2() {
  c().setPen(0, 1);
  for (int x : {X2(6) - 3, X2(11) - 3}) c().line(QPointF(InPX(x), 0), QPointF(InPX(x), InPY(180)));
}

// Joins the print time, current operator, document time, document number and document operator
// with asterisks, then adds the caller's tail and the state mark made from the two flags. Headings
// for Naklad_1 mostly pass "^" and st_1() as the tail, those for Prihod_1 pass nothing.
QString TGPrintNkl::infoLine(TDateTime sTime, int number, int oper, const QString& tail, bool f1, bool f2) const {
  QString mark;
  DocStateMarkFull(f1, f2, mark);
  return stamp(fromQDateTime(sys::clock().now())) + QLatin1Char('*') + QString::number(globals().CurOperCode) +
         QLatin1Char('*') + stamp(sTime) + QLatin1Char('*') + QString::number(number) + QLatin1Char('*') +
         QString::number(oper) + tail + mark;
}

// StPrint4 selects the short "от" before the date; alwaysDate overrides it, so return headings
// keep the "Дата" wording under either setting.
QString TGPrintNkl::numberTitle(const QString& name, int number, uint8_t d, uint8_t m, uint8_t g,
                                bool alwaysDate) const {
  const QString date = DMYToStr(d, m, g);
  const bool ot = globals().StPrint4 && !alwaysDate;
  return name + QStringLiteral(" N ") + QString::number(number) + (ot ? QStringLiteral(" от ") : QStringLiteral("     Дата ")) +
         date;
}

void TGPrintNkl::firmLines(int x, int y, int org, bool separate) {
  if (separate) {
    text(x, y, firmName(org) + QStringLiteral(" тел.") + firmTel(org));
    text(x, y + 3, firmAdres(org));
  } else {
    text(x, y, firmName(org) + QLatin1Char(' ') + firmAdres(org) + QLatin1Char(' ') + firmTel(org));
  }
}

// Heads two copies of one invoice, in the first and the middle column group. The second group is
// narrower, 72 mm against 97, and gets a smaller title and only the firm's name, without address
// and telephone.
void TGPrintNkl::PrintTop(const Naklad_1& Rec, const QString& DocName, const QString& DocName2) {
  const Globals& g = globals();
  const int num = GraphicDocNumber(Rec);
  const QString tail = QLatin1Char('^') + QString::number(Rec.st_1());
  const QString info = infoLine(Rec.s_time(), num, Rec.oper(), tail, Rec.f1(), Rec.f2());
  // The payment date is left out when fnal() is set and also in the StPrint4 layout.
  const bool payDate = !Rec.fnal() && !g.StPrint4;
  const QString pay = QStringLiteral("Срок оплаты : ") +
                      FormatDateTimeSettings(DefaultFormatSettings().ShortDateFormat, Rec.ptime(), DefaultFormatSettings());
  const QString type = ListEntryName(namedLists().ProvNames, Rec.prov());
  // Copy 1.
  const int x1 = X1(1) + 1;
  font(8);
  text(x1, 5, info);
  font(12, true, true);
  text(x1, 10, numberTitle(DocName, num, Rec.d(), Rec.m(), Rec.g(), false));
  font(7);
  // With OrgOfDoc the firm takes the heights 15 and 18, still above the recipient at 22.
  firmLines(x1, 15, Rec.org_code(), g.OrgOfDoc);
  font(8);
  text(x1, 22, QStringLiteral("Кому: ") + recipient(Rec));
  if (payDate) text(x1, 25, pay);
  // Shares the height of the payment date but starts in the third column, at 68 mm, to stand to
  // the right of it.
  if (g.StPrint3T) text(X1(3) + 1, 25, type);
  // Copy 2.
  const int x2 = X1(6) + 1;
  font(8);
  text(x2, 5, info);
  font(9, false, true);
  text(x2, 10, numberTitle(DocName2, num, Rec.d(), Rec.m(), Rec.g(), false));
  font(10);
  text(x2, 15, QStringLiteral("От кого: ") + firmName(Rec.org_code()));
  text(x2, 20, QStringLiteral("Кому: ") + recipient(Rec));
  if (payDate) text(x2, 25, pay);
  if (g.StPrint3T) text(X1(8) + 1, 25, type);
}

// Heading of a single copy in the first group, with the firm on one line and neither payment date
// nor operation type.
void TGPrintNkl::PrintTopOne(const Naklad_1& Rec, const QString& DocName) {
  const int num = GraphicDocNumber(Rec);
  const int x = X1(1) + 1;
  font(8);
  text(x, 5, infoLine(Rec.s_time(), num, Rec.oper(), QLatin1Char('^') + QString::number(Rec.st_1()), Rec.f1(), Rec.f2()));
  font(12, true, true);
  text(x, 10, numberTitle(DocName, num, Rec.d(), Rec.m(), Rec.g(), false));
  font(10);
  firmLines(x, 17, Rec.org_code(), false);
  text(x, 22, QStringLiteral("Кому: ") + recipient(Rec));
}

// The two copies differ in more than size: the first shows the firm's line and the client as
// addressee, the second turns the direction round and goes from the client to the firm.
void TGPrintNkl::PrintTopRet(const Naklad_1& Rec, const QString& DocName, const QString& DocName2) {
  const int num = GraphicDocNumber(Rec);
  const QString info =
      infoLine(Rec.s_time(), num, Rec.oper(), QLatin1Char('^') + QString::number(Rec.st_1()), Rec.f1(), Rec.f2());
  const int x1 = X1(1) + 1, x2 = X1(6) + 1;
  font(8);
  text(x1, 5, info);
  text(x2, 5, info);
  font(12, true, true);
  text(x1, 10, numberTitle(DocName, num, Rec.d(), Rec.m(), Rec.g(), true));
  font(9, false, true);
  text(x2, 10, numberTitle(DocName2, num, Rec.d(), Rec.m(), Rec.g(), true));
  font(10);
  firmLines(x1, 17, Rec.org_code(), false);
  text(x1, 22, QStringLiteral("Кому: ") + recipient(Rec));
  text(x2, 17, QStringLiteral("От кого: ") + recipient(Rec));
  text(x2, 22, QStringLiteral("Кому: ") + firmName(Rec.org_code()));
}

// Receipts print n() directly, as GraphicDocNumber takes only Naklad_1. The client k_p() is the
// sender here and the firm the receiver.
void TGPrintNkl::PrintTopPrh(const Prihod_1& Rec) {
  const int x = X1(1) + 1;
  font(8);
  text(x, 5, infoLine(Rec.s_time(), Rec.n(), Rec.oper(), QString(), Rec.f1(), Rec.f2()));
  font(12, true, true);
  text(x, 10, numberTitle(QStringLiteral("Приходная накладная"), Rec.n(), Rec.d(), Rec.m(), Rec.g(), false));
  font(10);
  text(x, 15, QStringLiteral("От кого: ") + klientName(Rec.k_p()));
  text(x, 20, QStringLiteral("Кому: ") + firmName(Rec.org_code()) + QLatin1Char(' ') + firmAdres(Rec.org_code()) +
                  QLatin1Char(' ') + firmTel(Rec.org_code()));
}

// Goods go back to the supplier, so sender and receiver change places compared with PrintTopPrh.
// Both copies carry the same text, and only the title of the second is set smaller.
void TGPrintNkl::PrintTopPrhRet(const Prihod_1& Rec) {
  const QString info = infoLine(Rec.s_time(), Rec.n(), Rec.oper(), QString(), Rec.f1(), Rec.f2());
  const QString title = numberTitle(QStringLiteral("Накладная на возврат"), Rec.n(), Rec.d(), Rec.m(), Rec.g(), false);
  const int x1 = X1(1) + 1, x2 = X1(6) + 1;
  font(8);
  text(x1, 5, info);
  text(x2, 5, info);
  font(12, true, true);
  text(x1, 10, title);
  font(9, false, true);
  text(x2, 10, title);
  font(10);
  for (int x : {x1, x2}) {
    text(x, 15, QStringLiteral("От кого: ") + firmName(Rec.org_code()) + QLatin1Char(' ') + firmAdres(Rec.org_code()) +
                    QLatin1Char(' ') + firmTel(Rec.org_code()));
    text(x, 20, QStringLiteral("Кому: ") + klientName(Rec.k_p()));
  }
}

namespace {
QString sekTitle(const QString& name, int number, uint8_t d, uint8_t m, uint8_t g) {
  return name + QStringLiteral(" N ") + QString::number(number) + QStringLiteral("  ") + DMYToStr(d, m, g);
}
}  // namespace

// Heading of a slip for one section. Its lines stand 4 mm apart, closer than in sekHeader, which
// leaves room for the note at 23 mm above the table.
void TGPrintNkl::PrintTopSek(const Naklad_1& Rec, int Col, const QString& DocName, int Sek) {
  const int x = GroupEdge(Col) + 1, num = GraphicDocNumber(Rec);
  font(8);
  text(x, 5, infoLine(Rec.s_time(), num, Rec.oper(), QLatin1Char('^') + QString::number(Rec.st_1()), Rec.f1(), Rec.f2()));
  font(9, false, true);
  text(x, 10, sekTitle(DocName, num, Rec.d(), Rec.m(), Rec.g()));
  font(12, true);
  // The section stands 71 mm from the group's edge, on the title's line but in larger type.
  // Section 31 is printed as the showcase and not by number; sekHeader makes no such exception.
  text(GroupEdge(Col) + 71, 10, Sek == 31 ? QStringLiteral(" ВИТРИНА") : QStringLiteral(" сек. ") + QString::number(Sek));
  font(9);
  text(x, 15, QStringLiteral("От кого: ") + firmName(Rec.org_code()));
  text(x, 19, QStringLiteral("Кому: ") + recipient(Rec));
  text(x, 23, QStringLiteral("Прим. ") + Rec.prim().trimmed() + QLatin1Char(' ') + Rec.prim2().trimmed());
}

// Common layout of the three slip headings below. They differ in the title and in who is named as
// sender and receiver, so a change of position here reaches them all.
void TGPrintNkl::sekHeader(int Col, const QString& info, const QString& title, const QString& from,
                           const QString& to, int Sek) {
  const int x = GroupEdge(Col) + 1;
  font(8);
  text(x, 5, info);
  font(9, false, true);
  text(x, 10, title);
  font(12, true);
  text(GroupEdge(Col) + 71, 10, QStringLiteral(" сек. ") + QString::number(Sek));
  font(10);
  text(x, 17, QStringLiteral("От кого: ") + from);
  text(x, 22, QStringLiteral("Кому: ") + to);
}

// A return runs from the client to the firm, the reverse of PrintTopSek.
void TGPrintNkl::PrintTopSekRet(const Naklad_1& Rec, int Col, int Sek) {
  const int num = GraphicDocNumber(Rec);
  sekHeader(Col,
            infoLine(Rec.s_time(), num, Rec.oper(), QLatin1Char('^') + QString::number(Rec.st_1()), Rec.f1(), Rec.f2()),
            sekTitle(QStringLiteral("Требование на возврат"), num, Rec.d(), Rec.m(), Rec.g()), recipient(Rec),
            firmName(Rec.org_code()), Sek);
}

// Goods arrive from the supplier, so the client is the sender; PrintTopPrhSekRet swaps the two for
// goods sent back.
void TGPrintNkl::PrintTopPrhSek(const Prihod_1& Rec, int Col, int Sek) {
  sekHeader(Col, infoLine(Rec.s_time(), Rec.n(), Rec.oper(), QString(), Rec.f1(), Rec.f2()),
            sekTitle(QStringLiteral("Приходная накладная"), Rec.n(), Rec.d(), Rec.m(), Rec.g()), klientName(Rec.k_p()),
            firmName(Rec.org_code()), Sek);
}

void TGPrintNkl::PrintTopPrhSekRet(const Prihod_1& Rec, int Col, int Sek) {
  sekHeader(Col, infoLine(Rec.s_time(), Rec.n(), Rec.oper(), QString(), Rec.f1(), Rec.f2()),
            sekTitle(QStringLiteral("Требование на отпуск"), Rec.n(), Rec.d(), Rec.m(), Rec.g()),
            firmName(Rec.org_code()), klientName(Rec.k_p()), Sek);
}

// Has no addressee line, and its info line carries no "^" tail. The title is built here and not by
// numberTitle, so StPrint4 does not change its wording.
void TGPrintNkl::PrintTopRez(const Naklad_1& Rec) {
  const int x = X1(1) + 1, num = GraphicDocNumber(Rec);
  font(8);
  text(x, 5, infoLine(Rec.s_time(), num, Rec.oper(), QString(), Rec.f1(), Rec.f2()));
  font(12, true);
  text(x, 10, QStringLiteral("Выдача из накопителя N ") + QString::number(num) + QStringLiteral("     Дата ") +
                  DMYToStr(Rec.d(), Rec.m(), Rec.g()));
  font(10);
  firmLines(x, 15, Rec.org_code(), false);
}

// Footer of both copies: the left one gets the weight, totals, signatures, points and the notice
// text, the middle one the amount and the cashier's line. Every position counts from RowCount, so
// the caller must pass the row at which the table ends.
void TGPrintNkl::PrintBottom(int RowCount, bool Unpaid, double Sum, double Discount, double Weight, double PointsAdded,
                             double PointsTotal, double MonthVolume, double OverdueDebt) {
  const Globals& g = globals();
  const int x = X1(1) + 1;
  font(8, true, true);
  // The sign is dropped, so a negative weight is printed as a positive one; zero leaves the line
  // out.
  if (Weight != 0) rowText(x, RowCount, QStringLiteral("Вес нетто : ") + FmtKolType(7, 1, QStringLiteral("n"), std::fabs(Weight)) + QStringLiteral(" кг"));
  if (g.StPrint4) {
    font(12, true, true);
    rowText(X1(3) - 10, RowCount + 1, QStringLiteral("Итого : ") + fmtN(Sum) + QStringLiteral(" руб."));
    // Back to the small type, as the line with the total below relies on the font set last.
    font(8, true, true);
  }
  QString total = QStringLiteral("Всего : ") + fmtN(Sum) + QStringLiteral(" руб.");
  // A discount is mentioned only above 0.99: 0.50 is passed over, 1.00 is shown.
  if (Discount > 0.99) total += QStringLiteral(" с учетом СКИДКИ ") + fmtN(Discount) + QStringLiteral(" руб.");
  rowText(x, RowCount + 1, total);
  // The amount in words belongs to the layout without StPrint4, which has no large total in this
  // copy.
  if (!g.StPrint4) rowText(x, RowCount + 2, SumToWords(Sum));
  font(8);
  rowText(x, RowCount + 4, QStringLiteral("Принял ____________                Сдал ____________"));
  // Any of the three values opens the block, and the points line is then printed even if only a
  // debt opened it and both point values are 0. The month's volume does not open the block by
  // itself.
  if (PointsAdded > 0 || PointsTotal > 0 || OverdueDebt > 1) {
    font(8, true);
    rowText(x, RowCount + 6, QStringLiteral("Начислено ") + FmtKolType(1, 1, QStringLiteral("f"), PointsAdded) +
                                 QStringLiteral(" баллов. Общее количество баллов ") +
                                 FmtKolType(1, 1, QStringLiteral("f"), PointsTotal) + QStringLiteral(" ."));
    if (MonthVolume > 1)
      rowText(x, RowCount + 7, QStringLiteral("Общий объем покупок за месяц ") +
                                   FmtKolType(1, 0, QStringLiteral("n"), MonthVolume) + QStringLiteral(" руб."));
    if (OverdueDebt > 1) rowText(x, RowCount + 8, QStringLiteral("Внимание ! Имеется просроченный долг !"));
  }
  // The notice is printed only under a short table. Its lines start at RowCount + 11 and end at
  // row 37 at the latest: with RowCount 22, i runs from 1 to 5 and fills rows 33 to 37. A file
  // that cannot be opened just leaves the notice out.
  if (g.Public && RowCount <= 22) {
    QFile f(fileTable().FilePub.path);
    if (f.open(QIODevice::ReadOnly)) {
      font(9, true);
      QByteArray all = f.readAll();
      // Both kinds of line end are accepted; without this step a CR would stay at the end of each
      // line.
      all.replace("\r\n", "\n");
      const QList<QByteArray> lines = all.split('\n');
      for (int i = 1; i <= lines.size() && i < 28 - RowCount; ++i) {
        // A file ending in a line feed splits into one extra empty piece, which is not a line of
        // the notice.
        if (i == lines.size() && lines.last().isEmpty()) break;
        rowText(x, RowCount + 10 + i, cp::fromCp1251(lines[i - 1]));
      }
    }
  }
  const int x2 = X1(6) + 1;
  font(12, true, true);
  rowText(x2, RowCount + 1, QStringLiteral("Итого : ") + fmtN(Sum) + QStringLiteral(" руб."));
  font(8);
  rowText(x2, RowCount + 4, QStringLiteral("Кассир ____________"));
  if (Unpaid) {
    rowText(x2, RowCount + 5, QStringLiteral("Товар получен без оплаты"));
    rowText(x2, RowCount + 6, QStringLiteral("Подпись покупателя ____________"));
  }
}

void TGPrintNkl::PrintBottomOne(int RowCount, double Sum) {
  const int x = X1(1) + 1;
  font(8, true, true);
  rowText(x, RowCount + 1, QStringLiteral("Всего : ") + fmtN(Sum) + QStringLiteral(" руб."));
  rowText(x, RowCount + 2, SumToWords(Sum));
  font(8);
  rowText(x, RowCount + 4, QStringLiteral("Принял ____________                Сдал ____________"));
}

// The percentage appears only together with a discount above 0.99, and only if it is not 0.
void TGPrintNkl::PrintBottomRez(int RowCount, double Discount, double Proc, double Sum) {
  const int x = X1(1) + 1;
  font(8, true, true);
  QString total = QStringLiteral("Всего : ") + fmtN(Sum) + QStringLiteral(" руб.");
  if (Discount > 0.99) {
    total += QStringLiteral(" с учетом СКИДКИ ") + fmtN(Discount) + QStringLiteral(" руб.");
    if (Proc != 0) total += QStringLiteral(" (") + FmtKolType(1, 2, QStringLiteral("f"), Proc) + QStringLiteral(" %)");
  }
  rowText(x, RowCount + 1, total);
  rowText(x, RowCount + 2, SumToWords(Sum));
  font(8);
  rowText(x, RowCount + 4, QStringLiteral("Принял ____________                Сдал ____________"));
}

void TGPrintNkl::PrintBottomPrhRet(int RowCount, double Sum) {
  for (int x : {X1(1) + 1, X1(6) + 1}) {
    // Set again on each round, because the signature line of the first copy has switched to plain
    // type.
    font(8, true, true);
    rowText(x, RowCount + 1, QStringLiteral("Всего : ") + fmtN(Sum) + QStringLiteral(" руб."));
    rowText(x, RowCount + 2, SumToWords(Sum));
    font(8);
    rowText(x, RowCount + 4, QStringLiteral("Принял ____________                Сдал ____________"));
  }
}

// The left copy gives the amount also in words and has both signatures, the middle one only the
// large amount and the cashier's line.
void TGPrintNkl::PrintBottomRet(int RowCount, double Sum) {
  const int x = X1(1) + 1, x2 = X1(6) + 1;
  font(8, true, true);
  rowText(x, RowCount + 1, QStringLiteral("Всего возврат : ") + fmtN(Sum) + QStringLiteral(" руб."));
  rowText(x, RowCount + 2, SumToWords(Sum));
  font(8);
  rowText(x, RowCount + 4, QStringLiteral("Принял ____________                Сдал ____________"));
  font(12, true, true);
  rowText(x2, RowCount + 1, QStringLiteral("Итого возврат : ") + fmtN(Sum) + QStringLiteral(" руб."));
  font(8);
  rowText(x2, RowCount + 4, QStringLiteral("Кассир ____________"));
}

// Slips have no price or sum columns, so their footer is just the signatures.
void TGPrintNkl::PrintBottomSek(int RowCount, int Col) {
  font(8);
  rowText(GroupEdge(Col) + 1, RowCount + 4, QStringLiteral("Получил ____________                Отпустил ____________"));
}

namespace {
QString sheetText(int lnum, int count) {
  return QStringLiteral("лист %1 из %2").arg(lnum).arg(count);
}
}  // namespace

void TGPrintNkl::PrintListNum(int RowCount, int LNum, int Count) {
  font(7);
  // Count is the number of lines of the whole document, at 31 to a sheet. A change of the number
  // of rows per sheet must be made here and in the two methods below alike.
  const QString st = sheetText(LNum, sheets(Count, 31));
  for (int x : {X1(5) + 1, X1(10) + 1}) {
    // With StPrint4 the sheet number has a fixed place above the table, at 26 mm; otherwise it
    // stands in the row the caller names.
    if (globals().StPrint4) text(x, 26, st);
    else rowText(x, RowCount, st);
  }
}

void TGPrintNkl::PrintListNumOne(int RowCount, int LNum, int Count) {
  font(7);
  const QString st = sheetText(LNum, sheets(Count, 31));
  if (globals().StPrint4) text(X1(5) + 1, 26, st);
  else rowText(X1(5) + 1, RowCount, st);
}

void TGPrintNkl::PrintListNumSek(int RowCount, int Col, int Count, int LNum) {
  font(7);
  int x = 0;
  // Takes the third column of the slip's group, from the X1 layout for slip 1 and from the X2
  // layout for the others, matching GroupEdge.
  switch (Col) {
    case 1: x = X1(13); break;
    case 2: x = X2(3); break;
    case 3: x = X2(8); break;
    case 4: x = X2(13); break;
    default: break;
  }
  const QString st = sheetText(LNum, sheets(Count, 31));
  if (globals().StPrint4) text(x + 1, 26, st);
  else rowText(x + 1, RowCount, st);
}

void TGPrintNkl::PrintListNumPrh(int RowCount, int LNum, int Count) {
  font(7);
  // Receipts count 30 lines to a sheet, so 31 lines already make two, and StPrint4 does not move
  // the number above the table.
  rowText(X1(3) + 1, RowCount, sheetText(LNum, sheets(Count, 30)));
}

}  // namespace lmw::print
