// The transfer document with the tobacco codes stored for the invoice: the
// plain document's lines with the codes under ДопСведТов, always with VAT,
// the seller always as an organisation, into the operator's exchange folder.
#include <QDir>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <pugixml.hpp>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "base/records/Real48.h"
#include "base/text/StrUtils.h"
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
void TobaccoLinesInto(Xml1251Writer& w, const std::vector<Prihod_2>& lines, const LineCodeBytes& byLine,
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
  if (bare.count() != 16 || coded.count() != 20)
    throw std::logic_error("TobaccoLinesInto: the line's shape has other holes");
  int row = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Prihod_2& t = lines[i];
    const std::span<const std::string_view> mine = byLine.of(i);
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
    w.holeRunBytes(P, k, mine.data(), 1);
    w.holeRunBytes(P, k + 2, mine.data() + 1, mine.size() - 1);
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
  const marking::GoodsOfLine goods(line);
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
    if (c->CodeDoc == 1 && goods.named(c->tl)) mine.push_back(c);
  }
  return mine;
}

LineCodeBytes::LineCodeBytes(const std::vector<TNkElem>& codes, const std::vector<Prihod_2>& lines, size_t keep)
    : start_(lines.size() + 1, 0) {
  if (codes.empty() || lines.empty()) return;
  // The lines by row number (a counting sort); a line without one takes
  // codes of any row.
  std::vector<marking::GoodsOfLine> keys;
  keys.reserve(lines.size());
  std::vector<uint32_t> anyRow;
  int32_t lo = INT16_MAX, hi = INT16_MIN;
  for (size_t l = 0; l < lines.size(); ++l) {
    keys.emplace_back(lines[l]);
    const int32_t r = lines[l].rowNum();
    if (r == 0) {
      anyRow.push_back(uint32_t(l));
    } else {
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
  }
  std::vector<uint32_t> rowStart, rowLines;
  if (lo <= hi) {
    rowStart.assign(size_t(hi - lo) + 2, 0);
    for (const Prihod_2& t : lines)
      if (t.rowNum() != 0) ++rowStart[size_t(t.rowNum() - lo) + 1];
    for (size_t r = 1; r < rowStart.size(); ++r) rowStart[r] += rowStart[r - 1];
    rowLines.resize(rowStart.back());
    std::vector<uint32_t> next(rowStart.begin(), rowStart.end() - 1);
    for (size_t l = 0; l < lines.size(); ++l)
      if (lines[l].rowNum() != 0) rowLines[next[size_t(lines[l].rowNum() - lo)]++] = uint32_t(l);
  }
  // Most rows have one line: the row's line at once, the list only where
  // lines share a row.
  constexpr uint32_t kNone = UINT32_MAX, kMany = UINT32_MAX - 1;
  std::vector<uint32_t> one(rowStart.empty() ? 0 : rowStart.size() - 1, kNone);
  for (size_t r = 0; r < one.size(); ++r) {
    const uint32_t count = rowStart[r + 1] - rowStart[r];
    if (count == 1) one[r] = rowLines[rowStart[r]];
    if (count > 1) one[r] = kMany;
  }
  struct Found {
    uint32_t line, at;
  };
  // A code a line mostly: room for that many, more where lines share a
  // row or have none.
  size_t room = codes.size(), taken = 0;
  std::unique_ptr<Found[]> found(new Found[room]);
  const auto take = [&](uint32_t l, uint32_t at) {
    if (taken == room) {
      std::unique_ptr<Found[]> more(new Found[room * 2]);
      std::copy(found.get(), found.get() + taken, more.get());
      found = std::move(more);
      room *= 2;
    }
    found[taken++] = {l, at};
  };
  // A code of up to 32 bytes is copied as a block of 32 (the field is
  // longer), over the start of the next slot: room for that after the
  // last. A code field holds at most 156 bytes.
  const size_t n = codes.size();
  const size_t slot = keep;
  const bool block = keep <= 32;
  bytes_.reset(new char[n * slot + 32]);
  const std::unique_ptr<uint8_t[]> lens(new uint8_t[n]);
  // The loop's tables in locals: the pushes below would otherwise make
  // the compiler read them again for every code.
  const uint32_t span = uint32_t(one.size());
  const uint32_t* const oneOf = one.data();
  const uint32_t* const rows = rowStart.data();
  const uint32_t* const byRow = rowLines.data();
  const marking::GoodsOfLine* const key = keys.data();
  const uint32_t* const any = anyRow.data();
  const size_t anyCount = anyRow.size();
  char* const out = bytes_.get();
  uint8_t* const len = lens.get();
  uint32_t at = 0;
  for (size_t i = 0; i < n; ++i) {
    // Each record read once, in order; the ones ahead are asked for while
    // this one is matched.
    if (i + 6 < n) {
      const TNkElem& ahead = codes[i + 6];
      __builtin_prefetch(&ahead.CodeDoc);
      __builtin_prefetch(ahead.tl.data() + 242);  // the goods code and row
      __builtin_prefetch(ahead.tl.data() + 530);  // the barcode
      __builtin_prefetch(ahead.tl.data() + 81);   // the code
    }
    const TNkElem& c = codes[i];
    if (c.CodeDoc != 1) continue;
    // No line has row 0 in the table: a code without a row finds none there.
    const uint32_t r = uint32_t(int32_t(c.tl.rowNum()) - lo);
    const uint32_t l = r < span ? oneOf[r] : kNone;
    const size_t before = taken;
    if (l < kMany) {
      if (key[l].named(c.tl)) take(l, at);
    } else if (l == kMany) {
      for (const uint32_t* p = byRow + rows[r]; p != byRow + rows[r + 1]; ++p)
        if (key[*p].named(c.tl)) take(*p, at);
    }
    for (size_t a = 0; a < anyCount; ++a)
      if (key[any[a]].named(c.tl)) take(any[a], at);
    if (taken == before) continue;
    const std::string_view code = c.tl.name2View().substr(0, keep);
    char* const to = out + size_t(at) * slot;
    if (block) {
      std::memcpy(to, code.data(), 16);
      std::memcpy(to + 16, code.data() + 16, 16);
    } else {
      std::copy_n(code.data(), code.size(), to);
    }
    len[at++] = uint8_t(code.size());
  }
  // Each line's codes together, in list order (a stable counting sort).
  const Found* const all = found.get();
  for (size_t k = 0; k < taken; ++k) ++start_[all[k].line + 1];
  for (size_t l = 1; l < start_.size(); ++l) start_[l] += start_[l - 1];
  views_.resize(taken);
  std::vector<uint32_t> next(start_.begin(), start_.end() - 1);
  std::string_view* const view = views_.data();
  uint32_t* const to = next.data();
  for (size_t k = 0; k < taken; ++k)
    view[to[all[k].line]++] = std::string_view(out + size_t(all[k].at) * slot, len[all[k].at]);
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
  if (Xml1251Writer* w = packCode == 0 ? tab.childStream() : nullptr) {
    TobaccoLinesInto(*w, s.lines, LineCodeBytes(codes, s.lines, 25), sums);
  } else {
    const LineCodes byLine(codes);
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
