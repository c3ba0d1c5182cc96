#pragma once
// The family B sets' fixture on a data folder the program made itself
// (ProgramFolderExchange): the export folder, the firm, the period March to
// today, a run of a window's settings, the reference's arguments and files
// (familyb.py through reference.py) and their comparison line by line.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "FamilyBEnv.h"
#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/makers/engine/MakerRun.h"
#include "shell/ParamRec.h"

namespace lmw::test {

class ProgramFolderSets : public ProgramFolderExchange {
 protected:
  QString exp;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    exp = globals().DirBase + QStringLiteral("/export");
    globals().FirmName = QStringLiteral("Фирма");
    globals().FirmAdress = QStringLiteral("г. Тула");
    globals().BaseName = QStringLiteral("Б1");
    marchToToday();
  }
  maker::MakerRun run(const char* cls) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindowB(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = exp;
    r.settings.values[QStringLiteral("LocalBaseName")] = QStringLiteral("Л1");
    r.settings.values[QStringLiteral("INN")] = QStringLiteral("7700");
    r.settings.values[QStringLiteral("Name")] = QStringLiteral("Дистрибьютор");
    r.settings.values[QStringLiteral("Nom")] = QStringLiteral("W7");
    r.settings.values[QStringLiteral("Adres")] = QStringLiteral("г. Тула");
    r.settings.values[QStringLiteral("Mail")] = QStringLiteral("d@firm.ru");
    r.settings.groups = {{group, true}};
    return r;
  }
  // The reference's arguments every set here takes a part of.
  QJsonObject args(const char* set) const {
    return {{"set", set},
            {"mode", "file"},
            {"start", QJsonArray{1, 3, 2024}},
            {"date", QJsonArray{16, 3, 2024}},
            {"groups", QJsonArray{group}},
            {"short", globals().ShortDateFormat},
            {"suffix", QStringLiteral("Л1")},
            {"firm", globals().FirmName},
            {"address", globals().FirmAdress},
            {"inn", "7700"},
            {"name", "Дистрибьютор"},
            {"nom", "W7"},
            {"adres", "г. Тула"},
            {"mail", "d@firm.ru"}};
  }
  QMap<QString, QByteArray> reference(const QString& desc, const QJsonObject& a) const {
    return files(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("makerb"), desc,
                             QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}));
  }
  // Every file of the reference equals the one written, byte for byte;
  // the first line that differs is shown.
  void expectReference(const QMap<QString, QByteArray>& ref) const {
    ASSERT_FALSE(ref.isEmpty());
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      const QByteArray got = readFile(exp + QLatin1Char('/') + it.key());
      if (got == it.value()) continue;
      const QStringList a = cp::fromCp1251(got).split(QStringLiteral("\r\n"));
      const QStringList b = cp::fromCp1251(it.value()).split(QStringLiteral("\r\n"));
      qsizetype i = 0;
      while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
      ADD_FAILURE() << "line " << i + 1 << " of " << a.size() << " (reference " << b.size() << "):\n  written:   "
                    << a.value(i, QStringLiteral("<end>")).toStdString()
                    << "\n  reference: " << b.value(i, QStringLiteral("<end>")).toStdString();
    }
  }
  QString file(const char* name) const { return exported(exp, QString::fromUtf8(name)); }
};

}  // namespace lmw::test
