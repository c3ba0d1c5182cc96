#pragma once
// "Отчет о наличии сырья": a plan of finished products expanded by each
// product's newest saved norm (the one the invoice by recipe applies) into
// the raw materials needed, set against the stock of the default store
// account (all batches of a code).
#include <QString>
#include <QStringList>
#include <vector>

namespace lmw {

struct TPlanFood {
  double NN = 0, Kol = 0;
};

struct TRawNeed {
  double NN = 0;
  QString Name;
  double Need = 0, Have = 0;
};

// In the order the raw materials are first met (plan order, then norm line
// order); under the read lock.
std::vector<TRawNeed> CollectRawNeeds(const std::vector<TPlanFood>& plan);
// The report file's lines ("RZFood-").
QStringList RepZFoodText(const std::vector<TRawNeed>& rows);

}  // namespace lmw
