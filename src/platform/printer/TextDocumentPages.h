#pragma once
// A rich-text page (an HTML print form as the browser shows it) laid out on
// sheets of paper, to print like any other page set.
#include <memory>

#include "platform/printer/PageSet.h"

class QTextDocument;

namespace lmw::printer {

class TextDocumentPages : public PageSet {
 public:
  // Lays out a copy of the document on the paper within the margins (mm);
  // the original is left as it is.
  TextDocumentPages(const QTextDocument& doc, const Paper& paper = Paper::a4(),
                    Orientation o = Orientation::Portrait, double marginMm = 10);
  ~TextDocumentPages() override;

  int pageCount() const override;
  Paper pagePaper(int) const override { return paper_; }
  Orientation pageOrientation(int) const override { return orientation_; }
  void paint(int index, Canvas& canvas) const override;
  QString pageText(int index) const override;

 private:
  std::unique_ptr<QTextDocument> doc_;
  Paper paper_;
  Orientation orientation_;
  double margin_;  // layout pixels
};

}  // namespace lmw::printer
