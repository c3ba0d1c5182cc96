/*
 * Gives the register windows their common ground: settings, database records, receipt lines and
 * payment checks. Marked goods take a path through several functions: SelectTobacco reads the code
 * rows, BuildMarkEntries ties each row to a document line, EntriesOfLine gathers the entries of
 * one line and SplitByCodes turns that line into one line per code. FillReceipt then takes the
 * lines over and returns a raw total, which a caller rounds with RoundSumUp or RoundSumAtol before
 * comparing payments. Settings files and data access go through replaceable pointers, where null
 * means the program's own objects.
 */
#include "kkm/KkmFamily.h"

#include <cmath>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "db/DataModSQLite.h"
#include "model/clients/KlientCard.h"
#include "platform/devices/Emulator.h"
#include "platform/fb/Query.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"

namespace lmw::kkm {

namespace {
const QString kKkmFamilyKKM = QStringLiteral("KKM");
// These three pointers are borrowed, so whoever installs an object must keep it alive until it is
// replaced or reset to null.
ini::IniFile* g_ws = nullptr;
ini::IniFile* g_global = nullptr;
KkmData* g_data = nullptr;

// The choice is made on every call, so a file installed later takes effect at the next read.
ini::IniFile& ws() { return g_ws ? *g_ws : WorkstationIni(); }
ini::IniFile& global() { return g_global ? *g_global : GlobalIni(); }


// A two-digit access code; a setting that is no number of 0..99 keeps the default.
QString accessCode(const QString& key, const QString& def) {
  bool ok = false;
  const int v = ws().readString(kKkmFamilyKKM, key, def).trimmed().toInt(&ok);
  if (!ok || v < 0 || v > 99) return def;
  // Pads to two digits with a leading zero: a setting of "5" becomes "05", while "100", "-1" or
  // "abc" has already returned the default.
  return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}
}  // namespace

// An unlisted model gives an empty string, which ChooseKkmWindow takes as its sign to warn; a new
// model needs its case here.
QString KkmWindowClass(int modelFR) {
  switch (modelFR) {
    case 1: return QStringLiteral("TFormKKM2017");
    case 2: return QStringLiteral("TFormKKM2017Atol");
    case 3: return QStringLiteral("TFormKKM2019AtolWeb");
    case 4: return QStringLiteral("TFormKKM2023Atol");
    default: return {};
  }
}

QString NoModelText() { return QStringLiteral("В настройках программы не указана модель фискольного регистратора."); }

QString ChooseKkmWindow() {
  const QString c = KkmWindowClass(globals().ModelFR);
  if (c.isEmpty()) KkmWarning(NoModelText());
  return c;
}

// Nothing is cached: each call reads the files again, so callers see changed settings without a
// restart. All keys come from the workstation file except SelfEMail, which is read from the shared
// one.
KkmSettings ReadKkmSettings() {
  KkmSettings s;
  const ini::IniFile& w = ws();
  s.Flag12 = w.readBool(kKkmFamilyKKM, QStringLiteral("Flag12"), false);
  s.FIO = w.readString(kKkmFamilyKKM, QStringLiteral("FIO"), QString());
  s.PrintKlientINN = w.readBool(kKkmFamilyKKM, QStringLiteral("PrintKlientINN"), true);
  s.CopyEMail = w.readString(kKkmFamilyKKM, QStringLiteral("CopyEMail"), QString()).trimmed();
  // The field still holds its initial value here, and that value is passed as the fallback for a
  // missing or unusable setting.
  s.AtolAdminCode = accessCode(QStringLiteral("AtolAdminCode"), s.AtolAdminCode);
  s.AtolSysAdminCode = accessCode(QStringLiteral("AtolSysAdminCode"), s.AtolSysAdminCode);
  s.Emulator = w.readBool(kKkmFamilyKKM, QStringLiteral("Emulator"), false);
  s.EmulatorJournal = w.readString(kKkmFamilyKKM, QStringLiteral("EmulatorJournal"), QString()).trimmed();
  s.SelfEMail = global().readString(QStringLiteral("Mark"), QStringLiteral("SelfEMail"), QString()).trimmed();
  return s;
}

// Both keys go out in one writeStrings call, and the flag is stored as the text 1 or 0.
void WriteKkmCashier(const QString& fio, bool printKlientINN) {
  ws().writeStrings({{kKkmFamilyKKM, QStringLiteral("FIO"), fio},
                     {kKkmFamilyKKM, QStringLiteral("PrintKlientINN"), printKlientINN ? QStringLiteral("1") : QStringLiteral("0")}});
}

DeviceOptions KkmDeviceOptions(const KkmSettings& s) {
  DeviceOptions o;
  o.emulator = s.Emulator;
  o.journalFile = s.EmulatorJournal;
  return o;
}

QStringList EmulatorTape(EmulatedDriver d) {
  const KkmSettings s = ReadKkmSettings();
  if (!s.Emulator) return {};
  // A named journal file takes precedence even when an emulator port is in use; the port is asked
  // only when no file is set.
  if (!s.EmulatorJournal.isEmpty()) return JournalTape(ReadJournalFile(s.EmulatorJournal));
  EmulatedPort* p = lastEmulator(d);
  return p ? JournalTape(p->journal().lines()) : QStringList();
}

ini::IniFile& KkmWorkstationIni() { return ws(); }

void setKkmIniFiles(ini::IniFile* workstation, ini::IniFile* globalFile) {
  g_ws = workstation;
  g_global = globalFile;
}

// ---- Databases ----

TDataMod& KkmData::mod() { return dm ? *dm : DataMod(); }
TDataModSQLite& KkmData::local() { return lite ? *lite : DataModSQLite(); }

// A null query gives an empty result. If reading throws midway, the rows collected so far are
// still returned, so an empty or short list does not prove that the document has no further codes.
std::vector<MarkRow> KkmData::SelectTobacco(int32_t DocType, TDateTime DocDat, int32_t DocNom) {
  std::vector<MarkRow> rows;
  fb::Query* q = mod().SelectTobacco(DocType, DocDat, DocNom);
  if (!q) return rows;
  try {
    // Dates are packed to the integer form that Prihod_2 holds, because SameGoodsLine compares
    // them with the packed dates of the document's lines.
    auto packed = [&](const char* f) { return DateToPackDate(q->asDateTime(QLatin1String(f))); };
    for (q->open(); !q->eof(); q->next()) {
      MarkRow r;
      // Trimmed because BuildMarkEntries compares it with a trimmed name6; the marking code on the
      // next line is kept exactly as read.
      r.GTIN = q->asText(QStringLiteral("GTIN")).trimmed();
      r.MarkCode = q->asText(QStringLiteral("MARK_CODE"));
      r.MarkType = q->asInt(QStringLiteral("MARK_TYPE"));
      Prihod_2& a = r.attrs;
      a.setNn(q->asInt(QStringLiteral("NN")));
      a.setPst(q->asInt(QStringLiteral("PST")));
      a.setCen(q->asDouble(QStringLiteral("CEN")));
      a.setCz(q->asDouble(QStringLiteral("CZ")));
      a.setDt_r(packed("DT_R"));
      a.setDt_pr(packed("DT_PR"));
      a.setCbut(q->asDouble(QStringLiteral("CBUT")));
      a.setSek(static_cast<uint8_t>(q->asInt(QStringLiteral("SEK"))));
      a.setOpt(q->asDouble(QStringLiteral("OPT")));
      a.setOpt2(q->asDouble(QStringLiteral("OPT2")));
      a.setOpt3(q->asDouble(QStringLiteral("OPT3")));
      a.setOpt4(q->asDouble(QStringLiteral("OPT4")));
      a.setOrg_code(q->asInt(QStringLiteral("ORG_CODE")));
      a.setSize_code(q->asInt(QStringLiteral("SIZE_CODE")));
      a.setColor_code(q->asInt(QStringLiteral("COLOR_CODE")));
      a.setLx(q->asDouble(QStringLiteral("LX")));
      a.setLy(q->asDouble(QStringLiteral("LY")));
      a.setLz(q->asDouble(QStringLiteral("LZ")));
      rows.push_back(r);
    }
    q->close();
  } catch (const std::exception&) {
    // A receipt goes out without the codes the database could not give.
    if (q->isOpen()) q->close();
  }
  return rows;
}

void KkmData::InsertLogPrintCheck(int32_t DocNom) { mod().InsertLogPrintCheck(DocNom); }
QStringList KkmData::SelectAkc() { return mod().SelectAkc(); }
QString KkmData::SelectTabCheckLog(const QString& DocN, const QString& DocDat) {
  return local().SelectTabCheckLog(DocN, DocDat);
}
bool KkmData::InsertTabCheckLog(const QString& DocN, const QString& DocDat) {
  return local().InsertTabCheckLog(DocN, DocDat);
}

// The default object is created on first use and lives until the program ends; an installed
// replacement hides it but does not destroy it.
KkmData& kkmData() {
  static KkmData def;
  return g_data ? *g_data : def;
}

// A setting made only of blanks counts as no server.
bool discountServerSet() { return !globals().DiscountServer.trimmed().isEmpty(); }
void setKkmData(KkmData* d) { g_data = d; }

// ---- The receipt ----

QString GoodsName(const TNkElem& e) { return TrimStrMode(e.tl.name(), 5); }

double RoundSumUp(double sum) {
  const double r = RoundDigitsDbl(2, sum);
  // A total that lost a fraction of a kopeck is charged the whole kopeck; a
  // binary hair below the rounded value is no fraction.
  return r < sum - 1e-9 ? RoundDigitsDbl(2, r + 0.01) : r;
}

double RoundSumAtol(double sum) { return RoundDig(2, sum); }

// Both labels are cleared first, so an early return never leaves the previous buyer showing. The
// INN is checked by length alone: 10 or 12 characters, anything else shows no buyer.
void ShowBuyer(int32_t codeKl, QString& labINN, QString& labName) {
  labINN.clear();
  labName.clear();
  if (codeKl <= 1000) return;
  const Pk card = AttrKS(codeKl);
  const QString inn = card.inn().trimmed();
  if (inn.size() != 10 && inn.size() != 12) return;
  // A short INN is padded with two blanks to 12 characters, so code that uses the label's value
  // has to trim it.
  labINN = inn.size() == 10 ? inn + QStringLiteral("  ") : inn;
  const QString full = card.FullName().trimmed();
  labName = full.isEmpty() ? card.name().trimmed() : full;
}

bool BuyerGiven(const QString& label, bool starsAreNone) {
  const QString t = label.trimmed();
  return !t.isEmpty() && !(starsAreNone && t == QLatin1String("***"));
}

// Each unsupported character becomes one blank, so the length after trimming is kept: "Чай №1"
// turns into "Чай", two blanks and "1". Trimming comes first, therefore a replaced character at
// either end leaves a blank there.
QString CleanText(const QString& text) {
  QString s = text.trimmed();
  for (QChar& c : s) {
    const ushort u = c.unicode();
    if (u == '\t' || u == '"' || u == '&' || u == '\\') {
      c = QLatin1Char(' ');
      continue;
    }
    const bool latin = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    const bool digit = u >= '0' && u <= '9';
    const bool sign = u == ' ' || u == '(' || u == ')' || u == ',' || u == '-' || u == '.' || u == '/';
    const bool cyr = u >= 0x0410 && u <= 0x044F;  // А..я of the register's code page, without Ё and ё
    if (!(latin || digit || sign || cyr)) c = QLatin1Char(' ');
  }
  return s;
}

bool SameGoodsLine(const Prihod_2& a, const Prihod_2& b) {
  // The packed values 200101 and 200000 are treated like 0, so a line with 0 matches a row with
  // either of them. The remaining fields, doubles included, must be exactly equal.
  auto day = [](int32_t p) { return p == 200101 || p == 200000 ? 0 : p; };
  return a.nn() == b.nn() && a.pst() == b.pst() && a.cen() == b.cen() && a.cz() == b.cz() &&
         day(a.dt_r()) == day(b.dt_r()) && day(a.dt_pr()) == day(b.dt_pr()) && a.cbut() == b.cbut() &&
         a.sek() == b.sek() && a.opt() == b.opt() && a.opt2() == b.opt2() && a.opt3() == b.opt3() &&
         a.opt4() == b.opt4() && a.org_code() == b.org_code() && a.size_code() == b.size_code() &&
         a.color_code() == b.color_code() && a.Lx() == b.Lx() && a.Ly() == b.Ly() && a.Lz() == b.Lz();
}

// Entries are appended to out, which is not cleared here. Matching does not use up a line: several
// rows with equal attributes all attach to the same first line, giving it several codes.
void BuildMarkEntries(const std::vector<MarkRow>& rows, const std::vector<const TNkElem*>& lines, MarkList& out) {
  for (const MarkRow& r : rows) {
    for (const TNkElem* l : lines) {
      if (l->tl.name6().trimmed() != r.GTIN || !SameGoodsLine(l->tl, r.attrs)) continue;
      // The whole line is copied so that the entry keeps its GTIN and rowNum, by which
      // EntriesOfLine finds it again; CodeDoc 1 is the other condition tested there.
      auto e = std::make_unique<TNkElem>(*l);
      e->tl.setName2(r.MarkCode);
      e->tl.setKol(0);
      e->CodeDoc = 1;
      e->c5 = r.MarkType;
      out.push_back(std::move(e));
      break;
    }
  }
}

// The returned pointers belong to marks and are valid only while its entries exist.
std::vector<const TNkElem*> EntriesOfLine(const MarkList& marks, const TNkElem& line) {
  std::vector<const TNkElem*> r;
  const QString gtin = line.tl.name6().trimmed();
  for (const auto& m : marks)
    if (m->CodeDoc == 1 && m->tl.name6().trimmed() == gtin &&
        (line.tl.rowNum() == 0 || m->tl.rowNum() == line.tl.rowNum()))
      r.push_back(m.get());
  return r;
}

// With no entries the result is empty, so a line without codes has to be kept by the caller
// itself.
std::vector<TNkElem> SplitByCodes(const TNkElem& line, const std::vector<const TNkElem*>& entries) {
  std::vector<TNkElem> out;
  const int n = static_cast<int>(entries.size());
  const double kol = line.tl.kol();
  double given = 0;
  for (int i = 0; i < n; ++i) {
    TNkElem e = CopyLine(line);
    // The last part takes what is left, so rounding loses nothing: quantity 1 over three codes
    // gives 0.333, 0.333 and 0.334.
    const double part = i + 1 < n ? RoundDig(3, kol / n) : RoundDig(3, kol - given);
    given += part;
    e.tl.setKol(part);
    e.tl.setName2(entries[static_cast<size_t>(i)]->tl.name2());
    e.tl.setName(GoodsName(line));
    // Each part records how many parts the line was split into.
    e.c1 = n;
    out.push_back(e);
  }
  return out;
}

TNkElem CopyLine(const TNkElem& src) {
  // Only tl is handed over, so fields outside it, such as CodeDoc, c1 and c5, do not come from the
  // source line.
  TNkElem e = TNkElem::Create02(src.tl);
  e.tl.setName2(QString());
  return e;
}

void BindReceiptColumns(TStGCollect& receipt, bool withMark) {
  QStringList titles = {QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Кол-во"),
                        QStringLiteral("Цена"), QStringLiteral("НДС")};
  if (withMark) titles << QStringLiteral("Код маркировки");
  receipt.SetColCount(static_cast<int>(titles.size()));
  receipt.SetFixedCols(0);
  for (int c = 0; c < titles.size(); ++c) receipt.SetCells(c, 0, titles[c]);
  // The row given here counts from zero, hence the added one. The default case serves the marking
  // code, whose column exists only with withMark.
  receipt.BindTexts<TNkElem>([](const TNkElem& e, int col, int row) -> QString {
    const TFormatSettings fs = DefaultFormatSettings();
    switch (col) {
      case 0: return QString::number(row + 1);
      case 1: return GoodsName(e);
      case 2: return FormatFixed(0, globals().DigitsKol, e.tl.kol(), fs);
      case 3: return FormatFixed(0, globals().DigCen, e.tl.czg(), fs);
      case 4: return FormatFixed(0, 0, e.tl.pnds(), fs);
      default: return e.tl.name2();
    }
  });
}

// The lines are taken by value and moved into the grid, which then owns them. The total is not
// rounded.
double FillReceipt(TStGCollect& receipt, std::vector<TNkElem> lines) {
  receipt.FreeAll();
  double sum = 0;
  for (TNkElem& e : lines) {
    // Must be added before the next statement, which moves the element away.
    sum += e.tl.kol() * e.tl.czg();
    receipt.AtInsert(receipt.Count(), std::make_unique<TNkElem>(std::move(e)));
  }
  return sum;
}

// Stops at the first unsupported rate, so one warning appears however many lines are affected. The
// number shown is the one in the grid's first column.
bool RefuseUnknownVat(const TStGCollect& receipt, const std::function<bool(double pnds)>& known) {
  for (int i = 0; i < receipt.Count(); ++i) {
    const TNkElem& e = *receipt.As<TNkElem>(i);
    if (known(e.tl.pnds())) continue;
    KkmWarning(QStringLiteral("Строка %1 \"%2\": ставка НДС %3% не поддерживается регистратором. Чек не напечатан.")
                   .arg(i + 1)
                   .arg(GoodsName(e))
                   .arg(FormatFixed(0, 2, e.tl.pnds(), DefaultFormatSettings())));
    return true;
  }
  return false;
}

// ---- Payment ----

double ReadPaymentSys(const QString& text) {
  double x = 0;
  return TryStrToFloat(text.trimmed(), DefaultFormatSettings(), x) ? x : 0;
}

double ReadPaymentDot(const QString& text) { return StrToFloatDefDot(text.trimmed(), 0); }

QString PaymentShortText() { return QStringLiteral("Сумма оплаты меньше суммы документа"); }

bool RefuseShortPayment(double paid, double sumItog) {
  // Compared to the kopeck: fields typed to the kopeck never fall a binary
  // hair short of the total.
  if (RoundDigitsDbl(2, paid) + 1e-9 >= RoundDigitsDbl(2, sumItog)) return false;
  KkmWarning(PaymentShortText());
  return true;
}

// An empty result means no usable address, and CheckElectron relies on that. A phone must have
// exactly ten characters after trimming, without the country prefix, which is added here; the
// characters themselves are not examined.
QString ElectronAddress(const ElectronInput& in) {
  if (in.phonePage) {
    const QString t = in.telNum.trimmed();
    return t.size() == 10 ? QStringLiteral("+7") + t : QString();
  }
  const QString name = in.mailName.trimmed();
  // A comma typed in the domain is taken as a dot.
  const QString domain = QString(in.mailDomain).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
  if (name.isEmpty() || domain.isEmpty()) return {};
  return name + QLatin1Char('@') + domain;
}

bool CheckElectron(const ElectronInput& in) {
  if (!in.electron || !ElectronAddress(in).isEmpty()) return true;
  KkmWarning(in.phonePage ? QStringLiteral("Для электронного чека требуется указать корректный телефон.")
                    : QStringLiteral("Для электронного чека требуется указать корректный адрес электронной почты."));
  return false;
}

// The electron flag is not consulted: an address filled in on the active page is used even when no
// electronic receipt was asked for. The result is empty when the fallback is empty too.
QString BuyerAddress(const ElectronInput& in, const QString& selfEMail) {
  const QString a = ElectronAddress(in);
  return a.isEmpty() ? selfEMail : a;
}

// Windows not loaded automatically close freely, as do those with both flags set. With ps1 alone
// the user is asked, and No is the default; without ps1 closing is refused, whatever ps2 says.
bool KkmCloseQuery(bool flagAutoP, bool ps1, bool ps2) {
  if (!flagAutoP || (ps1 && ps2)) return true;
  MsgRequest r;
  r.caption = QStringLiteral("Сообщение.");
  if (ps1) {
    r.text = QStringLiteral("Выход без печати чека является нарушением регламента работы. Выйти без печати чека ?");
    r.icon = MsgIcon::Question;
    r.buttons = MsgButtons::YesNo;
    r.defaultButton = MsgResult::No;
    return ShowMessage(r) == MsgResult::Yes;
  }
  r.text = QStringLiteral("Выход без печати чека ЗАПРЕЩЕН.");
  r.icon = MsgIcon::Warning;
  ShowMessage(r);
  return false;
}

void KkmWarning(const QString& text) {
  MsgRequest r;
  r.caption = QStringLiteral("Сообщение.");
  r.text = text;
  r.icon = MsgIcon::Warning;
  ShowMessage(r);
}

QString SumText(double sum) { return FormatFixed(0, 2, sum, DefaultFormatSettings()); }

}  // namespace lmw::kkm
