#pragma once
// The travelling family B reports' store (travel.json): two shops, trade
// marks in the goods names, clients sharing an INN and one without, buyer
// types, a retail chain, two batches of one code at 10 and 12, documents
// of organisations 0 and 1 in December 2026.
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "FamilyBEnv.h"

namespace lmw::test {

inline QString travelJson() { return fixturePath(QStringLiteral("exchange/makers/familyb/travel.json")); }

struct TravelEnv {
  MakerEnv maker;
  explicit TravelEnv() : maker(travelJson()) {
    LoadGrupNameFile(fileTable().netname.path, namedLists().NetNames);
    setPeriod(5, 12, 26, 15, 12, 26);
  }
  static void setPeriod(int db, int mb, int gb, int de, int me, int ge) {
    TParamRec& p = CurParamRec();
    p.db = uint16_t(db);
    p.mb = uint16_t(mb);
    p.gb = uint16_t(gb);
    MakerEnv::setEnd(de, me, ge);
  }
  const QString& exp() const { return maker.exp; }
  maker::MakerRun run(const char* cls) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindowB(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = maker.exp;
    r.settings.groups = {{1, true}, {2, true}, {3, false}};
    return r;
  }
  QString file(const QString& name) const { return exported(maker.exp, name); }
};

// The reference's files for Args over the travel store: name to bytes.
inline QMap<QString, QByteArray> travelReference(const QJsonObject& args) {
  const QByteArray out = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("makerb"),
                                     travelJson(), QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
  QMap<QString, QByteArray> m;
  const QJsonObject o = QJsonDocument::fromJson(out).object();
  for (auto it = o.begin(); it != o.end(); ++it) m[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
  return m;
}

// The reference's arguments of the December period and the distributor.
inline QJsonObject travelArgs(const char* set) {
  return {{QStringLiteral("set"), QString::fromLatin1(set)},
          {QStringLiteral("start"), QJsonArray{5, 12, 2026}},
          {QStringLiteral("date"), QJsonArray{15, 12, 2026}},
          {QStringLiteral("groups"), QJsonArray{1, 2}},
          {QStringLiteral("short"), globals().ShortDateFormat},
          {QStringLiteral("inn"), QStringLiteral(" 7700 ")},
          {QStringLiteral("name"), QStringLiteral(" Дистрибьютор ")},
          {QStringLiteral("nom"), QStringLiteral(" W7 ")},
          {QStringLiteral("adres"), QStringLiteral("г. Тула")},
          {QStringLiteral("mail"), QStringLiteral("d@firm.ru")}};
}

// The distributor's settings of the Ловерья and Фолнари runs.
inline void setDistributor(maker::MakerSettings& s) {
  s.values[QStringLiteral("INN")] = QStringLiteral(" 7700 ");
  s.values[QStringLiteral("Name")] = QStringLiteral(" Дистрибьютор ");
  s.values[QStringLiteral("Nom")] = QStringLiteral(" W7 ");
  s.values[QStringLiteral("Adres")] = QStringLiteral("г. Тула");
  s.values[QStringLiteral("Mail")] = QStringLiteral("d@firm.ru");
}

// A file's lines without the running number in front: the database gives
// its rows in an order of its own.
inline std::string unnumbered(const QByteArray& cp1251) {
  QStringList l = cp::fromCp1251(cp1251).split(QStringLiteral("\r\n"));
  for (qsizetype i = 1; i < l.size(); ++i) l[i] = l[i].section(QLatin1Char('\t'), 1);
  std::sort(l.begin() + 1, l.end());
  return l.join(QLatin1Char('\n')).toStdString();
}

// The travel store moved into the embedded database by the program's
// transfer; the invoice numbers the database gave, by day and client, for
// the reference.
class TravelSqlFixture : public MakerSqlFixture {
 protected:
  QString json() const override { return travelJson(); }
  QJsonObject numbers;
  void SetUp() override {
    MakerSqlFixture::SetUp();
    LoadGrupNameFile(fileTable().netname.path, namedLists().NetNames);
    TravelEnv::setPeriod(5, 12, 26, 15, 12, 26);
    const QString all = scalar(QStringLiteral(
        "SELECT LIST(CAST(NZ_DAT AS DATE) || '/' || NZ_KOD || '=' || NZ_N, ';') FROM NZ"));
    for (const QString& e : all.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      numbers[e.section(QLatin1Char('='), 0, 0)] = e.section(QLatin1Char('='), 1).toInt();
  }
  QJsonObject sqlArgs(const char* set) const {
    QJsonObject a = travelArgs(set);
    a[QStringLiteral("mode")] = QStringLiteral("sql");
    a[QStringLiteral("numbers")] = numbers;
    return a;
  }
  maker::MakerRun run(const char* cls) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindowB(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = env->exp;
    r.settings.groups = {{1, true}, {2, true}, {3, false}};
    return r;
  }
};

}  // namespace lmw::test
