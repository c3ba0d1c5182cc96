#pragma once
// The handheld packages' store: the shared report fixture written from
// reps.json (clients of groups 101..103, representatives 5 "Петров [north]"
// and 7, sales invoices for the last prices), the directory and the named
// lists read from it, on 15.03.2024.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include "clients/KlientDir.h"
#include "print/forms/BlankRegister.h"
#include "reports/ReportsFixture.h"
#include "store/NamedLists.h"
#include "store/upgrade/NewStore.h"

namespace lmw::test {

inline QString repsJson() { return fixturePath(QStringLiteral("exchange/handhelds/packages/reps.json")); }

struct RepsEnv {
  ReportEnv env;
  explicit RepsEnv(const QString& json = repsJson()) {
    globals().KSMax = 5;
    // This workplace's handheld folder inside the test's folder.
    globals().DirMobSyn = globals().DirTemp + QStringLiteral("/mobsyn");
    AssignFileNames();
    runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, json});
    AssignFileNames();
    // The rest of the folder as the program makes it, the blank folder as
    // the first start leaves it (the program's forms and their register).
    CompleteStoreFiles();
    print::SetupBlankDir(false);
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    NamedLists& l = namedLists();
    l = NamedLists{};
    LoadGrupNameFile(fileTable().mgname.path, l.ManagerNames);
    LoadGrupNameFile(fileTable().grname.path, l.GrupNames);
  }
  // The reference's answer for the arguments.
  static QJsonObject reference(const QJsonObject& args, const QString& json = repsJson()) {
    const QByteArray out = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("reps"), json,
                                       QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
    return QJsonDocument::fromJson(out).object();
  }
};

// The rows of a data set as a JSON array of objects (field to text), read
// by Python's XML parser as a handheld tool would.
inline QJsonArray dataSetRows(const QString& file, const QString& row) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral("-c"),
           QStringLiteral("import sys,json,xml.etree.ElementTree as ET\n"
                          "r=ET.parse(sys.argv[1]).getroot()\n"
                          "loc=lambda t:t.split('}')[-1]\n"
                          "print(json.dumps([{loc(c.tag):(c.text or '') for c in e} for e in r.iter() if loc(e.tag)==sys.argv[2]]))"),
           file, row});
  p.waitForFinished(30000);
  return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// A data set's rows as "field=value ..." of the named fields, in file order.
inline QStringList dataSetFieldRows(const QString& file, const QString& row, const QStringList& fields) {
  QStringList out;
  for (const QJsonValue& v : dataSetRows(file, row)) {
    QStringList f;
    for (const QString& k : fields) f << k + '=' + v.toObject().value(k).toString();
    out << f.join(' ');
  }
  return out;
}

inline int xmllintOk(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
  p.waitForFinished(30000);
  return p.exitCode();
}

}  // namespace lmw::test
