#pragma once
// The export to the accounting program on a data folder the program made
// itself (ProgramFolderExchange): the export folder, the program's copy
// folders on the folder itself, and the files read back by the independent
// parser (fixtures/buhparse.py).
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include "exchange/ProgramFolderEnv.h"

namespace lmw::test {

class ProgramFolderBuh : public ProgramFolderExchange {
 protected:
  QString out;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    out = tmp.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    Globals& g = globals();
    g.RDirOrig = g.DirRCopy = g.DirBase;
    g.CommonDirOrig = g.CommonDirCopy = g.DirCommon;
  }
  QJsonObject parse() const {
    return QJsonDocument::fromJson(
               runFixture({fixturePath(QStringLiteral("exchange/files/fixtures/buhparse.py")), out}))
        .object();
  }
  static QString dmy(const QJsonObject& d) {
    return QDate(2000 + d["g"].toInt(), d["m"].toInt(), d["d"].toInt()).toString(QStringLiteral("dd.MM.yy"));
  }
};

}  // namespace lmw::test
