#pragma once
// The ST-Чикаго exchange's store: the shared report fixture written from
// chicago.json (goods in two batches of one code, buyers in and out of the
// chosen groups, paid, nearly paid, overpaid and old invoices, two price
// lists), the directory and named lists read from it, the clock at
// 15.03.2024 10:20:30, and the exchange folder beside the data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "exchange/salesforce/chicago/ChicagoExchange.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw::test {

inline QString chicagoJson() { return fixturePath(QStringLiteral("exchange/salesforce/chicago/chicago.json")); }
inline QString chicagoPy() { return fixturePath(QStringLiteral("reports/fixture/chicago.py")); }
// The exchange's files written apart from the program, from the description.
inline QString chicagoWriter() { return fixturePath(QStringLiteral("exchange/salesforce/chicago/writer.py")); }

inline QByteArray runPython(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << "python failed: " << args.join(' ').toStdString() << "\n"
                  << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput();
}

inline QJsonObject pythonJson(const QStringList& args) { return QJsonDocument::fromJson(runPython(args)).object(); }

// xmllint's verdict on a file: empty when well-formed.
inline QString xmllint(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
  if (!p.waitForFinished(30000)) return QStringLiteral("xmllint did not run");
  return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError()) + QStringLiteral(" (exit)");
}

struct ChicagoEnv {
  StoreFolder folder{5};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
  ScopedRecordingPresenter boxes;
  QString dest;
  ChicagoEnv() {
    runPython({fixturePath(QStringLiteral("reports/fixture/store.py")), globals().DirBase, chicagoJson()});
    AssignFileNames();
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    NamedLists& l = namedLists();
    l = NamedLists{};
    LoadGrupNameFile(fileTable().grname.path, l.GrupNames);
    LoadGrupNameFile(fileTable().mgname.path, l.ManagerNames);
    dest = folder.tmp.path() + QStringLiteral("/exchange");
    QDir().mkpath(dest);
  }
  // The exchange on account 1 with client groups 101 and 102, all goods.
  salesforce::ChicagoExchange exchange() const {
    salesforce::ChicagoExchange x;
    x.DestDir = dest;
    x.Sh = 1;
    x.SetGrK = QStringLiteral("101;102;");
    return x;
  }
  QString at(const QString& rel) const { return dest + QLatin1Char('/') + rel; }
};

}  // namespace lmw::test
