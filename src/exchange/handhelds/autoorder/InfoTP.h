#pragma once
// "Управление заказами" as data: the last seven days of the monitors'
// orders by representative (client group) with their counters, and for one
// representative the unposted orders and all documents.
#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/exchange/RecTorgT.h"

namespace lmw::reps {

struct OrderLogRow;

class TInfoTP {
 public:
  QDate SelDat;
  std::vector<TRecInfoTP> Agents;
  std::vector<TRecInfoProblemTP> Problems, Docs;
  QStringList Teams;  // "(все)" first

  void LoadTeams();
  // The counters of the representatives that pass the team text.
  void FillAgents(const QString& team);
  void FillAgentDocs(int32_t grKod);

  static QStringList InfoHeadings(const QDate& selDat);
  QString InfoCell(int col, int row) const;
  bool InfoRed(int col, int row) const;
  static bool InfoSilver(int col);
  QString ProblemCell(int col, int row) const;
  QString DocCell(int col, int row) const;

 private:
  std::vector<OrderLogRow> rows_;
  void loadRows();
};

}  // namespace lmw::reps
