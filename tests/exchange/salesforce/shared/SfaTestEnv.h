#pragma once
// The sales-force exchanges' store: the shared report fixture written from
// sfa.json (clients of groups 101..103, goods of groups 1..3 on accounts
// 1..3, sales invoices of March 2024 and payments), the goods groups and
// clusters in the named lists, the clock at 15.03.2024 10:20:30.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/text/CodePage.h"
#include "clients/KlientDir.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "reports/ReportsFixture.h"
#include "store/NamedLists.h"

namespace lmw::test {

inline QString sfaJson() { return fixturePath(QStringLiteral("exchange/salesforce/shared/sfa.json")); }

// A store's description read, and one written into a folder (its path), for
// a test's store that adds to a fixture's.
inline QJsonObject readStoreJson(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return QJsonDocument::fromJson(f.readAll()).object();
}
inline QString writeStoreJson(const QString& dir, const QJsonObject& store) {
  const QString path = dir + QStringLiteral("/store.json");
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(QJsonDocument(store).toJson());
  return path;
}

inline void setGroupName(TGrupNameList& l, int code, const QString& name) {
  TGrupName& e = l[size_t(code - 1)];
  e.setKod(uint8_t(code));
  e.setNom(1);
  e.setName(name);
}

struct SfaEnv {
  ReportEnv env;
  QString out;
  explicit SfaEnv(const QString& json = sfaJson()) {
    globals().KSMax = 5;
    AssignFileNames();
    runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, json});
    AssignFileNames();
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    NamedLists& l = namedLists();
    l = NamedLists{};
    setGroupName(l.GrupNames, 1, QStringLiteral("Чай"));
    setGroupName(l.GrupNames, 2, QStringLiteral("Кофе"));
    setGroupName(l.GrupNames, 3, QStringLiteral("Бакалея"));
    setGroupName(l.ClusterNames, 1, QStringLiteral("Напитки"));
    setGroupName(l.ClusterNames, 2, QStringLiteral("Сухое"));
    l.ClusterOfGrup[0] = 1;
    l.ClusterOfGrup[1] = 1;
    l.ClusterOfGrup[2] = 2;
    out = globals().DirBase + QStringLiteral("/mob");
  }
  // A run over the March 2024 invoices with client groups 101 and 102
  // ticked, organisation 101 on every branch.
  sfa::CdcState cdcState(std::array<int, 3> sh = {1, 2, 3}, std::array<const char*, 3> names = {"", "", ""}) const {
    sfa::CdcState s;
    s.OutBox = out;
    for (size_t b = 0; b < 3; ++b) {
      s.Branch[b].Sh = sh[b];
      s.Branch[b].Name = QString::fromUtf8(names[b]);
      s.Branch[b].Org01 = s.Branch[b].Org02 = 101;
      s.Org01Text[b] = s.Org02Text[b] = QStringLiteral("ООО Ромашка");
    }
    s.TickedClientGroups = {101, 102};
    s.SetGrK = QStringLiteral("101;102;");
    s.DatBegin = fromQDate(QDate(2024, 3, 1));
    s.DatEnd = fromQDate(QDate(2024, 3, 15));
    return s;
  }
  QStringList lines(const QString& name) const {
    QFile f(QDir(out).filePath(name));
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
    const QByteArray b = f.readAll();
    QStringList l = cp::fromCp1251(b).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
    // Byte for byte: Windows-1251, every line ended by CR LF, nothing else.
    const QByteArray again = l.isEmpty() ? QByteArray() : cp::toCp1251(l.join(QStringLiteral("\r\n"))) + "\r\n";
    if (again != b) return {QStringLiteral("<not 1251 lines ended by CR LF>")};
    return l;
  }
};

}  // namespace lmw::test
