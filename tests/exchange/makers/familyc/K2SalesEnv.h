#pragma once
// The family C sales reports' store (k2sales.json): March 2024 invoices 17
// (two lines), 18 (a return of −3), 17 again on another day, 21 of a branch
// buyer, one of 15.03 and one unposted; agent groups "==", "==2==" and
// "[17]"; a buyer named with three blanks and a note; two batches of one
// goods code. The reference is tests/reports/fixture/k2sales.py.
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "base/text/CodePage.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "exchange/makers/engine/MakerTestEnv.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "store/FileTable.h"

namespace lmw::test {

inline QString k2SalesJson() { return fixturePath(QStringLiteral("exchange/makers/familyc/k2sales.json")); }

inline void k2SalesPeriod() {
  TParamRec& p = CurParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  MakerEnv::setEnd(15, 3, 24);
}

struct K2SalesEnv {
  MakerEnv maker;
  explicit K2SalesEnv(const QString& json = k2SalesJson()) : maker(json) {
    LoadGrupNameFile(fileTable().ttname.path, namedLists().TTNames);
    LoadGrupNameFile(fileTable().cellname.path, namedLists().CellNames);
    globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
    globals().RepSQLMode = false;
    globals().ConfigCode.clear();
    maker::InstallFamilyCSets();
    k2SalesPeriod();
  }
  static maker::MakerRun run(const char* cls) {
    maker::MakerRun r;
    r.row = maker::FindMakerWindowC(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.groups = {{1, true}, {2, true}, {3, false}};
    return r;
  }
};

// The account and client headings of the shared conditions.
inline QJsonArray k2Heads() {
  const TParamRec& p = CurParamRec();
  QStringList memo;
  KSSetToMemo(p.h, p.h_set, memo);
  KlSelToMemo(p.k, p.k_set, memo);
  QJsonArray a;
  for (const QString& l : memo) a.append(l);
  return a;
}

inline QJsonObject k2Args(const char* set) {
  return {{QStringLiteral("set"), QString::fromLatin1(set)},
          {QStringLiteral("start"), QJsonArray{1, 3, 2024}},
          {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
          {QStringLiteral("groups"), QJsonArray{1, 2}},
          {QStringLiteral("short"), globals().ShortDateFormat},
          {QStringLiteral("heads"), k2Heads()}};
}

// The reference: the text after the stamp line and the DBF records.
struct K2Reference {
  QString text;
  QJsonArray dbf;
};
inline K2Reference k2Reference(const QJsonObject& args, const QString& json = k2SalesJson()) {
  const QByteArray out = runFixture({reportFixture(QStringLiteral("k2sales.py")), json,
                                     QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
  const QJsonObject o = QJsonDocument::fromJson(out).object();
  return {cp::fromCp1251(QByteArray::fromBase64(o.value(QStringLiteral("text")).toString().toLatin1())),
          o.value(QStringLiteral("dbf")).toArray()};
}

inline QString k2AfterStamp(const QString& text) { return text.mid(text.indexOf(QStringLiteral("\r\n")) + 2); }

// The first line that differs, for a readable failure.
inline void k2SameLines(const QString& got, const QString& want) {
  if (got == want) return;
  const QStringList a = got.split(QStringLiteral("\r\n")), b = want.split(QStringLiteral("\r\n"));
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    const QString x = a.value(i, QStringLiteral("<none>")), y = b.value(i, QStringLiteral("<none>"));
    if (x != y) {
      ADD_FAILURE() << "line " << i + 1 << "\n got: " << x.toStdString() << "\nwant: " << y.toStdString();
      return;
    }
  }
}

}  // namespace lmw::test
