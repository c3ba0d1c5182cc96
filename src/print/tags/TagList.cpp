#include "print/tags/TagList.h"
#include "print/PrintStorageImpl.h"

#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "db/dm/Options.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::print {

std::vector<TListCenElem> LoadTagList(bool* failed) {
  if (failed) *failed = false;
  std::vector<TListCenElem> out;
  std::vector<TListCen> recs;
  try {
    FlatStoreLocker lock(FlatLockWrite);
    TypedFile<TListCen> f(fileTable().lcen);
    if (!f.tryOpen()) f.rewrite();
    recs = f.readMany(0, f.count());
    f.close();
  } catch (const std::exception&) {
    if (failed) *failed = true;
    return out;
  }
  out.reserve(recs.size());
  for (TListCen& r : recs) {
    r.setNN(std::trunc(r.NN()));
    out.push_back(TListCenElem::CreateNew(r));
  }
  std::stable_sort(out.begin(), out.end(), [](const TListCenElem& a, const TListCenElem& b) {
    return cp::toCp1251(a.RecL.Name()) < cp::toCp1251(b.RecL.Name());
  });
  return out;
}

void RunTagCells(const std::vector<int>& items, int countX, int countY, const TagRunTarget& target,
                 const std::function<void(printer::Canvas&, int, int, int)>& draw) {
  if (countX < 1) countX = 1;
  if (countY < 1) countY = 1;
  if (target.pages) {
    // A page after each full one, the last too, as the walk below makes.
    const long long perPage = (long long)countX * countY, n = (long long)items.size();
    target.pages(int(n / perPage + 1), [&](printer::Canvas& c, int page) {
      const long long from = page * perPage, to = std::min(n, from + perPage);
      for (long long k = from; k < to; ++k)
        draw(c, items[size_t(k)], int((k - from) % countX), int((k - from) / countX));
    });
    return;
  }
  int x = 0, y = 0;
  for (int i : items) {
    draw(target.canvas(), i, x, y);
    x = (x + 1) % countX;
    if (x == 0) y = (y + 1) % countY;
    if (x == 0 && y == 0) target.newPage();
  }
}

QString ReadTagOption(const QString& section, const QString& key, const QString& def) {
  try {
    return printStorage().readTagOption(section, key, def);
  } catch (...) {
  }
  return def;
}

void WriteTagOption(const QString& section, const QString& key, const QString& value) {
  try {
    printStorage().writeTagOption(section, key, value);
  } catch (...) {
    // options never stop the window
  }
}

void EndTagOptionReads() {
  try {
    printStorage().endTagOptionReads();
  } catch (...) {
  }
}

QString SqlPrintStorage::readTagOption(const QString& section, const QString& key, const QString& def) {
  return DataModOptions().OptIniReadString(section, key, def);
}

QString FilePrintStorage::readTagOption(const QString& section, const QString& key, const QString& def) {
  if (const auto& ini = fileTable().iniOptions.ini) return ini->readString(section, key, def);
  return def;
}

void SqlPrintStorage::writeTagOption(const QString& section, const QString& key, const QString& value) {
  DataModOptions().OptIniWriteString(section, key, value);
}

void FilePrintStorage::writeTagOption(const QString& section, const QString& key, const QString& value) {
  if (const auto& ini = fileTable().iniOptions.ini) ini->writeString(section, key, value);
}

// The reads ran in their own transaction; ended, the next window sees newer values.
void SqlPrintStorage::endTagOptionReads() {
  DataModOptions().guardedVoid("TagOptions", [] {
    if (DataModOptions().TransR11.active()) DataModOptions().TransR11.commit();
  });
}

void FilePrintStorage::endTagOptionReads() {}

QString SqlPrintStorage::defaultTagDeltaX() const { return QStringLiteral("0"); }
QString FilePrintStorage::defaultTagDeltaX() const { return QString(); }

QString OperatorSection(const QString& window) { return window + QLatin1Char('_') + QString::number(globals().CurOperCode); }

QString TagRowNumber(int row, bool marked) { return QString::asprintf("%5d", row) + (marked ? QStringLiteral("  >") : QStringLiteral("   ")); }

}  // namespace lmw::print
