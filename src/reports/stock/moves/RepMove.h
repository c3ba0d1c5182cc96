#pragma once
// The goods movement card: for one goods item every document line that
// moved it into or out of the chosen account during the period (receipts,
// sales, transfers, production), in date order, with a running balance from
// the balance at the period's start; its text card and grid. The orders,
// reservation and distribution cards share its conditions and replace the
// run. QtCore.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/RecReport.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

class TRepMove {
 public:
  TRepMove();
  virtual ~TRepMove();

  // The chosen goods item (0: none).
  double Model = 0;
  QString ModelName = QStringLiteral(" ");
  double BzMip = 1;
  // Options of the card.
  bool CBoxMP = false, CBoxDat = false, CBoxDatR = false, CBoxCen = false, CBoxRealDat = false,
       CBoxRealDatSort = false, CBoxRePr = false, CBoxGrT = false, CBoxItDoc = false, CBoxPrOnly = false;
  int CenIndex = 0;      // the price the lines carry (17 choices)
  QString SekText;       // section filter; blank or not a number: all
  int32_t SizeCode = 0;  // size filter of file mode (0: all)
  bool SizesOn = false;  // the sizes switch of the program
  QString SizeText;      // the size choice as shown
  QString ComponentName = QStringLiteral("FormRepMove");

  // The run's conditions and opening.
  int32_t SelSh = -1, SelKl = -1, SelSek = -1, SelSize = 0;
  int32_t bk_box1 = 0, bk_box2 = 0, bk_box3 = 0;
  double bk = 0;
  TDateTime Start = 0;
  // The card's lines in their order.
  std::vector<TKart> StGRep;
  // Results.
  QString PrintFN;
  QStringList MemoPrint;
  RepGrid StGrid;
  // Stage and percentage of the walk.
  std::function<void(int stage, int percent)> progress;

  virtual void Work();
  virtual int GetHelpIndex() { return 22; }

  double CenSel(const Prihod_2& zt) const;
  void WorkFile();
  void WorkSQL();
  void Print();
  void LoadItDoc();
  void VideoGrid();

  // Adds a line after every line of an equal date key.
  void AddLine(TKart k);
  // The kind and number of a grid "Номер" cell ("   12/2"); 0, 0 when
  // either part is no number.
  static void DocOfCell(const QString& cell, int& DocType, int& DocNom);
  // The quantity text of the cards: width 10, the quantity decimals only
  // for a fractional value.
  static QString Kol10(double q);

 protected:
  // The shared conditions of a run (dates, account, client, section, size).
  void takeConditions(bool sqlMode);
  bool before(TDateTime d) const { return !ignore_ && d < begin_; }
  bool inPeriod(TDateTime d) const { return ignore_ || (begin_ <= d && d < end_); }
  TDateTime begin_ = 0, end_ = 0;
  bool ignore_ = false;
  bool purchase_ = true;
  void writeAndLoad(const QStringList& lines);

 private:
  bool lineMatches(const Prihod_2& t, bool sizes) const;
  void walkReceipt(int32_t n, uint8_t d, uint8_t m, uint8_t g, TDateTime sTime, int32_t h, int32_t kp,
                   const Prihod_2& t);
  void walkSale(int32_t n, uint8_t d, uint8_t m, uint8_t g, TDateTime sTime, int32_t h, int32_t kod,
                const QString& pl, const Prihod_2& t);
  void walkTransfer(int32_t n, uint8_t d, uint8_t m, uint8_t g, TDateTime sTime, int32_t hi, int32_t hp,
                    const Prihod_2& t, bool sizes, bool containers);
};

}  // namespace lmw::reports
