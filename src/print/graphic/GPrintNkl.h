#pragma once
// Goods documents drawn straight on the printer canvas as a millimetre table:
// a header, column headings, one row per line, a footer with totals and
// signatures, and the sheet number. A landscape sheet carries up to three
// column groups: the document, its second copy and a picking or section
// copy. The document editors call the operations sheet by sheet inside a
// print job they begin and end themselves.
#include <QString>

#include "base/dates/DateTime.h"
#include "store/records/RecordsDocs.h"

namespace lmw::printer {
class Canvas;
}

namespace lmw::print {

inline constexpr const char* kTitleGraphic = "Лисмар : графическая печать.";

class TGPrintNkl {
 public:
  // Sets the printer's orientation (portrait with MPrintFO, else landscape)
  // and title, and takes its resolution; call it before the job begins.
  TGPrintNkl();

  int PixPerInX = 600, PixPerInY = 600;
  int InPX(int mm) const;
  int InPY(int mm) const;

  void PrintCell(int Col, int Row, const QString& St);
  void PrintCell2(int Col, int Row, const QString& St);
  void PrintLabel(int Col, int Row);
  void PrintLabel2(int Col, int Row);
  void PrintColName();
  void PrintColNameOne();
  void PrintColName2(int Col);
  void PrintColNamePrh();
  void PrintColNameRez() { PrintColNameOne(); }
  void PrintLine();
  void PrintLine2();

  void PrintTop(const Naklad_1& Rec, const QString& DocName, const QString& DocName2);
  void PrintTopOne(const Naklad_1& Rec, const QString& DocName);
  void PrintTopRet(const Naklad_1& Rec, const QString& DocName, const QString& DocName2);
  void PrintTopPrh(const Prihod_1& Rec);
  void PrintTopPrhRet(const Prihod_1& Rec);
  void PrintTopSek(const Naklad_1& Rec, int Col, const QString& DocName, int Sek);
  void PrintTopSekRet(const Naklad_1& Rec, int Col, int Sek);
  void PrintTopPrhSek(const Prihod_1& Rec, int Col, int Sek);
  void PrintTopPrhSekRet(const Prihod_1& Rec, int Col, int Sek);
  void PrintTopRez(const Naklad_1& Rec);

  void PrintBottom(int RowCount, bool Unpaid, double Sum, double Discount, double Weight, double PointsAdded,
                   double PointsTotal, double MonthVolume, double OverdueDebt);
  void PrintBottomOne(int RowCount, double Sum);
  void PrintBottomPrh(int RowCount, double Sum) { PrintBottomOne(RowCount, Sum); }
  // The storage-issue footer: the total with the discount given and its
  // percent.
  void PrintBottomRez(int RowCount, double Discount, double Proc, double Sum);
  void PrintBottomRet(int RowCount, double Sum);
  void PrintBottomPrhRet(int RowCount, double Sum);
  void PrintBottomSek(int RowCount, int Col);

  void PrintListNum(int RowCount, int LNum, int Count);
  void PrintListNumOne(int RowCount, int LNum, int Count);
  void PrintListNumPrh(int RowCount, int LNum, int Count);
  void PrintListNumRez(int RowCount, int LNum, int Count) { PrintListNumPrh(RowCount, LNum, Count); }
  void PrintListNumSek(int RowCount, int Col, int Count, int LNum);

  // The tables' column edges and widths (1..15), millimetres.
  static int X1(int col);
  static int W1(int col);
  static int X2(int col);
  static int W2(int col);
  static int GroupEdge(int Col);  // section groups 1..4

 private:
  printer::Canvas& c();
  void font(double size, bool bold = false, bool italic = false);
  void text(int xmm, int ymm, const QString& st, int dyPx = 0);
  void cell(int x, int w, int row, const QString& st);
  void rowText(int xmm, int row, const QString& st) { text(xmm, 30 + 4 * row, st, 3); }
  QString infoLine(TDateTime sTime, int number, int oper, const QString& tail, bool f1, bool f2) const;
  QString numberTitle(const QString& name, int number, uint8_t d, uint8_t m, uint8_t g, bool alwaysDate) const;
  void firmLines(int x, int y, int org, bool separate);
  // A section group's header: information line, title, section, two parties.
  void sekHeader(int Col, const QString& info, const QString& title, const QString& from, const QString& to, int Sek);
};

// The organisation the headers name for one print job (the program's
// current organisation); back to the firm (0) when the job ends, also when
// the print fails.
class TJobOrg {
 public:
  explicit TJobOrg(int org);
  ~TJobOrg();
  TJobOrg(const TJobOrg&) = delete;
  TJobOrg& operator=(const TJobOrg&) = delete;
};

// The number a graphic document shows: n for the Tarin configuration,
// else the daily number when it is set.
int GraphicDocNumber(const Naklad_1& h);

}  // namespace lmw::print
