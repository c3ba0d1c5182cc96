/*
 * Describes the report windows as a constant table and holds the rules that read its rows. A
 * window's class name leads to its row through FindMakerWindow; MakerCodeOf then turns the
 * requested report code into the MakerCode that MakerCaption and ApplyDefaultPeriod branch on. The
 * small builders at the top make the control lists, whose order is the order of the settings'
 * keys. The table is filled during static initialisation, so initialisers of globals in other
 * source files must not read it.
 */
#include "exchange/makers/engine/MakerWindows.h"

#include <QDateTime>

#include "base/SmallProcs.h"
#include "shell/ParamRec.h"

namespace lmw::maker {

namespace {

using C = MakerControl;

// MakerRun::ExpDir reads the key "Dir", so each row's list starts with this control; without it
// the export folder would be empty and RunMakerReport would refuse the run.
C dir() { return {C::Edit, "Dir", "EdExpDir", "Папка для экспорта"}; }
// The key "Grup" is not used as it stands: loading and saving branch on the kind and build one key
// for each group in use, such as "Grup12".
C groups() { return {C::Groups, "Grup", "CLBoxGr", "Только выбранные тов.группы"}; }
// The braces fill MakerControl by position, here and in the builders below, so a member inserted
// in the middle of that struct would shift the values after it. Members left out keep their
// defaults: such a setting is both read and saved.
C edit(const char* key, const char* name, const char* label, const char* def = "", bool trimmed = false) {
  return {C::Edit, key, name, label, def, trimmed, false};
}
// The last value sets masked, which sends the text through the SecretBox on loading and saving.
C secret(const char* key, const char* name, const char* label) { return {C::Edit, key, name, label, "", false, true}; }
// The default has to be exactly "1" to count as ticked, since LoadMakerIni compares it with that
// text.
C check(const char* key, const char* name, const char* label, bool def) {
  return {C::Check, key, name, label, def ? "1" : "0"};
}
// With no object name or label there is nothing to show, yet the value is loaded and saved as text
// just like an Edit.
C field(const char* key) { return {C::Field, key, "", ""}; }
C calcOst() { return check("CalcOst", "CBoxCalcOst", "Пересчет остатков на конечную дату", false); }

// Both Krzk windows use this list and the same section name; only their different settings files
// keep their values apart.
std::vector<C> krzk() {
  return {dir(), edit("Code", "EdCode", "Код"), edit("Login", "EdLogin", "Логин"), secret("Pass", "EdPass", "Пароль"),
          edit("Adres", "EdAdres", "Сервер FTP"), edit("SelSh", "EdSelSh", "Уч.счета"), groups()};
}
std::vector<C> beltan() {
  return {dir(), edit("Code", "EdCode", "Код"), edit("Kl11", "EdKl11", "Клиенты (ДЦ11)"),
          edit("Kl13", "EdKl13", "Клиенты (ДЦ13)"), groups()};
}
// The rows using this list have the Today period, which sets no start date; DayCount holds the
// number of days as text, "20" until another is saved.
std::vector<C> xmlMail() {
  return {dir(), edit("DayCount", "EdDayCount", "Количество дней", "20", true),
          edit("ID", "EdID", "ID дистрибъютора", "", true), edit("Mail", "EdSendMail", "E-mail", "", true), groups()};
}

using P = MakerPeriod;
using S = MakerSender;
using M = MakerSet;

}  // namespace

// Default recipients and the QLX server are the manufacturers' and are set
// at installation: empty here. QLX's password has no built-in value.
const std::vector<MakerWindowRow> kMakerWindows = {
    {"TFormRepSaleLivmor", "Отчет о продажах (Ливмор)", false, "Livmor.ini", "Livmor", "Livmor", true, {"LIVMOR"},
     nullptr, nullptr, false, false, false, true, P::LivmorMonth, false, true, true, "XML", S::Http, M::Livmor,
     {dir(), edit("Code", "EdCode", "Код"), edit("Adres1", "EdAdres1", "Адрес 1"), edit("Adres2", "EdAdres2", "Адрес 2"),
      edit("Adres3", "EdAdres3", "Адрес 3"),
      check("ControlCen", "CBoxControlCen", "заменять цены выше учетных на учетные", true), groups()}},
    {"TFormRepSaleVelden", "Отчет о продажах (Вельден)", false, "Velden.ini", "Velden", "Velden", false, {"VELDEN"},
     "1", nullptr, false, false, false, true, P::Today, true, true, true, "text files", S::None, M::Velden,
     {dir(), check("GrupKl", "CBoxGrKl", "Группы клиентов вместо торговых представителей", false),
      edit("DayCount", "EdDayCount", "Количество дней", "45", true), groups()}},
    {"TFormRepSaleKrzk", "Отчет о продажах (КРЖК - 1)", false, "KRZHK.ini", "Krzk", "Krzk", true, {"KRZK1"}, nullptr,
     nullptr, false, true, false, true, P::Days45, false, true, true, "XML", S::Ftp, M::Krzk, krzk()},
    {"TFormRepSaleKrzk2", "Отчет о продажах (КРЖК - 2)", false, "KRZHK-2.ini", "Krzk", "Krzk", true, {"KRZK2"},
     nullptr, nullptr, false, true, false, true, P::Days45, false, true, true, "XML", S::Ftp, M::Krzk, krzk()},
    {"TFormRepSaleBeltan", "Отчет о продажах (Бельтан)", false, "Beltan.ini", "Beltan", "Beltan", true, {}, nullptr,
     nullptr, false, false, true, true, P::Days45, false, true, true, "CSV", S::None, M::Beltan, beltan()},
    {"TFormRepSaleMedvyana", "Отчет о продажах (Медвяна)", true, "Medvyana.ini", "Medvyana", "Medvyana", false,
     {"MEDVYANA7", "MEDVYANA30"}, nullptr, nullptr, false, true, false, false, P::Medvyana, false, true, true, "XML",
     S::Mail, M::Medvyana,
     {dir(), edit("INN", "EdINN", "ИНН"), edit("SendMail", "EdSendMail", "Отправлять отчет на e-mail"),
      edit("ControlCen", "EdControlCen", "Контроль цен"), calcOst(), groups()}},
    {"TFormRepSaleVestali", "Отчет о продажах (Вестали)", true, "Vestali.ini", "Vestali", "Vestali", false,
     {"VESTALI", "VESTALIREP"}, nullptr, nullptr, false, true, false, false, P::VestaliMonth, false, true, true,
     "XML", S::Batch, M::Vestali,
     {dir(), edit("Nom", "EdNom", "Номер"), edit("EMail", "EdSendMail", "E-mail"),
      edit("ControlCen", "EdControlCen", "Контроль цен"), edit("NotKl", "EdNotKl", "Кроме клиентов"), calcOst(),
      groups()}},
    {"TFormRepSaleTormed", "Отчет о продажах (Тормед)", false, "Tormed.ini", "Tormed", "Tormed", true, {}, nullptr,
     nullptr, false, false, false, true, P::Days10, false, true, true, "CSV", S::Mail, M::Tormed,
     {dir(), edit("INN", "EdINN", "ИНН"), edit("Name", "EdName", "Наименование"), edit("Nom", "EdNom", "Номер"),
      edit("Adres", "EdAdres", "Адрес"), edit("Mail", "EdMail", "E-mail"),
      edit("SendMail", "EdSendMail", "Отправлять отчет на e-mail"), edit("NotKl", "EdNotKl", "Кроме клиентов"),
      groups()}},
    {"TFormRepSaleOmProd", "Отчет о продажах (Омпродукт)", true, "OmProd.ini", "OmProd", "OmProd", true,
     {"OMPROD1", "OMPROD2", "OMPROD3"}, nullptr, nullptr, false, true, false, false, P::OmProd, false, true, true,
     "CSV", S::Mail, M::OmProd,
     {dir(), edit("Nom", "EdNom", "Номер"), edit("SendMail", "EdSendMail", "Отправлять отчет на e-mail"), groups()}},
    {"TFormRepSaleRuzediv2020", "Отчет о продажах (КРЖК 2020)", false, "Ruzediv2020.ini", "Vururar", "Vururar",
     false, {"KRZK2020"}, "1", nullptr, true, false, false, true, P::Today, true, true, false, "CSV",
     S::MailByButtonAndAuto, M::Ruzediv2020,
     {dir(), field("LocalBaseName"), groups(), edit("Mail", "EdSendMail", "E-mail")}},
    {"TFormRepSaleFromvel", "Отчет о продажах (Fromvel)", false, "Fromvel.ini", "Fromvel", "Fromvel", true, {},
     nullptr, nullptr, false, false, true, true, P::Days45, false, true, true, "CSV", S::None, M::Fromvel,
     beltan()},
    {"TFormRepSaleVedamor", "Отчет о продажах (Ведаморье)", false, "Vedamor.ini", "Vdm", "Vdm", false, {"VEDAMOR"},
     nullptr, "S0", true, false, false, true, P::Today, true, true, false, "CSV", S::MailByButtonAndAuto, M::Vedamor,
     {dir(), field("LocalBaseName"), groups(), edit("Mail", "EdSendMail", "E-mail"),
      edit("NotKl", "EdNotKl", "Кроме клиентов")}},
    {"TFormRepSalePers", "Отчет о продажах (Zevidaravuz)", false, "Pers.ini", "Pers", "Pers", false, {"PERS"}, "1",
     nullptr, false, false, false, true, P::Today, true, true, true, "XML", S::MailByButtonAndAuto, M::Pers,
     xmlMail()},
    {"TFormRepSaleCorvash", "Отчет о продажах (Corvash)", false, "Corvash.ini", "Corvash", "Corvash", false,
     {"CORVASH"}, "1", nullptr, false, false, false, true, P::Today, true, false, true, "XML", S::MailByButton,
     M::Corvash, xmlMail()},
    {"TFormRepSaleQLX", "Отчет о продажах (ЩЛЗК)", true, "QLX.ini", "QLX", "QLX", false, {"QLX"}, nullptr, nullptr,
     false, true, false, false, P::Qlx, false, false, true, "XML", S::None, M::Qlx,
     {dir(), edit("Code", "EdCode", "Код", "00012"), edit("Server", "EdServer", "Сервер FTP"),
      edit("User", "EdUser", "Пользователь"), secret("Password", "EdPassword", "Пароль"), calcOst(), groups()}},
    {"TFormRepSaleCZU", "Отчет о продажах (ЧЖУ)", false, "CZU.ini", "CZU", "CZU", false, {}, "1", nullptr, false,
     false, false, true, P::Today, true, false, true, "XML in zip", S::MailByButton, M::Czu, xmlMail()},
};

// The match is exact, letter case included. The pointer leads into the constant table, so it stays
// valid while the program runs and must not be deleted.
const MakerWindowRow* FindMakerWindow(const QString& className) {
  for (const MakerWindowRow& r : kMakerWindows)
    if (className == QLatin1String(r.className)) return &r;
  return nullptr;
}

MakerCode MakerCodeOf(const MakerWindowRow& row, int newRepCode) {
  MakerCode c;
  // A row that takes no code ignores the one passed and keeps RepCode 0.
  if (!row.takesCode) return c;
  // OmProd's codes 1 and 3 both end as RepCode 1, so they share a caption; FlagOldM alone tells
  // them apart when the period is chosen. For any other row that takes a code, 3 stays 3.
  if (QLatin1String(row.className) == QLatin1String("TFormRepSaleOmProd") && newRepCode == 3) {
    c.RepCode = 1;
    c.FlagOldM = true;
  } else {
    c.RepCode = newRepCode;
  }
  return c;
}

QString MakerCaption(const MakerWindowRow& row, const MakerCode& code) {
  const QString caption = QString::fromUtf8(row.caption);
  // Chosen by the period rule, not the class name, and ahead of the modeCaption test. Any code but
  // 1, including 0, is captioned as form 2.
  if (row.period == MakerPeriod::OmProd)
    return caption + (code.RepCode == 1 ? QStringLiteral(" / форма 1") : QStringLiteral(" / форма 2"));
  // The storage mode is added here whatever row.modeCaption says, and any code but 2 counts as
  // number 1.
  if (row.set == MakerSet::Folnari)
    return ModeCaption(caption) + (code.RepCode == 2 ? QStringLiteral(" № 2") : QStringLiteral(" № 1"));
  return row.modeCaption ? ModeCaption(caption) : caption;
}

// Loading and saving must pass the same repCode, or for these two sets the values saved under "_2"
// are not the ones read back. Other sets keep one section for all their codes.
QString MakerSection(const MakerWindowRow& row, int repCode) {
  const QString s = QString::fromLatin1(row.section);
  // Folnari's and Irvel's report code 2 keeps a section of its own.
  return (row.set == MakerSet::Folnari || row.set == MakerSet::Irvel) && repCode == 2 ? s + QStringLiteral("_2") : s;
}

namespace {

// An invalid b means that the start already in p stays. The end is written unconditionally, so e
// must be a valid date. Years keep two digits: 2031 is stored as 31.
void put(TParamRec& p, const QDate& b, const QDate& e) {
  if (b.isValid()) {
    p.db = static_cast<uint16_t>(b.day());
    p.mb = static_cast<uint16_t>(b.month());
    p.gb = static_cast<uint16_t>(b.year() % 100);
  }
  p.de = static_cast<uint16_t>(e.day());
  p.me = static_cast<uint16_t>(e.month());
  p.ge = static_cast<uint16_t>(e.year() % 100);
}

QDate firstOf(const QDate& d) { return QDate(d.year(), d.month(), 1); }

}  // namespace

// The switch only picks b and e; put then writes them into p. All dates derive from the now passed
// in, so the same moment and code give the same period.
MakerPeriodOut ApplyDefaultPeriod(const MakerWindowRow& row, const MakerCode& code, bool flagAutoRep,
                                  const QDateTime& now, TParamRec& p) {
  // These resets stand before the switch so that they also apply to Keep, which returns without
  // reaching put.
  p.h = -1;
  p.h_set = {};
  p.k = -1;
  p.k_set.clear();
  const QDate today = now.date();
  // StockDays counts documents dated before its date, so where this end becomes that date,
  // tomorrow takes in today's documents and today stops at yesterday's.
  const QDate tomorrow = now.addSecs(24 * 3600).date();
  MakerPeriodOut out;
  QDate b, e;
  switch (row.period) {
    case MakerPeriod::LivmorMonth:
      e = tomorrow;
      b = firstOf(tomorrow);
      // The test looks at tomorrow's day, not today's. On 4 March tomorrow is the 5th and the
      // start is 1 February; on 5 March it is 1 March. On 31 March the end is 1 April and the
      // start 1 March.
      if (tomorrow.day() <= 5) b = b.addMonths(-1);
      break;
    case MakerPeriod::Today:
      // b stays unset, so only the end date in p changes.
      e = today;
      break;
    case MakerPeriod::Days45:
      e = tomorrow;
      b = e.addDays(-45);
      // DayCount is handed back by this rule alone; the other fixed spans leave it at 0.
      out.DayCount = 45;
      break;
    case MakerPeriod::Days10:
      e = tomorrow;
      b = e.addDays(-10);
      break;
    case MakerPeriod::Days20:
      e = tomorrow;
      b = e.addDays(-20);
      break;
    case MakerPeriod::Yesterday:
      e = today;
      b = today.addDays(-1);
      break;
    case MakerPeriod::Days14:
      e = today;
      b = today.addDays(-14);
      break;
    case MakerPeriod::Keep:
      return out;
    case MakerPeriod::Hours1080:
      e = today;
      // 1080 hours are 45 days of 24 hours, counted from the present time of day and only then cut
      // to a date.
      b = now.addSecs(-1080 * 3600).date();
      break;
    case MakerPeriod::Hours720:
      e = today;
      b = now.addSecs(-720 * 3600).date();
      break;
    case MakerPeriod::VestaliMonth:
      e = tomorrow;
      b = firstOf(today);
      // Here today's day decides, unlike the Livmor rule: 1 March gives 1 February to 2 March, and
      // 2 March gives 1 March to 3 March.
      if (today.day() == 1) b = b.addMonths(-1);
      break;
    case MakerPeriod::Medvyana:
      if (flagAutoRep && code.RepCode == 1) {
        e = today;
        b = today.addDays(-7);
      } else if (flagAutoRep) {
        e = firstOf(today);
        b = e.addMonths(-1);
      } else {
        e = tomorrow;
        b = e.addDays(-20);
      }
      break;
    case MakerPeriod::Qlx:
      // The report code is not consulted here, only whether the run is unattended.
      if (flagAutoRep) {
        e = today;
        b = today.addDays(-3);
      } else {
        e = tomorrow;
        b = e.addDays(-20);
      }
      break;
    case MakerPeriod::OmProd:
      // The old monthly mode also has RepCode 1, so it must be tested before the plain form 1. On
      // 10 March it gives 1 February to 1 March, where form 1 gives 1 March to 11 March.
      if (code.RepCode == 1 && code.FlagOldM) {
        e = firstOf(today);
        b = e.addMonths(-1);
      } else if (code.RepCode == 1) {
        e = tomorrow;
        b = firstOf(today);
      } else {
        // Qt numbers the days from Monday as 1 to Sunday as 7, so this is the Monday of the
        // current week: a Wednesday steps back 2 days, a Sunday 6. The start is the Monday before.
        e = today.addDays(1 - today.dayOfWeek());
        b = e.addDays(-7);
      }
      break;
  }
  put(p, b, e);
  // For every other rule, and for these two when attended, datb and date stay 0, so a caller has
  // to take the period from p.
  if (flagAutoRep && (row.period == MakerPeriod::Medvyana || row.period == MakerPeriod::Qlx)) {
    out.datb = fromQDate(b);
    out.date = fromQDate(e);
  }
  return out;
}

}  // namespace lmw::maker
