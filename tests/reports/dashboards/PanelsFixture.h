#pragma once
// The data folder of panels.json (current and archived documents, the
// clusters, the buyers' phones) and the fixture's own reading of it
// (panels.py through reference.py).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "reports/dashboards/DashFixture.h"

namespace lmw::test {

inline QString panelsDesc() { return reportFixture(QStringLiteral("panels.json")); }

inline QJsonObject panelsOracle(const char* what, const QJsonObject& cond) {
  return QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("reference.py")), QString::fromLatin1(what),
                                             panelsDesc(),
                                             QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .object();
}

inline QJsonObject panelDay(int d, int m, int y) { return QJsonObject{{"d", QJsonArray{d, m, y}}}; }

struct PanelsEnv {
  ReportEnv env;
  std::unique_ptr<KlientDirectory> d;
  PanelsEnv() {
    writeSalesStore("panels.json");
    loadDashLists();
    d = std::make_unique<KlientDirectory>();
  }
  ~PanelsEnv() { namedLists() = NamedLists{}; }
};

}  // namespace lmw::test
