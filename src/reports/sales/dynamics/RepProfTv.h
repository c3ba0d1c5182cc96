#pragma once
// The goods dynamics: per goods item (or goods group, or cluster) the
// quantity and sum sold, or bought, in each interval of a report kind from
// a week by days to three years by months, with the current stock, the
// goods without sales and a price list's restriction; a fixed-width text,
// a grid of three views and a bar chart of one row with its trend. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/reports/sales/Dinam.h"
#include "platform/chart/ChartModel.h"
#include "reports/framework/CodeSlots.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/FigureUnits.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct ByteOrderRoom;
struct Prihod_2;
struct Naklad_1;
class LinesInPlace;
}  // namespace lmw

namespace lmw::reports {

class TRepProfTv {
 public:
  TRepProfTv();
  ~TRepProfTv();

  // The report kinds ("Вид отчета"), by item index.
  enum Kind {
    WeekByDays, MonthByWeeks, QuarterByMonths, HalfByMonths, YearByQuarters, MonthByDays, YearByMonths,
    QuarterByWeeks, HalfByWeeks, TwoYearsByMonths, ThreeYearsByMonths
  };
  static const QStringList& KindItems();  // as the list shows them
  static const QStringList& KindNames();  // as the text names them

  struct Cond {
    int CBoxType = MonthByWeeks;  // -1: none chosen
    int ComBoxGroup = 0;          // "(нет)", "по товарным группам", "по кластерам"
    bool CBSum = true, CBKolMP = false, CBGrup = false, CBoxOst = false, CBoxZeroOst = false;
    bool CBoxSelGT = false, CBoxNotGT = false, CBoxSelKl = false, CBoxTypeOnly = false, CBoxNameOnly = false,
         CBoxSelKl2 = false;
    std::set<int> GrChecked, NotGrChecked;
    int32_t TOnlyCode = -1;
    QString TOnlyName, EdName;
    int32_t MgCode = 1000;
    QString MgText = QStringLiteral("(все)");
    QString PriceName;  // the chosen price list, empty for "(нет)"
    int RGValRub = 0;   // the hidden currency choice: 0 roubles, 1 currency
    QString StSelModel;
    QStringList ListSelModel;
  } C;

  // 1 sales, 2 purchases; any other value runs nothing.
  int CodeT = 0;
  QString ComponentName = QStringLiteral("FormRepProfTv");
  int IntCount = 0;
  int32_t KodProv = -1, KodPst = -1, KodDelKl = -1, SelMCode = 1000, sh = -1;
  std::array<uint8_t, 13> h_set{};
  QString SelName;
  std::set<int> GrSet, NotGrSet;
  TDateTime B = 0, E = 0, Start = 0;
  // The rows in the grid's order, the totals row last.
  std::vector<std::unique_ptr<TProfElem>> StGRep;

  // The grid's views (its popup menu).
  enum View { ViewKol, ViewKolMP, ViewSum };
  View view = ViewKol;
  int CurRow = 0;  // the grid's selected row, charted

  QString PrintFN;
  QStringList Text;
  RepGrid StGrid;
  chart::ChartModel Chart;
  enum { kBars, kRise, kFall };
  std::function<void(int stage, int percent)> progress;
  // The parts the text and the grid are made in at once; 0: as many as the
  // rows make worth it and the machine has cores. The result is the same.
  int Parts = 0;

  // The end of the period of a kind from B and its number of intervals.
  static TDateTime PeriodEnd(int kind, TDateTime B, int& count);
  static int IndexInt(int kind, TDateTime B, TDateTime E, TDateTime d);
  // The intervals of days found from the calendar in the last run: each day
  // of the period once, however its documents come.
  int IntervalsFound() const { return intervalsFound_; }
  // The rows made on the heap so far: a run again makes its rows in the
  // last run's.
  long long RowsMade() const { return rowsMade_; }
  // The blocks made so far for the text's lines and the grid's cells.
  long long CellBlocksMade() const;
  // The print's figures made so far, not copied from one of the same value
  // the same run made before.
  long long FiguresMade() const;
  // The times the invoices' lines asked the rows' index for their code so
  // far.
  long long IndexLookups() const { return indexLookups_; }
  // The grid's figures a run's print did not give, formatted on their own,
  // so far.
  long long GridFiguresAlone() const { return gridAlone_.load(std::memory_order_relaxed); }
  // The name of interval Ind of the chosen kind, cut to L characters when L > 0.
  QString GetNameInt(int Ind, int L) const;

  void Work();
  void WorkRFile();
  void WorkRSQL();
  void WorkPFile();
  void WorkPSQL();
  void AddZeroOst();
  void AddPrice(const QString& path);

  double ItogKolR(int n) const;
  double ItogMPKolR(int n) const;
  QString StGRepAsStringXE(int row, int col) const;
  // a before b in the grid.
  bool StGRepCompXE(const TProfElem& a, const TProfElem& b) const;
  // The rows' text colour: red for the totals row.
  bool IsRedRow(int row) const;
  void VideoGrid();
  void InChart();
  void WorkLine(const std::vector<double>& v);
  // The arrows of the chart page: the row above or below, redrawn.
  void ButPrevClick();
  void ButNextClick();

 private:
  void prepare();
  // The rows let go to spare_ (the index emptied), and a row made in a
  // spare one where there is one.
  void resetRows();
  std::unique_ptr<TProfElem> takeRow(TProfElem&& value);
  TProfElem* rowOf(double nn);
  double codeOf(const Prihod_2& t) const;
  TProfElem* newRow(const Prihod_2& t, double code);
  void makeRow(TProfElem& row, const Prihod_2& t, double code) const;
  void addLine(const Prihod_2& t, int n, long double sum);
  // The passing lines of one document, each valued kol x price x rate.
  void addLines(const LinesInPlace& lines, int n, long double rate, bool purchase);
  // A grid cell's text; with cells, the numbers' texts share their blocks.
  QString cellText(int row, int col, RepCellTexts* cells) const;
  bool linePasses(const Prihod_2& t) const;
  bool invoicePasses(const Naklad_1& h) const;
  // The run's client condition, asked once a client; the documents are
  // asked on the calling thread only, the parts take their lines.
  KlCondOnce klPasses_;
  KlCondOnce excluded_;  // the excluded clients, asked once a client
  // The stock of each card that holds some, in the goods base's order, and
  // added to the cards' rows.
  struct CardStock {
    double model, q, price;
  };
  void readStockFile(std::vector<CardStock>& out) const;
  void addStock(const std::vector<CardStock>& cards);
  void addStockSQL();
  void finish();
  void totals();
  // The print's heading lines (and its file's name); the print's lines of
  // rows [from, to) added to out, and with cells (the grid's table, cols
  // wide) their grid rows written too.
  QStringList textHead();
  // The units of the figures a part's print met in a run, by value and
  // kind (quantities, sums): a print's figures repeat (a few quantities, the
  // sums of a few prices), and copied from here they cost a fraction of
  // making them again. Emptied at each run.
  struct PrintFigures {
    ::lmw::reports::FigureUnits<1, 26, 10> kol, sum;
  };
  void textRows(QStringList& out, size_t from, size_t to, RepCellTexts& texts, PrintFigures& figures,
                QString* cells = nullptr, size_t cols = 0) const;
  // The text and its file and the grid, made in parts at once.
  void textAndGrid();
  // The grid made for the rows with its title row; the cells of rows
  // [from, to) written (cells the grid's table, cols wide, whose old texts
  // there were let go).
  QString* gridHead();
  void gridRows(QString* cells, size_t cols, size_t from, size_t to, RepCellTexts& texts) const;
  int partsFor(size_t rows) const;
  QStringList headingLines() const;
  std::vector<double> chartValues(const TProfElem& r) const;

  // The interval of document date d, kept per day of the period.
  int intervalOf(TDateTime d);

  bool purchase_ = true;
  std::vector<uint8_t> dayInt_;  // by day from B; 0: not found yet
  std::array<bool, 256> groupPasses_{};  // by a line's goods group, for this run
  int intervalsFound_ = 0;
  // Each row's place in StGRep by its code, until the rows are sorted.
  FlatIndex<uint64_t, uint32_t, SpreadHash> index_;
  void addRow(std::unique_ptr<TProfElem> row);
  std::vector<std::unique_ptr<TProfElem>> spare_;
  long long rowsMade_ = 0;
  std::vector<QByteArray> textBytes_;
  std::vector<QStringList> partLines_;
  // The blocks the text's lines and the grid's cells are written into,
  // serving again at the next run once their texts are let go: a pool a
  // part, so that each part writes again into the blocks it wrote last,
  // not into those another part's core has.
  std::vector<std::unique_ptr<RepCellBlocks>> cellBlocks_;
  std::vector<std::unique_ptr<PrintFigures>> figureUnits_;  // a part's
  // The totals row's quantities by interval in the grid's view, for its
  // cells (see gridHead).
  std::vector<double> gridTotals_;
  // The pools of parts parts, made where they are not yet.
  void blocksFor(int parts);
  std::vector<CardStock> stockCards_;
  struct BatchItem {
    const Prihod_2* t;
    double code;
  };
  std::vector<BatchItem> batch_;
  // The last document's lines, added to their rows at the next one: each
  // line's row, quantity and price, the interval, rate and kind.
  void addPending();
  struct Pending {
    uint32_t row;
    double kol, price;
  };
  // The quantities and sums of the rows the invoices' lines made, by row
  // and interval, one cache line a line's figures instead of two in a row
  // of every interval; added to the rows when the lines end (endLines).
  struct KolSum {
    double kol = 0, sum = 0;
  };
  std::vector<KolSum> sums_;
  // The rows the lines met first, made when they end from the bytes kept
  // of the first line of each; a line's figures for an interval past the
  // row's (none in a run's period), added to its row then.
  struct FirstLine {
    double code;
    const Prihod_2* line;  // the line where it still lies mapped, else null and
    unsigned char goods[21], name[121];  // its bytes 242..263 and 640..761
  };
  std::vector<FirstLine> firsts_;
  struct LateAdd {
    uint32_t row;
    int n;
    double kol, sum;
  };
  std::vector<LateAdd> late_;
  void endLines();
  // The row of a line's code, made (for endLines) at its first line, which
  // is kept where it lies when it stays there till then, else its bytes.
  uint32_t lineRow(double code, const Prihod_2& t, bool stays);
  uint32_t newLineRow(double code, const Prihod_2& t, bool stays);
  // While the lines are read, the row + 1 of each code that has a slot
  // there: the index is asked only at a code's first line. Emptied when the
  // lines end.
  CodeSlots<uint32_t> rowByCode_;
  long long indexLookups_ = 0;
  mutable std::atomic<long long> gridAlone_{0};
  // The sales invoices' lines read in parts at once, where both files are
  // mapped; false (nothing done) where they are not.
  bool salesInParts();
  struct PartLine {
    double code, kol, sum;  // the sum kol x price x rate
    const Prihod_2* line;
    int n;          // the document's interval
    uint32_t slot;  // the code's in rowByCode_ (CodeSlots::slotOf)
  };
  std::vector<std::vector<PartLine>> lineParts_;
  // The invoices of a run whose lines count, kept for the next run with
  // the sort's keys and name bytes: taken anew, their hundreds of kilobytes
  // came from fresh pages at a run after the first.
  struct DocLines {
    const Prihod_2* lines;
    qint64 count;
    int n;  // the interval
    long double rate;
  };
  std::vector<DocLines> docs_;
  struct NameKey {
    size_t at, len;  // the name's bytes in nameBytes_
    int32_t gr;
    TProfElem* row;
  };
  std::vector<NameKey> nameKeys_;
  std::string nameBytes_;
  std::unique_ptr<ByteOrderRoom> nameOrder_;
  std::vector<Pending> pending_;
  int pendingAt_ = 0;
  long double pendingRate_ = 0;
  bool pendingPurchase_ = false;
};

}  // namespace lmw::reports
