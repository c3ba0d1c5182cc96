// What every КУБ table writer shares: the table form, the row hash, the
// package number, the profile, the goods lists and their lookups, the
// territory of a client, the outside order numbers and the month-start
// snapshots.
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "exchange/salesforce/kub/KubTables.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "model/ShortText.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "platform/ini/IniFile.h"
#include "service/stockmoves/StockMoves.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

// ---- The table form ----

TblWriter::TblWriter(const QString& path, bool append) : f_(path) {
  const QIODevice::OpenMode mode =
      append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
  // Appending to a heads file that was never created is an error of the run.
  if ((append && !f_.exists()) || !f_.open(mode)) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
  buf_.reserve(kFlushAt + 4096);
}

TblWriter::~TblWriter() {
  if (f_.isOpen()) f_.close();
}

qsizetype TblWriter::put(const QString& text) {
  const qsizetype at = buf_.size();
  buf_.resize(at + text.size() + 2);
  cp::toCp1251(QStringView(text), buf_.data() + at);
  buf_[at + text.size()] = '\r';
  buf_[at + text.size() + 1] = '\n';
  return at;
}

void TblWriter::line(const QString& text) {
  put(text);
  if (buf_.size() >= kFlushAt) flush();
}

void TblWriter::line(std::string_view bytes) {
  buf_.append(bytes.data(), qsizetype(bytes.size()));
  buf_.append("\r\n", 2);
  if (buf_.size() >= kFlushAt) flush();
}

void TblWriter::bytes(const char* b, qsizetype n) {
  // A large run goes to the file as it stands, after what waits before it.
  if (n >= kFlushAt) {
    flush();
    if (f_.write(b, n) != n) throw fs::IoError(QStringLiteral("Ошибка записи файла"), f_.fileName(), 0);
    return;
  }
  buf_.append(b, n);
  if (buf_.size() >= kFlushAt) flush();
}

void TblWriter::flush() {
  if (buf_.isEmpty()) return;
  if (f_.write(buf_) != buf_.size()) throw fs::IoError(QStringLiteral("Ошибка записи файла"), f_.fileName(), 0);
  buf_.resize(0);  // its room kept for the next lines
}

void TblWriter::close() {
  flush();
  if (!f_.flush()) throw fs::IoError(QStringLiteral("Ошибка записи файла"), f_.fileName(), 0);
  f_.close();
}

QString TblValue(const QString& v) {
  QString s = v;
  for (QChar& c : s)
    if (c == QLatin1Char('^') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
  s += QLatin1Char('^');
  return s;
}

void TblAppend(QString& out, QStringView v, bool end) {
  const qsizetype at = out.size();
  out += v;
  QChar* c = out.data() + at;
  for (qsizetype i = 0; i < v.size(); ++i)
    if (c[i] == QLatin1Char('^') || c[i] == QLatin1Char('\r') || c[i] == QLatin1Char('\n')) c[i] = QLatin1Char(' ');
  if (end) out += QLatin1Char('^');
}

QString TblRow(const QStringList& values) {
  qsizetype n = 0;
  for (const QString& v : values) n += v.size() + 1;
  QString out;
  out.reserve(n);
  for (const QString& v : values) TblAppend(out, v);
  return out;
}

QString TblNum(double x, int d) { return FmtNumPoint(1, d, x); }

namespace {

// The digits of a date of years 1000..9999 by the pattern's letters (y, M,
// d; two or four y); other years as QDate writes them.
QString kub_dateText(TDateTime t, const char* pattern) {
  const QDate q = toQDate(t);
  int y = 0, m = 0, d = 0;
  q.getDate(&y, &m, &d);
  if (y < 1000 || y > 9999) return q.toString(QString::fromLatin1(pattern));
  char16_t out[8];
  int n = 0;
  auto two = [&](int v) {
    out[n++] = char16_t(u'0' + v / 10);
    out[n++] = char16_t(u'0' + v % 10);
  };
  for (const char* p = pattern; *p;) {
    if (p[0] == 'y' && p[1] == 'y' && p[2] == 'y' && p[3] == 'y') {
      two(y / 100), two(y % 100), p += 4;
    } else if (*p == 'y') {
      two(y % 100), p += 2;
    } else if (*p == 'M') {
      two(m), p += 2;
    } else {
      two(d), p += 2;
    }
  }
  return QString(reinterpret_cast<const QChar*>(out), n);
}

}  // namespace

QString TblDate(TDateTime d) { return kub_dateText(d, "yyyyMMdd"); }
QString TblShortDate(TDateTime d) { return kub_dateText(d, "ddMMyy"); }

QString HashMD5(const QString& text) {
  // The peer hashes the text's bytes with anything past ASCII as '?'.
  QByteArray bytes(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    bytes[i] = u < 128 ? char(u) : '?';
  }
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QString MakePakNum(const QDateTime& now) {
  const QDate d = now.date();
  const QTime t = now.time();
  const int sec = t.hour() * 3600 + t.minute() * 60 + t.second();
  return QStringLiteral("%1%2%3")
      .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
      .arg(d.dayOfYear(), 3, 10, QLatin1Char('0'))
      .arg(sec, 5, 10, QLatin1Char('0'));
}

// ---- The profile ----

namespace {

const QString kub_kSec = QStringLiteral("1");

int32_t kub_branchCode(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : -1;
}

}  // namespace

KubProfile KubProfile::Load() {
  const Globals& g = globals();
  const ini::IniFile ini(ProfilePath(Member::Kub));
  KubProfile p;
  p.Sh = ini.readInteger(kub_kSec, QStringLiteral("Sh"), g.DefShSkl);
  p.Sh1 = ini.readInteger(kub_kSec, QStringLiteral("Sh1"), g.DefShSkl);
  p.Sh2 = ini.readInteger(kub_kSec, QStringLiteral("Sh2"), g.DefShSkl);
  p.ShMoney = ini.readInteger(kub_kSec, QStringLiteral("ShMoney"), g.DefShMoney);
  p.Org01 = ini.readInteger(kub_kSec, QStringLiteral("Org01"), g.DefOrgCode);
  p.Org02 = ini.readInteger(kub_kSec, QStringLiteral("Org02"), g.DefOrgCode);
  auto text = [&](const char* key, const QString& def = QString()) {
    return ini.readString(kub_kSec, QString::fromLatin1(key), def);
  };
  p.CodeF1 = text("CodeF1");
  p.CodeF2 = text("CodeF2");
  p.CodeR = text("CodeR", QStringLiteral("RU00601"));
  p.CodeR1 = text("CodeR1");
  p.CodeR2 = text("CodeR2");
  p.NotKl = text("NotKl");
  p.MobDir = text("MobDir");
  p.PadDir = text("PadDir");
  p.SetGr = text("SetGr");
  p.SetTO = text("SetTO");
  p.SetFas = text("SetFas");
  p.SetGrK = text("SetGrK");
  return p;
}

bool KubProfile::Save() const {
  ini::IniFile ini(ProfilePath(Member::Kub));
  QList<ini::IniFile::Entry> e;
  auto put = [&](const char* key, const QString& value) { e.append({kub_kSec, QString::fromLatin1(key), value}); };
  put("Sh", QString::number(Sh));
  put("Sh1", QString::number(Sh1));
  put("Sh2", QString::number(Sh2));
  put("ShMoney", QString::number(ShMoney));
  put("Org01", QString::number(Org01));
  put("Org02", QString::number(Org02));
  put("CodeF1", CodeF1.trimmed());
  put("CodeF2", CodeF2.trimmed());
  put("CodeR", CodeR.trimmed());
  put("CodeR1", CodeR1.trimmed());
  put("CodeR2", CodeR2.trimmed());
  put("NotKl", NotKl.trimmed());
  put("MobDir", MobDir);
  put("PadDir", PadDir);
  put("SetGr", SetGr);
  put("SetTO", SetTO);
  put("SetFas", SetFas);
  put("SetGrK", SetGrK);
  FlatStoreLockerIfFree lock(FlatLockWrite);
  return ini.writeStrings(e);
}

void KubState::Apply(const KubProfile& p) {
  Sh = p.Sh;
  Sh1 = p.Sh1;
  Sh2 = p.Sh2;
  ShMoney = p.ShMoney;
  Org01 = p.Org01;
  Org02 = p.Org02;
  CodeR = p.CodeR.trimmed();
  CodeR1 = p.CodeR1.trimmed();
  CodeR2 = p.CodeR2.trimmed();
  CodeF = CodeR;
  CodeF1 = kub_branchCode(p.CodeF1);
  CodeF2 = kub_branchCode(p.CodeF2);
  StNotKl = QLatin1Char(';') + p.NotKl.trimmed() + QLatin1Char(';');
  SysID = QStringLiteral("LM-Varnet-") + globals().BaseName;
  SetGr = GroupSetOf(p.SetGr);
  SetTO = GroupSetOf(p.SetTO);
  SetFas = GroupSetOf(p.SetFas);
  SetGrK = p.SetGrK;
}

// ---- The goods lists and the lookups ----

QString KubTables::path(const QString& table) const {
  return S.OutBox + QLatin1Char('/') + table + QStringLiteral(".tbl");
}

void KubTables::addRef(const QString& code, const QString& kind) {
  S.AddRef(kind + QLatin1Char(':') + code, [&] { return TRecKUB::CreateNew(code, kind); });
}

namespace {

const QString kub_kGoods = QStringLiteral("Номенклатура");

// The value cut to n bytes, "^", CR and LF made blanks, then its "^", at
// o; the end.
char* kub_field(char* o, std::string_view v, size_t n) {
  static constexpr std::array<char, 256> kClean = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) t[size_t(b)] = b == '^' || b == '\r' || b == '\n' ? ' ' : char(b);
    return t;
  }();
  v = v.substr(0, n);
  for (const char c : v) *o++ = kClean[static_cast<unsigned char>(c)];
  *o++ = '^';
  return o;
}

// The card's manufacturer's code: its name8 up to "==" ("=" is one byte of
// the code page, so the bytes up to "==" are the text up to it).
std::string_view kub_makerCode(const Baz& card) {
  const std::string_view n8 = card.name8View();
  return n8.substr(0, n8.find("=="));
}

// A value with nothing to clean, short enough for its field, and its "^".
char* kub_plain(char* o, std::string_view v) {
  std::memcpy(o, v.data(), v.size());
  o += v.size();
  *o++ = '^';
  return o;
}

}  // namespace

void KubTables::addGoodsRef(int32_t code, const QString& name) {
  if (goodsSeen_.contains(code)) return;
  // The representation's name part as the row's text cut it (the key
  // before it holds only 1251 characters, one a byte), in the file's bytes.
  const QByteArray bytes = cp::toCp1251(ShortText(TrimStrMode(name, 5), 200));
  addGoodsRef(code, std::string_view(bytes.constData(), size_t(bytes.size())), codeRBytes(code));
}

void KubTables::addGoodsRef(int32_t code, std::string_view name, std::string_view codeR) {
  if (!goodsSeen_.insert(code)) return;
  // Only this makes goods rows, once a code a package: the row goes to the
  // list unchecked (a row of the code from an earlier package stays there).
  // It is TRecKUB::CreateNewPlus's of the code's digits, the kind, the
  // manufacturer's code and the name, written as its line's bytes: every
  // text here is 1251 bytes, one a character, so cutting a field to its
  // length in characters is cutting its bytes.
  // "Номенклатура" in 1251.
  static constexpr std::string_view kind = "\xCD\xEE\xEC\xE5\xED\xEA\xEB\xE0\xF2\xF3\xF0\xE0";
  char digits[12];
  const std::string_view d(digits, size_t(std::to_chars(digits, digits + sizeof digits, code).ptr - digits));
  constexpr size_t kRoom = 24 + 1 + 21 + 21 + 1 + 13 + 21 + 13 + 201;
  char* const row = S.ListTab1.rowRoom(kRoom);
  // The key, "Номенклатура:" and the digits: the row's object (the list's
  // key) and the start of its representation.
  char* o = std::copy(kind.begin(), kind.end(), row);
  *o++ = ':';
  o = std::copy(d.begin(), d.end(), o);
  const size_t keyLen = size_t(o - row);
  *o++ = '^';
  // The manufacturer's code padded with zeros to ten.
  if (codeR.size() < 10) {
    o = std::fill_n(o, 10 - codeR.size(), '0');
    o = kub_field(o, codeR, codeR.size());
  } else {
    o = kub_field(o, codeR, 20);
  }
  // The digits and the kind: shorter than their fields, nothing to clean.
  o = kub_plain(o, d);
  *o++ = '^';
  o = kub_plain(o, kind);
  o = kub_plain(o, d);
  o = kub_plain(o, kind);
  // The key, a blank and the name, 200 in all.
  o = std::copy(row, row + keyLen, o);
  *o++ = ' ';
  o = kub_field(o, name, 200 - keyLen - 1);
  S.AddRefOnce(S.ListTab1.keep(size_t(o - row)));
}

void KubTables::LoadGoodsLists() {
  // A package starts here: its invoices are read anew.
  dropInvoices();
  weight_.clear();
  // Newest first: a code held by several batches keeps its newest card that
  // passes the list's groups (a list keeps the first card of a code), and
  // each list puts its new cards in place at once. A code the list holds
  // from an earlier package (the window keeps the lists) keeps its card
  // there, and the newer one is not copied in at all.
  // Each card of the goods list is taken once: its goods row made (the
  // reference list puts the rows in their keys' order), its weight and its
  // place kept by code for the lines read later (the usual codes index a
  // vector, 0 there: not known; the others a hash). A card new to the list
  // is taken as it is read, the ones held from before as they lie.
  weightAt_.clear();
  cardAt_.clear();
  cardsKnown_ = false;  // until the walk below ends
  // A goods row a card at most: room for as many as the store has cards
  // where it tells it (the card file's length, which this walk reads too),
  // made at once rather than grown by doubling as the rows come.
  S.Tab1Pending.reserve(S.Tab1Pending.size() + S.ListB.size() + salesForceStorage().SwGoodsCards());
  auto take = [&](const Baz& read, const Baz& kept) {
    const int32_t code = TruncCode(read.model());
    const double w = read.mip2() == 0 ? 1 : read.mip2();
    if (code >= 0 && code < kWeightSpan) {
      if (size_t(code) >= cardAt_.size()) {
        const size_t n = std::max(size_t(code) + 1, cardAt_.size() * 2);
        cardAt_.resize(n, nullptr);
        weightAt_.resize(n, 0);
      }
      cardAt_[size_t(code)] = &kept;
      weightAt_[size_t(code)] = w;
    } else {
      weight_.insert(code, w);
    }
    addGoodsRef(code, TrimStrMode5Cp(read.nameView()), kub_makerCode(read));
  };
  S.ListB.eachAsStored([&](const Baz& card) { take(card, card); });
  salesForceStorage().GoodsNewestFirst([&](const Baz& b) {
    const int32_t code = TruncCode(b.model());
    if (code <= 1000) return;
    if (GroupPasses(S.SetGr, b.s()))
      if (const Baz* kept = S.ListB.add(code, b)) take(b, *kept);
    if (b.s() < S.SetTO.size() && S.SetTO.test(b.s())) S.ListTO.add(code, b);
  });
  S.ListB.place();
  S.ListTO.place();
  cardsKnown_ = true;
  S.FlushRefs();
}

void KubTables::FreeGoodsLists() {
  weight_.clear();
  weightAt_.clear();
  cardAt_.clear();
  cardsKnown_ = false;
  S.ListB.clear();
  S.ListTO.clear();
}

const Baz* KubTables::cardOf(int32_t code) const {
  if (cardsKnown_ && code >= 0 && code < kWeightSpan)
    return size_t(code) < cardAt_.size() ? cardAt_[size_t(code)] : nullptr;
  return S.ListB.find(code);
}

std::string_view KubTables::codeRBytes(int32_t code) const {
  const Baz* r = cardOf(code);
  return r ? kub_makerCode(*r) : std::string_view();
}

QString KubTables::GetGoodsCodeR(int32_t code) const {
  const std::string_view b = codeRBytes(code);
  return cp::fromCp1251(b.data(), qsizetype(b.size()));
}

double KubTables::GetGoodsWeight(int32_t code) const {
  // Asked once a line of the packing groups: the goods lists' codes are
  // known from LoadGoodsLists, any other code is looked up once.
  if (code >= 0 && size_t(code) < weightAt_.size() && weightAt_[size_t(code)] != 0) return weightAt_[size_t(code)];
  const auto known = weight_.constFind(code);
  if (known != weight_.constEnd()) return *known;
  const Baz* r = cardOf(code);
  const double w = !r || r->mip2() == 0 ? 1 : r->mip2();
  weight_.insert(code, w);
  return w;
}

QString KubTables::GetGoodsName(int32_t code) const {
  const Baz* r = cardOf(code);
  if (!r) return QStringLiteral("Товар с кодом ") + QString::number(code);
  return CleanStrExport(TrimStrMode(r->name(), 5));
}

QString KubTables::GetTOName(int32_t code) const {
  const Baz* r = S.ListTO.find(code);
  if (!r) return QStringLiteral("ТО с кодом ") + QString::number(code);
  return CleanStrExport(TrimStrMode(r->name(), 5));
}

QString KubTables::GetClientCodeF(int32_t kod) const {
  // The directory does not change while a package is built: each client's
  // group card is read once.
  const auto it = territory_.find(kod);
  if (it != territory_.end()) return it->second;
  const QString mail = KlientDir().EMailKl(GrupOfKl(kod)).trimmed();
  return territory_[kod] = mail.contains(QStringLiteral("RU")) ? mail : S.CodeF;
}

void KubTables::LoadOrderList() {
  S.ListOrder.clear();
  salesForceStorage().KubInvoiceHeads([&](const Naklad_1& z) {
    if (z.n() <= 0 || !z.f2()) return;
    const QString p = z.prim2();
    if (p.contains(QStringLiteral("RU")) || p.contains(QStringLiteral("EQ"))) S.ListOrder.add(p.trimmed(), true);
  });
}

void KubTables::BuildMonthRests() {
  const QDate b = toQDate(S.DatBegin), e = toQDate(S.DatEnd);
  S.OstDatB = fromQDate(QDate(b.year(), b.month(), 1));
  S.OstDatE = fromQDate(QDate(e.year(), e.month(), 1));
  {
    TDadezRun r;
    r.Work(0, S.OstDatB);
  }
  if (S.OstDatE != S.OstDatB) {
    TDadezRun r;
    r.Work(0, S.OstDatE);
  }
}

}  // namespace lmw::sfa
