#pragma once
// An in-memory text document of paragraphs and tables, written as .odt.
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

namespace lmw::office {

enum class ParaAlign : uint8_t { Left, Right, Justify, Center };

struct Paragraph {
  QString text;
  uint32_t colorRgb = 0;  // 0xRRGGBB
  bool shadowed = false;
  double sizePt = 0;  // 0: default
  bool bold = false;
  ParaAlign align = ParaAlign::Left;
};

struct TextTable {
  TextTable(int rows, int cols);
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  void setText(int row, int col, const QString& s);  // throws OfficeError outside the table
  const QString& text(int row, int col) const;
  // Column separators in 1/10000 of the table width: cols - 1 positions.
  std::vector<int> separators;
  void setSeparator(int index, int64_t position);  // throws OfficeError
  int leftMarginMm100 = 0, rightMarginMm100 = 0;

 private:
  int rows_, cols_;
  std::vector<QString> cells_;
};

class TextDoc {
 public:
  using Block = std::variant<Paragraph, TextTable>;
  void addParagraph(Paragraph p) { blocks_.emplace_back(std::move(p)); }
  TextTable& addTable(int rows, int cols);  // throws OfficeError for a bad size
  const std::vector<Block>& blocks() const { return blocks_; }
  Block& block(size_t i) { return blocks_.at(i); }

 private:
  std::vector<Block> blocks_;
};

// Writes the document as an OpenDocument text (.odt); throws OfficeError.
void writeOdt(const TextDoc& doc, const QString& path);

}  // namespace lmw::office
