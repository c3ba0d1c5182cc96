#pragma once
// Whether a document line belongs to a goods card, whether two cards are one
// goods position and whether two lines may be merged. The file store has no
// key that a line carries to its card, so these fixed field lists decide it
// for the whole program: posting, checks, line edits, duplicate search,
// printing and import all compare through here.
//
// A card (goods number model, supplier ps, purchase price z_c, accounting
// price p_c, date dat_r ...) and a line (nn, pst, cz, cen, dt_r ...) are both
// given as a GoodsIdentity of the fields that take part; a card leaves the
// line-only fields (sekN, the new wholesale prices) at zero.
#include <cstdint>

namespace lmw {

struct GoodsIdentity {
  double nn = 0;                                     // goods number (card: model)
  int32_t pst = 0;                                   // supplier (card: ps)
  double cz = 0;                                     // purchase price (card: z_c)
  double cen = 0;                                    // accounting price (card: p_c)
  int32_t dtR = 0;                                   // packed date (card: dat_r, line: dt_r)
  double cbut = 0;                                   // bookkeeping purchase price
  int32_t dtPr = 0;                                  // packed receipt date
  uint8_t sek = 0;                                   // section
  uint8_t sekN = 0;                                  // line: section of the line
  double opt = 0, opt2 = 0, opt3 = 0, opt4 = 0;      // wholesale prices 1..4
  double optN = 0, opt2N = 0, opt3N = 0, opt4N = 0;  // line: new wholesale prices 1..4
  int32_t orgCode = 0, sizeCode = 0, colorCode = 0;
  double lx = 0, ly = 0, lz = 0;  // dimensions
};

// Card with a line of a sales invoice, receipt, production act, cash sale.
bool SameBzTl(const GoodsIdentity& bz, const GoodsIdentity& tl);
// Card with a revaluation line: no price takes part.
bool SameBzTlRePr(const GoodsIdentity& bz, const GoodsIdentity& tl);
// Card with an internal transfer line: no accounting price or section.
bool SameBzTlVNkl(const GoodsIdentity& bz, const GoodsIdentity& tl);
// Two cards.
bool SameBz(const GoodsIdentity& a, const GoodsIdentity& b);
// Two lines of one goods position.
bool SameTlGoods(const GoodsIdentity& a, const GoodsIdentity& b);
// Two lines, the line's own section and new wholesale prices included.
bool SameTlFull(const GoodsIdentity& a, const GoodsIdentity& b);

}  // namespace lmw
