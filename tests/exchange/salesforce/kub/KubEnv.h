#pragma once
// The КУБ package's store: the shared report fixture written from kub.json
// (clients 1001..1006 of groups 101..103, group 101 carrying the territory
// "RU00777" in its e-mail, goods 2001..2004 with batches, invoices of
// February 2024 and of the autumn before, receipts, payments), the clock at
// 15.03.2024 10:20:30, and the run's settings: working branch RU00601 on
// account 1, branch 1 (client 1005, RU00602) on account 2, client 1006
// excluded, groups 101 and 102 chosen, packing group 2, equipment group 4.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <map>

#include "exchange/salesforce/shared/SfaTestEnv.h"
#include "exchange/salesforce/kub/KubTables.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::test {

inline QString kubJson() { return fixturePath(QStringLiteral("exchange/salesforce/kub/kub.json")); }

// A run's settings as the reference (kub.py) reads them.
inline QJsonObject kubReferenceState(const sfa::KubState& s, const char* mode) {
  auto date = [](TDateTime t) {
    const QDate d = toQDate(t);
    return QJsonArray{d.day(), d.month(), d.year()};
  };
  auto codes = [](const sfa::GroupSet& g) {
    QJsonArray a;
    for (size_t i = 0; i < g.size(); ++i)
      if (g.test(i)) a.append(int(i));
    return a;
  };
  QJsonArray grk;
  for (const QString& c : s.SetGrK.split(QLatin1Char(';'), Qt::SkipEmptyParts)) grk.append(c.toInt());
  const QDateTime now = sys::clock().now();
  return QJsonObject{{"code_r", s.CodeR},
                     {"code_r1", s.CodeR1},
                     {"code_r2", s.CodeR2},
                     {"code_f1", s.CodeF1},
                     {"code_f2", s.CodeF2},
                     {"sh", s.Sh},
                     {"sh1", s.Sh1},
                     {"sh2", s.Sh2},
                     {"not_kl", s.StNotKl.mid(1, s.StNotKl.size() - 2)},
                     {"set_gr", codes(s.SetGr)},
                     {"set_to", codes(s.SetTO)},
                     {"set_fas", codes(s.SetFas)},
                     {"set_grk", grk},
                     {"beg", date(s.DatBegin)},
                     {"end", date(s.DatEnd)},
                     {"today", date(fromQDate(now.date()))},
                     {"now", QJsonArray{now.date().day(), now.date().month(), now.date().year(), now.time().hour(),
                                        now.time().minute(), now.time().second()}},
                     {"base", globals().BaseName},
                     {"pak", s.PakNum},
                     {"mode", QString::fromLatin1(mode)}};
}

// The reference's tables over the description json, by name; the
// month-start rests from the snapshot pairs of the data folder.
inline std::map<QString, QStringList> kubExpected(const sfa::KubState& s, const char* mode, const QString& json) {
  QTemporaryFile st(globals().DirBase + QStringLiteral("/kubstate-XXXXXX.json"));
  st.open();
  st.write(QJsonDocument(kubReferenceState(s, mode)).toJson());
  st.close();
  const QByteArray outp = runFixture(
      {reportFixture(QStringLiteral("kub.py")), QStringLiteral("tables"), json, st.fileName(), globals().DirBase});
  std::map<QString, QStringList> m;
  const QJsonObject o = QJsonDocument::fromJson(outp).object();
  for (auto it = o.begin(); it != o.end(); ++it) {
    QStringList l;
    for (const QJsonValue& v : it.value().toArray()) l << v.toString();
    m[it.key()] = l;
  }
  return m;
}

struct KubEnv : SfaEnv {
  explicit KubEnv(const QString& json = kubJson()) : SfaEnv(json) {
    globals().BaseName = QStringLiteral("TESTBASE");
    setGroupName(namedLists().GrupNames, 4, QStringLiteral("Оборудование"));
    out = globals().DirBase + QStringLiteral("/kub/Outbox");
    QDir().mkpath(out);
  }
  sfa::KubProfile profile() const {
    sfa::KubProfile p;
    p.Sh = 1;
    p.Sh1 = 2;
    p.Sh2 = 1;
    p.CodeF1 = QStringLiteral("1005");
    p.CodeR1 = QStringLiteral("RU00602");
    p.NotKl = QStringLiteral("1006");
    p.SetGrK = QStringLiteral("101;102;");
    p.SetFas = QStringLiteral("2;");
    p.SetTO = QStringLiteral("4;");
    return p;
  }
  void start(sfa::KubState& s, const sfa::KubProfile& p) const {
    s.Apply(p);
    s.OutBox = out;
    s.PakNum = QStringLiteral("2407537230");
    s.DatBegin = fromQDate(QDate(2024, 2, 1));
    s.DatEnd = fromQDate(QDate(2024, 3, 15));
  }
  // The run's settings as the reference reads them.
  QJsonObject reference(const sfa::KubState& s, const char* mode) const { return kubReferenceState(s, mode); }
  // The reference's tables, by name.
  std::map<QString, QStringList> expected(const sfa::KubState& s, const char* mode,
                                          const QString& json = kubJson()) const {
    return kubExpected(s, mode, json);
  }
  QStringList table(const QString& name) const { return lines(name + QStringLiteral(".tbl")); }
  // The header, then the rows sorted (documents come in the mode's order).
  QStringList sortedTable(const QString& name) const {
    QStringList l = table(name);
    if (l.size() > 1) std::sort(l.begin() + 1, l.end());
    return l;
  }
};

// Lines as one text, so that a failure shows the differing lines.
inline std::string text(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// The lines one list has and the other lacks ("-" wanted, "+" got), empty
// when both are equal.
inline std::string diff(const QStringList& got, const QStringList& want) {
  if (got == want) return {};
  QStringList out;
  for (const QString& l : want)
    if (!got.contains(l)) out << QStringLiteral("- ") + l;
  for (const QString& l : got)
    if (!want.contains(l)) out << QStringLiteral("+ ") + l;
  if (out.isEmpty()) out << QStringLiteral("(the same lines in another order)");
  return out.join(QLatin1Char('\n')).toStdString();
}

inline QStringList sortedRows(QStringList l) {
  if (l.size() > 1) std::sort(l.begin() + 1, l.end());
  return l;
}

}  // namespace lmw::test
