/*
 * Stores and reads five text lines per goods number over one SQLite connection that the object
 * keeps between calls. OpenDopTovInfo has to succeed first, because loading and saving run their
 * statements without opening the file. Failures derived from std::exception are logged and kept
 * for lastError, so the caller sees just false or empty lines.
 */
#include "goods/info/DopTovInfo.h"

#include <QDebug>

#include "base/Globals.h"
#include "platform/fs/Path.h"

namespace lmw::goods {

TDopTovInfo::TDopTovInfo(const QString& path) : path_(path) {}

bool TDopTovInfo::OpenDopTovInfo() {
  try {
    // A repeated call keeps the open connection and goes on to the table check.
    if (!MyDB.isOpen())
      MyDB.open(path_.isEmpty() ? fs::joinPath(globals().DirCommon, QStringLiteral("\\DopInfKl.db")) : path_);
    if (!MyDB.tableExists(QStringLiteral("tab_dop_tov_info")))
      MyDB.execScript(QStringLiteral(
          "CREATE TABLE IF NOT EXISTS tab_dop_tov_info (code_tov INTEGER PRIMARY KEY, info_1 TEXT, info_2 TEXT, "
          "info_3 TEXT, info_4 TEXT, info_5 TEXT)"));
    return true;
  } catch (const std::exception& e) {
    lastError_ = QString::fromUtf8(e.what());
    qWarning().noquote() << "OpenDopTovInfo:" << lastError_;
    // Closed so that the next call opens the file anew.
    MyDB.close();
    return false;
  }
}

DopInfoLines TDopTovInfo::LoadDopTovInfo(int32_t codeTov) {
  DopInfoLines lines;
  try {
    auto t = lite::Table::query(MyDB, QStringLiteral("SELECT * FROM tab_dop_tov_info WHERE code_tov = ?"),
                                {lite::val(codeTov)});
    // The number is the primary key, so at most one row comes; index 0 takes info_1, index 4
    // info_5.
    for (; !t->eof(); t->next())
      for (int i = 0; i < 5; ++i) lines[static_cast<size_t>(i)] = t->asText(QStringLiteral("info_%1").arg(i + 1));
  } catch (const std::exception& e) {
    lastError_ = QString::fromUtf8(e.what());
    qWarning().noquote() << "LoadDopTovInfo:" << lastError_;
    // Lines read before the error are dropped too.
    lines = {};
  }
  return lines;
}

QString TDopTovInfo::QuoteDopInfo(const QString& text) {
  QString s = text;
  s.replace(QLatin1Char('"'), QLatin1Char(' '));
  return s;
}

bool TDopTovInfo::SaveDopTovInfo(int32_t codeTov, const DopInfoLines& l) {
  try {
    // The whole row is replaced: an empty line overwrites the stored text.
    MyDB.exec(QStringLiteral("REPLACE INTO tab_dop_tov_info (code_tov, info_1, info_2, info_3, info_4, info_5) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {lite::val(codeTov), QuoteDopInfo(l[0]), QuoteDopInfo(l[1]), QuoteDopInfo(l[2]), QuoteDopInfo(l[3]),
               QuoteDopInfo(l[4])});
    return true;
  } catch (const std::exception& e) {
    lastError_ = QString::fromUtf8(e.what());
    qWarning().noquote() << "SaveDopTovInfo:" << lastError_;
    return false;
  }
}

}  // namespace lmw::goods
