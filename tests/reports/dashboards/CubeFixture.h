#pragma once
// What the cross-tab tests share: the March period of cube.json on every
// account and every client, and the grids the fixture's reading (cube.py)
// gives for a set of conditions.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <vector>

#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"

namespace lmw::test {

inline void cubeMarch() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24, p.de = 1, p.me = 4, p.ge = 24;
  reports::SetRepAccount(p, -1, {});
  p.k = -1;
  p.k_set.clear();
}

// cube.py's answer to the conditions: its "grid" rows, or its whole object.
inline QJsonObject cubeOracleObject(const QJsonObject& cond) {
  return QJsonDocument::fromJson(runFixture({reportFixture("cube.py"), reportFixture("cube.json"),
                                             QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .object();
}
inline std::vector<QStringList> cubeOracle(const QJsonObject& cond) {
  std::vector<QStringList> rows;
  for (const auto& r : cubeOracleObject(cond)["grid"].toArray()) {
    QStringList l;
    for (const auto& v : r.toArray()) l << v.toString();
    rows.push_back(l);
  }
  return rows;
}

}  // namespace lmw::test
