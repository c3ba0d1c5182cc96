#pragma once
// Sales control panel (3) and the price-change recommendations: for a chosen
// day the four weeks ending on it against the four weeks before, by goods
// cluster, from the data folder's current and archived documents; one HTML
// page per cluster in the folder for temporary files, the grid, the mail of
// the pages (one message with all of them, then one per cluster that has its
// own recipients) and the grid as the Calc export writes it. QtCore.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "common/text/TextKeyMap.h"
#include "model/reports/sales/RecDashB.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
enum class MailOutcome;
namespace ini {
class IniFile;
}
}  // namespace lmw

namespace lmw::reports {

// The days of a panel: D the chosen day, A = D - 56, B = D - 28, Q the first
// day of D's quarter, M the same day three months before D (the month's last
// day when it has none). Period 1 is A < t <= B, period 2 B < t <= D.
struct PanelDays {
  QDate D;
  TDateTime d = 0, a = 0, b = 0, q = 0, m = 0;
  static PanelDays of(const QDate& day);
  int period(TDateTime t) const { return t > a && t <= b ? 1 : t > b && t <= d ? 2 : 0; }
};

// The cluster of a line's goods group: its code when in 1..200, else 0 (a
// group outside 1..200 too).
int32_t LineCluster(int32_t group);

// What the two panels share: the page files, the grid, the mail.
class TDashPanel {
 public:
  virtual ~TDashPanel() = default;
  bool FlagAuto = false;
  QDate D;
  QString Mail;  // the recipients of the whole set
  // Where the window's section lives (the shared Global.ini unless a test
  // gives another).
  ini::IniFile* Settings = nullptr;
  RepGrid Grid;
  // The kind of each grid row as its page shows it: 'T' a title, 'G' green,
  // 'R' red, 0 none (the heading and the last row).
  std::vector<char> RowKinds;
  QStringList ListFiles;  // sorted as text
  // The progress (stage, percent; stage -1 hides it); empty when unattended.
  std::function<void(int, int)> progress;

  virtual QString Section() const = 0;
  virtual QString SubjectText() const = 0;
  virtual QString BodyLine() const = 0;
  virtual void InitGrid() = 0;
  // The whole calculation: the passes, the grid and the pages.
  virtual void Calc() = 0;
  // A cluster's page as the calculation writes it (its rows go to the grid).
  virtual QByteArray PageOf(int32_t cluster) = 0;
  std::set<int32_t> Clusters;  // the clusters the last calculation met

  void LoadMail();
  void SaveMail() const;
  // "\info." + N + ".html" in the folder for temporary files.
  static QString PagePath(int cluster);
  // The cluster number of a page's name ("info.12.html" -> "12"; a name
  // without a second dot gives "").
  static QString PageCluster(const QString& path);
  // One message with every page to Mail; throws MailError.
  MailOutcome MailReport() const;
  // One message per page whose cluster has recipients ("Mail" + N); the
  // pages that were not sent go into failed (with the reason). Throws
  // MailError for a refused message.
  int MailReportByCluster(QStringList& failed) const;
  // The grid as the Calc export writes it: row 0 and column 0 trimmed, the
  // other cells without their blanks.
  RepGrid CalcGrid() const;

 protected:
  ini::IniFile& ini() const;
  void addFile(const QString& path);
  void growRow(char kind);  // one row appended after the last, which is of that kind
  // The empty grid: the headings row and an empty last row, a column for
  // each width, heads in row 0.
  void resetGrid(std::vector<int> widthsPx, const QStringList& heads);
  // The grid's headings, then the page of every cluster met, in rising order.
  void writePages();
  QString periodText(int n) const;
  QString clusterName(int32_t n) const;
  PanelDays days_;
};

// Panel (3): goods sales, buyer sales, goods markup and purchase cost.
class TDashBoard3 : public TDashPanel {
 public:
  TDashBoard3();
  QString Section() const override { return QStringLiteral("DashBoard3"); }
  QString SubjectText() const override;
  QString BodyLine() const override;
  void InitGrid() override;
  void Calc() override { CalcPanel(); }
  void CalcPanel();

  // The rows of the last calculation in the order of their text keys: the
  // goods code, the buyer code "=" the cluster, the goods code.
  TextKeyMap<TRecDashB> ListRepT, ListRepKl, ListRepPrh;

  QByteArray PageOf(int32_t cluster) override;
  // The rows the sections of the last pages looked at: a list's rows once
  // for each section that shows it, whatever the number of clusters.
  int64_t RowsLookedAt() const { return rowsLooked_; }

 private:
  std::unordered_map<int64_t, TRecDashB*> atT_, atKl_, atPrh_;
  // The rows of ListRepT, ListRepKl and ListRepPrh by cluster, each in its
  // list's order, made once the passes are done.
  std::unordered_map<int32_t, std::vector<TRecDashB*>> byCluster_[3];
  int64_t rowsLooked_ = 0;
  void section(int32_t n, int what, QStringList& page);
  void goodsPass(const QString& z, const QString& t, bool archive, int stage);
  void buyersPass(const QString& z, const QString& t, bool archive, int stage);
  void purchasePass(const QString& z, const QString& t, bool archive, int stage);
  void lastPricePass(const QString& z, const QString& t, int stage);
};

// The price-change recommendations.
class TDashBoard4 : public TDashPanel {
 public:
  TDashBoard4();
  QString Section() const override { return QStringLiteral("DashBoard4"); }
  QString SubjectText() const override;
  QString BodyLine() const override;
  void InitGrid() override;
  void Calc() override { CalcRecommendations(); }
  void CalcRecommendations();

  TextKeyMap<TRecScript> ListRepT;
  struct BazaItem {
    double kl = 0, p_c = 0, z_c = 0, opt = 0, opt2 = 0;
  };
  std::unordered_map<int32_t, BazaItem> ListBaza;
  // The rows of cluster n that are recommended, in page order.
  std::vector<const TRecScript*> Selection(int32_t n) const;
  QByteArray PageOf(int32_t cluster) override;
  // The rows the selections of the last pages looked at: each row of
  // ListRepT once, whatever the number of clusters.
  int64_t RowsLookedAt() const { return rowsLooked_; }

 private:
  std::unordered_map<int32_t, TRecScript*> at_;
  std::unordered_map<int32_t, std::vector<const TRecScript*>> byCluster_;  // ListRepT's rows, in its order
  mutable int64_t rowsLooked_ = 0;
  void salesPass(const QString& z, const QString& t, bool archive, int stage);
};

// A grid as the panels' Calc export writes it: row 0 and column 0 trimmed,
// every other cell without its blanks (a number text then reads as a number).
RepGrid CalcCells(const RepGrid& g);

// The page frame's lines (1251, CR LF) around a table's rows.
QByteArray PanelPageBytes(const QStringList& lines);
QString PanelHtml(const QString& s);

}  // namespace lmw::reports
