#pragma once
// How much each outlet of the chosen type, district and delivery day bought
// in a period, by sales team (page 1, the team being tag 2 of the buyer's
// group) or by manager (page 2, each of the buyer's four managers). Every
// build gets a new identifier under which the outlets are marked for the
// map pages; notes on team cells without sales live under INFO_VAL 710.
#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/handhelds/routes/RouteBook.h"
#include "model/exchange/RecTorgT.h"

namespace lmw::reps {

struct AkbFilter {
  int type = -1, district = -1, day = -1;  // -1: any; days 0..6 Monday..Sunday
  TDateTime from = 0, to = 0;
  int empty = 0;  // 0 show, 1 hide outlets without sales, 2 only those
};

class ClientBaseAnalysis {
 public:
  // Page 1.
  QString TempCode1;
  std::vector<TRecTorgT> Rows1;
  std::map<QString, double> LSum;   // "ID=team" -> sales
  std::map<int32_t, double> LSumAll;
  QStringList LTag;                 // the teams met, sorted
  std::set<QString> LProfilTT, LPaktTT;
  std::map<QString, QString> LPrim;  // notes
  // Page 2.
  QString TempCode2;
  std::vector<TRecTorgT> Rows2;
  std::map<QString, double> LSumMg;
  QStringList LTagMg;

  void BuildTeams(const AkbFilter& f);
  void BuildManagers(const AkbFilter& f);
  void LoadNotes();
  // A note on a team cell without sales; false for any other cell.
  bool StoreNote(int row, int col, const QString& text);
  static QString PairKey(int32_t id, const QString& name) { return QString::number(id) + QLatin1Char('=') + name; }

  QString Cell1(int row, int col) const;
  QString Cell2(int row, int col) const;
  Rgb Colour1(int row, int col) const;  // RGB
};

}  // namespace lmw::reps
