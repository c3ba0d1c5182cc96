#pragma once
// The reports the layout, export and preview tests share: templates of
// tests/platform/report/templates over small tables of data.
#include <QDate>

#include "platform/report/Report.h"
#include "support/TestUtil.h"

namespace lmw::test {

inline QString templatePath(const QString& name) {
  return fixturePath(QStringLiteral("platform/report/templates/") + name);
}

// "Товар 001" ... with quantity i and price i * 1.5.
inline report::UserDataSet goodsSet(int rows) {
  return report::UserDataSet{QStringLiteral("Goods"), rows, [](int r, const QString& var, QVariant& v) {
                               if (var == QLatin1String("name"))
                                 v = QStringLiteral("Товар %1").arg(r + 1, 3, 10, QLatin1Char('0'));
                               else if (var == QLatin1String("kol"))
                                 v = r + 1;
                               else if (var == QLatin1String("cen"))
                                 v = (r + 1) * 1.5;
                             }};
}

inline report::UserDataSet headSet(int rows) {
  return report::UserDataSet{QStringLiteral("Head"), 1, [rows](int, const QString& var, QVariant& v) {
                               if (var == QLatin1String("sklad")) v = QStringLiteral("№ 1");
                               if (var == QLatin1String("rows")) v = rows;
                             }};
}

// The table report of `rows` goods, prepared.
inline void prepareTable(report::Report& r, int rows) {
  r.load(templatePath(QStringLiteral("table.lrx")));
  r.addDataSet(goodsSet(rows));
  r.addDataSet(headSet(rows));
  if (!r.prepare()) ADD_FAILURE() << r.lastError().toStdString();
}

}  // namespace lmw::test
