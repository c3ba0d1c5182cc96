#include "exchange/orders/mailing/SupplierMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/Globals.h"
#include "base/text/TextConv.h"
#include "common/FileCopy.h"
#include "common/office/SendMail.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepSend.h"
#include "shell/Config.h"
#include "platform/ini/IniFile.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::orders {

namespace {
QString mailDir() { return globals().DirTemp + QStringLiteral("/Mail"); }

// The line's first 255 characters as toHtmlEscaped gives them ("<", ">", "&"
// and '"' as entities); a line with none of them is shared, not copied.
QString pageLine(const QString& l) {
  const QStringView v = QStringView(l).left(255);
  const auto special = [](QChar c) { return c == u'<' || c == u'>' || c == u'&' || c == u'"'; };
  const auto first = std::find_if(v.begin(), v.end(), special);
  if (first == v.end()) return v.size() == l.size() ? l : v.toString();
  QString out;
  out.reserve(v.size() + 32);
  auto from = v.begin();
  for (auto p = first; p != v.end(); p = std::find_if(p + 1, v.end(), special)) {
    out += QStringView(from, p);
    out += *p == u'<' ? QLatin1String("&lt;")
           : *p == u'>' ? QLatin1String("&gt;")
           : *p == u'&' ? QLatin1String("&amp;")
                        : QLatin1String("&quot;");
    from = p + 1;
  }
  out += QStringView(from, v.end());
  return out;
}
}  // namespace

void EnsurePstMailFile() {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<TRecPstMail> f(fileTable().pstmail);
  if (!f.tryOpen()) {
    QDir().mkpath(QFileInfo(fileTable().pstmail.path).absolutePath());
    f.rewrite();
  }
  f.close();
}

std::vector<TRecPstMail> LoadPstMail() {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<TRecPstMail> f(fileTable().pstmail);
  if (!f.tryOpen()) return {};
  std::vector<TRecPstMail> out = f.readMany(0, f.count());
  f.close();
  return out;
}

void SavePstMail(const std::vector<TRecPstMail>& rows) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<TRecPstMail> f(fileTable().pstmail);
  f.rewrite();
  for (const TRecPstMail& r : rows) f.append(r);
  f.close();
}

PstMailSettings ReadPstMailSettings() {
  PstMailSettings s;
  s.StopInt = GlobalIni().readInteger(QStringLiteral("Mail"), QStringLiteral("StopInt"), 10);
  s.ControlAdr = GlobalIni().readString(QStringLiteral("Mail"), QStringLiteral("ControlAdr"), QString()).trimmed();
  return s;
}

QString WritePstMailPage(const QString& textFile) {
  QStringList lines;
  // The page is for reading: each line cut to 255 characters, and marks
  // such as " <П>" or "&" escaped so they show as written.
  const QStringList read = ReadLinesCp1251(textFile);
  lines.reserve(read.size());
  for (const QString& l : read) lines << pageLine(l);
  QString page = textFile;
  page.chop(QFileInfo(textFile).suffix().size());
  page += QStringLiteral("htm");
  reports::WriteTextLines(page, reports::MailHtmlLines(lines));
  return page;
}

PstMailResult SendAllMail(const std::vector<TRecPstMail>& rows, const std::function<void(const QString&)>& onFailure) {
  const PstMailSettings s = ReadPstMailSettings();
  PstMailResult res;
  for (const TRecPstMail& r : rows) {
    const QString text = mailDir() + QLatin1Char('/') + QString::number(r.Code()) + QStringLiteral(".txt");
    if (!QFileInfo::exists(text)) continue;  // nothing to report for this supplier
    const QString page = WritePstMailPage(text);
    QString to = r.PstMail().trimmed();
    if (!s.ControlAdr.isEmpty()) to += QLatin1Char(';') + s.ControlAdr;
    QString failure;
    try {
      const QString bad = CheckMailRecipients(to);
      if (!bad.isEmpty())
        failure = bad;
      else if (SendReportMail(to, QStringLiteral("Отчет для поставщика"), MailAttachmentList({text, page})) !=
               MailOutcome::Sent)
        failure = QStringLiteral("Ошибка соединения с почтовым сервером.");
    } catch (const MailError& e) {
      failure = e.text();
    }
    if (failure.isEmpty()) {
      ++res.sent;
    } else {
      res.failed << QString::number(r.Code());
      if (onFailure) onFailure(failure);
    }
    if (s.StopInt > 0) sys::sleeper().sleepMs(s.StopInt * 1000);
  }
  ClearFolder(mailDir());
  return res;
}

}  // namespace lmw::orders
