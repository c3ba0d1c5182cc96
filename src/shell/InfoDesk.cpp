#include "shell/InfoDesk.h"

#include <cmath>

#include "base/Globals.h"
#include "platform/fs/Path.h"
#include "platform/fs/RecordFile.h"
#include "platform/fs/SharedAppend.h"

namespace lmw::shell {

QString InfoDeskPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("\\InfoDesk.dat")); }

std::vector<TInfoDeskRec> LoadInfoDesk(const QString& path) {
  std::vector<TInfoDeskRec> out;
  try {
    fs::RecordFile f(path, TInfoDeskRec::kSize);
    if (!f.tryOpen(fs::RecordFile::ReadOnly)) return out;
    const qint64 n = f.count();
    for (qint64 i = 0; i < n; ++i) {
      TInfoDeskRec r;
      f.read(i, r.data());
      out.push_back(r);
    }
  } catch (...) {
  }
  return out;
}

QString InfoDeskText(const QStringList& lines) {
  QString s;
  for (const QString& l : lines) s += l + QLatin1Char(' ');
  return s.left(255);
}

void AddInfoDesk(const QString& path, const QString& text, TDateTime now) {
  TInfoDeskRec r;
  r.setDat(now);
  r.setFlag(0);
  r.setMes(text);
  fs::appendShared(path, QByteArray(reinterpret_cast<const char*>(r.data()), TInfoDeskRec::kSize),
                   TInfoDeskRec::kSize);
}

int InfoDeskAgeDays(TDateTime dat, TDateTime now) { return static_cast<int>(std::trunc(now - dat)); }

bool InfoDeskIsFresh(TDateTime dat, TDateTime now) { return InfoDeskAgeDays(dat, now) <= 5; }

bool InfoDeskClosesAtStart(TDateTime lastDat, TDateTime now) { return InfoDeskAgeDays(lastDat, now) > 7; }

}  // namespace lmw::shell
