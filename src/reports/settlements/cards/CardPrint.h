#pragma once
// The table of the 110-wide movement cards ("Дата/Операция/Расход/Приход"
// and a balance column): the client card, the account card and the card of
// mutual settlements by account print their rows through it, each with its
// own headings and its own rule of which column a row fills.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/reports/MovA.h"

namespace lmw::reports {

// A row's amounts: Расход (out) and Приход (in); a row of neither side
// (known false) prints blanks and leaves the balance.
struct CardCells {
  double out = 0, in = 0;
  bool hasOut = false, hasIn = false;
  bool known() const { return hasOut || hasIn; }
};

struct CardTable {
  QString lastHead;    // the heading after "Операция", e.g. "|    Расход    |    Приход    |    Остаток   |"
  QString openLabel;   // in 54 characters
  bool openRight = true;  // right-aligned, else followed by blanks
  QString closeLabel;  // in 61 characters
  bool closeRight = true;
  std::function<CardCells(const TMovA&)> cells;
  // The first line's cells after "| " (null: four blocks of 12 blanks).
  std::function<QString(const TMovA&)> firstCells;
  // After a row's balance moved (the client card counts its containers).
  std::function<void(const TMovA&)> onRow;
  // Lines before the opening line and before the totals line.
  std::function<void(QStringList&)> openExtra, closeExtra;
};

struct CardTotals {
  double out = 0, in = 0, closing = 0;
};

// The frame, heading, opening line, two lines per row (the running balance
// kept in each row's SumEnd), the totals line and two empty lines.
CardTotals PrintCardTable(QStringList& out, std::vector<TMovA>& rows, double opening, const CardTable& t);

// The date text of a row's day, remembered for the next row: a card's rows
// come in date order, and each text costs the settings' date formatter.
class CardDateText {
 public:
  const QString& operator()(uint8_t d, uint8_t m, uint8_t g);

 private:
  uint32_t key_ = 0;  // 0: none yet
  QString text_;
};

// A grid's number cell: the number in 5 (a longer one whole), "/", the kind.
QString CardDocCell(int32_t nom, int kind);
// A grid's operation cell: the row's comment and name without their blanks.
QString CardInfoCell(const TMovA& r);
// The card amounts: grouped, 2 decimals only with a fraction, in 12.
QString CardNum12(double v);
QString CardFrame(int width);
// " за период с " first day " по  " last day "." of the report period.
QString CardPeriodLine();

}  // namespace lmw::reports
