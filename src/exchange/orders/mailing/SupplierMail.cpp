#include "exchange/orders/mailing/SupplierMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/text/CodePage.h"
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

// What each byte is to the page: 0 kept, 1..4 written as that entity, 5 a
// line end.
constexpr const char* kEntity[5] = {"", "&lt;", "&gt;", "&amp;", "&quot;"};
constexpr size_t kEntityLen[5] = {0, 4, 4, 5, 6};
constexpr std::array<unsigned char, 256> kByteKind = [] {
  std::array<unsigned char, 256> k{};
  k['<'] = 1;
  k['>'] = 2;
  k['&'] = 3;
  k['"'] = 4;
  k['\r'] = k['\n'] = 5;
  return k;
}();

// The first byte in [p, cut) that is not kept as it is, or cut. Such bytes
// are rare in a report: sixteen at a time are passed over while none is.
const char* nextMark(const char* p, const char* cut) {
#if defined(__SSE2__)
  const __m128i marks[6] = {_mm_set1_epi8('<'),  _mm_set1_epi8('>'),  _mm_set1_epi8('&'),
                            _mm_set1_epi8('"'), _mm_set1_epi8('\r'), _mm_set1_epi8('\n')};
  while (cut - p >= 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_cmpeq_epi8(b, marks[0]);
    for (int i = 1; i < 6; ++i) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(b, marks[i]));
    const int bits = _mm_movemask_epi8(hit);
    if (bits != 0) return p + __builtin_ctz(static_cast<unsigned>(bits));
    p += 16;
  }
#endif
  while (p != cut && kByteKind[static_cast<unsigned char>(*p)] == 0) ++p;
  return p;
}

// The text's lines written into `out` from `used` on, each as its first
// 255 bytes as toHtmlEscaped gives them ("<", ">", "&" and '"' as entities)
// and CR LF. The text is Windows-1251, one byte a character, and the page is
// too: the bytes are escaped as they are, in one pass. A line ends at CR, LF
// or CR LF; a final line end starts no empty line. Returns the new end.
qsizetype appendPageLines(QByteArray& out, qsizetype used, const QByteArray& text) {
  const char* p = text.constData();
  const char* const end = p + text.size();
  while (p != end) {
    // The most a line can take: 255 bytes as six-byte entities and CR LF.
    if (used + 255 * 6 + 2 > out.size()) out.resize(std::max(out.size() * 2, used + 255 * 6 + 2));
    char* d = out.data() + used;
    const char* const cut = p + std::min<qsizetype>(255, end - p);
    const char* from = p;
    for (; (p = nextMark(p, cut)) != cut; ++p) {
      const unsigned char kind = kByteKind[static_cast<unsigned char>(*p)];
      std::memcpy(d, from, size_t(p - from));
      d += p - from;
      if (kind == 5) break;
      std::memcpy(d, kEntity[kind], kEntityLen[kind]);
      d += kEntityLen[kind];
      from = p + 1;
    }
    if (p == cut) {
      std::memcpy(d, from, size_t(p - from));
      d += p - from;
      while (p != end && *p != '\r' && *p != '\n') ++p;  // the rest of a long line left out
    }
    *d++ = '\r';
    *d++ = '\n';
    used = d - out.constData();
    if (p != end && *p == '\r' && p + 1 != end && p[1] == '\n') ++p;
    if (p != end) ++p;
  }
  return used;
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
  // The page is for reading: each line cut to 255 characters, and marks
  // such as " <П>" or "&" escaped so they show as written.
  const QByteArray text = ReadFileWhole(textFile);
  QByteArray out(text.size() + text.size() / 8 + 4096, Qt::Uninitialized);
  qsizetype used = 0;
  // The report's page frame with the lines right after its "<pre>".
  for (const QString& frameLine : reports::MailHtmlLines({})) {
    const QByteArray b = cp::toCp1251(frameLine) + "\r\n";
    if (used + b.size() > out.size()) out.resize(used + b.size() + 4096);
    std::memcpy(out.data() + used, b.constData(), size_t(b.size()));
    used += b.size();
    if (frameLine == QLatin1String("<pre>")) used = appendPageLines(out, used, text);
  }
  out.truncate(used);
  QString page = textFile;
  page.chop(QFileInfo(textFile).suffix().size());
  page += QStringLiteral("htm");
  QSaveFile f(page);
  if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1").arg(page).toStdString());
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
