// The transfer document with the tobacco codes stored for the invoice: the
// plain document's lines with the codes under ДопСведТов, always with VAT,
// the seller always as an organisation, into the operator's exchange folder.
#include <QDir>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <pugixml.hpp>

#include "base/Dates.h"
#include "base/DateTime.h"
#include "base/StrUtils.h"
#include "docs/cash/journal/Edi.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/edoc/EdocBasis.h"
#include "exchange/statesys/edoc/EdocWriters.h"
#include "exchange/statesys/edoc/UpdLinePieces.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "exchange/statesys/marking/MarkElements.h"
#include "kkm/KkmFamily.h"
#include "model/docs/NkElem.h"
#include "platform/fs/IoError.h"

namespace lmw::edoc {

namespace {

// The operator takes the first 25 characters of a block or pack code (a
// byte each).
std::string_view first25(const TNkElem& c) { return c.tl.name2View().substr(0, 25); }

void markingOf(XmlNode dop, const Prihod_2& line, const LineCodes& codes, int packCode) {
  const std::vector<const TNkElem*> mine = codes.of(line);
  if (mine.empty()) return;
  if (packCode == 0) {
    XmlNode n = dop.append_child("НомСредИдентТов");
    std::vector<std::string_view> packs;
    packs.reserve(mine.size());
    for (const TNkElem* c : mine) packs.push_back(first25(*c));
    LeafsCp(n, "НомУпак", packs);
  } else if (packCode == 1) {
    for (const TNkElem* c : mine) AttrCp(dop.append_child("НомСредИдентТов"), "ИдентТрансУпак", c->tl.name2View());
  } else {
    WriteMixedCodes(dop, mine, [](const QString& code) { return code.left(25); });
  }
}

// The lines with their pack codes into a writer: the bytes the tree's
// lines give, each line's shape (with codes and without) made once.
void TobaccoLinesInto(Xml1251Writer& w, const std::vector<Prihod_2>& lines, const LineCodes& byLine,
                      TUpdSums& sums) {
  const char* const h = Xml1251Writer::hole();
  const auto shape = [&](bool codes) {
    return w.pieces([&](Xml1251Writer& x) {
      UpdLineHeadSample(x, false);
      x.holeHere();
      x.attrPlain("НаимЕдИзм", h, 1);
      x.holeHere();
      if (codes) {
        // Two codes: the first after the element's start, the next alone.
        x.open("НомСредИдентТов");
        for (int i = 0; i < 2; ++i) {
          x.open("НомУпак");
          x.textPlain(h, 1);
          x.close();
          x.holeHere();
        }
        x.close();
      }
      x.close();
      x.close();
    });
  };
  const Xml1251Writer::Pieces bare = shape(false), coded = shape(true);
  std::vector<std::string_view> packs;
  if (bare.count() != 16 || coded.count() != 20)
    throw std::logic_error("TobaccoLinesInto: the line's shape has other holes");
  int row = 0;
  for (const Prihod_2& t : lines) {
    const std::vector<const TNkElem*> mine = byLine.of(t);
    const Xml1251Writer::Pieces& P = mine.empty() ? bare : coded;
    size_t k = UpdLineHead(w, P, t, ++row, false, sums);
    w.piece(P, k++);
    // No unit of its own: no default here, and no empty attribute, which
    // the published schema refuses (it may be left out).
    const std::string_view unit = TrimmedCp(t.name7View());
    if (!unit.empty()) {
      w.piece(P, k);
      w.holeBytes(unit, true);
      w.piece(P, k + 1);
    }
    k += 2;
    if (mine.empty()) {
      w.piece(P, k);
      w.endPieces(P);
      continue;
    }
    // The first code after the list's start, the others each alone.
    packs.clear();
    for (const TNkElem* c : mine) packs.push_back(first25(*c));
    w.holeRunBytes(P, k, packs.data(), 1);
    w.holeRunBytes(P, k + 2, packs.data() + 1, packs.size() - 1);
    w.piece(P, k + 4);
    w.endPieces(P, int(mine.size()) - 2);
  }
}

}  // namespace

std::vector<const TNkElem*> CodesOfLine(const std::vector<TNkElem>& codes, const Prihod_2& line) {
  std::vector<const TNkElem*> mine;
  for (const TNkElem& c : codes)
    if (marking::IsCodeOfLine(c, line)) mine.push_back(&c);
  return mine;
}

LineCodes::LineCodes(const std::vector<TNkElem>& codes) : codes_(codes) {
  if (codes.empty()) return;
  // A counting sort by row number (a record's 16 bits): no list or map
  // node a row.
  std::vector<int16_t> rows(codes.size());
  int32_t lo = INT16_MAX, hi = INT16_MIN;
  for (size_t i = 0; i < codes.size(); ++i) {
    rows[i] = codes[i].tl.rowNum();
    lo = std::min<int32_t>(lo, rows[i]);
    hi = std::max<int32_t>(hi, rows[i]);
  }
  minRow_ = lo;
  rowStart_.assign(size_t(hi - lo) + 2, 0);
  for (const int16_t r : rows) ++rowStart_[size_t(r - lo) + 1];
  for (size_t r = 1; r < rowStart_.size(); ++r) rowStart_[r] += rowStart_[r - 1];
  byRow_.resize(codes.size());
  std::vector<uint32_t> next(rowStart_.begin(), rowStart_.end() - 1);
  for (size_t i = 0; i < codes.size(); ++i) byRow_[next[size_t(rows[i] - lo)]++] = &codes[i];
}

std::vector<const TNkElem*> LineCodes::of(const Prihod_2& line) const {
  // A line without a row number takes codes of any row: the whole list.
  if (line.rowNum() == 0) return CodesOfLine(codes_, line);
  std::vector<const TNkElem*> mine;
  const int32_t r = int32_t(line.rowNum()) - minRow_;
  if (rowStart_.empty() || r < 0 || size_t(r) + 1 >= rowStart_.size()) return mine;
  const auto* const first = byRow_.data() + rowStart_[size_t(r)];
  const auto* const last = byRow_.data() + rowStart_[size_t(r) + 1];
  mine.reserve(size_t(last - first));
  // IsCodeOfLine of the codes of the line's own row, the line's fields read
  // once.
  const double nn = line.nn();
  const std::string_view bar = line.name6View();
  const size_t count = size_t(last - first);
  const TNkElem* const* const all = first;
  for (size_t i = 0; i < count; ++i) {
    // A row's codes lie far apart in the list, each a record of over a
    // kilobyte: the lines of the ones after it that are read here, and its
    // code's, are asked for ahead.
    if (i + 4 < count) {
      const TNkElem& next = *all[i + 4];
      __builtin_prefetch(&next.CodeDoc);
      __builtin_prefetch(next.tl.data() + 242);  // the goods code
      __builtin_prefetch(next.tl.data() + 530);  // the barcode
      __builtin_prefetch(next.tl.data() + 81);   // the code
    }
    const TNkElem* c = all[i];
    if (c->CodeDoc == 1 && c->tl.nn() == nn && c->tl.name6View() == bar) mine.push_back(c);
  }
  return mine;
}

void WriteMixedCodes(XmlNode dop, const std::vector<const TNkElem*>& codes,
                     const std::function<QString(const QString&)>& cut) {
  for (const TNkElem* c : codes)
    if (c->c5 == marking::MarkBox) Attr(dop.append_child("НомСредИдентТов"), "ИдентТрансУпак", c->tl.name2());
  XmlNode groups = dop.append_child("НомСредИдентТов");
  for (const TNkElem* c : codes)
    if (c->c5 == marking::MarkBlock) Text(groups.append_child("НомУпак"), cut(c->tl.name2()));
  XmlNode units = dop.append_child("НомСредИдентТов");
  for (const TNkElem* c : codes)
    if (c->c5 == marking::MarkPack) Text(units.append_child("КИЗ"), cut(c->tl.name2()));
}

QString BuildUpdTobacco(const TEdocSnapshot& s, const TUpdSettings& set, const std::vector<TNkElem>& codes,
                        int packCode, const TEdocRun& run, XmlNode doc) {
  Pk c = s.client;
  if (c.FullName().isEmpty()) c.setFullName(c.name());
  const Pk& org = s.org;
  const QString idFile = IdFile(QStringLiteral("ON_NSCHFDOPPRMARK_"), c.inn(), org.inn(), run);
  doc.reserve(8192 + s.lines.size() * 640 + codes.size() * 80);  // a code takes about 60 bytes
  XmlNode d = UpdHeader(doc, idFile, org.inn().trimmed(), c.inn(),
                               {QStringLiteral("5.01"), QStringLiteral("1115131"), QStringLiteral("СЧФДОП"),
                                QString::fromUtf8(kPoFactUpd), QString::fromUtf8(kNaimDokUpd)},
                               org, run);
  const QString date = Dmy(DocDate(s.zn));
  XmlNode sf = d.append_child("СвСчФакт");
  Attr(sf, "НомерСчФ", QString::number(DocNumber(s.zn)));
  Attr(sf, "ДатаСчФ", date);
  Attr(sf, "КодОКВ", QStringLiteral("643"));
  Participant(sf.append_child("СвПрод"), org.inn().trimmed(), org.kpp().trimmed(), org.FullName(), org.adress(),
              org.inn(), true);
  Text(sf.append_child("ГрузОт").append_child("ОнЖе"), QStringLiteral("он же"));
  if (c.DopInn().isEmpty()) c.setDopInn(c.inn());
  if (c.DopKpp().isEmpty()) c.setDopKpp(c.kpp());
  if (c.DopName().isEmpty()) c.setDopName(c.FullName());
  if (c.DopAdres().isEmpty()) c.setDopAdres(c.adress());
  Participant(sf.append_child("ГрузПолуч"), c.DopInn(), c.DopKpp(), c.DopName(), c.DopAdres(), c.DopInn());
  Participant(sf.append_child("СвПокуп"), c.inn(), c.kpp(), c.FullName(), c.adress(), c.inn());

  XmlNode tab = d.append_child("ТаблСчФакт");
  TUpdSums sums;
  int row = 0;
  const LineCodes byLine(codes);
  if (Xml1251Writer* w = packCode == 0 ? tab.childStream() : nullptr) {
    TobaccoLinesInto(*w, s.lines, byLine, sums);
  } else {
    for (const Prihod_2& t : s.lines) {
      XmlNode tov = UpdGoodsLine(tab, t, ++row, false, sums);
      XmlNode dop = tov.append_child("ДопСведТов");
      OriginAttr(dop, t);
      // No unit of its own: no default here, and no empty attribute, which
      // the published schema refuses (it may be left out).
      const std::string_view unit = TrimmedCp(t.name7View());
      if (!unit.empty()) AttrCp(dop, "НаимЕдИзм", unit);
      markingOf(dop, t, byLine, packCode);
    }
  }
  UpdTotals(tab, sums, false);

  XmlNode per = d.append_child("СвПродПер").append_child("СвПер");
  Attr(per, "ДатаПер", date);
  Attr(per, "СодОпер", QStringLiteral("Реализация"));
  // The basis reads the header and the client; without a configuration the
  // group contract is not looked up here (nor the lines it would need).
  TEdocSnapshot plain;
  plain.zn = s.zn;
  plain.org = s.org;
  plain.group = s.group;
  plain.client = c;
  WriteBasis(per.append_child("ОснПер"), plain, set, {}, run);
  Signer(d, org, set, QStringLiteral("2"), true);
  return idFile;
}

QString ExpUPDXMLTobacco(TNakl& nk, int packCode) {
  const TEdocSnapshot s = Snapshot(nk);
  // The signer's keys without the organisation's suffix.
  const TUpdSettings set = ReadUpdSettings(UpdIni(), QString());
  // The seller is written as an organisation here: a 10-digit INN.
  if (!NothingMissing(UpdMissing(s, set, 10))) return {};
  const TDateTime day = EncodeDateSafe(s.zn.d(), s.zn.m(), s.zn.g());
  const std::vector<TNkElem> codes =
      marking::CodeItems(s.lines, stateSysStorage().storedCodes(0, day, s.zn.n()));
  const TEdocRun run = TEdocRun::Fresh();
  const QString folder = EdiOutDir(fromQDateTime(run.now), QStringLiteral("Табак"));
  if (!QDir().mkpath(folder)) throw fs::IoError(QStringLiteral("Не удалось создать папку"), folder, 0);
  Xml1251Writer w;
  const QString idFile = BuildUpdTobacco(s, set, codes, packCode, run, XmlNode(w));
  return SaveAndTell(w.finish(), folder, idFile);
}

}  // namespace lmw::edoc
