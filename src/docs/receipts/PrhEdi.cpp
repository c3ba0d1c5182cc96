// Receipt lines from tax e-documents: the EDI reader (goods by barcode, with
// the marking codes), the XML reader (goods by the supplier's code, with
// package coefficients and series dates) and the e-document operator's
// reader (a cascade of eight comparisons, profiles of "EDI.ini").
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <unordered_map>
#include <optional>
#include <array>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <stdexcept>

#include "base/dates/DateTime.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "common/text/TextKeyMap.h"
#include "common/text/Xml1251.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/PrhExchange.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

// A missing attribute reads as an empty string, the same as an empty one. Callers that must tell
// the two apart test the attribute itself first.
QString prhEdiAttr(const pugi::xml_node& n, const char* name) { return QString::fromUtf8(n.attribute(name).value()); }
bool named(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }

// Searches depth first at any level below the node, which is not itself compared. The result is a
// null node when nothing matches, so callers test it.
pugi::xml_node firstBelow(const pugi::xml_node& from, const char* name) {
  return from.find_node([name](const pugi::xml_node& n) { return named(n, name); });
}
// Collects matches at any depth in document order, nested ones included; the starting node is not
// a candidate.
std::vector<pugi::xml_node> allBelow(const pugi::xml_node& from, const char* name) {
  std::vector<pugi::xml_node> out;
  struct Walker : pugi::xml_tree_walker {
    const char* name;
    std::vector<pugi::xml_node>* out;
    bool for_each(pugi::xml_node& n) override {
      if (n.type() == pugi::node_element && named(n, name)) out->push_back(n);
      // Returning false would end the whole walk, so it goes on after a match too.
      return true;
    }
  } w;
  w.name = name;
  w.out = &out;
  // traverse is not const, hence the copy; a pugixml node is a light handle, so the copy walks the
  // same tree.
  pugi::xml_node f = from;
  f.traverse(w);
  return out;
}

int priceDigits() { return globals().DigCen; }

double numberOr(const QString& text, double def) { return StrToFloatDefDot(text.trimmed(), def); }

// "dd.MM.yyyy" as a packed date; an unreadable text leaves the value.
void packedDate(const QString& text, int32_t& value) {
  const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
  if (d.isValid()) value = DateToPackDate(fromQDate(d));
}

// The barcode inside a pack code "010" + 13 digits ... "21" ... "8005" ...,
// or empty.
QString packBarcode(QString s, bool unwrap) {
  // The parentheses shift the positions tested below, so they have to be removed first: "(01)0..."
  // becomes "010...".
  if (unwrap) {
    s.replace(QStringLiteral("(01)"), QStringLiteral("01"));
    s.replace(QStringLiteral("(21)"), QStringLiteral("21"));
    s.replace(QStringLiteral("(8005)"), QStringLiteral("8005"));
  }
  // The layout is fixed: "010" at 0 to 2, the barcode at 3 to 15, "21" at 16, seven characters at
  // 18 to 24 and "8005" at 25. Thus "0104601234567893" followed by "21" and the rest gives
  // "4601234567893". A code that is too short fails the comparison, since mid past the end gives
  // an empty text.
  if (s.mid(0, 3) == QLatin1String("010") && s.mid(16, 2) == QLatin1String("21") &&
      s.mid(25, 4) == QLatin1String("8005"))
    return s.mid(3, 13);
  return QString();
}

// The value is a list separated by semicolons. A part of 14 characters loses its first one, so
// "04601234567893" gives "4601234567893"; parts of other lengths are passed over, and the last
// fitting part wins.
void for1C(Prihod_2& t, const QString& value) {
  for (const QString& part : value.split(QLatin1Char(';')))
    if (part.size() == 14) t.setName6(part.mid(1, 13).left(30));
}

// Reads the dates after the first comma, as in "A1,01.02.2024-01.02.2025": dt_pr from before the
// dash, dt_r from after it. Both start from the line's present values, so an unreadable half
// leaves its own date alone.
void seria(Prihod_2& t, const QString& value) {
  const QString dates = value.section(QLatin1Char(','), 1, 1);
  int32_t pr = t.dt_pr(), r = t.dt_r();
  packedDate(dates.section(QLatin1Char('-'), 0, 0), pr);
  packedDate(dates.section(QLatin1Char('-'), 1, 1), r);
  t.setDt_pr(pr);
  t.setDt_r(r);
}

// Runs after the line's sum has been read, because the quantity in base units recalculates the
// price from it. An unknown identifier changes nothing.
void xmlField(Prihod_2& t, const QString& id, const QString& value) {
  if (id == QStringLiteral("Коэффициент")) {
    // An unreadable coefficient becomes 1, which leaves quantities and prices in the preview the
    // same per package and per unit.
    t.setKmp(numberOr(value, 1));
  } else if (id == QStringLiteral("БазоваяЕдиница")) {
    t.setName7(value.left(10));
  } else if (id == QStringLiteral("КоличествоВБазовыхЕдиницах")) {
    // The quantity in base units replaces the one in packages, and the price follows: a sum of
    // 1200 over 24 units gives 50. An unreadable value keeps the earlier quantity, and a zero one
    // keeps the earlier price instead of dividing by it.
    t.setKol(numberOr(value, t.kol()));
    if (t.kol() != 0) t.setCzg(RoundDig(priceDigits(), t.sum() / t.kol()));
  } else if (id == QStringLiteral("Серия")) {
    seria(t, value);
  }
}

// The marking codes of a line (packs under each "НомСредИдентТов", else the
// transport packages) into box1, name61, a blank name6 and the marks.
void markCodes(Prihod_2& t, const pugi::xml_node& sved, std::vector<TPrh::TDocMark>& marks) {
  const pugi::xml_node dop = firstBelow(sved, "ДопСведТов");
  if (!dop) return;
  // Each mark holds a copy of the line as it stands at that moment, with the code in name2. The
  // line's box1, name61 and name6 are therefore set before the codes are passed here, since later
  // changes do not reach the copy. rowNum ties the mark to its line.
  auto mark = [&](const QString& code) {
    TPrh::TDocMark m;
    m.tl = t;
    m.tl.setName2(code.left(156));
    m.rowNum = static_cast<int32_t>(t.nn());
    marks.push_back(m);
  };
  const std::vector<pugi::xml_node> ids = allBelow(dop, "НомСредИдентТов");
  bool anyPack = false;
  for (const pugi::xml_node& id : ids) {
    const std::vector<pugi::xml_node> packs = allBelow(id, "НомУпак");
    if (packs.empty()) continue;
    anyPack = true;
    // Packs add up over the identifier elements: 10 packs in one and 5 in the next raise box1 by
    // 15.
    t.setBox1(t.box1() + static_cast<int32_t>(packs.size()));
    // The first pack speaks for its whole group. If several groups have a readable code, name61
    // ends up with the last one's.
    const QString b = packBarcode(QString::fromUtf8(packs.front().child_value()), true);
    if (!b.isEmpty()) t.setName61(b.left(30));
    // A line without a barcode of its own borrows the block's, so that the comparison by name6 has
    // a key to work with.
    if (t.name6().trimmed().isEmpty()) t.setName6(t.name61());
    for (const pugi::xml_node& p : packs) mark(QString::fromUtf8(p.child_value()));
  }
  // The transport packages count only when there are identifier elements and not one of them has
  // packs; otherwise the same goods would be counted in two ways.
  if (anyPack || ids.empty()) return;
  // Here each identifier element stands for one package, so three elements give a box1 of 3.
  t.setBox1(static_cast<int32_t>(ids.size()));
  const QString b = packBarcode(prhEdiAttr(ids.front(), "ИдентТрансУпак"), false);
  if (!b.isEmpty()) t.setName61(b.left(30));
  if (t.name6().trimmed().isEmpty()) t.setName6(t.name61());
  for (const pugi::xml_node& id : ids) mark(prhEdiAttr(id, "ИдентТрансУпак"));
}

bool filled(const QString& s) { return !s.trimmed().isEmpty(); }

// Comparison n (1..8) of the operator's cascade between a card and a line;
// only a line field that is not empty counts.
bool sbisHolds(int n, const Baz& b, const Prihod_2& t) {
  const QString& k6 = t.name6();
  const QString& k5 = t.name5();
  // Comparisons 1 to 3 use the line's name6, 4 to 8 its name5. The numbering must stay in step
  // with sbisField and sbisLineKey: MarkEdiLines finds a card through those two and then asks this
  // function which comparison held.
  switch (n) {
    case 1: return filled(k6) && b.name6() == k6;
    case 2: return filled(k6) && b.name61() == k6;
    case 3: return filled(k6) && b.name62() == k6;
    case 4: return filled(k5) && b.name5() == k5;
    case 5: return filled(k5) && b.name51() == k5;
    case 6: return filled(k5) && b.name8() == k5;
    case 7: return filled(k5) && b.name_fs() == k5;
    case 8: return filled(k5) && b.name6() == k5;
    default: return false;
  }
}

// The key fields of a card that the comparisons read: comparison n of the
// cascade reads field sbisField(n); the EDI kind reads name6, the others name5.
enum class CardKey { Name6, Name61, Name62, Name5, Name51, Name8, NameFs, Count };

// n must be 1 to 8, as it indexes the table directly; firstHolding refuses other values
// beforehand. Name6 stands twice, for comparison 1 with the line's name6 and comparison 8 with its
// name5.
CardKey sbisField(int n) {
  static constexpr CardKey f[] = {CardKey::Name6, CardKey::Name61, CardKey::Name62, CardKey::Name5,
                                  CardKey::Name51, CardKey::Name8, CardKey::NameFs, CardKey::Name6};
  return f[n - 1];
}

// The line's side of the comparison, to be looked up in the card field that sbisField gives for
// the same n.
QString sbisLineKey(int n, const Prihod_2& t) { return n <= 3 ? t.name6() : t.name5(); }

QString cardKey(CardKey k, const Baz& b) {
  switch (k) {
    case CardKey::Name6: return b.name6();
    case CardKey::Name61: return b.name61();
    case CardKey::Name62: return b.name62();
    case CardKey::Name5: return b.name5();
    case CardKey::Name51: return b.name51();
    case CardKey::Name8: return b.name8();
    case CardKey::NameFs: return b.name_fs();
    // Count only gives the size of the index array and names no field.
    case CardKey::Count: break;
  }
  return QString();
}

// The goods list's first item of each text of a key field, made the first
// time the field is asked for: a line finds its card by its key instead of
// reading every card's fields (a supplier's file of hundreds of lines over
// a shop's thousands of goods).
class FirstCardByKey {
 public:
  // Keeps a reference to the list and stores positions in it, so the list must outlive this object
  // and stay unchanged while it is used. Both callers make one for a single pass over the lines.
  explicit FirstCardByKey(const TStGCollect& baza) : baza_(baza) {}
  // The first item whose field k is the text, -1 when none.
  int Of(CardKey k, const QString& text) {
    // The optional tells an index not yet made from one made over an empty list, which is not
    // built again.
    auto& m = at_[size_t(k)];
    if (!m) {
      m.emplace();
      m->reserve(baza_.Count());
      // try_emplace leaves an existing entry alone, so with the upward loop the lowest position
      // wins: cards 3 and 8 with the same name5 give 3.
      for (int i = 0; i < baza_.Count(); ++i) m->try_emplace(cardKey(k, baza_.As<TBzElem>(i)->b), i);
    }
    const auto f = m->find(text);
    return f == m->end() ? -1 : f->second;
  }

 private:
  const TStGCollect& baza_;
  std::array<std::optional<std::unordered_map<QString, int>>, size_t(CardKey::Count)> at_;
};

// The first item that the line's comparison holds for, -1 when none: the
// SBIS kind with the line's own comparison c1 (none when 0); the EDI and XML
// readers by their key, the barcode or the supplier's code. An empty key
// matches nothing, so a line without one never takes the first card that
// lacks it too.
int firstHolding(FirstCardByKey& cards, TEdiKind kind, int c1, const Prihod_2& t) {
  if (kind == TEdiKind::SBIS) {
    // A c1 of 0 marks a line without a match; the upper bound keeps sbisField within its table.
    if (c1 <= 0 || c1 > 8) return -1;
    const QString key = sbisLineKey(c1, t);
    // Blankness is judged on the trimmed text, but the lookup takes the text as it is, just as
    // sbisHolds compares it.
    return filled(key) ? cards.Of(sbisField(c1), key) : -1;
  }
  const QString key = kind == TEdiKind::EDI ? t.name6() : t.name5();
  return filled(key) ? cards.Of(kind == TEdiKind::EDI ? CardKey::Name6 : CardKey::Name5, key) : -1;
}

}  // namespace

// Returns the lines and, as a second result, fills ListDocMark with the marking codes. An
// unreadable file or malformed XML throws, which runEdi turns into a message; the mark list is
// cleared first, so nothing of the previous file remains.
std::vector<TNkElem> TPrh::ReadEdiLines(TEdiKind kind, const QString& FileName, bool tobacco) {
  ListDocMark.clear();
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Файл не найден: %1").arg(FileName).toStdString());
  // The text has to be converted before parsing, because the parser is told below to take it as
  // UTF-8.
  const QByteArray text = XmlAsUtf8(f.readAll());
  pugi::xml_document doc;
  const pugi::xml_parse_result res =
      doc.load_buffer(text.constData(), static_cast<size_t>(text.size()), pugi::parse_default, pugi::encoding_utf8);
  if (!res) throw std::runtime_error(res.description());
  TextKeyMap<TNkElem> sorted;  // by the line number's text, the first kept
  const pugi::xml_node docNode = firstBelow(doc.document_element(), "Документ");
  const pugi::xml_node table = docNode ? firstBelow(docNode, "ТаблСчФакт") : pugi::xml_node();
  // Missing elements are not an error: the caller gets no lines and ends without a preview. A null
  // table also covers a missing document element.
  if (!table) return {};
  const int dig = priceDigits();
  for (const pugi::xml_node& sved : allBelow(table, "СведТов")) {
    TNkElem e = TNkElem::CreateDef();
    Prihod_2& t = e.tl;
    bool ok = false;
    const int nn = prhEdiAttr(sved, "НомСтр").trimmed().toInt(&ok);
    // An unreadable number becomes 0, and the number is the key under which the line is kept
    // below.
    t.setNn(ok ? nn : 0);
    t.setName(prhEdiAttr(sved, "НаимТов").left(120));
    t.setCz(numberOr(prhEdiAttr(sved, "ЦенаТов"), 0));
    t.setKol(numberOr(prhEdiAttr(sved, "КолТов"), 0));
    t.setSum(numberOr(prhEdiAttr(sved, "СтТовУчНал"), 0));
    // The price comes from the line's total, not from the price attribute: 1200 for 10 gives 120.
    // With no quantity czg keeps its default.
    if (t.kol() != 0) t.setCzg(RoundDig(dig, t.sum() / t.kol()));
    const std::vector<pugi::xml_node> infos = allBelow(sved, "ИнфПолФХЖ2");
    const pugi::xml_node dop = firstBelow(sved, "ДопСведТов");
    if (kind == TEdiKind::EDI) {
      // Both identifiers write name6, so when a line has both, the later element in the file
      // decides.
      for (const pugi::xml_node& i : infos) {
        const QString id = prhEdiAttr(i, "Идентиф");
        if (id == QStringLiteral("штрихкод")) t.setName6(prhEdiAttr(i, "Значен").left(30));
        if (id == QStringLiteral("Для1С_Штрихкод")) for1C(t, prhEdiAttr(i, "Значен"));
      }
      // Has to follow the barcodes above, as name6 is filled from a pack code only while it is
      // still blank.
      markCodes(t, sved, ListDocMark);
    } else if (kind == TEdiKind::XML) {
      // This code is the key by which firstHolding finds the card for the XML kind; without it the
      // line matches nothing.
      t.setName5(dop ? prhEdiAttr(dop, "КодТов").left(30) : QString());
      // Both attributes must be there: a missing value would read as empty text and, for the
      // coefficient, set 1.
      for (const pugi::xml_node& i : infos)
        if (i.attribute("Идентиф") && i.attribute("Значен")) xmlField(t, prhEdiAttr(i, "Идентиф"), prhEdiAttr(i, "Значен"));
    } else {
      for (const pugi::xml_node& i : infos) {
        const QString id = prhEdiAttr(i, "Идентиф");
        if (i.attribute("Идентиф") && i.attribute("Значен")) {
          if (id == QStringLiteral("штрихкод"))
            t.setName6(prhEdiAttr(i, "Значен").left(30));
          else
            xmlField(t, id, prhEdiAttr(i, "Значен"));
        }
        // Needs no test for a missing value: empty text has no part of 14 characters, so name6
        // stays as it is.
        if (id == QStringLiteral("Для1С_Штрихкод")) for1C(t, prhEdiAttr(i, "Значен"));
      }
      if (dop) {
        // The unit is replaced only if the attribute exists, so one taken from the information
        // fields above survives. The two fields after it are written in any case and become empty
        // when their attributes are missing.
        if (dop.attribute("НаимЕдИзм")) t.setName7(prhEdiAttr(dop, "НаимЕдИзм").left(10));
        t.setName4(prhEdiAttr(dop, "КрНаимСтрПр").left(30));
        t.setName5(prhEdiAttr(dop, "КодТов").left(30));
      }
      const pugi::xml_node td = firstBelow(sved, "СвТД");
      if (td) t.setName3(prhEdiAttr(td, "НомерТД").left(30));
      // With marking codes wanted, markCodes collects every pack; otherwise one code is read, just
      // to get a barcode.
      if (tobacco) {
        markCodes(t, sved, ListDocMark);
      } else if (dop) {
        const pugi::xml_node id = firstBelow(dop, "НомСредИдентТов");
        if (id) {
          const pugi::xml_node pack = firstBelow(id, "НомУпак");
          // Characters 3 to 15 are the barcode behind "010", as in packBarcode but without its
          // check of the layout. The КИЗ code is read afterwards, so it prevails when both are
          // present.
          if (pack) t.setName6(QString::fromUtf8(pack.child_value()).mid(3, 13));
          const pugi::xml_node kiz = firstBelow(id, "КИЗ");
          if (kiz) t.setName6(QString::fromUtf8(kiz.child_value()).mid(3, 13));
        }
      }
    }
    // The first line of a number is kept and a later one with the same number is dropped. As
    // texts, the numbers 1, 2 and 10 sort as 1, 10, 2.
    sorted.add(QString::number(static_cast<qint64>(std::trunc(t.nn()))), e);
  }
  // In the order of the keys' texts, as the lines are loaded; the preview
  // shows them by number.
  std::vector<TNkElem> out;
  for (auto& [k, e] : sorted) out.push_back(e);
  return out;
}

// Sets c1 on each line: 0 for no card, 1 for a match of the EDI and XML kinds, and the number of
// the comparison, 1 to 8, for SBIS. LoadEdiLines relies on it for the SBIS kind.
void TPrh::MarkEdiLines(TEdiKind kind, std::vector<TNkElem>& lines) const {
  FirstCardByKey cards(StGBaza());
  for (TNkElem& e : lines) {
    e.c1 = 0;
    // The first card that any comparison holds for decides; of its
    // comparisons, the first in the cascade.
    int first = -1;
    if (kind == TEdiKind::SBIS) {
      // The card's place in the list outranks the order of the cascade: if comparison 1 finds card
      // 40 and comparison 4 finds card 12, card 12 is taken and c1 becomes 4.
      for (int n = 1; n <= 8; ++n) {
        const int at = firstHolding(cards, kind, n, e.tl);
        if (at >= 0 && (first < 0 || at < first)) first = at;
      }
    } else {
      first = firstHolding(cards, kind, 0, e.tl);
    }
    if (first < 0) continue;
    NoteItemsLookedAt(1);
    const Baz& b = BazaItem(first)->b;
    if (kind != TEdiKind::SBIS) {
      e.c1 = 1;
      continue;
    }
    // No earlier card holds for any comparison, so when LoadEdiLines looks up comparison c1 alone,
    // it comes to this same card.
    for (int n = 1; n <= 8 && e.c1 == 0; ++n)
      if (sbisHolds(n, b, e.tl)) e.c1 = n;
  }
}

// Replaces the receipt's lines by those of the file that have a card; the others are left out.
// SBIS lines must have been through MarkEdiLines against the same goods list, since a c1 of 0
// finds nothing.
void TPrh::LoadEdiLines(TEdiKind kind, const std::vector<TNkElem>& lines, bool notCen, bool divPack) {
  StGBody().FreeAll();
  const int dig = priceDigits();
  FirstCardByKey cards(StGBaza());
  for (const TNkElem& e : lines) {
    const Prihod_2& f = e.tl;
    // The lookup is repeated because a line carries the number of its comparison, not the card's
    // position.
    const int at = firstHolding(cards, kind, e.c1, f);
    if (at >= 0) NoteItemsLookedAt(1);
    const TBzElem* found = at >= 0 ? BazaItem(at) : nullptr;
    if (!found) continue;
    auto l = std::make_unique<TNkElem>(TNkElem::CreateBz(found->b, 0, 0, 0, 0));
    Prihod_2& t = l->tl;
    t.setKol(f.kol());
    // Without prices, the quantity and the series dates are all that is taken from the file;
    // dat_real follows dt_r.
    if (kind == TEdiKind::XML && notCen) {
      t.setDt_pr(f.dt_pr());
      t.setDt_r(f.dt_r());
      t.setDat_real(PackDateToDate(f.dt_r()));
      t.setCz(0);
      t.setCen(0);
      t.setCzg(0);
      // Comparison 2 means that the line's barcode is the card's name61, so the quantity counts
      // blocks of mip61 pieces. Three blocks of 10 for a sum of 3000 become 30 pieces at 100.
      t.setSum(0);
    } else if (kind == TEdiKind::SBIS && e.c1 == 2 && divPack && t.mip61() != 0) {
      const double pieces = t.mip61() * f.kol();
      t.setKol(pieces);
      // No blocks, no price of a piece: the line comes without one.
      t.setCz(pieces != 0 ? RoundDig(dig, f.sum() / pieces) : 0);
    } else {
      // The price with tax worked out by the reader becomes the line's cz; the quantity stays as
      // read.
      t.setCz(f.czg());
    }
    StGBody().Insert(std::move(l));
  }
  StGBody().GridRefresh();
}

namespace {

ini::IniFile globalIni() { return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini"))); }

}  // namespace

namespace {

// The readers' common course: the file, its lines, the marks of the goods
// list while editing, the preview, and the lines replaced when confirmed.
void runEdi(TPrh& p, TEdiKind kind, bool video, const QString& path, bool tobacco, bool notCen, bool divPack) {
  // An empty path means that no file was chosen.
  if (path.isEmpty()) return;
  std::vector<TNkElem> lines;
  try {
    lines = p.ReadEdiLines(kind, path, tobacco);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  if (lines.empty()) return;
  // The goods list is compared while editing only; in a receipt opened for viewing the lines keep
  // the c1 they were created with.
  if (p.FEdit) p.MarkEdiLines(kind, lines);
  const bool modal = p.FEdit && !video;
  // Without a preview handler this is false, so lines are not replaced unless someone has
  // confirmed them.
  const bool ok = p.showInfoEDI && p.showInfoEDI(kind, lines, modal, !video);
  if (modal && ok) p.LoadEdiLines(kind, lines, notCen, divPack);
}

const QString kEdiTitle = QStringLiteral("Выбор документа");
const QString kEdiFilter = QStringLiteral("документы EDI (*.xml);;все файлы (*)");

}  // namespace

void TPrh::LoadOfEDI(bool FlagVideoOnly) {
  if (!askOpenEDI) return;
  const QString dir =
      globalIni().readString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString()) + QStringLiteral("\\In");
  // The tobacco flag has no effect for this kind: ReadEdiLines consults it for SBIS only and
  // collects the EDI marks in any case.
  runEdi(*this, TEdiKind::EDI, FlagVideoOnly, askOpenEDI(kEdiTitle, kEdiFilter, dir), true, false, false);
}

void TPrh::LoadOfXML(bool FlagVideoOnly, bool FlagNotCen) {
  if (!askOpenEDI) return;
  const QString path = askOpenEDI(kEdiTitle, kEdiFilter,
                                  globalIni().readString(QStringLiteral("EDI"), QStringLiteral("DirXML"), QString()));
  if (path.isEmpty()) return;
  {
    // The block limits the lock to this one write; runEdi, which may wait on a modal preview,
    // starts after it is given back.
    FlatStoreLockerIfFree lock(FlatLockWrite);
    globalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirXML"), QFileInfo(path).absolutePath());
  }
  runEdi(*this, TEdiKind::XML, FlagVideoOnly, path, false, FlagNotCen, false);
}

void TPrh::LoadOfSBIS(bool FlagVideoOnly, int32_t Code, const QString&) {
  if (!askOpenEDI) return;
  // The profile decides the starting folder, whether marking codes are collected and whether
  // blocks are divided into pieces.
  const TSbisProfile prof = SbisProfile(Code);
  runEdi(*this, TEdiKind::SBIS, FlagVideoOnly, askOpenEDI(kEdiTitle, kEdiFilter, prof.DirIn), prof.UseTobacco, false,
         prof.DivPack);
}

// ---- The preview grids ----

QStringList InfoEdiTitles(TEdiKind kind) {
  // Titles, widths and cells are matched by position: 10 columns for XML and 11 for the other
  // kinds. A column added here needs its width in InfoEdiWidths and its case in InfoEdiCell.
  if (kind == TEdiKind::XML)
    return {QString(),
            QStringLiteral("Наименование"),
            QStringLiteral("Кол-во упаковок"),
            QStringLiteral("Цена с НДС"),
            QStringLiteral("Код у производителя"),
            QStringLiteral("Коэффициент"),
            QStringLiteral("Ед.измерения"),
            QStringLiteral("Кол-во"),
            QStringLiteral("Цена"),
            QString()};
  return {QString(),
          QStringLiteral("Наименование"),
          QStringLiteral("Кол-во"),
          QStringLiteral("Цена с НДС"),
          QStringLiteral("Штрих-код"),
          QStringLiteral("Штрих-код блока"),
          QStringLiteral("Кол-во маркировок"),
          QStringLiteral("Ед.измерения"),
          QStringLiteral("Страна происхождения"),
          QStringLiteral("ГТД"),
          QStringLiteral("Код поставщика/производителя")};
}

std::vector<int> InfoEdiWidths(TEdiKind kind) {
  if (kind == TEdiKind::XML) return {50, 300, 70, 70, 100, 70, 70, 70, 70, 170};
  return {50, 350, 70, 70, 100, 100, 60, 80, 100, 100, 100};
}

QString InfoEdiCell(TEdiKind kind, const TNkElem& e, int col) {
  const Prihod_2& t = e.tl;
  const Globals& g = globals();
  const QString f = QStringLiteral("f");
  auto kol = [&](double v) { return FmtKolType(12, g.DigitsKol, f, v).trimmed(); };
  auto cen = [&](double v) { return FmtNumDash(12, g.DigCen, v).trimmed(); };
  auto day = [](int32_t d, const char* fmt) { return toQDate(PackDateToDate(d)).toString(QString::fromLatin1(fmt)); };
  if (col == 0) return QString::number(static_cast<qint64>(std::trunc(t.nn())));
  if (col == 1) return t.name();
  if (kind == TEdiKind::XML) {
    switch (col) {
      // The line holds units, while columns 2 and 3 show packages: 24 units at 50 with a
      // coefficient of 12 appear as 2 packages at 600. A zero coefficient shows the quantity
      // undivided.
      case 2: return kol(t.kmp() != 0 ? t.kol() / t.kmp() : t.kol());
      case 3: return cen(t.czg() * t.kmp());
      case 4: return t.name5();
      case 5: return kol(t.kmp());
      case 6: return t.name7();
      case 7: return kol(t.kol());
      case 8: return cen(t.czg());
      // The first date is shown twice, leading as day and month: "0102, 01.02.2024 - 01.02.2025".
      case 9:
        return day(t.dt_pr(), "ddMM") + QStringLiteral(", ") + day(t.dt_pr(), "dd.MM.yyyy") + QStringLiteral(" - ") +
               day(t.dt_r(), "dd.MM.yyyy");
      default: return QString();
    }
  }
  switch (col) {
    case 2: return kol(t.kol());
    case 3: return cen(t.czg());
    case 4: return t.name6();
    case 5: return t.name61();
    case 6: return QString::number(t.box1());
    case 7: return t.name7();
    case 8: return t.name4();
    case 9: return t.name3();
    case 10: return t.name5();
    default: return QString();
  }
}

}  // namespace lmw
