/*
 * Builds the parts that electronic transfer documents share and saves the finished file. Snapshot
 * gathers an invoice with its cards, the Missing functions list what stops a document, and
 * UpdHeader, UpdParticipants and Signer write the XML. The writing helpers accept a node backed
 * either by a streaming writer or by a pugixml tree and try the stream first, so the same building
 * code serves both. With a stream the order of calls matters: an element has to be filled before
 * the next one is added. NothingMissing belongs before the save, since its message says that no
 * file was written.
 */
#include "exchange/statesys/edoc/EdocFrame.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>
#include <pugixml.hpp>
#include <string>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "common/text/Xml1251.h"
#include "docs/invoices/Nakl.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"

namespace lmw::edoc {

const char* const kPoFactUpd =
    "Документ об отгрузке товаров (выполнении работ), передаче имущественных прав (документ об оказании услуг)";
const char* const kNaimDokUpd =
    "Счет-фактура и документ об отгрузке товаров (выполнении работ), передаче имущественных прав (документ об "
    "оказании услуг)";

// The lines and prime lists stay parallel: a line without RecPrime adds a blank Prihod_2, so
// prime[i] belongs to lines[i] and a caller can index both with one counter.
TEdocSnapshot Snapshot(const TNakl& nk) {
  TEdocSnapshot s;
  s.zn = nk.zn;
  for (int i = 0; i < nk.StGBody().Count(); ++i) {
    const TNkElem* e = nk.BodyItem(i);
    s.lines.push_back(e->tl);
    s.prime.push_back(e->RecPrime ? e->RecPrime->tl : Prihod_2());
  }
  s.primeZn = nk.ZagNklPrime;
  AttrKS(s.zn.kod(), s.client);
  // The directory is asked for org_code plus one, so a code of 0 asks for 1. SellerCard then fills
  // a blank full name, which the header and the participants write.
  s.org = SellerCard(KlientDir().AttrOrg(s.zn.org_code() + 1));
  s.group = Pk::empty();
  // The group is found through the client's GrKod, so the client's card has to be looked up before
  // this line.
  AttrKS(s.client.GrKod(), s.group);
  s.config = globals().ConfigCode;
  return s;
}

// The moment and the guid are taken once for a run. IdFile and UpdHeader both use this now, so the
// date in the file name and the date inside the document agree even when a run passes midnight.
TEdocRun TEdocRun::Fresh() {
  return {sys::clock().now(), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()};
}

// Where suffix is used, the key with the suffix wins and the plain key is its default: with "-3"
// the surname is sought under "Фамилия-3", then under "Фамилия". UseInvers, UsePrim and UseDog
// ignore the suffix, so they are common to all organisations.
TUpdSettings ReadUpdSettings(const ini::IniFile& ini, const QString& suffix) {
  const QString sec = QStringLiteral("UPD");
  auto text = [&](const char* key) {
    const QString k = QString::fromUtf8(key);
    return ini.readString(sec, k + suffix, ini.readString(sec, k, QString()));
  };
  TUpdSettings s;
  s.UseInvers = ini.readBool(sec, QStringLiteral("UseInvers"), false);
  s.UsePrim = ini.readBool(sec, QStringLiteral("UsePrim"), true);
  s.UseDog = ini.readBool(sec, QStringLiteral("UseDog"), true);
  s.NotNDS = ini.readBool(sec, QStringLiteral("NotNDS") + suffix, ini.readBool(sec, QStringLiteral("NotNDS"), false));
  s.MainNum =
      ini.readBool(sec, QStringLiteral("MainNum") + suffix, ini.readBool(sec, QStringLiteral("MainNum"), false));
  s.Dolzh = text("Должность");
  s.Fam = text("Фамилия");
  s.Im = text("Имя");
  s.Otch = text("Отчество");
  return s;
}

// Code 3 gives "-3". Code -1 gives an empty suffix, with which ReadUpdSettings reads just the
// plain keys.
QString OrgSuffix(const Pk& org) { return org.kod() == -1 ? QString() : QStringLiteral("-") + QString::number(org.kod()); }

void TrimCard(Pk& c) {
  c.setInn(c.inn().trimmed().left(20));
  c.setKpp(c.kpp().trimmed().left(20));
  c.setDopInn(c.DopInn().trimmed().left(20));
  c.setDopKpp(c.DopKpp().trimmed().left(20));
  c.setName(c.name().trimmed().left(100));
  c.setAdress(c.adress().trimmed().left(100));
  c.setFullName(c.FullName().trimmed().left(100));
  c.setDopName(c.DopName().trimmed().left(100));
  c.setDopAdres(c.DopAdres().trimmed().left(100));
  // Tested after the trimming, so a full name made only of blanks also takes the short name.
  if (c.FullName().isEmpty()) c.setFullName(c.name());
}

// TrimCard has to come first: it turns blank fields into empty ones, which the tests below look
// for, and fills FullName, which DopName may then take. A card with only a name "А" ends with "А"
// in FullName and DopName too.
void NormaliseCard(Pk& c) {
  TrimCard(c);
  if (c.DopInn().isEmpty()) c.setDopInn(c.inn());
  if (c.DopKpp().isEmpty()) c.setDopKpp(c.kpp());
  if (c.DopName().isEmpty()) c.setDopName(c.FullName());
  if (c.DopAdres().isEmpty()) c.setDopAdres(c.adress());
}

// The name is the prefix, receiver, sender, date and guid, the last four joined by underscores.
// The guid keeps two documents of one day between the same parties apart.
QString IdFile(const QString& prefix, const QString& receiver, const QString& sender, const TEdocRun& run) {
  // The identifiers come from typed cards: none may make the name a path.
  const auto plain = [](const QString& typed) {
    QString v = typed.trimmed();
    // The single characters go before the double dots, because taking one out can bring two dots
    // together: ".:." becomes ".." here and is then removed by the next step.
    v.removeIf([](QChar c) { return QStringView(u"/\\:*?\"<>|").contains(c); });
    return v.remove(QStringLiteral(".."));
  };
  return prefix + plain(receiver) + QLatin1Char('_') + plain(sender) + QLatin1Char('_') +
         run.now.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + run.guid;
}

// A dop_sf_n of 1 or more replaces the document's own number; 0 or a negative value means there is
// none. With n 57, a dop_sf_n of 0 gives 57 and one of 12 gives 12.
int32_t DocNumber(const Naklad_1& z) { return z.dop_sf_n() >= 1 ? z.dop_sf_n() : z.n(); }

QDate DocDate(const Naklad_1& z) { return toQDate(EncodeDateSafe(z.d(), z.m(), z.g())); }

QString Dmy(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }
QString DmyOf(double t) { return Dmy(toQDate(t)); }
QString Hms(const QTime& t) { return t.toString(QStringLiteral("HH.mm.ss")); }
QString Kol3(double v) { return FmtNumPoint(5, 3, v); }
QString Money2(double v) { return FmtNumPoint(4, 2, v); }
QString Rate0(double v) { return FmtNumPoint(1, 0, v); }
QString GoodsName(const Prihod_2& t) { return TrimStrMode(t.name(), 5); }
// The code is held as a real. Its fraction is cut off, not rounded, and the integer step keeps a
// long code from being printed with an exponent: 1205.9 gives "1205".
QString GoodsCode(const Prihod_2& t) { return QString::number(static_cast<qint64>(std::trunc(t.nn()))); }

namespace {

// Tab, line feed and carriage return, U+0020..U+D7FF, U+E000..U+FFFD and
// the supplementary planes (a surrogate pair) are XML 1.0 characters.
// The value as pugixml keeps it, the UTF-8 of its XML characters, written
// into one kept buffer (a document sets tens of thousands of values).
const char* xmlUtf8(const QString& v) {
  // The buffer belongs to the thread and is written again by the next call, so the returned
  // pointer must be used at once. Attr and Text hand it straight to pugixml, which makes its own
  // copy.
  thread_local std::string out;
  const auto* s = reinterpret_cast<const char16_t*>(v.utf16());
  const qsizetype n = v.size();
  // Three bytes a unit at most (a pair of units makes four), and the end.
  if (out.size() < size_t(n) * 3 + 1) out.resize(size_t(n) * 3 + 1);
  // Taken after the resize, which may move the buffer.
  char* const start = out.data();
  char* o = start;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = s[i];
    if (u < 0x80) {
      // Other control characters are dropped without a replacement, so "A", U+0001, "B" comes out
      // as "AB". One left in would make the document ill-formed.
      if (u == 0x09 || u == 0x0A || u == 0x0D || u >= 0x20) *o++ = char(u);
    } else if (u < 0x800) {
      *o++ = char(0xC0 | (u >> 6));
      *o++ = char(0x80 | (u & 0x3F));
    } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
      // The step of i takes the low half of the pair too, so it is not met again as a unit of its
      // own: D83D DE00 becomes U+1F600, bytes F0 9F 98 80. A half without its partner fits no
      // branch and is dropped, as are U+FFFE and U+FFFF.
      const char32_t c = QChar::surrogateToUcs4(u, s[++i]);
      *o++ = char(0xF0 | (c >> 18));
      *o++ = char(0x80 | ((c >> 12) & 0x3F));
      *o++ = char(0x80 | ((c >> 6) & 0x3F));
      *o++ = char(0x80 | (c & 0x3F));
    } else if (u < 0xD800 || (u >= 0xE000 && u <= 0xFFFD)) {
      *o++ = char(0xE0 | (u >> 12));
      *o++ = char(0x80 | ((u >> 6) & 0x3F));
      *o++ = char(0x80 | (u & 0x3F));
    }
  }
  *o = '\0';
  // The zero just written ends the value. Without it a reader would run on into what a longer
  // earlier value left in the buffer.
  return start;
}

}  // namespace

void Attr(XmlNode x, const char* name, const QString& value) {
  if (Xml1251Writer* w = x.stream()) return w->attr(name, value);
  pugi::xml_node n = x.dom();
  // Looked up before it is added, so setting the same name twice on a tree node replaces the
  // value; XML allows an attribute name once in an element.
  pugi::xml_attribute a = n.attribute(name);
  if (!a) a = n.append_attribute(name);
  a.set_value(xmlUtf8(value));
}

// A suffix of zero means none; any other character is put directly after the digits. On a tree the
// number is formatted to text first and then set through Attr.
void AttrNum(XmlNode x, const char* name, int w, int d, double v, char suffix) {
  if (Xml1251Writer* out = x.stream()) return out->attrNumber(name, w, d, v, suffix);
  Attr(x, name, suffix ? FmtNumPoint(w, d, v) + QLatin1Char(suffix) : FmtNumPoint(w, d, v));
}

void TextNum(XmlNode x, int w, int d, double v) {
  if (Xml1251Writer* out = x.stream()) return out->textNumber(w, d, v);
  Text(x, FmtNumPoint(w, d, v));
}

// Takes Windows-1251 bytes. For a tree they are decoded to a QString, which Attr turns into the
// UTF-8 that pugixml keeps.
void AttrCp(XmlNode x, const char* name, std::string_view v) {
  if (Xml1251Writer* out = x.stream()) return out->attrBytes(name, v);
  Attr(x, name, cp::fromCp1251(v.data(), qsizetype(v.size())));
}

void TextCp(XmlNode x, std::string_view v) {
  if (Xml1251Writer* out = x.stream()) return out->textBytes(v);
  Text(x, cp::fromCp1251(v.data(), qsizetype(v.size())));
}

void AttrLit(XmlNode x, const char* name, const char* utf8) {
  if (Xml1251Writer* out = x.stream()) return out->attrLiteral(name, utf8);
  Attr(x, name, QString::fromUtf8(utf8));
}

// The parent is asked for its stream before any child exists, so the writer gets the whole element
// in one call. Only the tree path needs a child node to put the text into.
void LeafCp(XmlNode parent, const char* name, std::string_view v) {
  if (Xml1251Writer* out = parent.childStream()) return out->leafBytes(name, v);
  TextCp(parent.append_child(name), v);
}

// One element for each value, in the list's order; on a tree an empty list adds nothing.
void LeafsCp(XmlNode parent, const char* name, const std::vector<std::string_view>& v) {
  if (Xml1251Writer* out = parent.childStream()) return out->leafRunBytes(name, v.data(), v.size());
  for (const std::string_view b : v) TextCp(parent.append_child(name), b);
}

void LeafLit(XmlNode parent, const char* name, const char* utf8) {
  if (Xml1251Writer* out = parent.childStream()) return out->leafLiteral(name, utf8);
  Text(parent.append_child(name), QString::fromUtf8(utf8));
}

void LeafNum(XmlNode parent, const char* name, int w, int d, double x) {
  if (Xml1251Writer* out = parent.childStream()) return out->leafNumber(name, w, d, x);
  TextNum(parent.append_child(name), w, d, x);
}

// The byte counterpart of GoodsName. Both use trimming mode 5 and have to stay alike, or a name
// would depend on which helper wrote it.
std::string_view GoodsNameCp(const Prihod_2& t) { return TrimStrMode5Cp(t.nameView()); }

void AttrInt(XmlNode x, const char* name, int64_t v) {
  if (Xml1251Writer* out = x.stream()) return out->attrInt(name, v);
  Attr(x, name, QString::number(v));
}

void Text(XmlNode x, const QString& value) {
  if (Xml1251Writer* w = x.stream()) return w->text(value);
  x.dom().text().set(xmlUtf8(value));
}

// Words a card for a message, so the user can find it: the name, or else the full name, then the
// code. With both names blank only the code is shown, and a negative code means there is no card
// to name.
QString CardOf(const QString& what, const Pk& c) {
  if (c.kod() < 0) return what + QStringLiteral(" (карточки нет)");
  QString name = c.name().trimmed();
  if (name.isEmpty()) name = c.FullName().trimmed();
  return what + (name.isEmpty() ? QString() : QStringLiteral(" «") + name + QStringLiteral("»")) +
         QStringLiteral(" (код ") + QString::number(c.kod()) + QLatin1Char(')');
}

// "ИП Иванов Иван" names the person after the form's abbreviation.
static QString PersonOfName(const QString& name) {
  // Blanks must follow the form, so a surname such as "Ипатов" keeps its first letters although
  // case is ignored. The final simplified leaves single spaces between the words, which lets
  // Participant split them by one space.
  static const QRegularExpression form(QStringLiteral("^(ИП|Индивидуальный предприниматель)\\s+"),
                                       QRegularExpression::CaseInsensitiveOption);
  return QString(name).trimmed().remove(form).simplified();
}

// An empty answer means the INN is accepted. With digits 0 a length of 10 or 12 will do, otherwise
// exactly that many: 12 digits pass for 0 and are refused for 10. Only the length and the digits
// are looked at.
QString InnProblem(const QString& role, const QString& inn, const QString& card, int digits) {
  const QString v = inn.trimmed();
  if (v.isEmpty()) return QStringLiteral("Не заполнен ИНН ") + role + QStringLiteral(" в ") + card + QLatin1Char('.');
  static const QRegularExpression allDigits(QStringLiteral("^[0-9]+$"));
  const bool ok = allDigits.match(v).hasMatch() && (digits == 0 ? v.size() == 10 || v.size() == 12 : v.size() == digits);
  if (ok) return {};
  return QStringLiteral("ИНН ") + role + QStringLiteral(" «") + v + QStringLiteral("» в ") + card +
         (digits == 0 ? QStringLiteral(" должен состоять из 10 или 12 цифр.")
                      : QStringLiteral(" должен состоять из %1 цифр.").arg(digits));
}

// Snapshot and MissingParties both go through this, so the check sees the same name that the
// document will carry. Doing it twice changes nothing.
Pk SellerCard(const Pk& org) {
  Pk c = org;
  if (c.FullName().trimmed().isEmpty()) c.setFullName(c.name().trimmed());
  return c;
}

// Problems are gathered instead of stopping at the first, so the user can mend the seller's and
// the buyer's cards in one go.
QStringList MissingParties(const Pk& org, int sellerDigits, const Pk& buyer, const QString& buyerCard,
                           int buyerDigits) {
  QStringList out;
  const QString orgCard = CardOf(QStringLiteral("карточке организации"), org);
  const QString inn = InnProblem(QStringLiteral("продавца"), org.inn(), orgCard, sellerDigits);
  if (!inn.isEmpty()) out << inn;
  const QString sellerName = SellerCard(org).FullName().trimmed();
  // For a 12-digit INN, "ИП Иванов" leaves one word once the form is removed and is reported,
  // while "ИП Иванов Иван" leaves two and passes. With sellerDigits 10 the name is not questioned,
  // since the INN check above has already refused such a number.
  if (sellerName.isEmpty())
    out << QStringLiteral("Не заполнено наименование продавца в ") + orgCard + QLatin1Char('.');
  else if (sellerDigits != 10 && org.inn().trimmed().size() == 12 &&
           PersonOfName(sellerName).split(QLatin1Char(' '), Qt::SkipEmptyParts).size() < 2)
    // A 12-digit INN writes the seller as a person, whose surname and name
    // the receiver requires.
    out << QStringLiteral("Наименование продавца-предпринимателя в ") + orgCard +
               QStringLiteral(" должно содержать фамилию и имя (\"ИП Фамилия Имя Отчество\").");
  const QString b = InnProblem(QStringLiteral("покупателя"), buyer.inn(), buyerCard, buyerDigits);
  if (!b.isEmpty()) out << b;
  return out;
}

bool NothingMissing(const QStringList& missing) {
  if (missing.isEmpty()) return true;
  MesError(missing.join(QLatin1Char('\n')) + QStringLiteral("\nФайл не записан."));
  return false;
}

// Returns the document element still unfinished, for the caller to add its contents to. The form's
// code, function and titles come from h, so different kinds of document can share this frame.
XmlNode UpdHeader(XmlNode doc, const QString& idFile, const QString& sender, const QString& receiver,
                         const TUpdHead& h, const Pk& org, const TEdocRun& run) {
  XmlNode file = doc.append_child("Файл");
  Attr(file, "ИдФайл", idFile);
  Attr(file, "ВерсПрог", QStringLiteral("СБиС3"));
  Attr(file, "ВерсФорм", h.prefixVersion);
  XmlNode uch = file.append_child("СвУчДокОбор");
  Attr(uch, "ИдОтпр", sender);
  Attr(uch, "ИдПол", receiver);
  XmlNode op = uch.append_child("СвОЭДОтпр");
  Attr(op, "НаимОрг", QStringLiteral("ООО \"Компания \"Тензор\"\""));
  Attr(op, "ИННЮЛ", QStringLiteral("7605016030"));
  Attr(op, "ИдЭДО", QStringLiteral("2BE"));
  // Added only after the exchange participants' element is complete, because a streaming writer
  // closes that one here.
  XmlNode d = file.append_child("Документ");
  Attr(d, "КНД", h.knd);
  Attr(d, "Функция", h.function);
  Attr(d, "ПоФактХЖ", h.poFact);
  Attr(d, "НаимДокОпр", h.naimDok);
  Attr(d, "ДатаИнфПр", Dmy(run.now.date()));
  Attr(d, "ВремИнфПр", Hms(run.now.time()));
  Attr(d, "НаимЭконСубСост", org.FullName());
  return d;
}

// The length of decidingInn, not of inn, picks the form: 12 characters give a person, anything
// else an organisation, and organisation set to true rules out the person. The number written is
// inn in both cases.
void Participant(XmlNode parent, const QString& inn, const QString& kpp, const QString& name,
                 const QString& adres, const QString& decidingInn, bool organisation) {
  XmlNode id = parent.append_child("ИдСв");
  if (!organisation && decidingInn.trimmed().size() == 12) {
    XmlNode ip = id.append_child("СвИП");
    Attr(ip, "ИННФЛ", inn.trimmed());
    const QString person = PersonOfName(name);
    XmlNode fio = ip.append_child("ФИО");
    Attr(fio, "Фамилия", GetDelimPart(person, 0, QStringLiteral(" ")));
    Attr(fio, "Имя", GetDelimPart(person, 1, QStringLiteral(" ")));
    // A name of two words has no third part, and then the attribute is left out.
    const QString third = GetDelimPart(person, 2, QStringLiteral(" "));
    if (!third.isEmpty()) Attr(fio, "Отчество", third);
  } else {
    XmlNode ul = id.append_child("СвЮЛУч");
    Attr(ul, "ИННЮЛ", inn.trimmed());
    // The KPP may be left out, never written empty (a receiver refuses "").
    if (!kpp.trimmed().isEmpty()) Attr(ul, "КПП", kpp.trimmed());
    Attr(ul, "НаимОрг", name);
  }
  // A card without an address: its region, the first two digits of its INN,
  // as the structured Russian address (no receiver takes an empty text).
  if (adres.trimmed().isEmpty()) {
    static const QRegularExpression region(QStringLiteral("^[0-9]{2}"));
    // An INN starting "36" gives region "36". One that does not begin with two digits gives no
    // address element at all.
    if (region.match(inn.trimmed()).hasMatch())
      Attr(parent.append_child("Адрес").append_child("АдрРФ"), "КодРегион", inn.trimmed().left(2));
    return;
  }
  XmlNode a = parent.append_child("Адрес").append_child("АдрИнф");
  Attr(a, "КодСтр", QStringLiteral("643"));
  Attr(a, "АдрТекст", adres.trimmed());
}

// The card is taken by value, so the fields filled in below do not reach the caller's copy.
// Normally the buyer is written from the main fields and the consignee from the Dop fields;
// useInvers swaps the two.
void UpdParticipants(XmlNode sf, const Pk& org, Pk c, bool useInvers) {
  Participant(sf.append_child("СвПрод"), org.inn(), org.kpp(), org.FullName(), org.adress(), org.inn());
  // The consignor is stated to be the seller, so no details are written for it.
  Text(sf.append_child("ГрузОт").append_child("ОнЖе"), QStringLiteral("он же"));
  if (useInvers) {
    // The consignee's empty fields are filled from the buyer's, whichever set each is written
    // from. Without useInvers, a card with only inn filled gives both parties that same number.
    if (c.inn().isEmpty()) c.setInn(c.DopInn());
    if (c.kpp().isEmpty()) c.setKpp(c.DopKpp());
    if (c.adress().isEmpty()) c.setAdress(c.DopAdres());
  } else {
    if (c.DopInn().isEmpty()) c.setDopInn(c.inn());
    if (c.DopKpp().isEmpty()) c.setDopKpp(c.kpp());
    if (c.DopAdres().isEmpty()) c.setDopAdres(c.adress());
  }
  if (c.DopName().isEmpty()) c.setDopName(c.FullName());
  // Each filled before the next is added: a writer's element closes then.
  if (useInvers) {
    Participant(sf.append_child("ГрузПолуч"), c.inn(), c.kpp(), c.name(), c.adress(), c.DopInn());
    Participant(sf.append_child("СвПокуп"), c.DopInn(), c.DopKpp(), c.DopName(), c.DopAdres(), c.inn());
  } else {
    Participant(sf.append_child("ГрузПолуч"), c.DopInn(), c.DopKpp(), c.DopName(), c.DopAdres(), c.DopInn());
    Participant(sf.append_child("СвПокуп"), c.inn(), c.kpp(), c.FullName(), c.adress(), c.inn());
  }
}

void ConsigneeGln(XmlNode sf, const Pk& client) {
  const QString gln = client.barcode().trimmed();
  // A code of another length leaves the whole element out, so the receiver never meets an empty or
  // partial GLN.
  if (gln.size() != 13) return;
  XmlNode t = sf.append_child("ИнфПолФХЖ1").append_child("ТекстИнф");
  Attr(t, "Идентиф", QStringLiteral("GLNГрузПолуч"));
  Attr(t, "Значен", gln);
}

void Signer(XmlNode doc, const Pk& org, const TUpdSettings& s, const QString& oblPoln, bool forceOrg) {
  XmlNode p = doc.append_child("Подписант");
  Attr(p, "ОблПолн", oblPoln);
  Attr(p, "ОснПолн", QStringLiteral("Должностные обязанности"));
  Attr(p, "Статус", QStringLiteral("1"));
  const QString inn = org.inn().trimmed();
  // A handle to whichever form is chosen below, so the signer's name is written once for both. The
  // person form has no position or organisation name; forceOrg picks the organisation form even
  // for a 12-digit INN.
  XmlNode who = p;
  if (!forceOrg && inn.size() == 12) {
    who = p.append_child("ИП");
    Attr(who, "ИННФЛ", inn);
  } else {
    who = p.append_child("ЮЛ");
    Attr(who, "Должн", s.Dolzh);
    Attr(who, "ИННЮЛ", forceOrg ? org.inn() : inn);
    Attr(who, "НаимОрг", org.FullName());
  }
  XmlNode fio = who.append_child("ФИО");
  Attr(fio, "Фамилия", s.Fam.trimmed());
  Attr(fio, "Имя", s.Im.trimmed());
  // A patronymic may be left out, never written empty.
  if (!s.Otch.trimmed().isEmpty()) Attr(fio, "Отчество", s.Otch.trimmed());
}

// The patronymic is not asked for, as Signer leaves it out when blank. The answer is a list like
// that of MissingParties, so the two can be joined and shown together by NothingMissing.
QStringList MissingSigner(const TUpdSettings& s) {
  if (!s.Fam.trimmed().isEmpty() && !s.Im.trimmed().isEmpty()) return {};
  return {QStringLiteral("Не заполнены фамилия и имя подписанта: «Экспорт XML» → «Настройки (СБИС)».")};
}

// The bytes go to a ".part" file beside the target first, so a failed open or write raises with
// the earlier file still in place.
void SaveFileAtomically(const QString& path, const QByteArray& bytes) {
  const QString tmp = path + QStringLiteral(".part");
  QFile f(tmp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fs::IoError(QStringLiteral("Не удалось создать файл ") + path, path, 0);
  // QFile buffers what it writes, so a full disk may show only at the flush; a full count from
  // write alone does not prove that the bytes went out.
  const bool ok = f.write(bytes) == bytes.size() && f.flush();
  // Closed before the removal or renaming below, which Windows can refuse for an open file.
  f.close();
  if (!ok) {
    QFile::remove(tmp);
    throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  }
  // QFile::rename does not overwrite, so an existing target has to go first.
  QFile::remove(path);
  if (!QFile::rename(tmp, path)) {
    QFile::remove(tmp);
    throw fs::IoError(QStringLiteral("Не удалось записать файл ") + path, path, 0);
  }
}

// The folder has to exist already, since QFile creates a file but not its directory. The full path
// is returned for the caller to use.
QString SaveEdoc(const QByteArray& bytes, const QString& folder, const QString& idFile) {
  const QString path = fs::normalizeSeparators(folder) + QLatin1Char('/') + idFile + QStringLiteral(".xml");
  SaveFileAtomically(path, bytes);
  return path;
}

// For a document built as a tree: it is turned into bytes first and then saved in the same way as
// a streamed one.
QString SaveEdoc(const pugi::xml_document& doc, const QString& folder, const QString& idFile) {
  return SaveEdoc(Xml1251Bytes(doc), folder, idFile);
}

ini::IniFile& UpdIni() { return GlobalIni(); }

QString CommonFile(const QString& name) { return fs::joinPath(globals().DirCommon, name); }

}  // namespace lmw::edoc
