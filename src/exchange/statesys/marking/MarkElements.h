#pragma once
// The marking elements under a line's ДопСведТов that the tobacco and the
// milk and water transfer documents share.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "store/records/RecordsDocs.h"

namespace pugi {
class xml_node;
}
namespace lmw {
class TNkElem;
}

namespace lmw::edoc {

// The code rows of the marking list that belong to the line, in list order.
std::vector<const TNkElem*> CodesOfLine(const std::vector<TNkElem>& codes, const Prihod_2& line);

// The same for every line of a document: the codes grouped once by their
// line's row number, so each line looks at its own row's codes instead of
// the whole list (a document of 200 lines and 10,000 codes).
class LineCodes {
 public:
  explicit LineCodes(const std::vector<TNkElem>& codes);
  std::vector<const TNkElem*> of(const Prihod_2& line) const;

 private:
  const std::vector<TNkElem>& codes_;
  // The codes in the order of their rows (each row's in list order), and
  // where the rows minRow_, minRow_ + 1 ... start in it (one more at the end).
  std::vector<const TNkElem*> byRow_;
  std::vector<uint32_t> rowStart_;
  int32_t minRow_ = 0;
};
// The first keep bytes of the codes each line takes (what LineCodes gives
// it, cut), found in one pass over the list and copied out of it: each
// record of over a kilobyte is read once, in list order, and the lines'
// codes are then written from a block a tenth of the list's size.
class LineCodeBytes {
 public:
  LineCodeBytes(const std::vector<TNkElem>& codes, const std::vector<Prihod_2>& lines, size_t keep);
  // The codes of lines[line], in list order.
  std::span<const std::string_view> of(size_t line) const {
    return {views_.data() + start_[line], views_.data() + start_[line + 1]};
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::vector<std::string_view> views_;
  std::vector<uint32_t> start_;  // line i's codes at views_[start_[i]] .. views_[start_[i + 1]]
};
// Transport packages (type 3) as ИдентТрансУпак with the whole code, then
// one element of the group packages (type 2) as НомУпак, then one of the
// units (type 1) as КИЗ, each cut; the last two even when empty.
void WriteMixedCodes(XmlNode dop, const std::vector<const TNkElem*>& codes,
                     const std::function<QString(const QString&)>& cut);

}  // namespace lmw::edoc
