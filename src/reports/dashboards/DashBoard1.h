#pragma once
// Sales control panel (1): for a chosen day, the sales and markup of every
// goods cluster and of the firm for the day, the month to date and the year
// to date, beside the same spans of last year, from the data folder's
// current invoice files and its quarter archives; the per-goods source
// file, the report files (CSV and HTML) and the unattended mail. QtCore.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"
#include "model/reports/sales/RecDashB.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_2;
enum class MailOutcome;
}  // namespace lmw

namespace lmw::reports {

class TDashBoard1 {
 public:
  // The settings of section "DashBoard" of the COMMON folder's options.ini.
  struct Options {
    QString Mail;
    bool FlagBonus = false;
    QString CenBonus = QStringLiteral("8");
    bool FlagDB = false;
  };
  Options O;
  bool FlagAuto = false;
  QDate D;  // the chosen day

  // The cluster rows and the total "999", keyed by the cluster code's text;
  // the goods rows keyed by the goods code's text. Kept after a build.
  TextKeyMap<TRecDashB> ListRep, ListRepT;
  RepGrid Grid;  // 9 columns, row 0 the headings
  // The progress (stage, percent; stage -1 hides it); empty when unattended.
  std::function<void(int, int)> progress;
  // The bonus reduction could not read the showcase: the reason (the build
  // then counts no reduction).
  QString BonusError;

  TDashBoard1();
  static QString OptionsFile();
  void LoadOptions();
  void SaveOptions() const;
  // The heading row and one empty row (the grid of an unbuilt window).
  void InitGrid();

  // The whole build: lock, the five passes, the grid and the source file.
  void RunRep();
  // The passes over archived documents, added to the build's plan (RunRep
  // reads each file pair once for all the periods it serves).
  void LoadSale3();
  void LoadSale4();
  void LoadSale5();
  double ShareNacM(int32_t code) const;
  double ShareNacY(int32_t code) const;
  void FillGrid();
  void WriteSourceData() const;

  // The report files in the folder for temporary files.
  static QString SourcePath();
  static QString CsvPath();
  static QString HtmlPath();
  void WriteReportFiles() const;
  static QByteArray HtmlOf(const RepGrid& g);
  static QByteArray CsvOf(const RepGrid& g);
  // The files the interactive mail window gets (the source file by name
  // when FlagDB), and the unattended mail's (only those that exist).
  QStringList MailFiles() const;
  QStringList ExistingMailFiles() const;
  // The unattended send: subject and body with the time, to O.Mail.
  // Throws MailError.
  MailOutcome SendMailAuto() const;
  // The grid as the Calc export writes it: the heading row and column 0
  // trimmed, every other cell without its blanks.
  RepGrid CalcGrid() const;

 private:
  struct Period {
    int n;  // 1..5
    TDateTime b, e;
    bool reduce = false;  // the bonus reduction applies
  };
  // The passes of a build: each file pair with the periods it serves, in
  // the order the pairs are first wanted. A pair read again creates no
  // rows, so one reading per pair gives the rows and sums of a reading per
  // period (a quarter's archive serves up to three months).
  struct Pass {
    QString z, t;
    std::vector<Period> periods;
  };
  std::vector<Pass> plan_;
  void want(const QString& zPath, const QString& tPath, const Period& p);
  // One reading of a file pair; false when either file is missing.
  bool pass(const Pass& p);
  // The periods one invoice falls in (its number and whether its bonus cut
  // applies), found once per invoice for all its lines.
  struct Hit {
    int n;
    bool reduce;
  };
  // The lines of one invoice.
  void addLines(std::span<const Prihod_2> lines, double cut, const std::vector<Hit>& hits);
  TRecDashB& clusterRow(int32_t code);
  // The slot of the goods row of a code (made by the first line of it).
  size_t goodsSlot(int32_t code, int32_t cl, const Prihod_2& line);
  // Makes the goods rows from their slots.
  void flushGoodsSums();
  // Invoices of a month from its quarter archive, else from the current files.
  void monthPass(const QDate& first, int period);
  double shareNac(int32_t code, bool year) const;

  double K_ = 8;
  std::array<TRecDashB*, 1000> clusterAt_{};  // codes 0..200 and 999
  // Goods slots by code (slot + 1, 0 none): small codes in a flat table,
  // the rest hashed.
  std::vector<int32_t> goodsFlat_;
  std::unordered_map<int32_t, int32_t> goodsAt_;
  // While the files are read, each goods row's sale and markup sums per
  // period sit in a small slot of one dense table (a pair per period), in
  // the order the codes were first seen: a line touches one slot there
  // instead of a scattered row. The rows are made from the slots when the
  // reading ends, all at once in key order (one collation key a row instead
  // of a search of the list per row).
  struct GoodsSums {
    double sn[5][2] = {};
  };
  struct GoodsHead {
    int32_t code, cl;
    QString name;  // of the code's first line
  };
  std::vector<GoodsSums> goodsSums_;
  std::vector<GoodsHead> goodsHeads_;
  // The slot and cluster of each line of an invoice.
  std::vector<std::pair<size_t, int32_t>> lineSlots_;
  // The markup-rate shares of every cluster row, month and year, worked out
  // once per build over the goods rows.
  struct ShareSums {
    double A = 0, B = 0, C = 0, E = 0;
  };
  std::unordered_map<int32_t, std::array<ShareSums, 2>> shares_;
  void sumShares();
};

// The quarter archive folder of a day: "<data folder>\ArhNkl\<yyyy>_<q>".
QString ArhNklFolder(const QDate& d);

}  // namespace lmw::reports
