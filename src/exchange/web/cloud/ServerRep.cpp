/*
 * Talks to the exchange server about stored reports and prepares local files for printing them.
 * The three requests go to the same script and differ in their action field; the FName received
 * with the list is the key that later fetches or deletes a report. The file helpers need no server
 * and work on a name and on lines already at hand.
 */
#include "exchange/web/cloud/ServerRep.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/fs/Path.h"

namespace lmw::web {

std::vector<TRecListRep> ParseRepList(const QString& reply) {
  std::vector<TRecListRep> out;
  if (reply.trimmed() == QLatin1String("-")) return out;
  for (const QString& raw : reply.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts)) {
    const QStringList parts = raw.split(QLatin1Char(';'));
    bool ok = false;
    const int32_t id = parts.value(0).trimmed().toInt(&ok);
    // A missing part reads as an empty string, so "7;Sales" gives an empty file name; longer texts
    // are cut to 255 characters.
    out.push_back(TRecListRep::CreateNew(ok ? id : 0, parts.value(1).left(255), parts.value(2).left(255)));
  }
  std::stable_sort(out.begin(), out.end(), [](const TRecListRep& a, const TRecListRep& b) { return a.ID < b.ID; });
  return out;
}

std::vector<TRecListRep> TServerRep::LoadList() {
  ServiceForm f;
  f.action("load_list_rep");
  const PostResult r = post_.post(QStringLiteral("index.php"), f);
  if (!r.ok) return {};
  return ParseRepList(r.text);
}

std::optional<QString> TServerRep::GetRep(const TRecListRep& item) {
  ServiceForm f;
  f.action("get_rep").text("fname", item.FName);
  const PostResult r = post_.post(QStringLiteral("index.php"), f);
  // Keeps a failed request apart from a report that is merely empty.
  if (!r.ok) return std::nullopt;
  return r.text;
}

void TServerRep::DelRep(const TRecListRep& item) {
  ServiceForm f;
  f.action("del_rep").text("fname", item.FName).plain("ID", FieldInt(item.ID));
  post_.post(QStringLiteral("index.php"), f);
}

QString ServerRepPrintFile(const QString& fname) {
  QString base = fname;
  // Either kind of slash ends the folder part: "a/b\c.txt" becomes "c.txt" and then "_c.txt".
  const qsizetype cut = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
  if (cut >= 0) base = base.mid(cut + 1);
  for (QChar& c : base)
    if (c.unicode() < 32) c = QLatin1Char('_');
  if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) base = QStringLiteral("report.txt");
  return fs::joinPath(globals().DirTemp, QStringLiteral("\\_") + base);
}

bool WriteServerRepFile(const QString& path, const QStringList& lines) {
  QByteArray out;
  for (QString l : lines) {
    while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
    out += cp::toCp1251(l) + "\r\n";
  }
  QSaveFile f(fs::resolveNoCase(path));
  // The old file is replaced only by commit, after the full length was written.
  return f.open(QIODevice::WriteOnly) && f.write(out) == out.size() && f.commit();
}

}  // namespace lmw::web
